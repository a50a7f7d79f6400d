#include "exchange/export/export_window.h"

#include "core/grid/log_book.h"
#include "core/geo/station_window.h"
#include "core/logbook/log_book_window.h"
#include "exchange/export/adif_export.h"
#include "exchange/export/cabrillo_export.h"
#include "exchange/export/csv_export.h"
#include "platform/dialogs.h"
#include "platform/app_version.h"
#include "platform/guard.h"
#include "platform/string_grid.h"
#include "platform/system_dates.h"
#include "platform/text_decode.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm9 *Form9 = nullptr;

namespace {

// Each line ended by CR LF, the last one too, in Windows-1252: in one pass,
// as the text may run to tens of megabytes. A line already ended by CR LF (a
// comment's line break in ADIF) keeps it as it is.
QByteArray lineasCp1252(QStringView texto)
{
    QByteArray out;
    out.reserve(texto.size() + texto.size() / 16);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fin = texto.indexOf(u'\n', inicio);
        if (fin < 0)
            fin = texto.size();
        const qsizetype largo = fin - inicio - (fin > inicio && texto[fin - 1] == u'\r' ? 1 : 0);
        appendCp1252(out, texto.sliced(inicio, largo));
        out += "\r\n";
        inicio = fin + 1;
    }
    return out;
}

} // namespace

TForm9::TForm9(QWidget *parent)
    : QDialog(parent)
{
    Form9 = this;
    setObjectName("Form9");
    setWindowTitle("Exportar Log");
    buildUi();
}

void TForm9::buildUi()
{
    auto *layout = new QHBoxLayout(this);
    auto *izquierda = new QVBoxLayout;
    auto *form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QString::fromUtf8("Introduce el rango entre los Numerales de los QSO's separados por un guión..."));
    Edit1->setPlaceholderText("Ejemplo: 1-10");
    form->addRow("Rango de entradas a exportar:", Edit1);
    Edit2 = new QLineEdit(this);
    form->addRow("CLUB:", Edit2);
    Edit3 = new QLineEdit(this);
    form->addRow("CONCURSO:", Edit3);
    const auto selector = [this](const QStringList &items) {
        auto *c = new QComboBox(this);
        c->addItems(items);
        c->setCurrentIndex(0);
        return c;
    };
    ComboBox1 = selector({"SSB", "CW", "RTTY", "PSK", "FM", "AM", "ROS", "FT8", "FT4", "MIXED"});
    form->addRow("MODO:", ComboBox1);
    ComboBox2 = selector({"HIGH", "LOW", "QRP"});
    form->addRow("POWER:", ComboBox2);
    ComboBox3 = selector({"No utilizar", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED",
                          "EXPEDICION", "HQ", "SCHOOL"});
    form->addRow("ESTACION:", ComboBox3);
    ComboBox4 = selector({"No utilizar", "ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"});
    form->addRow("TRANSMISOR:", ComboBox4);
    izquierda->addLayout(form);
    izquierda->addWidget(new QLabel("Comentarios (Soap Box)", this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(80);
    izquierda->addWidget(Memo1);
    CheckBox1 = new QCheckBox("Todo en CSV", this);
    izquierda->addWidget(CheckBox1);
    const auto boton = [this, izquierda](QPushButton *&b, const char *texto) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        izquierda->addWidget(b);
    };
    boton(SpeedButton3, "Generar ADIF");
    boton(SpeedButton1, "Generar Cabrillo");
    boton(SpeedButton5, "Generar CSV");
    boton(SpeedButton2, "&Guardar Fichero");
    boton(SpeedButton4, "&Cerrar");
    SpeedButton2->setEnabled(false);
    izquierda->addStretch(1);
    layout->addLayout(izquierda);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel("Fichero Resultante", this));
    Memo2 = new QPlainTextEdit(this);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    derecha->addWidget(Memo2, 1);
    derecha->addWidget(new QLabel("Puedes editar el contenido del fichero antes de guardar", this));
    layout->addLayout(derecha, 1);
    resize(1100, 640);

    onEvent(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
}

