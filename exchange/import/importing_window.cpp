#include "exchange/import/importing_window.h"

#include "core/geo/data_window.h"
#include "core/logbook/log_book_file.h"
#include "exchange/import/import_preview_window.h"
#include "exchange/import/import_workers.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

QString ficheroimportar;

ImportingWindow::ImportingWindow(const char *procesando, bool contador, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("Importando");
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QString::fromUtf8(procesando), this);
    layout->addWidget(Label1);
    if (contador) {
        Label4 = new QLabel("0 QSOs", this);
        layout->addWidget(Label4);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    Label2 = new QLabel(this);
    layout->addWidget(Label2);
    Label3 = new QLabel("No cierres ninguna ventana hasta que termine el proceso.", this);
    QPalette rojo = Label3->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(rojo);
    layout->addWidget(Label3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void ImportingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    if (!event->spontaneous())
        FormShow();
}

void ImportingWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Shown modal for a commit, or by its menu item for a parse: plain again for the next showing.
    if (!event->spontaneous())
        setWindowModality(Qt::NonModal);
}

void ImportingWindow::FormShow()
{
    if (m_tabla)
        return;
    ProgressBar1->setValue(0);
    // A preview still open is brought forward; this window has nothing to do then.
    if (vista()->isVisible()) {
        QTimer::singleShot(0, this, [this] { close(); });
        vista()->raise();
        vista()->activateWindow();
        return;
    }
    importar();
}

void ImportingWindow::importar()
{
    Label2->clear();
    if (Label4)
        Label4->setText("0 QSOs");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Timportarfichero::Create(this, formato(), ficheroimportar, logbook::defaultModes());
}

void ImportingWindow::avanceLectura(int leidos, int total)
{
    if (leidos == 0) {
        ProgressBar1->setRange(0, total);
        Label2->setText("Se han encontrado " + QString::number(total) + " contactos...");
    }
    ProgressBar1->setValue(leidos);
    if (Label4)
        Label4->setText(QString::number(leidos) + " QSOs");
}

void ImportingWindow::lecturaTerminada(const GridModel &filas, const ResultadoLectura &r)
{
    avanceLectura(0, r.total);
    avanceLectura(r.total, r.total);
    vista()->ponFilas(filas);
    if (!r.errores.isEmpty())
        Dialogs::showLongMessage(r.errores.join(u'\n'));
    muestraVista();
}

void ImportingWindow::lecturaFallida(const QString &error)
{
    close();
    Dialogs::error("No se ha podido leer el fichero " + ficheroimportar + ": " + error);
}

void ImportingWindow::importaTabla()
{
    ImportPreviewWindow *v = vista();
    const GridModel::Snapshot marcadas = v->StringGrid1->Model()->TakeSnapshot();
    const int total = cuentaMarcadas(marcadas);
    m_tabla = true;
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(0);
    textosTabla(total);
    if (!isVisible()) {
        // Nothing else may change the log while its rows are added.
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    OpcionesImportacion o;
    o.formato = formato();
    o.sinDuplicados = v->CheckBox1->isChecked();
    o.prefijos = &Form2->prefijos();
    o.divisiones = &Form2->divisiones();
    o.ahora = QDateTime::currentDateTime();
    destino.empieza();
    Timportartabla::Create(this, o, marcadas);
}

void ImportingWindow::avanceTabla(int hechas)
{
    ProgressBar1->setValue(hechas);
}

void ImportingWindow::tablaTerminada(bool ok)
{
    m_tabla = false;
    if (ok) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        return;
    }
    // The log is as it was: the preview stays open for another try.
    Timer1->stop();
    vista()->SpeedButton1->setEnabled(true);
    vista()->SpeedButton2->setEnabled(true);
    close();
}

void ImportingWindow::Timer1Timer()
{
    if (m_tabla || ProgressBar1->value() != ProgressBar1->maximum())
        return;
    vista()->SpeedButton1->setEnabled(true);
    vista()->SpeedButton2->setEnabled(true);
    Timer1->stop();
    vista()->close();
    close();
}
