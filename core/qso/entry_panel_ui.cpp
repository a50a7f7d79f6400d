#include "app/main_window.h"

#include "core/qso/contact_lookup.h"
#include "core/qso/contact_worker.h"
#include "core/qso/qso_outlets.h"
#include "platform/edit_options.h"
#include "platform/fixed_label.h"
#include "platform/guard.h"
#include "platform/label_slot.h"
#include "platform/status_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Runs a handler when the watched box gains or loses the focus to or from
// another control; the window's activation and popup menus do not count.
class FocusWatcher : public QObject
{
public:
    FocusWatcher(QObject *parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent), m_type(type), m_handler(guarded(std::move(handler)))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != m_type)
            return QObject::eventFilter(watched, event);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        m_handler();
        // A handler that took the focus back for its box has the box as it
        // left it: the focus-out is not passed on, as it would drop the selection.
        return event->type() == QEvent::FocusOut && static_cast<QWidget *>(watched)->hasFocus();
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

void onFocus(QWidget *w, QEvent::Type type, std::function<void()> handler)
{
    w->installEventFilter(new FocusWatcher(w, type, std::move(handler)));
}

QFrame *lineaGuia(QWidget *parent, const QColor &color)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(2);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, color);
    line->setPalette(p);
    return line;
}

void colorea(const QList<QFrame *> &lines, const QColor &color)
{
    for (QFrame *line : lines) {
        QPalette p = line->palette();
        p.setColor(QPalette::Window, color);
        line->setPalette(p);
    }
}

QLineEdit *caja(QWidget *parent, const QString &text = QString())
{
    auto *edit = new QLineEdit(text, parent);
    typedUpperCase(edit);
    return edit;
}
} // namespace

void TForm1::buildEntryPanel()
{
    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QHBoxLayout(Panel3);
    auto *entry = new QWidget(Panel3);
    auto *layout = new QGridLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ten columns a little closer together: the room goes to the call and frequency boxes.
    layout->setHorizontalSpacing(4);

    Edit1 = caja(entry);
    // The box an operator watches most: a long portable call reads whole.
    wideEnoughFor(Edit1, "VP2E/EA1ABCD/QRP");
    Edit2 = caja(entry, "59");
    Edit2->setMaxLength(6);
    Edit3 = caja(entry, "59");
    Edit3->setMaxLength(6);
    ComboBox1 = new QComboBox(entry);
    ComboBox1->addItems({"160M", "80M", "60M", "40M", "30M", "20M", "17M", "15M", "12M", "11M", "10M",
                         "6M", "4M", "2M", "70CM", "23CM", "13CM", "6CM", "3CM", "1.5CM", "6MM"});
    ComboBox1->setCurrentIndex(3);
    Edit4 = new QLineEdit("00000", entry);
    // Nine typed characters; what the rig and the digital window write is kept and shown whole.
    limitTyping(Edit4, 9);
    acceptOnly(Edit4, QRegularExpression("[0-9.]*"));
    wideEnoughFor(Edit4, "1296.200000");
    ComboBox2 = new QComboBox(entry);
    ComboBox2->addItems({"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT4", "FT8", "DVOICE", "OTRO"});
    ComboBox3 = new QComboBox(entry);
    // The log book's operators do not widen the panel.
    ComboBox3->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox3->setMinimumContentsLength(6);
    Edit5 = caja(entry);
    // Room for a serial of four digits however narrow its caption.
    Edit5->setMinimumWidth(Edit5->fontMetrics().horizontalAdvance("00000") + 12);
    Edit5->setToolTip("Intercambio");
    Edit5->setEnabled(false);
    MaskEdit1 = new QLineEdit(entry);
    MaskEdit1->setInputMask("99:99;_");
    MaskEdit2 = new QLineEdit(entry);
    MaskEdit2->setInputMask("9999/99/99;_");
    CheckBox1 = new QCheckBox("En Tiempo Real", entry);
    CheckBox1->setChecked(true);
    MaskEdit1->setEnabled(false);
    MaskEdit2->setEnabled(false);
    CheckBox2 = new QCheckBox(entry);
    SpeedButton1 = new QPushButton(QString::fromUtf8("&Añadir QSO"), entry);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);

    const QList<QPair<QString, QWidget *>> fields = {
        {"Distintivo", Edit1}, {"RST Rec.", Edit2},  {"RST Env.", Edit3}, {"Banda", ComboBox1},
        {"Frecuencia", Edit4}, {"Modo", ComboBox2}, {"Operador", ComboBox3}, {"Inter.", Edit5}};
    for (int i = 0; i < fields.size(); ++i) {
        layout->addWidget(new QLabel(fields[i].first, entry), 0, i + 1);
        layout->addWidget(fields[i].second, 1, i + 1);
    }
    // Beside the call box's caption, so the box keeps the column's whole width;
    // as narrow as its own caption: the panel already fills the smallest window.
    SpeedButton10 = new QToolButton(entry);
    SpeedButton10->setText("QRZ");
    SpeedButton10->setFixedWidth(SpeedButton10->fontMetrics().horizontalAdvance("QRZ") + 5);
    layout->addWidget(SpeedButton10, 0, 1, Qt::AlignRight);
    layout->addWidget(CheckBox2, 1, 0);
    layout->addWidget(new QLabel("MHz", entry), 2, 5);
    auto *guia = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        lineasVerdes << lineaGuia(entry, Qt::darkGreen);
        lineasRojas << lineaGuia(entry, Qt::red);
        guia->addWidget(lineasVerdes.last());
        guia->addWidget(lineasRojas.last());
    }
    layout->addLayout(guia, 2, 1, 1, 4);
    auto *tiempo = new QHBoxLayout;
    tiempo->addWidget(new QLabel("UTC:", entry));
    tiempo->addWidget(MaskEdit1);
    tiempo->addWidget(new QLabel("Fecha:", entry));
    tiempo->addWidget(MaskEdit2);
    tiempo->addWidget(CheckBox1);
    tiempo->addStretch();
    layout->addLayout(tiempo, 3, 1, 1, 6);
    layout->addWidget(SpeedButton1, 1, int(fields.size()) + 1);
    // Wide enough for both captions, so "DUPE!" moves nothing.
    SpeedButton1->setFixedWidth(SpeedButton1->sizeHint().width());
    Label39 = new QLabel(QString::fromUtf8("QSO Añadido"), entry);
    QSizePolicy keepsPlace = Label39->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    Label39->setSizePolicy(keepsPlace);
    Label39->hide();
    layout->addWidget(Label39, 0, int(fields.size()) + 1, Qt::AlignRight);
    outer->addWidget(entry, 1);

    // Values of fixed width: a long entity name is cut, whole in its tooltip,
    // and nothing in the panel moves while a call is typed.
    auto *contacto = new QGroupBox("Contacto Actual", Panel3);
    auto *grid = new QGridLayout(contacto);
    // Prefixes, zones and times are short; distances and bearings a little longer.
    const int corto = contacto->fontMetrics().horizontalAdvance("WWWW") + 4;
    const int ancho = contacto->fontMetrics().horizontalAdvance("19999 km") + 4;
    Label2 = new TFixedLabel("--", contacto);
    grid->addWidget(new QLabel("Nombre:", contacto), 0, 0);
    // Selecting a QSO clears these values and looks them up again: each new value repaints its
    // label only, not the whole window.
    grid->addWidget(new LabelSlot(Label2), 0, 1, 1, 3);
    const QList<QPair<const char *, QLabel **>> labels = {
        {"Prefijo:", &Label1},    {"Zona ITU:", &Label3},  {"Zona CQ:", &Label4},    {"Continente:", &Label5},
        {"DXCC:", &Label22},      {"Hora Local:", &Label28}, {"Locator:", &Label6},   {"Distancia:", &Label7},
        {"Or. Inicial:", &Label8}, {"Or. Final:", &Label24}, {"Or. Media:", &Label26}};
    for (int i = 0; i < labels.size(); ++i) {
        *labels[i].second = new TFixedLabel("--", i < 6 ? corto : ancho, contacto);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i].first), contacto), 1 + i % 6, (i / 6) * 2);
        grid->addWidget(new LabelSlot(*labels[i].second), 1 + i % 6, (i / 6) * 2 + 1);
    }
    outer->addWidget(contacto);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    Timer2 = new QTimer(this);
    Timer2->setInterval(5000);
    Panel3->setEnabled(false);
}

