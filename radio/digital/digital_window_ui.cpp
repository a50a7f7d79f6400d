/*
 * Builds the digital-modes window's widgets, menus and timers, and maps macro, legend and memory
 * numbers back to those widgets. buildUi creates the three modems first. It then stacks the rows
 * top to bottom: mode and speed with PSK RMAP, the spectrum views with the level, gauge and
 * sliders, the transmit controls with the presets and memory buttons, the received text beside the
 * contact panel and hits list, the send box, and the twelve macro panels. botonMacro, panelMacro,
 * leyendaMacro and botonMemoria only read back the member pointers buildUi stored, so before it
 * runs they return null. Timers get their intervals and menus their actions here, but nothing is
 * started or connected.
 */
#include "radio/digital/digital_window.h"

#include "platform/guard.h"
#include "platform/memo.h"
#include "radio/digital/digital_frequencies.h"
#include "radio/digital/digital_modes.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_button.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/txmmvlvl.h"
#include "radio/modem/txmmvview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Function-key legend: centred white text on an olive strip, 16 px high. autoFillBackground is
// needed for the Window colour to be painted at all.
QLabel *leyenda(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFixedHeight(16);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x00));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// The range is set before the value because a new QSlider's range is 0..99, and setting the value
// first would clamp it. For example, 16384 would become 99 and stay there after the range grows.
QSlider *deslizador(Qt::Orientation o, int min, int max, int pos, QWidget *parent)
{
    auto *s = new QSlider(o, parent);
    s->setRange(min, max);
    s->setValue(pos);
    return s;
}
} // namespace

