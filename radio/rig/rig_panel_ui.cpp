#include "radio/rig/rig_panel.h"

#include "app/main_window.h"
#include "core/qso/qso_outlets.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/rig_bands.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TForm13 *Form13 = nullptr;
qint64 frecuenciarig = 0;

namespace {
// A program end waits this long for the rig to be returned to receive and closed.
constexpr int kEsperaCierreMs = 3000;

bool toInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

TForm13::TForm13(QWidget *parent)
    : QWidget(parent)
{
    Form13 = this;
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle("Transceptor");
    for (int i = 0; i < kBandasRig; ++i)
        m_recordadas[i] = bandasRig()[i].recordada;
    buildUi();
    qsoOutlets().rigConectado = [] { return Form13 && Form13->conectado == 1; };
    adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int ancho = screen ? screen->geometry().width() : 1280;
    move(ancho - width() - 10, 92);
}

TForm13::~TForm13()
{
    if (OmniRig) {
        conecta->setChecked(false);
        conectaClick();
    }
    RigThread::waitForAll(kEsperaCierreMs);
    if (Form13 == this)
        Form13 = nullptr;
}

void TForm13::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *arriba = new QHBoxLayout;
    conecta = new QPushButton("Conectar", this);
    conecta->setCheckable(true);
    colorConecta(0x80FFFF);
    Panel1 = new QLabel("----", this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumWidth(150);
    QFont grande = Panel1->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    Panel1->setFont(grande);
    Label1 = new QLabel(this);
    Label1->setMinimumWidth(50);
    Label7 = new QLabel(this);
    Label7->setMinimumWidth(50);
    arriba->addWidget(conecta);
    arriba->addWidget(Panel1, 1);
    arriba->addWidget(Label1);
    arriba->addWidget(Label7);
    layout->addLayout(arriba);

    // The scale: pixels 8 to 433, the marker's left edge from 8 to 424.
    auto *escala = new QWidget(this);
    escala->setFixedSize(441, 44);
    Label9 = new QLabel("MIN", escala);
    Label9->setGeometry(0, 0, 120, 16);
    Label10 = new QLabel("MAX", escala);
    Label10->setGeometry(441 - 120, 0, 120, 16);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Shape3 = new QFrame(escala);
    Shape3->setGeometry(8, 26, 425, 8);
    Shape3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape3->setStyleSheet("background: #c0c0c0;");
    Shape4 = new QFrame(escala);
    Shape4->setGeometry(8, 18, 9, 24);
    Shape4->setStyleSheet("background: red;");
    Shape4->setCursor(Qt::SizeHorCursor);
    Shape4->installEventFilter(this);
    layout->addWidget(escala, 0, Qt::AlignHCenter);

    const auto boton = [this](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    auto *modos = new QHBoxLayout;
    SpeedButton1 = boton("AM");
    SpeedButton2 = boton("FM");
    SpeedButton3 = boton("USB");
    SpeedButton4 = boton("LSB");
    SpeedButton5 = boton("CW");
    SpeedButton6 = boton("DIG/U");
    SpeedButton7 = boton("DIG/L");
    const std::pair<QPushButton *, int> botonesModo[] = {
        {SpeedButton1, RigBit::AM},  {SpeedButton2, RigBit::FM},   {SpeedButton3, RigBit::USB},
        {SpeedButton4, RigBit::LSB}, {SpeedButton5, RigBit::CW},   {SpeedButton6, RigBit::DigU},
        {SpeedButton7, RigBit::DigL},
    };
    for (const auto &[b, bit] : botonesModo) {
        modos->addWidget(b);
        onEvent(b, &QPushButton::clicked, this, [this, b = b, bit = bit] { modoClick(b, bit); });
    }
    layout->addLayout(modos);

    auto *bandas = new QGridLayout;
    SpeedButton8 = boton("160M");
    SpeedButton9 = boton("80M");
    SpeedButton24 = boton("60M");
    SpeedButton10 = boton("40M");
    SpeedButton20 = boton("30M");
    SpeedButton11 = boton("20M");
    SpeedButton21 = boton("17M");
    SpeedButton12 = boton("15M");
    SpeedButton22 = boton("12M");
    SpeedButton25 = boton("11M");
    SpeedButton13 = boton("10M");
    SpeedButton14 = boton("6M");
    SpeedButton15 = boton("2M");
    SpeedButton23 = boton("70CM");
    QPushButton *const orden[] = {SpeedButton8,  SpeedButton9,  SpeedButton24, SpeedButton10, SpeedButton20,
                                  SpeedButton11, SpeedButton21, SpeedButton12, SpeedButton22, SpeedButton25,
                                  SpeedButton13, SpeedButton14, SpeedButton15, SpeedButton23};
    for (int i = 0; i < 14; ++i) {
        QPushButton *b = orden[i];
        bandas->addWidget(b, i / 7, i % 7);
        const int fila = filaDeBanda(b->text());
        onEvent(b, &QPushButton::clicked, this, [this, fila] { bandaClick(fila); });
    }
    layout->addLayout(bandas);

    auto *pasos = new QHBoxLayout;
    SpeedButton18 = boton("<<");
    SpeedButton16 = boton("<");
    SpeedButton17 = boton(">");
    SpeedButton19 = boton(">>");
    const std::pair<QPushButton *, int> botonesPaso[] = {
        {SpeedButton18, -2500}, {SpeedButton16, -100}, {SpeedButton17, 100}, {SpeedButton19, 2500}};
    for (const auto &[b, hz] : botonesPaso) {
        pasos->addWidget(b);
        onEvent(b, &QPushButton::clicked, this, [this, hz = hz] { pasoClick(hz); });
    }
    layout->addLayout(pasos);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setInterval(10000);
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    onEvent(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    m_reconexion = new QTimer(this);
    m_reconexion->setInterval(kReintentoMs);
    onEvent(m_reconexion, &QTimer::timeout, this, [this] { reintentaConexion(); });
    onEvent(conecta, &QPushButton::clicked, this, [this] { conectaClick(); });
}

void TForm13::colorConecta(unsigned bgr)
{
    QPalette p = conecta->palette();
    // The light red and light yellow captions need a dark button to be read.
    p.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::ButtonText, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    conecta->setPalette(p);
}

bool TForm13::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Shape4) {
        const auto x = [event] { return qRound(static_cast<QMouseEvent *>(event)->position().x()); };
        try {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                    Shape4MouseDown(x());
                return true;
            case QEvent::MouseMove:
                Shape4MouseMove(x());
                return true;
            case QEvent::MouseButtonRelease:
                Shape4MouseUp();
                return true;
            default:
                break;
            }
        } catch (...) {
            dropException("rig marker");
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm13::showEvent(QShowEvent *event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TForm13::FormShow()
{
    const QString ini = programPath("config.ini");
    int top = 0, left = 0;
    const bool hayTop = toInt(Form1->leekey(ini, "CatTop"), top);
    const bool hayLeft = toInt(Form1->leekey(ini, "CatLeft"), left);
    move(hayLeft ? left : x(), hayTop ? top : y());
}

bool TForm13::FormCloseQuery()
{
    const QString ini = programPath("config.ini");
    Form1->grabakey(ini, "CatLeft", QString::number(x()));
    Form1->grabakey(ini, "CatTop", QString::number(y()));
    Form1->Edit4->setEnabled(true);
    Form1->ComboBox1->setEnabled(true);
    return true;
}

void TForm13::FormClose()
{
    conecta->setChecked(false);
    conectaClick();
}

void TForm13::closeEvent(QCloseEvent *event)
{
    try {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        event->accept();
        FormClose();
    } catch (...) {
        dropException("rig panel close");
    }
}