void TForm1::connectEntryPanel()
{
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    onEvent(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    onFocus(Edit1, QEvent::FocusIn, [this] { Edit1Enter(); });
    for (QLineEdit *e : {Edit2, Edit3, Edit5})
        onEvent(e, &QLineEdit::textChanged, this, [e] { e->setPalette(QPalette()); });
    onFocus(Edit4, QEvent::FocusOut, [this] { CambioBanda(); });
    // While the rig is connected its panel writes LastFreq, at most once a second.
    // Records from other programs change the box with every QSO: the file follows at most once a second too.
    onEvent(Edit4, &QLineEdit::textChanged, this, [this] {
        if (!consulta(qsoOutlets().rigConectado))
            grabakeyDiferida("LastFreq", Edit4->text());
    });
    // Only the operator's choice counts as a change; programs set the selectors silently.
    onEvent(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    onEvent(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    onEvent(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (CheckBox2->isChecked())
            SpeedButton1->click();
        else if (Edit5->isEnabled())
            Edit5->setFocus();
        else
            Edit2->setFocus();
    });
    onEvent(Edit2, &QLineEdit::returnPressed, this, [this] { Edit3->setFocus(); });
    onEvent(Edit3, &QLineEdit::returnPressed, this, [this] { SpeedButton1->click(); });
    onEvent(Edit5, &QLineEdit::returnPressed, this, [this] { SpeedButton1->click(); });
    onEvent(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    onEvent(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    onEvent(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    onEvent(ActivarComentario1, &QAction::triggered, this, [this] { ActivarComentario1Click(); });
    onEvent(this, &TForm1::contactoSeleccionado, this, [this](int row, const QString &call, const QString &band) {
        limpiaContacto();
        new TDameDatosLocal(row, call, band);
    });
    // A log book opened or created starts with an empty panel: no call, no red
    // box and no word about the previous log book's last add.
    onEvent(this, &TForm1::logBorrado, this, [this] {
        ComboBox3->setCurrentIndex(0);
        Edit1->clear();
        Edit5->clear();
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit5})
            e->setPalette(QPalette());
        Label39->hide();
        StatusBar1->SetPanel(5, QString());
        limpiaContacto();
    });
    Timer1->start();
    Timer1Timer();
}

void TForm1::CheckBox1Click()
{
    MaskEdit1->setEnabled(!CheckBox1->isChecked());
    MaskEdit2->setEnabled(!CheckBox1->isChecked());
}

void TForm1::CheckBox2Click()
{
    const bool corto = CheckBox2->isChecked();
    colorea(lineasVerdes, corto ? Qt::red : Qt::darkGreen);
    colorea(lineasRojas, corto ? Qt::darkGreen : Qt::red);
}