void TForm9::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm9::FormShow()
{
    Edit3->setText(libroAbierto().nombre);
    Memo2->clear();
    m_generado.clear();
    // An emptied box has nothing to save.
    SpeedButton2->setEnabled(false);
}

RangoExportacion TForm9::rango()
{
    Edit1->setText(rangoSinBlancos(Edit1->text()));
    return rangoExportacion(Edit1->text(), libro->cells().RowCount());
}

void TForm9::muestra(const QString &kind, const QString &texto)
{
    tipo = kind;
    SpeedButton2->setEnabled(true);
    m_generado = texto;
    Memo2->setPlainText(texto);
    Memo2->document()->setModified(false);
}

void TForm9::SpeedButton3Click()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    const CabeceraAdif cabecera{appVersion(), Form4->Edit3->text(),
                                systemShortDate(ahora.date()) + u' ' + systemLongTime(ahora.time()),
                                libroAbierto().indicativo};
    muestra("ADI", generaAdif(libro->cells(), rango(), cabecera));
}

void TForm9::SpeedButton1Click()
{
    const LibroExportado abierto = libroAbierto();
    DatosCabrillo d;
    d.indicativo = Form4->Edit3->text();
    d.concurso = abierto.concurso;
    d.club = Edit2->text();
    d.nombreConcurso = Edit3->text();
    d.multibanda = abierto.multibanda;
    d.banda = abierto.banda;
    d.multioperador = abierto.multioperador;
    d.transmisor = ComboBox4->currentText();
    d.estacion = ComboBox3->currentText();
    d.potencia = ComboBox2->currentText();
    d.modo = ComboBox1->currentText();
    d.puntos = abierto.puntos;
    d.multiplicadores = abierto.multiplicadores;
    d.fc = abierto.fc;
    d.operadores = Form4->operadores();
    d.nombre = Form3->Edit1->text();
    d.direccion = Form3->Edit3->text();
    d.provincia = Form3->Edit5->text();
    d.codigoPostal = Form3->Edit4->text();
    d.pais = Form3->Edit6->text();
    d.soapbox = Memo1->toPlainText().section(u'\n', 0, 0);
    d.version = appVersion();
    muestra("LOG", generaCabrillo(libro->cells(), rango(), d));
}

void TForm9::SpeedButton5Click()
{
    QList<int> columnas;
    for (int c = 0; c < 30; ++c)
        if (c != 13 && (CheckBox1->isChecked() || libro->grid()->ColWidths(c) >= 0))
            columnas << c;
    muestra("CSV", generaCsv(libro->cells(), rango(), columnas));
}

void TForm9::SpeedButton2Click()
{
    QString titulo, filtro, extension;
    if (tipo == u"LOG") {
        titulo = "Guardar fichero Cabrillo";
        filtro = "Fichero Cabrillo(*.log)|*.log";
        extension = "log";
    } else if (tipo == u"ADI") {
        titulo = "Guardar fichero ADIF";
        filtro = "Fichero ADIF(*.adi)|*.adi";
        extension = "adi";
    } else {
        titulo = "Guardar fichero CSV";
        filtro = "Fichero CSV(*.csv)|*.csv";
        extension = "csv";
    }
    const QString ruta = Dialogs::saveFile(titulo, filtro, extension, QString(), false);
    if (ruta.isEmpty())
        return;
    // Cancelling the overwrite keeps the window, and the edited text, open.
    if (QFileInfo::exists(ruta) && !Dialogs::askYesCancel(QString::fromUtf8("¿Sobreinscribir archivo?...")))
        return;
    // Reading a long text back out of the box takes a while: the generated one serves until it is edited.
    const QString texto = Memo2->document()->isModified() ? Memo2->toPlainText() : m_generado;
    QString error;
    if (!writeFileAtomic(ruta, lineasCp1252(texto), &error)) {
        Dialogs::error("No se ha podido guardar el fichero " + ruta + ": " + error);
        return;
    }
    close();
}

void TForm9::SpeedButton4Click()
{
    close();
}
