/*
 * Builds the digital-mode window, publishes it as Form11, and registers callbacks so other modules
 * can read its contact and visibility without including it. Each callback checks Form11, and the
 * destructor clears them all. The modem VARI sends received characters to VARIRxChar, which
 * appends them to RichEdit1. It asks for each character to send through VARIGetTxChar, which takes
 * RichEdit2 from m_indiceTx and reds the sent part. Its state changes go to VARITxState, which
 * resets the buttons and the send box on return to receive. FormShow applies the style, the macro
 * colours and the saved geometry and starts the timers and scanner. FormCloseQuery stops them,
 * unkeys and saves settings.
 */
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "app/styles.h"
#include "core/qso/qso_outlets.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "radio/digital/digital_modes.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/digital/macro_set.h"
#include "radio/modem/tmmvari.h"
#include "radio/modem/txmmvlvl.h"
#include "radio/modem/txmmvview.h"
#include "radio/omnirig/omnirig.h"
#include "radio/rig/ptt_choice_window.h"
#include "platform/radio_group.h"
#include "radio/rig/rig_outlets.h"
#include "radio/rig/rig_panel.h"
#include "radio/rig/serial_ptt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QTimer>

#include <cmath>

// The single window instance that the outlets, the main menu and the other forms reach.
TForm11 *Form11 = nullptr;

