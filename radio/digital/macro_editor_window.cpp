/*
 * Builds and runs the macro configuration dialog: twelve tabs, each with a caption line and a
 * multi-line text, beside a colour grid, help on the tags and an AUTO TIME box. At creation it
 * reads the default set file into the hidden cofig memo, fills the tabs from it and pushes the
 * captions onto the digital window's macro buttons. Accepting, saving and opening all pass through
 * cofig: llenaCofig gathers captions, texts and Form11's colour names into its lines before a
 * write, and leeMacros fills the tabs from its first 24 lines after a read. Macro colours live in
 * Form11's colorPanel and colorFuente arrays, which the grid loads on a tab change and ponbotones
 * writes back.
 */
#include "radio/digital/macro_editor_window.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "radio/digital/color_grid.h"
#include "radio/digital/digital_window.h"
#include "radio/digital/macro_set.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextDocument>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TForm14 *Form14 = nullptr;

namespace {
const char *const kFiltro = "Macros KJZ (*.kqm)|*.kqm";

// The text of the read-only help memo, one entry per line; buildUi also measures these lines to
// size the memo.
QStringList textoAyuda()
{
    const QString raya(40, u'-');
    return {"<RX>........ Detiene transmisión",
            "<TX>............Inicia transmisión",
            "<LIMPIA>............Limpia datos",
            "<AUTO> ......Activa auto-macro",
            "<MIINDI>...Indicativo empleado",
            "<INDI>..Indicativo corresponsal",
            "<SUNOMBRE>.Nombre correspo.",
            "<LOCATOR>....Nuestra posición",
            "<MINOMBRE> .Nombre operador",
            "<SIGNAL>.................Señal db",
            "<FRECUENCIA>.......Frecuencia",
            "<BANDA>....................Banda",
            "<SOFTWARE>......KJZ Desktop",
            "<VERSION>........Versión KJZ D",
            "<FECHA>.............Fecha actual",
            "<HORA>...............Hora  actua",
            "<NUMERAL>............Progresivo",
            "<INTER>.....Intercambio recibido",
            raya,
            "<AUTO> solo se activa con ",
            "Macro 1.",
            raya,
            "<LIMPIA> limpia las casillas en",
            "la zona de Datos.",
            raya,
            "Macro 1 no es combinable con ",
            "otros Macros.",
            raya,
            "<RX>, <TX>, <LIMPIA> y",
            "<AUTO> incluyen un salto de",
            "línea.",
            raya,
            "Juega con los espacios y con los",
            "saltos de línea hasta que el",
            "mensaje se envíe como tu ",
            "quieres.",
            "Cuando transmitas puedes ",
            "combinar los macros que desees.",
            raya};
}

// What the editor shows when there is no default macro set.
struct Diseno
{
    const char *caption, *texto;
};
// Entry k-1 fills tab k when the dialog is built; leeMacros then overwrites any caption or text
// for which cofig has a line.
constexpr Diseno kDiseno[12] = {
    {"CQ", "CQ CQ CQ de <MIINDI> <MIINDI> pse K\n"},
    {"CQ CQ", "CQ CQ CQ de <MIINDI> <MIINDI> <MIINDI>\nCQ CQ CQ de <MIINDI> pse K"},
    {"Contesta", "<TX><INDI> <INDI> de <MIINDI> <MIINDI> pse K\n<RX>"},
    {"Reporte", "<TX><INDI> de <MIINDI>\nUR RST 599 <SIGNAL> dB\nNAME <MINOMBRE> LOC <LOCATOR>\n<INDI> de <MIINDI> K\n<RX>"},
    {"Concurso", "<TX><INDI> 599 <NUMERAL> <NUMERAL> <INTER>\n<RX>"},
    {"73", "<TX><INDI> de <MIINDI>\nTNX QSO <SUNOMBRE> 73\n<INDI> de <MIINDI> SK\n<RX>"},
    {"QRZ?", "<TX>QRZ? de <MIINDI> K\n<RX>"},
    {"AGN?", "<TX>AGN? AGN? pse K\n<RX>"},
    {"Info", "<TX><SOFTWARE><VERSION> <BANDA> <FECHA> <HORA>\n<RX>"},
    {"BTU", "<TX>BTU <INDI> de <MIINDI> K\n<RX>"},
    {"Nuevo", "<LIMPIA>"},
    {"Fin TX", "<RX>"},
};
} // namespace