void TForm11::buildUi()
{
    // All three modems are parented to the window so they are deleted with it. Only VARI is tied
    // to views and controls; VARI2 and VARI3 get no widget of their own.
    VARI = new TMMVARI(this);
    VARI2 = new TMMVARI(this);
    VARI3 = new TMMVARI(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    // Mode, speed, view, presets, memories and PSK RMAP.
    auto *arriba = new QHBoxLayout;
    BtnActive = new QPushButton("&ON Digi", this);
    BtnActive->setCheckable(true);
    btnAFC = new QPushButton("AFC", this);
    btnAFC->setCheckable(true);
    btnAFC->setChecked(true);
    CBMode = new QComboBox(this);
    // One item per entry of modosDigitales(), in the same order, so a CBMode index is an index
    // into that list. The texts are decoded as Latin-1.
    for (const ModoDigital &m : modosDigitales())
        CBMode->addItem(QString::fromLatin1(m.texto));
    CBMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the combo is sized for 26 characters instead of its longest item, so long
    // mode names don't widen the row.
    CBMode->setMinimumContentsLength(26);
    CBSpeed = new QComboBox(this);
    CBSpeed->setMinimumContentsLength(6);
    WaveView = new QComboBox(this);
    WaveView->addItems({"FFT", "WaterFall", "Sync", "Wave"});
    // Starts on WaterFall, index 1 of FFT, WaterFall, Sync, Wave.
    WaveView->setCurrentIndex(1);
    Label14 = new QLabel("----", this);
    Label14->setMinimumWidth(50);
    Frecuencia = new QComboBox(this);
    Frecuencia->addItems(itemsPresets());
    // Wide enough for its prompt, the longest of its items.
    Frecuencia->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    arriba->addWidget(BtnActive);
    arriba->addWidget(btnAFC);
    arriba->addWidget(CBMode);
    arriba->addWidget(CBSpeed);
    arriba->addWidget(Label14);
    arriba->addWidget(WaveView);
    // The labels M1..M6 go to Button1, Button3, Button4, Button5, Button6 and Button7; there is no
    // Button2. botonMemoria keeps the same order.
    Button1 = new QPushButton("M1", this);
    Button3 = new QPushButton("M2", this);
    Button4 = new QPushButton("M3", this);
    Button5 = new QPushButton("M4", this);
    Button6 = new QPushButton("M5", this);
    Button7 = new QPushButton("M6", this);
    for (int n = 1; n <= 6; ++n) {
        botonMemoria(n)->setFixedWidth(58);
        botonMemoria(n)->setAutoDefault(false);
    }
    GroupBox4 = new QGroupBox("PSK RMAP", this);
    auto *rmap = new QHBoxLayout(GroupBox4);
    rmap->setContentsMargins(4, 0, 4, 0);
    CheckBox1 = new QCheckBox(" Activar", GroupBox4);
    // PSK RMAP reporting starts ticked.
    CheckBox1->setChecked(true);
    CheckBox1->setToolTip("Activar envío de datos a PSKReporterMap...");
    SpeedButton15 = new QPushButton("ABRIR", GroupBox4);
    rmap->addWidget(CheckBox1);
    rmap->addWidget(SpeedButton15);
    arriba->addWidget(GroupBox4);
    arriba->addStretch();
    layout->addLayout(arriba);

    // Spectrum, level, gauge and sliders.
    auto *medio = new QHBoxLayout;
    auto *vistas = new QVBoxLayout;
    XMMVView1 = new TXMMVView(this);
    XMMVView1->setFixedHeight(30);
    VIEW = new TXMMVView(this);
    VIEW->setMinimumHeight(110);
    auto *barras = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(this);
    // Both sweep bars run 0..1499 and start full, because the loop below sets each one to its
    // maximum.
    ProgressBar1->setRange(0, 1499);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setRange(0, 1499);
    for (QProgressBar *b : {ProgressBar1, ProgressBar2}) {
        b->setTextVisible(false);
        b->setFixedHeight(8);
        b->setValue(b->maximum());
        barras->addWidget(b);
    }
    barras->addStretch();
    vistas->addWidget(XMMVView1);
    vistas->addWidget(VIEW, 1);
    vistas->addLayout(barras);
    medio->addLayout(vistas, 1);
    LEVEL = new TXMMVLvl(this);
    LEVEL->setFixedWidth(18);
    medio->addWidget(LEVEL);

    auto *indicadores = new QGridLayout;
    S_Meter = new TNeedleGauge(this);
    // The gauge spans -26..11 and rests at its bottom until a level arrives.
    S_Meter->SetRange(-26, 11);
    S_Meter->SetProgress(-26);
    S_Meter->setFixedSize(130, 70);
    Label9 = new QLabel("--- dB", this);
    Label9->setAlignment(Qt::AlignCenter);
    Label28 = new QLabel(this);
    Label28->hide();
    indicadores->addWidget(S_Meter, 0, 0, 1, 2);
    indicadores->addWidget(Label9, 1, 0, 1, 2);
    // Squelch runs 0..20 and AFC level 3..60, both starting at 3. Label11 and Label37 are written
    // by hand with that same "3", so change them together with these initial values.
    TrackBar2 = deslizador(Qt::Horizontal, 0, 20, 3, this);
    TrackBar2->setToolTip("Squelch");
    Label11 = new QLabel("3", this);
    indicadores->addWidget(new QLabel("SQL", this), 2, 0);
    indicadores->addWidget(Label11, 2, 1);
    indicadores->addWidget(TrackBar2, 3, 0, 1, 2);
    TrackBar4 = deslizador(Qt::Horizontal, 3, 60, 3, this);
    TrackBar4->setToolTip("AFC");
    Label37 = new QLabel("3", this);
    indicadores->addWidget(new QLabel("AFC", this), 4, 0);
    indicadores->addWidget(Label37, 4, 1);
    indicadores->addWidget(TrackBar4, 5, 0, 1, 2);
    // Hidden zoom slider, 250..3000, starting at its top end.
    TrackBar1 = deslizador(Qt::Horizontal, 250, 3000, 3000, this);
    TrackBar1->hide();
    medio->addLayout(indicadores);
    auto *pwr = new QVBoxLayout;
    // Transmit level 0..32767, starting at 16384, half scale. Inverted appearance swaps which end
    // of the vertical track the minimum sits at.
    TrackBar3 = deslizador(Qt::Vertical, 0, 32767, 16384, this);
    TrackBar3->setInvertedAppearance(true);
    TrackBar3->setToolTip("PWR");
    pwr->addWidget(new QLabel("PWR", this), 0, Qt::AlignHCenter);
    pwr->addWidget(TrackBar3, 1, Qt::AlignHCenter);
    medio->addLayout(pwr);
    layout->addLayout(medio, 2);

    // Transmit and receive controls.
    auto *control = new QHBoxLayout;
    Label4 = new QLabel("--", this);
    Label4->setMinimumWidth(70);
    Label7 = new QLabel("RX", this);
    Shape1 = new TShapeLamp(this);
    BtnTX = new QPushButton("RX", this);
    BtnTX->setCheckable(true);
    // TX stays disabled until something elsewhere enables it.
    BtnTX->setEnabled(false);
    BtnTune = new QPushButton("TUNE", this);
    BtnTune->setCheckable(true);
    for (QPushButton *b : {BtnActive, btnAFC, BtnTX, BtnTune})
        b->setAutoDefault(false);
    control->addWidget(new QLabel("Portadora:", this));
    control->addWidget(Label4);
    control->addWidget(Shape1);
    control->addWidget(Label7);
    control->addWidget(BtnTX);
    control->addWidget(BtnTune);
    control->addStretch();
    control->addWidget(Frecuencia);
    for (int n = 1; n <= 6; ++n)
        control->addWidget(botonMemoria(n));
    layout->addLayout(control);

    // Received text beside the contact panel and the hits.
    auto *textos = new QHBoxLayout;
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    // Read-only, but the text can still be selected by mouse and keyboard so a word can be picked.
    // With CustomContextMenu, Qt emits customContextMenuRequested instead of showing its stock
    // menu.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    textos->addWidget(RichEdit1, 1);
    auto *derecha = new QVBoxLayout;
    GroupBox3 = new QGroupBox("DATOS", this);
    auto *datos = new QGridLayout(GroupBox3);
    datos->setVerticalSpacing(2);
    Edit2 = new QLineEdit(GroupBox3);
    Edit3 = new QLineEdit(GroupBox3);
    Edit4 = new QLineEdit(GroupBox3);
    Edit5 = new QLineEdit(GroupBox3);
    Edit6 = new QLineEdit(GroupBox3);
    Edit7 = new QLineEdit(GroupBox3);
    // Edit2, the call box, is left out of the tint; only the other five boxes get it.
    for (QLineEdit *e : {Edit3, Edit4, Edit5, Edit6, Edit7}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xF0, 0xFD)); // $FDF0FF
        e->setPalette(p);
    }
    const std::pair<const char *, QLineEdit *> campos[] = {{"Indicativo:", Edit2}, {"Operador:", Edit3},
                                                           {"Locator:", Edit4},    {"Ciudad:", Edit5},
                                                           {"País:", Edit6},       {"Intercambio:", Edit7}};
    // Three rows by two label/box column pairs: row i % 3, label column (i / 3) * 2. For example,
    // i = 4 ("País:") lands in row 1, label in column 2, box in column 3.
    for (int i = 0; i < 6; ++i) {
        datos->addWidget(new QLabel(QString::fromUtf8(campos[i].first), GroupBox3), i % 3, (i / 3) * 2);
        datos->addWidget(campos[i].second, i % 3, (i / 3) * 2 + 1);
    }
    auto *botonesQso = new QHBoxLayout;
    SpeedButton3 = new QPushButton("Limpia QSO", GroupBox3);
    SpeedButton8 = new QPushButton("Añadir QSO", GroupBox3);
    // The F12 legend sits under "Añadir QSO". It is not one of the macro legends, and leyendaMacro
    // never returns it.
    Panel36 = leyenda("F12", GroupBox3);
    auto *anadir = new QVBoxLayout;
    anadir->setSpacing(0);
    anadir->addWidget(SpeedButton8);
    anadir->addWidget(Panel36);
    botonesQso->addWidget(SpeedButton3, 0, Qt::AlignTop);
    botonesQso->addLayout(anadir);
    // The clear/add buttons take row 3 under the fields, spanning all four columns.
    datos->addLayout(botonesQso, 3, 0, 1, 4);
    derecha->addWidget(GroupBox3);
    auto *hits = new QHBoxLayout;
    hits->addWidget(new QLabel("HITS", this));
    hits->addStretch();
    BtnSCN = new QPushButton("STSCN", this);
    BtnSCN->setToolTip("Activa/Desactiva SmartScan");
    BtnSCN->setCheckable(true);
    SpeedButton17 = new QPushButton("RESET", this);
    SpeedButton17->setToolTip("Reiniciar SmartScan");
    SpeedButton18 = new QPushButton("HITS ", this);
    SpeedButton18->setToolTip("Activar aviso visual SmartScan");
    SpeedButton18->setCheckable(true);
    // The visual hit alert starts on.
    SpeedButton18->setChecked(true);
    for (QPushButton *b : {BtnSCN, SpeedButton17, SpeedButton18})
        hits->addWidget(b);
    derecha->addLayout(hits);
    Memo4 = new QPlainTextEdit(this);
    Memo4->setReadOnly(true);
    derecha->addWidget(Memo4, 1);
    auto *panelDerecho = new QWidget(this);
    panelDerecho->setLayout(derecha);
    // The right panel is fixed at 400 px wide, so the received text (stretch 1) takes all
    // remaining width.
    panelDerecho->setFixedWidth(400);
    textos->addWidget(panelDerecho);
    // Vertical share: the text row has stretch 3 against 2 for the spectrum row; the other rows
    // keep their size hint.
    layout->addLayout(textos, 3);

    RichEdit2 = new QPlainTextEdit(this);
    RichEdit2->setFixedHeight(60);
    RichEdit2->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(RichEdit2);
    Memo3 = new TMemo(this);
    Memo3->hide();

    // The twelve macro buttons on their panels, their keys below.
    auto *macros = new QGridLayout;
    macros->setSpacing(2);
    // Pointers to the member fields, so the loop can fill them in place. Their order must match
    // botonMacro, panelMacro and leyendaMacro exactly, or a macro number would name different
    // widgets there than here. Macro 1's panel is Panel21, and the legends run Panel26, then
    // Panel35 down to Panel27, then Panel25.
    QPushButton **botones[12] = {&SpeedButton1,  &SpeedButton2,  &SpeedButton4,  &SpeedButton5,
                                 &SpeedButton6,  &SpeedButton7,  &SpeedButton9,  &SpeedButton10,
                                 &SpeedButton11, &SpeedButton12, &SpeedButton13, &SpeedButton14};
    QFrame **paneles[12] = {&Panel21, &Panel10, &Panel11, &Panel12, &Panel13, &Panel14,
                            &Panel15, &Panel16, &Panel17, &Panel18, &Panel19, &Panel20};
    QLabel **leyendas[11] = {&Panel26, &Panel35, &Panel34, &Panel33, &Panel32, &Panel31,
                             &Panel30, &Panel29, &Panel28, &Panel27, &Panel25};
    // Macro k goes to column k-1. From k = 2 on it also gets a legend "F" plus (k-1) in the row
    // below: k = 2 gets F1, k = 12 gets F11, and macro 1 gets none.
    for (int k = 1; k <= 12; ++k) {
        auto *panel = new QFrame(this);
        panel->setAutoFillBackground(true);
        panel->setFrameShape(QFrame::StyledPanel);
        auto *h = new QHBoxLayout(panel);
        h->setContentsMargins(3, 3, 3, 3);
        // Created as a TMacroButton but stored as QPushButton. NoFocus keeps typing focus in the
        // send box when a macro is clicked.
        auto *b = new TMacroButton(panel);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(70);
        h->addWidget(b);
        *paneles[k - 1] = panel;
        *botones[k - 1] = b;
        macros->addWidget(panel, 0, k - 1);
        if (k >= 2) {
            *leyendas[k - 2] = leyenda("F" + QString::number(k - 1), this);
            macros->addWidget(*leyendas[k - 2], 1, k - 1);
        }
        // Defaults are colour names, kept as strings the way the macro set stores them.
        colorPanel[k - 1] = "clSilver";
        colorFuente[k - 1] = "clBlack";
    }
    layout->addLayout(macros);

    // Timer2, Timer3 and Timer4 tick every second, Timer5 every 100 ms and ScanTimer every 21 ms.
    // None is started here.
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    Timer4 = new QTimer(this);
    Timer4->setInterval(1000);
    Timer5 = new QTimer(this);
    Timer5->setInterval(100);
    ScanTimer = new QTimer(this);
    ScanTimer->setInterval(21);

    PopupMenu1 = new QMenu(this);
    SetNotch1 = PopupMenu1->addAction("&Set Notch");
    DeleteallNotches1 = PopupMenu1->addAction("&Delete all Notches");
    PopupMenu2 = new QMenu(this);
    Editar1 = PopupMenu2->addAction("&Editar");
    Borrar1 = PopupMenu2->addAction("&Limpiar");
    PopupMenu3 = new QMenu(this);
    Limpiar1 = PopupMenu3->addAction("Limpiar");
    PopupMenu4 = new QMenu(this);
    Indicativo1 = PopupMenu4->addAction("Indicativo");
    Nombre1 = PopupMenu4->addAction("Operador");
    Locator1 = PopupMenu4->addAction("Locator");
    Ciudad1 = PopupMenu4->addAction("Ciudad");
    Pas1 = PopupMenu4->addAction("País");
    Intercambio1 = PopupMenu4->addAction("Intercambio");
    MenuItem1 = PopupMenu4->addAction("Limpiar");
}