namespace {
const QColor kTeal = colorBgr(0x808000);
const QColor kRojo = colorBgr(0x0000FF);
const QColor kGranate = colorBgr(0x000080);
const QColor kOliva = colorBgr(0x008080);
const QColor kContacto = colorBgr(0xFDF0FF);

// Sets Base as well as Window so text and line edits change too, not only frames.
void colorFondo(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

void colorTexto(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}
} // namespace

TForm11::TForm11(QWidget *parent)
    : QWidget(parent)
{
    // Set before the UI is built, so anything built or connected here already finds the window
    // through Form11.
    Form11 = this;
    setWindowTitle("Modos digitales");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(1075, 690);
    buildUi();
    connectEvents();
    FormCreate();
    QsoOutlets &out = qsoOutlets();
    // These outlets all return a default while Form11 is null, so callers need not know whether
    // the window exists.
    out.digitalVisible = [] { return Form11 && Form11->isVisible(); };
    out.pskReporterActivo = [] { return Form11 && Form11->CheckBox1->isChecked(); };
    out.contactoDigital = [] {
        return Form11 ? ContactoDigital{Form11->Edit2->text(), Form11->Edit3->text(), Form11->Edit4->text(),
                                        Form11->Edit5->text(), Form11->Edit6->text()}
                      : ContactoDigital{};
    };
    out.limpiaContactoDigital = [] {
        if (Form11)
            Form11->limpiaContacto();
    };
    rigOutlets().limpiaHits = [] {
        if (Form11) {
            Form11->Memo4SetNormalColor();
            Form11->Memo4->clear();
        }
    };
    // Closing the main program only unkeys and stops the modem; the geometry and settings are
    // saved by FormCloseQuery.
    if (Form1)
        connect(Form1, &TForm1::closingConfirmed, this, guarded([this] { cierraPrograma(); }));
}

TForm11::~TForm11()
{
    QsoOutlets &out = qsoOutlets();
    out.digitalVisible = nullptr;
    out.pskReporterActivo = nullptr;
    out.ReporterSeenCallsign = nullptr;
    out.contactoDigital = nullptr;
    out.limpiaContactoDigital = nullptr;
    rigOutlets().limpiaHits = nullptr;
    qApp->removeEventFilter(this);
    // The three modems are disconnected from this window before being stopped, so no modem event
    // reaches the window while it is destroyed.
    for (TMMVARI *m : {VARI, VARI2, VARI3}) {
        m->disconnect(this);
        m->set_bActive(false);
    }
    if (Form11 == this)
        Form11 = nullptr;
}

void TForm11::connectEvents()
{
    onEvent(VARI, &TMMVARI::OnRxChar, this, [this](int i, const QString &s, int) { VARIRxChar(i, s); });
    onEvent(VARI, &TMMVARI::OnRxCarrier, this, [this](int i, int f) { VARIRxCarrier(i, f); });
    onEvent(VARI, &TMMVARI::OnGetTxChar, this, [this] { VARIGetTxChar(); });
    onEvent(VARI, &TMMVARI::OnTxState, this, [this](int s) { VARITxState(s); });
    onEvent(VARI, &TMMVARI::OnPTT, this, [this](int tx) { VARIPTT(tx); });
    onEvent(VARI, &TMMVARI::OnError, this, [this](int e) { VARIError(e); });
    onEvent(VARI, &TMMVARI::OnDrawFFT, this, [this] { VARIDrawFFT(); });
    onEvent(VARI, &TMMVARI::OnDrawWave, this, [this] { VARIDrawWave(); });

    onEvent(BtnActive, &QPushButton::clicked, this, [this] { BtnActiveClick(); });
    onEvent(btnAFC, &QPushButton::clicked, this, [this] { btnAFCClick(); });
    onEvent(BtnTX, &QPushButton::clicked, this, [this] { BtnTXClick(); });
    onEvent(BtnTune, &QPushButton::clicked, this, [this] { BtnTuneClick(); });
    onEvent(CBMode, &QComboBox::activated, this, [this] { CBModeChange(); });
    onEvent(CBSpeed, &QComboBox::activated, this, [this] { CBSpeedChange(); });
    onEvent(WaveView, &QComboBox::activated, this, [this] { WaveViewChange(); });
    onEvent(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    onEvent(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBar2Change(); });
    onEvent(TrackBar4, &QSlider::valueChanged, this, [this] { TrackBar4Change(); });
    onEvent(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    onEvent(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    onEvent(Timer4, &QTimer::timeout, this, [this] { Timer4Timer(); });
    onEvent(Timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });
    onEvent(LEVEL, &TXMMVLvl::OnLMouseUp, this, [this] { LEVELLMouseUp(); });
    onEvent(VIEW, &TXMMVView::OnLMouseDown, this, [this](int f) { VIEWLMouseDown(f); });
    onEvent(VIEW, &TXMMVView::OnRMouseDown, this, [this](int f) { VIEWRMouseDown(f); });
    onEvent(XMMVView1, &TXMMVView::OnLMouseDown, this, [this](int f) { XMMVView1LMouseDown(f); });
    onEvent(SetNotch1, &QAction::triggered, this, [this] { SetNotch1Click(); });
    onEvent(DeleteallNotches1, &QAction::triggered, this, [this] { DeleteallNotches1Click(); });

    // Button 1 is macro 1 with its automatic cycle; buttons 2 to 12 share macroClick.
    for (int k = 1; k <= 12; ++k) {
        onEvent(botonMacro(k), &QPushButton::clicked, this, [this, k] {
            if (k == 1)
                SpeedButton1Click();
            else
                macroClick(k);
        });
    }

    onEvent(Frecuencia, &QComboBox::activated, this, [this] { FrecuenciaChange(); });
    for (int n = 1; n <= 6; ++n) {
        onEvent(botonMemoria(n), &QPushButton::clicked, this, [this, n] { MemoriaClick(n); });
    }
    onEvent(Editar1, &QAction::triggered, this, [this] { Editar1Click(); });
    onEvent(Borrar1, &QAction::triggered, this, [this] { Borrar1Click(); });
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}) {
        // The contact is kept in upper case as it is typed.
        onEvent(e, &QLineEdit::textEdited, this, [e](const QString &t) {
            // Already upper-case text is left alone, so the caret is not reset on every key.
            if (t == t.toUpper())
                return;
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    }
    onEvent(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu4->popup(RichEdit1->mapToGlobal(p)); });
    onEvent(RichEdit2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(RichEdit2->mapToGlobal(p)); });
    onEvent(Limpiar1, &QAction::triggered, this, [this] { Limpiar1Click(); });
    onEvent(Indicativo1, &QAction::triggered, this, [this] { Indicativo1Click(); });
    onEvent(Nombre1, &QAction::triggered, this, [this] { Nombre1Click(); });
    onEvent(Locator1, &QAction::triggered, this, [this] { Locator1Click(); });
    onEvent(Ciudad1, &QAction::triggered, this, [this] { Ciudad1Click(); });
    onEvent(Pas1, &QAction::triggered, this, [this] { Pas1Click(); });
    onEvent(Intercambio1, &QAction::triggered, this, [this] { Intercambio1Click(); });
    onEvent(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    onEvent(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    onEvent(SpeedButton8, &QPushButton::clicked, this, [this] { SpeedButton8Click(); });
    // Keys are previewed by the window, and its boxes' and buttons' events are read here too.
    qApp->installEventFilter(this);
}

void TForm11::FormCreate()
{
    const QString ini = programPath("config.ini");
    const QString rmap = Form1 ? Form1->leekey(ini, "pskrmap") : QString();
    // A missing "pskrmap" key or "true" turns reporting on; any other stored value turns it off.
    CheckBox1->setChecked(rmap.isEmpty() || rmap == u"true");
    bool ok = false;
    // The saved power is applied only when it is an integer.
    const int pwr = Form1 ? Form1->leekey(ini, "PWR").toInt(&ok) : 0;
    if (ok)
        TrackBar3->setValue(pwr);
    Label11->setText(QString::number(TrackBar2->value()));
    m_handle = VARI->dwHandle();
    CBMode->setCurrentIndex(0);
    // The modem starts with its default character set.
    VARI->set_wCharset(VARI->wDefaultCharset());
    // The main window keeps its own mode until this window is shown.
    modoDelModem();
    move(10, 92);
    for (int n = 1; n <= 6; ++n) {
        const QString valor = Form1 ? Form1->leekey(ini, "M" + QString::number(n)) : QString();
        if (!valor.isEmpty())
            botonMemoria(n)->setText(valor);
    }
    ScannerSetup();
    ReporterSetup();
}

void TForm11::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore from minimized, do not rerun FormShow's setup.
    if (!event->spontaneous())
        FormShow();
}

void TForm11::FormShow()
{
    m_estilo = activeStyleName();
    const QPalette estilo = QApplication::palette();
    if (m_estilo == u"Windows") {
        S_Meter->ForeColor = estilo.color(QPalette::Button);
        S_Meter->BackColor = colorBgr(0x8080FF);
        S_Meter->NeedleColor = colorBgr(0x000080);
        colorFondo(Edit2, kContacto);
        colorTexto(Edit2, estilo.color(QPalette::Text));
    } else if (m_estilo == u"Carbon") {
        S_Meter->ForeColor = estilo.color(QPalette::Button);
        S_Meter->BackColor = colorBgr(0x808080);
        S_Meter->NeedleColor = Qt::white;
        colorFondo(Edit2, estilo.color(QPalette::Window));
        colorTexto(Edit2, Qt::white);
        for (QPlainTextEdit *t : {RichEdit1, RichEdit2})
            colorFondo(t, estilo.color(QPalette::Window));
    }
    S_Meter->update();
    Memo4SetNormalColor();
    TrackBar4->setValue(VARI->wAFCLevel());
    Label37->setText(QString::number(VARI->wAFCLevel()));
    Timer5->start();
    if (Form1) {
        // Both reports in the main window start at 599 for a digital contact.
        Form1->Edit2->setText("599");
        Form1->Edit3->setText("599");
    }
    Timer3->start();
    if (Form14)
        AutoTime = Form14->autoTime();
    XMMVView1->set_wType(0);
    if (CheckBox1->isChecked())
        reporterInicia();

    QStringList lineas;
    bool colores = readLines(programPath("pordefecto.kqm"), lineas) && lineas.size() >= 48;
    for (int k = 1; colores && k <= 12; ++k)
        colores = colorDeNombre(lineas[24 + 2 * (k - 1)], estilo) && colorDeNombre(lineas[25 + 2 * (k - 1)], estilo);
    Memo3->SetLines(lineas);
    for (int k = 1; k <= 12; ++k) {
        colorPanel[k - 1] = colores ? lineas[24 + 2 * (k - 1)] : QStringLiteral("clSilver");
        colorFuente[k - 1] = colores ? lineas[25 + 2 * (k - 1)]
                                     : (m_estilo == u"Carbon" ? QStringLiteral("clWhite") : QStringLiteral("clBlack"));
        aplicaColoresMacro(k);
    }

    // Lets Timer3's first tick settle the transmit path again on every show.
    m_primerTick = 0;
    if (Form1)
        Form1->ComboBox2->setCurrentText(modoLogDeIndice(CBMode->currentIndex()));
    escribeBandaRig(CBMode->currentIndex());
    if (Form1) {
        const QString ini = programPath("config.ini");
        bool okH = false, okW = false, okT = false, okL = false;
        const int h = Form1->leekey(ini, "DigiHeight").toInt(&okH);
        const int w = Form1->leekey(ini, "DigiWidth").toInt(&okW);
        const int t = Form1->leekey(ini, "DigiTop").toInt(&okT);
        const int l = Form1->leekey(ini, "DigiLeft").toInt(&okL);
        // Size and position are restored only when both values of each pair parse.
        if (okH && okW)
            resize(w, h);
        if (okT && okL)
            move(l, t);
    }
    Memo4->clear();
    ScannerStart();
}

void TForm11::aplicaColoresMacro(int k)
{
    const QPalette estilo = QApplication::palette();
    // A colour name that does not parse falls back to the defaults instead of leaving the previous
    // colour.
    const QColor panel = colorDeNombre(colorPanel[k - 1], estilo).value_or(colorBgr(0xC0C0C0));
    const QColor fuente = colorDeNombre(colorFuente[k - 1], estilo).value_or(Qt::black);
    colorFondo(panelMacro(k), panel);
    setButtonTextColor(botonMacro(k), fuente);
}

void TForm11::escribeBandaRig(int indiceModo)
{
    if (indiceModo < 0 || indiceModo >= kModosDigitales)
        return;
    // Modes with sideband 0 leave the rig's mode unchanged, and nothing is sent without a
    // connected rig.
    const int banda = modosDigitales()[indiceModo].banda;
    if (banda && Form13 && Form13->conectado == 1 && Form13->OmniRig)
        Form13->OmniRig->Rig1->SetMode(banda);
}

void TForm11::BtnActiveClick()
{
    if (Timer4->isActive())
        BtnTXClick();
    if (!BtnActive->isChecked()) {
        VARI->set_bActive(false);
        BtnActive->setText("&ON Digi");
        setButtonTextColor(BtnActive, QApplication::palette().color(QPalette::ButtonText));
        return;
    }
    VARI->set_bNET(true);
    VARI->set_bActive(true);
    // Activation is read back because it fails without a sound device.
    if (!VARI->bActive()) {
        // No sound device: the error is in the receive box and the switch stays off.
        BtnActive->setChecked(false);
        BtnActive->setText("&ON Digi");
        setButtonTextColor(BtnActive, QApplication::palette().color(QPalette::ButtonText));
        return;
    }
    // Wave view items 0 to 2 select view types 0 to 2, and item 3 also selects 2.
    VIEW->set_wType(WaveView->currentIndex() == 3 ? 2 : qMin(WaveView->currentIndex(), 2));
    XMMVView1->set_wType(0);
    VARI->set_bReqRX(true);
    BtnActive->setText("&OFF Digi");
    setButtonTextColor(BtnActive, Qt::red);
    VARI->set_bAFC(btnAFC->isChecked());
    VIEW->set_wWidthFreq(TrackBar1->value());
    XMMVView1->set_wWidthFreq(TrackBar1->value());
}

void TForm11::CBModeChange()
{
    modoDelModem();
    if (Form1)
        Form1->ComboBox2->setCurrentText(modoLogDeIndice(CBMode->currentIndex()));
    escribeBandaRig(CBMode->currentIndex());
}

void TForm11::modoDelModem()
{
    Memo4->clear();
    if (Timer4->isActive())
        BtnTXClick();
    FLastFreqHit.clear();
    const int i = CBMode->currentIndex();
    if (i < 0 || i >= kModosDigitales)
        return;
    const ModoDigital &m = modosDigitales()[i];
    VARI->set_wMode(m.wMode);
    // A bucket of 0 keeps the width the scanner already had.
    if (m.cubeta)
        FFreqBucketHz = m.cubeta;
    ScannerCopyMode();
    CBSpeed->clear();
    CBSpeed->addItems(velocidades(m.lista));
    // The modem keeps its speed across a mode change (the nearest the mode
    // offers): the list shows that one, not a speed it is not running.
    const int enUso = CBSpeed->findText(QString::number(VARI->dblSpeed()));
    CBSpeed->setCurrentIndex(enUso >= 0 ? enUso : m.preseleccion);
}

void TForm11::CBSpeedChange()
{
    if (Timer4->isActive())
        BtnTXClick();
    bool ok = false;
    const double baudios = CBSpeed->currentText().toDouble(&ok);
    if (!ok)
        return;
    VARI->set_dblSpeed(baudios);
    // The scanner modems follow the speed VARI actually accepted, not the typed text.
    VARI2->set_dblSpeed(VARI->dblSpeed());
    VARI3->set_dblSpeed(VARI->dblSpeed());
    FLastFreqHit.clear();
    Memo4->clear();
    ScannerCopyMode();
}

void TForm11::appendRecibido(const QString &texto, const QColor &color)
{
    QTextCursor c(RichEdit1->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(color);
    c.insertText(texto, f);
}

void TForm11::VARIRxChar(int nIndex, const QString &strChar)
{
    // Only channel 0 goes into the receive box. LF is dropped because CR is turned into the line
    // break, and character 8 removes the last character.
    if (nIndex != 0 || strChar.isEmpty())
        return;
    const QChar ch = strChar.at(0);
    if (ch == u'\n')
        return;
    if (ch == QChar(8)) {
        // A line break is one position of the box: it goes whole.
        QTextCursor c(RichEdit1->document());
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
        return;
    }
    // Echo of our own transmission is shown in red or maroon depending on the style; received text
    // is teal.
    const QColor color = VARI->bTX() ? (m_estilo == u"Carbon" ? kRojo : kGranate) : kTeal;
    appendRecibido(ch == u'\r' ? QStringLiteral("\n") : strChar, color);
    QScrollBar *barra = RichEdit1->verticalScrollBar();
    barra->setValue(barra->maximum());
}

void TForm11::VARIRxCarrier(int nIndex, int wFreq)
{
    if (nIndex == 0)
        Label4->setText(QString::number(wFreq) + "Hz");
}

void TForm11::VARIGetTxChar()
{
    QTextDocument *doc = RichEdit2->document();
    // Index past the last real character (the count includes the final separator): nothing is
    // sent.
    if (m_indiceTx < 0 || m_indiceTx >= doc->characterCount() - 1)
        return;
    const QChar ch = doc->characterAt(m_indiceTx);
    // A line break of the box goes out as CR LF, as the other programs send it.
    const bool salto = ch == QChar::ParagraphSeparator || ch == u'\n' || ch == QChar::LineSeparator;
    VARI->SendText(salto ? QStringLiteral("\r\n") : QString(ch));
    ++m_indiceTx;
    pintaEnviado();
}

void TForm11::pintaEnviado()
{
    // The part already sent in red, the operator's caret and selection untouched.
    QTextCursor c(RichEdit2->document());
    // Clamped so a cleared or shortened box never gets a position beyond its end.
    const int fin = qMin(m_indiceTx, RichEdit2->document()->characterCount() - 1);
    c.setPosition(fin);
    c.setPosition(0, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(kRojo);
    c.mergeCharFormat(f);
}

void TForm11::VARITxState(int wState)
{
    switch (wState) {
    case 0:
        // State 0, receive: the sent over is dropped and the next over starts at index 0. TUNE is
        // reset and a running tune countdown stopped.
        m_indiceTx = 0;
        RichEdit2->clear();
        BtnTX->setText("TX");
        BtnTune->setChecked(true);
        BtnTune->setText("TUNE");
        Timer2->stop();
        Label14->setText("----");
        break;
    case 1:
        BtnTX->setText("RX");
        BtnTune->setChecked(true);
        BtnTune->setText("TUNE");
        Timer2->stop();
        break;
    case 2:
        BtnTX->setText("ReqRX");
        break;
    case 3:
        BtnTune->setText("Wait");
        break;
    default:
        BtnTX->setText("Tone");
        BtnTune->setChecked(false);
        break;
    }
    // Only the receive state leaves the TX button unchecked.
    BtnTX->setChecked(wState != 0);
}

void TForm11::VARIError(int nErrorCode)
{
    // Into the receive box: the send box goes out over the air.
    QTextCursor c(RichEdit1->document());
    c.movePosition(QTextCursor::End);
    // The error starts on its own line even if received text ended mid-line.
    if (!c.atBlockStart())
        c.insertBlock();
    c.insertText(lineaErrorModem(nErrorCode) + "\n", QTextCharFormat());
}

void TForm11::VARIDrawFFT()
{
    VIEW->Draw(m_handle);
    LEVEL->Draw(m_handle, 0);
    XMMVView1->Draw(m_handle);
}

void TForm11::VARIDrawWave()
{
    VIEW->DrawWave(m_handle);
    XMMVView1->Draw(m_handle);
}

void TForm11::Timer3Timer()
{
    const bool tx = VARI->bTX();
    BtnTX->setEnabled(tx);
    // Back in receive, every macro legend pressed red (and Panel36) returns to olive.
    if (!tx) {
        for (int k = 2; k <= 12; ++k)
            colorFondo(leyendaMacro(k), kOliva);
        colorFondo(Panel36, kOliva);
    }
    const int valor = valorSenal(VARI->wSN());
    S_Meter->SetProgress(valor);
    Label9->setText(QString::number(valor));
    Label28->setText(QString::number(valor));
    if (m_primerTick == 0) {
        // Settles the modem's transmit path; cleared before anything is keyed.
        if (VARI->bActive() && VARI->bNET()) {
            VARI->set_bTX(true);
            VARI->set_bTX(false);
        }
        m_primerTick = 1;
    }
    Label14->setText(QString::number(VARI->dblSpeed()));
}

void TForm11::Timer5Timer()
{
    // The slider is inverted: with a range of 0 to 100, a value of 30 gives gain 70.
    VARI->set_wModGain(TrackBar3->maximum() + TrackBar3->minimum() - TrackBar3->value());
}

void TForm11::TrackBar1Change()
{
    VIEW->set_wWidthFreq(TrackBar1->value());
    XMMVView1->set_wWidthFreq(TrackBar1->value());
}

void TForm11::TrackBar2Change()
{
    Label11->setText(QString::number(TrackBar2->value()));
    // The slider is in hundreds of squelch level. LEVELLMouseUp reverses this: level 2549 becomes
    // 25.
    for (TMMVARI *m : {VARI, VARI2, VARI3})
        m->set_wSQLevel(TrackBar2->value() * 100);
}

void TForm11::TrackBar4Change()
{
    VARI->set_wAFCLevel(TrackBar4->value());
    Label37->setText(QString::number(VARI->wAFCLevel()));
}

void TForm11::btnAFCClick()
{
    VARI->set_bAFC(btnAFC->isChecked());
}

void TForm11::LEVELLMouseUp()
{
    const int valor = int(std::lround(VARI->wSQLevel() / 100.0));
    Label11->setText(QString::number(valor));
    TrackBar2->setValue(valor);
}

void TForm11::WaveViewChange()
{
    // Each wave view item gives the view type and the modem's collect type, in that order.
    static const int tipos[4][2] = {{0, 0}, {1, 0}, {2, 1}, {2, 2}};
    const int i = WaveView->currentIndex();
    if (i < 0 || i > 3)
        return;
    VIEW->set_wType(tipos[i][0]);
    VARI->set_wCollectType(tipos[i][1]);
}

void TForm11::VIEWLMouseDown(int wFreq)
{
    VARI->set_wRxCarrier(wFreq);
}

void TForm11::XMMVView1LMouseDown(int wFreq)
{
    if (m_contadorAuto > 0) {
        m_contadorAuto = 0;
        BtnTXClick();
        return;
    }
    VARI->set_wRxCarrier(wFreq);
}

namespace {
// Holds the frequency of the last right-click until the menu's set-notch action reads it.
int g_frecuenciaNotch = 0;
}

void TForm11::VIEWRMouseDown(int wFreq)
{
    // A right-click on an existing notch (nonzero, 1-based) deletes that notch with no menu.
    if (VIEW->wMouseNotch() != 0) {
        VARI->DeleteNotch(VIEW->wMouseNotch() - 1);
        return;
    }
    g_frecuenciaNotch = wFreq;
    VIEW->set_wCursorFreq(wFreq);
    // exec blocks while the menu is open, so SetNotch1Click runs during it. The cursor marker is
    // cleared after the menu closes.
    PopupMenu1->exec(QCursor::pos());
    VIEW->set_wCursorFreq(0);
}

void TForm11::SetNotch1Click()
{
    VARI->AddNotchFreq(g_frecuenciaNotch);
}

void TForm11::DeleteallNotches1Click()
{
    // The delete-all action passes -1 to the modem.
    VARI->DeleteNotch(-1);
}

void TForm11::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The close always goes ahead; the cleanup runs through the guarded wrapper.
    guarded([this] { FormCloseQuery(); })();
}

void TForm11::FormCloseQuery()
{
    Timer5->stop();
    // A running automatic macro is cancelled before the boxes are cleared.
    if (Timer4->isActive())
        BtnTXClick();
    if (Form1)
        Form1->esmgm = 0;
    RichEdit2->clear();
    RichEdit1->clear();
    VARI->set_bReqRX(true);
    Timer2->stop();
    Timer3->stop();
    // Whatever the choice now, a port that keyed is let go: its line drops first.
    if (SerialPtt *puerto = ComPort1())
        puerto->close();
    if (Form12)
        Form12->teclea(false, [this](bool bien) {
            if (bien)
                muestraRecepcion();
        });
    reporterPara();
    if (Form1) {
        const QString ini = programPath("config.ini");
        Form1->grabakey(ini, "pskrmap", CheckBox1->isChecked() ? "true" : "false");
        Form1->grabakey(ini, "DigiHeight", QString::number(height()));
        Form1->grabakey(ini, "DigiWidth", QString::number(width()));
        Form1->grabakey(ini, "DigiLeft", QString::number(x()));
        Form1->grabakey(ini, "DigiTop", QString::number(y()));
    }
    ScannerStop();
    // Unchecking and then calling the handler turns the modem off and resets the ON button.
    BtnActive->setChecked(false);
    BtnActiveClick();
}

void TForm11::cierraPrograma()
{
    // Runs when the main program's close is confirmed: unkeys, releases the port and stops the
    // modem, without saving window settings.
    if (VARI->bTX())
        VARI->set_bTX(false);
    if (SerialPtt *puerto = ComPort1())
        puerto->close();
    VARI->set_bActive(false);
}

void TForm11::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both progress bars take half the spectrum view's width, at least 10 pixels.
    const int ancho = qMax(10, VIEW->width() / 2);
    ProgressBar1->setFixedWidth(ancho);
    ProgressBar2->setFixedWidth(ancho);
}