TForm14::TForm14(QWidget *parent)
    : QDialog(parent)
{
    Form14 = this;
    setWindowTitle("Configuración de Macros");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildUi();
    FormCreate();
    // The main window's Macros menu action opens this dialog modally, and it is connected only
    // when the main window exists.
    if (Form1)
        onEvent(Form1->Macros1, &QAction::triggered, this, [this] { Dialogs::showModal(this); });
}

TForm14::~TForm14()
{
    if (Form14 == this)
        Form14 = nullptr;
}

QLineEdit *TForm14::texto(int k) const
{
    // Numbers outside 1..12 give nullptr; every caller here loops over 1 to 12 only.
    return k >= 1 && k <= 12 ? m_textos[k - 1] : nullptr;
}

QPlainTextEdit *TForm14::macro(int k) const
{
    return k >= 1 && k <= 12 ? m_macros[k - 1] : nullptr;
}

void TForm14::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    TabbedNotebook1 = new QTabWidget(this);
    for (int k = 1; k <= 12; ++k) {
        auto *pagina = new QWidget;
        auto *g = new QGridLayout(pagina);
        auto *caption = new QLineEdit(kDiseno[k - 1].caption, pagina);
        auto *memo = new QPlainTextEdit(pagina);
        memo->setPlainText(QString::fromUtf8(kDiseno[k - 1].texto));
        m_textos[k - 1] = caption;
        m_macros[k - 1] = memo;
        g->addWidget(new QLabel("Texto del botón:", pagina), 0, 0);
        g->addWidget(caption, 0, 1);
        g->addWidget(new QLabel("Macro:", pagina), 1, 0, Qt::AlignTop);
        g->addWidget(memo, 1, 1);
        int fila = 2;
        // Only tab 1 gets the AUTO TIME box and the note that its macro enables <AUTO>; fila
        // counts grid rows so the notes stack below the macro text.
        if (k == 1) {
            Edit1 = new QLineEdit("10", pagina);
            // Digits only, but the box may be left empty: autoTime, FormShow and AceptarClick
            // treat empty as 10, and Edit1KeyUp caps the value at 20.
            Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit1));
            Edit1->setMaximumWidth(60);
            auto *h = new QHBoxLayout;
            h->addWidget(new QLabel("AUTO TIME:", pagina));
            h->addWidget(Edit1);
            h->addWidget(new QLabel("Máximo 20 segundos", pagina));
            h->addStretch();
            g->addLayout(h, fila++, 1);
            g->addWidget(new QLabel("Macro --> habilita el modo <AUTO> Macro no combinable con las demás", pagina),
                         fila++, 0, 1, 2);
            g->addWidget(new QLabel("Color Macro: click derecho color de fondo (BG) e izquierdo color de fuente "
                                    "(FG). Salvo en Macro 1.",
                                    pagina),
                         fila++, 0, 1, 2);
        } else {
            g->addWidget(new QLabel("Color Macro: click derecho color de fondo (BG) e izquierdo color de fuente "
                                    "(FG).",
                                    pagina),
                         fila++, 0, 1, 2);
        }
        TabbedNotebook1->addTab(pagina, "Botón " + QString::number(k));
    }
    // The numbered members point to the same widgets as the arrays behind texto and macro.
    texto1 = m_textos[0], texto2 = m_textos[1], texto3 = m_textos[2], texto4 = m_textos[3];
    texto5 = m_textos[4], texto6 = m_textos[5], texto7 = m_textos[6], texto8 = m_textos[7];
    texto9 = m_textos[8], texto10 = m_textos[9], texto11 = m_textos[10], texto12 = m_textos[11];
    macro1 = m_macros[0], macro2 = m_macros[1], macro3 = m_macros[2], macro4 = m_macros[3];
    macro5 = m_macros[4], macro6 = m_macros[5], macro7 = m_macros[6], macro8 = m_macros[7];
    macro9 = m_macros[8], macro10 = m_macros[9], macro11 = m_macros[10], macro12 = m_macros[11];
    arriba->addWidget(TabbedNotebook1, 1);

    auto *derecha = new QVBoxLayout;
    ColorGrid1 = new TColorGrid(this);
    derecha->addWidget(ColorGrid1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    const QStringList ayuda = textoAyuda();
    Memo1->setPlainText(ayuda.join(u'\n'));
    // As wide as its longest line, with room for the scroll bar: no line is cut.
    int ancho = 0;
    for (const QString &linea : ayuda)
        ancho = std::max(ancho, Memo1->fontMetrics().horizontalAdvance(linea));
    // Adds both frame widths, both document margins rounded up and the scroll bar's width to the
    // longest line's advance; the minimum width never goes below 260 pixels.
    ancho += 2 * (Memo1->frameWidth() + int(std::ceil(Memo1->document()->documentMargin())))
             + Memo1->verticalScrollBar()->sizeHint().width();
    Memo1->setMinimumWidth(std::max(260, ancho));
    derecha->addWidget(Memo1, 1);
    arriba->addLayout(derecha);
    layout->addLayout(arriba, 1);
    layout->addWidget(new QLabel("En \"Modo Oscuro\" solo se puede cambiar el color de la fuente.", this));

    // Never shown; it holds only the lines of the file last read or about to be written.
    cofig = new TMemo(this);
    cofig->hide();
    auto *botones = new QHBoxLayout;
    Button2 = new QPushButton("&Guardar Macros", this);
    Button3 = new QPushButton("&Abrir Macros", this);
    Button1 = new QPushButton("&Aceptar", this);
    // With autoDefault off, none of these buttons becomes the default button that Enter would
    // press.
    for (QPushButton *b : {Button1, Button2, Button3})
        b->setAutoDefault(false);
    botones->addWidget(Button2);
    botones->addWidget(Button3);
    botones->addStretch();
    botones->addWidget(Button1);
    layout->addLayout(botones);
    resize(820, 520);

    onEvent(Button1, &QPushButton::clicked, this, [this] { AceptarClick(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { GuardarClick(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { AbrirClick(); });
    onEvent(TabbedNotebook1, &QTabWidget::currentChanged, this, [this] { TabbedNotebook1Change(); });
    // Sends Edit1's key releases through eventFilter, so the value is capped while it is typed.
    Edit1->installEventFilter(this);
}

bool TForm14::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyRelease)
        guarded([this] { Edit1KeyUp(); })();
    // The event still goes on to the base class, so the edit handles the key as usual.
    return QDialog::eventFilter(watched, event);
}

void TForm14::leeMacros()
{
    // Lines are read in pairs: the caption at 2(k-1) and the text at 2(k-1)+1. Example: a 5-line
    // cofig sets captions 1 to 3 and texts 1 and 2, and the other fields keep their current
    // contents.
    const int n = cofig->LineCount();
    for (int k = 1; k <= 12; ++k) {
        if (2 * (k - 1) < n)
            texto(k)->setText(cofig->Line(2 * (k - 1)));
        if (2 * (k - 1) + 1 < n)
            macro(k)->setPlainText(macroDeLinea(cofig->Line(2 * (k - 1) + 1)));
    }
}

void TForm14::FormCreate()
{
    QStringList lineas;
    // If the default file cannot be read, cofig is left as it is, and the tabs keep their design
    // values wherever cofig has no line.
    if (readLines(programPath("pordefecto.kqm"), lineas))
        cofig->SetLines(lineas);
    leeMacros();
    // Runs here so the macro buttons show the captions as soon as the dialog exists.
    ponbotones();
}

void TForm14::ponbotones()
{
    // Without the digital window there are no buttons or colour arrays to update.
    if (!Form11)
        return;
    const int pagina = TabbedNotebook1->currentIndex() + 1;
    // Tab 1 takes no colour; the grid is disabled while it is shown.
    if (pagina >= 2) {
        // value() gives an empty name when a grid index falls outside the sixteen basic colours.
        Form11->colorPanel[pagina - 1] = nombresColoresBasicos().value(ColorGrid1->BackgroundIndex());
        Form11->colorFuente[pagina - 1] = nombresColoresBasicos().value(ColorGrid1->ForegroundIndex());
        Form11->aplicaColoresMacro(pagina);
    }
    for (int k = 1; k <= 12; ++k)
        Form11->botonMacro(k)->setText(texto(k)->text());
}

void TForm14::FormShow()
{
    // Enabled only away from tab 1, matching TabbedNotebook1Change.
    ColorGrid1->setEnabled(TabbedNotebook1->currentIndex() != 0);
    if (Edit1->text().isEmpty())
        Edit1->setText("10");
}

void TForm14::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm14::TabbedNotebook1Change()
{
    const int pagina = TabbedNotebook1->currentIndex() + 1;
    if (pagina <= 1) {
        ColorGrid1->setEnabled(false);
        return;
    }
    ColorGrid1->setEnabled(true);
    if (Form11) {
        // The names are turned back into grid indices; an empty or unknown name shows as index 0.
        ColorGrid1->SetBackgroundIndex(indiceColor(Form11->colorPanel[pagina - 1]));
        ColorGrid1->SetForegroundIndex(indiceColor(Form11->colorFuente[pagina - 1]));
    }
    ColorGrid1->update();
}

int TForm14::autoTime() const
{
    bool ok = false;
    const int n = Edit1->text().toInt(&ok);
    // A failed conversion, such as an empty box, gives 10; "15" gives 15.
    return ok ? n : 10;
}

void TForm14::llenaCofig()
{
    MacroSet set;
    for (int k = 1; k <= 12; ++k) {
        set.captions << texto(k)->text();
        set.textos << macro(k)->toPlainText();
        // Without Form11, the colour lines are written empty.
        set.paneles << (Form11 ? Form11->colorPanel[k - 1] : QString());
        set.fuentes << (Form11 ? Form11->colorFuente[k - 1] : QString());
    }
    cofig->SetLines(lineasDeMacros(set));
}

bool TForm14::guarda(const QString &ruta)
{
    QString error;
    // On failure the message names the path and the writer's reason, and returning false keeps the
    // dialog open.
    if (writeLines(ruta, cofig->Lines(), &error))
        return true;
    Dialogs::error("No se ha podido guardar el archivo de macros \"" + ruta + "\": " + error
                   + ". El archivo anterior no ha cambiado.");
    return false;
}

void TForm14::AceptarClick()
{
    // ponbotones runs first so the grid's colours for the tab shown are in Form11 before
    // llenaCofig copies them into the lines.
    ponbotones();
    if (Edit1->text().isEmpty())
        Edit1->setText("10");
    if (Form11)
        Form11->AutoTime = autoTime();
    llenaCofig();
    // The dialog closes only when the default file was written.
    if (guarda(programPath("pordefecto.kqm")))
        accept();
}

void TForm14::GuardarClick()
{
    // cofig is filled before the file dialog, so it holds the current contents even if the user
    // then cancels.
    llenaCofig();
    const QString ruta = Dialogs::saveFile("Macros", kFiltro, "kqm", QString(), false);
    if (ruta.isEmpty())
        return;
    // An existing file is overwritten only after the user confirms.
    if (QFile::exists(ruta) && !Dialogs::askYesCancel("¿Sobreinscribir archivo?..."))
        return;
    if (!guarda(ruta))
        return;
    ponbotones();
    accept();
}

void TForm14::AbrirClick()
{
    const QString ruta = Dialogs::openFile("Macros", kFiltro, "kqm");
    if (ruta.isEmpty())
        return;
    QStringList lineas;
    QString error;
    if (!readLines(ruta, lineas, &error)) {
        Dialogs::error("No se puede leer el archivo de macros \"" + ruta + "\": " + error);
        return;
    }
    // Only the first 24 lines, the captions and texts, reach the tabs; the colour lines stay in
    // cofig.
    cofig->SetLines(lineas);
    leeMacros();
    // A file shorter than the captions and texts gives what it has; the editor stays open.
    if (lineas.size() < 24)
        return;
    ponbotones();
    accept();
}

void TForm14::Edit1KeyUp()
{
    bool ok = false;
    if (Edit1->text().toInt(&ok) > 20 && ok)
        Edit1->setText("20");
}
