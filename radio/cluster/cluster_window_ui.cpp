/*
 * Builds the cluster window and wires it up. The constructor sets the global Form33 pointer, lays
 * out the band and mode filters, the connect button and the status widgets, hidden user and
 * password boxes, fixed-width title labels over an 8-column grid that starts with its single empty
 * row, and a separate vertical scroll bar. It then creates the three timers and the socket and
 * connects every signal to its handler. A worked index over the main log's grid model feeds the
 * SI/NO marks, which a custom delegate paints in columns 6 and 7. The destructor aborts the socket
 * and clears Form33 only if it still points here.
 */
#include "radio/cluster/cluster_window.h"

#include "app/main_window.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/string_grid.h"
#include "platform/tray_icon.h"
#include "radio/cluster/spot_bands.h"
#include "radio/cluster/worked_index.h"

#include <QAbstractSocket>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QAction>

TForm33 *Form33 = nullptr;

namespace {

// Pixel widths per column, shared by the title labels and the grid columns; both arrays and both
// 8-step loops must stay in step.
constexpr int kAnchos[] = {107, 61, 105, 202, 51, 80, 34, 35};
const char *const kTitulos[] = {"DX Spot", "UTC", "Frec.", "Comentario", "DXCC", "Quien", "Ent.", "Ban."};

// The worked marks are painted by the window; the other cells as usual.
class CeldaSpot : public QStyledItemDelegate
{
public:
    // The window is not owned by the delegate; the grid is its parent.
    CeldaSpot(TForm33 *ventana, QObject *parent) : QStyledItemDelegate(parent), m_ventana(ventana) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Columns 6 and 7 hold the "SI"/"NO" marks written by cargoentis.
        if (index.column() == 6 || index.column() == 7)
            m_ventana->StringGrid1DrawCell(painter, index.column(), index.row(), option.rect);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TForm33 *m_ventana;
};

} // namespace

TForm33::TForm33(QWidget *parent)
    : QWidget(parent)
{
    // Other code reaches the window through Form33; the destructor clears it only while it still
    // points here.
    Form33 = this;
    setWindowTitle(QString::fromUtf8("DX Clúster"));
    buildUi();
    // cargoentis asks this index whether an entity, or an entity on a band, appears in the main
    // log.
    m_trabajados = new WorkedIndex(Form1->StringGrid1->Model(), this);
    onEvent(Form1->DXSpiderCluster1, &QAction::triggered, this, [this] {
        show();
        raise();
    });
    onEvent(Form1->SpeedButton11, &QToolButton::clicked, this, [this] {
        show();
        raise();
    });
    // Once the main window's close is confirmed, the tray icon is hidden and the timers are
    // stopped.
    onEvent(Form1, &TForm1::closingConfirmed, this, [this] {
        TrayIcon1->SetVisible(false);
        Timer1->stop();
        Timer2->stop();
    });
    // FormCreate runs after buildUi because it writes into Edit2.
    FormCreate();
}

TForm33::~TForm33()
{
    // FormDestroy disconnects the socket's signals before aborting, so no state handler runs
    // during destruction.
    FormDestroy();
    if (Form33 == this)
        Form33 = nullptr;
}