// Any k outside 1..12 returns null, as does any k before buildUi has filled the fields, so callers
// must check the result.
QPushButton *TForm11::botonMacro(int k) const
{
    const std::array<QPushButton *, 12> b{SpeedButton1,  SpeedButton2,  SpeedButton4,  SpeedButton5,
                                          SpeedButton6,  SpeedButton7,  SpeedButton9,  SpeedButton10,
                                          SpeedButton11, SpeedButton12, SpeedButton13, SpeedButton14};
    return k >= 1 && k <= 12 ? b[k - 1] : nullptr;
}

QFrame *TForm11::panelMacro(int k) const
{
    const std::array<QFrame *, 12> p{Panel21, Panel10, Panel11, Panel12, Panel13, Panel14,
                                     Panel15, Panel16, Panel17, Panel18, Panel19, Panel20};
    return k >= 1 && k <= 12 ? p[k - 1] : nullptr;
}

// Macro 1 has no legend, so k = 1 returns null; k = 2 gives Panel26, and k = 12 gives Panel25.
QLabel *TForm11::leyendaMacro(int k) const
{
    const std::array<QLabel *, 11> l{Panel26, Panel35, Panel34, Panel33, Panel32, Panel31,
                                     Panel30, Panel29, Panel28, Panel27, Panel25};
    return k >= 2 && k <= 12 ? l[k - 2] : nullptr;
}

// Index n-1 into the order above: n = 2 gives Button3. Any n outside 1..6 gives null.
QPushButton *TForm11::botonMemoria(int n) const
{
    const std::array<QPushButton *, 6> b{Button1, Button3, Button4, Button5, Button6, Button7};
    return n >= 1 && n <= 6 ? b[n - 1] : nullptr;
}