void TForm33::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel("Bandas:", this));
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(spotFilterItems());
    ComboBox2->setCurrentIndex(0);
    barra->addWidget(ComboBox2);
    barra->addWidget(new QLabel("Modos:", this));
    ComboBox3 = new QComboBox(this);
    ComboBox3->addItems({"TODOS", "SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT4", "FT8",
                         "DIGITALVOICE"});
    ComboBox3->setCurrentIndex(0);
    barra->addWidget(ComboBox3);
    SpeedButton1 = new QPushButton("&CONECTAR", this);
    barra->addWidget(SpeedButton1);
    Label6 = new QLabel(this);
    Label6->setTextFormat(Qt::PlainText);
    Label6->hide();
    barra->addWidget(Label6);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setFixedWidth(120);
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    barra->addWidget(ProgressBar2);
    barra->addStretch(1);
    layout->addLayout(barra);

    // The hidden boxes and lists the handlers use.
    Edit2 = new QLineEdit(this);
    Edit2->hide();
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->hide();
    ComboBox1 = new QComboBox(this);
    ComboBox1->hide();
    Memo1 = new TMemo(this);
    Memo1->hide();

    auto *titulos = new QHBoxLayout;
    titulos->setSpacing(0);
    for (int c = 0; c < 8; ++c) {
        auto *t = new QLabel(kTitulos[c], this);
        t->setFixedWidth(kAnchos[c]);
        titulos->addWidget(t);
    }
    titulos->addStretch(1);
    layout->addLayout(titulos);

    auto *rejilla = new QHBoxLayout;
    // The single starting row is the empty row that anadeSpot fills and then appends after.
    StringGrid1 = new TStringGrid(this, 8, 1);
    StringGrid1->Model()->SetFixedRows(0);
    StringGrid1->horizontalHeader()->hide();
    // The grid's own scroll bar is off; ScrollBar1 stands in for it and maps its value to a row.
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->SetDefaultRowHeight(20);
    for (int c = 0; c < 8; ++c)
        StringGrid1->SetColWidths(c, kAnchos[c]);
    StringGrid1->setToolTip("Doble click para QSO...");
    StringGrid1->setItemDelegate(new CeldaSpot(this, StringGrid1));
    rejilla->addWidget(StringGrid1, 1);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    // The maximum grows in anadeSpot to the newest filled row.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->hide();
    rejilla->addWidget(ScrollBar1);
    layout->addLayout(rejilla, 1);

    TrayIcon1 = new TTrayIcon(this);
    Timer1 = new QTimer(this);
    // Timer1 hides the tray icon 5 seconds after a disconnection.
    Timer1->setInterval(5000);
    Timer2 = new QTimer(this);
    // The 60-second browsing window.
    Timer2->setInterval(60000);
    m_plazo = new QTimer(this);
    m_plazo->setSingleShot(true);
    // The connection deadline of 15 seconds.
    m_plazo->setInterval(15000);
    telnet = new QTcpSocket(this);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // Enter in either hidden box acts as a click on the connect button.
    onEvent(Edit1, &QLineEdit::returnPressed, this, [this] { SpeedButton1->click(); });
    onEvent(Edit2, &QLineEdit::returnPressed, this, [this] { SpeedButton1->click(); });
    onEvent(ComboBox2, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    onEvent(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    // Selection and scroll changes made by the code set m_seleccionando, so only the operator's
    // changes reach the handlers.
    onEvent(StringGrid1, &TStringGrid::SelectCell, this, [this] {
        if (!m_seleccionando)
            StringGrid1Click();
    });
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { StringGrid1DblClick(); });
    onEvent(ScrollBar1, &QScrollBar::valueChanged, this, [this] {
        if (!m_seleccionando)
            ScrollBar1Scroll();
    });
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    onEvent(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    onEvent(TrayIcon1, &TTrayIcon::Click, this, [this] { TrayIcon1Click(); });
    onEvent(TrayIcon1, &TTrayIcon::BalloonClick, this, [this] { TrayIcon1Click(); });
    onEvent(TrayIcon1, &TTrayIcon::DblClick, this, [this] { TrayIcon1DblClick(); });
    // The abort leads to the unconnected state, which shows red if the node never connected.
    onEvent(m_plazo, &QTimer::timeout, this, [this] { telnet->abort(); });
    onEvent(telnet, &QAbstractSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState s) { estadoSocket(int(s)); });
    onEvent(telnet, &QIODevice::readyRead, this, [this] { telnetRead(); });

    resize(740, 420);
}

void TForm33::StringGrid1DrawCell(QPainter *painter, int col, int row, const QRect &rect)
{
    const QString texto = StringGrid1->Cells(col, row);
    painter->save();
    // A row without marks (the empty last row) keeps the plain look.
    if (texto.isEmpty()) {
        painter->setPen(palette().color(QPalette::Text));
    } else {
        // "NO" is filled red and any other mark green, with the text drawn 2 pixels in from the
        // top-left corner.
        painter->fillRect(rect, texto == u"NO" ? QColor(Qt::red) : QColor(0, 255, 0));
        painter->setPen(Qt::black);
    }
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, texto);
    painter->restore();
}
