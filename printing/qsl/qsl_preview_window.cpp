/*
 * Shows one QSL card drawn from the log's selected row, following the designer window Form44.
 * dibuja reads the designer's lists, check boxes and edits to size the window, load the background
 * and place, show and fill 15 labels and a tick image, all children of the card widget. Two
 * buttons sit below the card. The card redraws when the selected row changes while visible, and
 * every non-spontaneous show redraws it with the background reloaded. cardImage grabs the card for
 * saving as JPEG or mailing, and printTo draws it element by element onto a printer. Form45 points
 * at the live window and is cleared when it is destroyed.
 */
#include "printing/qsl/qsl_preview_window.h"

#include "core/grid/log_book.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/settings.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/qsl/qsl_card.h"
#include "printing/qsl/qsl_designer_window.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

TForm45 *Form45 = nullptr;

namespace {

// The frame the original's sizes count around the client area.
constexpr int kFrameWidth = 10;
// Outer sizes passed to setOuterSize include this frame; the client area is that much smaller.
constexpr int kFrameHeight = 35;
constexpr int kButtonHeight = 35;

// An empty or non-numeric edit gives nothing, so callers keep the current value.
std::optional<int> whole(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Draws a 33 by 32 transparent pixmap with a round-capped black tick, matching Image2's fixed
// size.
QPixmap checkMark()
{
    QPixmap pm(33, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(5, 17);
    path.lineTo(13, 26);
    path.lineTo(28, 6);
    p.drawPath(path);
    return pm;
}

} // namespace

// A word-wrapped label keeps its width and takes the height its text needs at that width; any
// other label resizes to its text. Callers run this after every font or width change so the size
// follows.
void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->wordWrap())
        label->setFixedHeight(label->heightForWidth(label->width()));
    else
        label->adjustSize();
}

// The requested points pass through usableFontSize before use.
void setLabelSize(QLabel *label, int points)
{
    QFont f = label->font();
    f.setPointSize(usableFontSize(points));
    label->setFont(f);
    setLabelText(label, label->text());
}

void setNoteWidth(QLabel *label, int width)
{
    // Widths below 1, such as 0 or -5, become 1.
    label->setFixedWidth(qMax(width, 1));
    setLabelText(label, label->text());
    label->update();
}

TForm45::TForm45(QWidget *parent)
    : QWidget(parent)
{
    Form45 = this;
    setWindowTitle("Vista Previa PrintQSL");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildUi();
}

// This must run before the window is shown, since dibuja and textoCelda read m_libro. A row change
// redraws without reloading the background.
void TForm45::setLibro(LogBook *libro)
{
    m_libro = libro;
    onEvent(libro->grid(), &TStringGrid::SelectCell, this, [this](int, int row) {
        // One QSO per card: a card shown follows the row chosen.
        if (isVisible() && row != qsoRow)
            dibuja(false);
    });
}

TForm45::~TForm45()
{
    Form45 = nullptr;
}

// The card, the window, Image1 and each label are filtered and mouse-tracked, so clicks and moves
// on any of them reach eventFilter. The buttons are not children of the card, so cardImage leaves
// them out.
void TForm45::buildUi()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    card = new QWidget(this);
    card->setMouseTracking(true);
    card->installEventFilter(this);
    setMouseTracking(true);
    installEventFilter(this);

    Image1 = new QLabel(card);
    Image1->setScaledContents(true);
    Image1->move(18, 125);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    // Index 0 is a placeholder, and labels are kept at indexes 1 to 15. Labels 9 and 10 keep "TNX"
    // and "PSE", because dibuja only places them.
    const char *texts[] = {"", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8",
                           "TNX", "PSE", "Label11", "Label12", "Label13", "Label14", "Label15"};
    for (int n = 1; n <= 15; ++n) {
        auto *l = new QLabel(QString::fromLatin1(texts[n]), card);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        QFont f = l->font();
        f.setPointSize(8);
        l->setFont(f);
        l->adjustSize();
        l->hide();
        m_labels[size_t(n)] = l;
    }
    Label1 = m_labels[1], Label2 = m_labels[2], Label3 = m_labels[3], Label4 = m_labels[4], Label5 = m_labels[5];
    Label6 = m_labels[6], Label7 = m_labels[7], Label8 = m_labels[8], Label9 = m_labels[9], Label10 = m_labels[10];
    Label11 = m_labels[11], Label12 = m_labels[12], Label13 = m_labels[13], Label14 = m_labels[14];
    Label15 = m_labels[15];
    // Labels 14 and 15 wrap and start empty at width 200.
    for (QLabel *note : {Label14, Label15}) {
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setText(QString());
        setNoteWidth(note, 200);
    }
    Image2 = new QLabel(card);
    Image2->setPixmap(checkMark());
    Image2->setFixedSize(33, 32);
    Image2->hide();

    SpeedButton1 = new QPushButton("Guardar QSL Digital", this);
    SpeedButton2 = new QPushButton("Enviar y Confirmar por Email", this);
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    const double dpi = logicalDpiX();
    // The starting size is the 140 mm card: 140 by 117 mm outside.
    setOuterSize(pxFromMm(140, dpi), pxFromMm(117, dpi));
}

QWidget *TForm45::element(int n) const
{
    // Callers pass 1 to 16; 16 is the tick image, and every other number is a label.
    return n == 16 ? static_cast<QWidget *>(Image2) : m_labels[size_t(n)];
}

QSize TForm45::outerSize() const
{
    return size() + QSize(kFrameWidth, kFrameHeight);
}

void TForm45::setOuterSize(int width, int height)
{
    // The outer size is clamped to 400–1050 by 300–800 before the frame is removed. For example,
    // 1034 by 728 gives a 1024 by 693 client area and a card 693 - 70 = 623 high.
    const int w = qBound(400, width, 1050) - kFrameWidth;
    const int h = qBound(300, height, 800) - kFrameHeight;
    setFixedSize(w, h);
    const int cardHeight = h - 2 * kButtonHeight;
    card->setGeometry(0, 0, w, cardHeight);
    SpeedButton1->setGeometry(0, cardHeight, w, kButtonHeight);
    SpeedButton2->setGeometry(0, cardHeight + kButtonHeight, w, kButtonHeight);
}

void TForm45::placeBackground()
{
    // In eQSL mode the background fills the whole card; the offsets and background size are not
    // used.
    if (m_eqsl) {
        Image1->setGeometry(card->rect());
        return;
    }
    // The picture sits at the card area's top-left, moved by the two offsets.
    Image1->setGeometry(offsetX, offsetY, m_backgroundSize.width(), m_backgroundSize.height());
}

void TForm45::loadPicture(const QString &path, const QSize &size)
{
    QImageReader reader(path);
    // The picture is shown stretched to this size: a large scan is decoded at it at once.
    reader.setScaledSize(size);
    // On an empty path or an unreadable file, the message is shown and Image1 keeps its previous
    // picture.
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        Dialogs::showMessage("No ha sido posible cargar la QSL, cargue antes una nueva...");
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
}

QString TForm45::textoCelda(int column) const
{
    TStringGrid *g = m_libro->grid();
    const int row = g->Row();
    // This uses the grid's current row, not qsoRow. Row 0 and the last row give empty text; with
    // RowCount 10, only rows 1 to 8 are read.
    if (row < 1 || row >= g->RowCount() - 1)
        return QString();
    return g->Cells(column, row);
}

QString TForm45::textoElemento(int element) const
{
    // Elements 2 to 8 map to columns 1, 3, 2, 4, 5, 6 and 19. Element 1 is the operator, or the
    // Callsign setting when that is empty.
    static const int columns[] = {-1, -1, 1, 3, 2, 4, 5, 6, 19};
    if (element == 1) {
        const QString op = operador();
        return op.isEmpty() ? readSetting("Callsign") : op;
    }
    return textoCelda(columns[element]);
}

QString TForm45::textoCampoLibre(const QString &keyword) const
{
    // Text naming a log column shows that cell; any other text is shown as it is.
    const int column = keywordColumn(keyword);
    return column < 0 ? keyword : textoCelda(column);
}

void TForm45::setBold(bool bold)
{
    for (int n = 1; n <= 15; ++n) {
        QFont f = m_labels[size_t(n)]->font();
        f.setBold(bold);
        m_labels[size_t(n)]->setFont(f);
        setLabelText(m_labels[size_t(n)], m_labels[size_t(n)]->text());
    }
}

void TForm45::setFontIndex(int index)
{
    const QString family = cardFont(index);
    // An empty family leaves every label's font unchanged.
    if (family.isEmpty())
        return;
    for (int n = 1; n <= 15; ++n) {
        QFont f = m_labels[size_t(n)]->font();
        f.setFamily(family);
        m_labels[size_t(n)]->setFont(f);
        setLabelText(m_labels[size_t(n)], m_labels[size_t(n)]->text());
    }
}

void TForm45::setColourIndex(int index)
{
    const QColor colour = cardColour(index);
    // An invalid colour leaves the labels unchanged.
    if (!colour.isValid())
        return;
    for (int n = 1; n <= 15; ++n) {
        QPalette pal = m_labels[size_t(n)]->palette();
        pal.setColor(QPalette::WindowText, colour);
        m_labels[size_t(n)]->setPalette(pal);
    }
}

void TForm45::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, which come from the window system, skip the redraw.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TForm45::FormShow()
{
    dibuja(true);
}

void TForm45::dibuja(bool loadBackground)
{
    TForm44 *d = Form44;
    TStringGrid *g = m_libro->grid();
    // The row and its identity are recorded so that sending later can find this QSO even if rows
    // move.
    qsoRow = g->Row();
    qso = rowIdentity(*g->Model(), qsoRow);

    setColourIndex(d->ComboBox3->currentIndex());
    update();

    const double dpi = logicalDpiX();
    const QString picture = d->OpenPictureDialog1FileName;
    const auto sizeLabels = [d, this] {
        if (const auto s = whole(d->Edit28))
            setLabelSize(Label1, *s);
        if (const auto s = whole(d->Edit26))
            setLabelSize(Label2, *s);
    };
    // Card size 0 is 140 mm wide, with a 117 mm outer height and a 140 by 90 mm background. Size 1
    // is 150 mm, with 127 mm and 150 by 100 mm. Any other size with eQSL off changes neither the
    // window nor the background, and leaves m_eqsl as it was.
    const int cardSize = d->ComboBox2->currentIndex();
    if (d->CheckBox18->isChecked()) {
        m_eqsl = true;
        sizeLabels();
        setOuterSize(1034, 728);
        // When called with false, the current pixmap is kept and only resized by placeBackground.
        if (loadBackground)
            loadPicture(picture, card->size());
    } else if (cardSize == 0 || cardSize == 1) {
        m_eqsl = false;
        sizeLabels();
        const int w = cardSize == 0 ? 140 : 150;
        setOuterSize(pxFromMm(w, dpi), pxFromMm(w == 140 ? 117 : 127, dpi));
        m_backgroundSize = QSize(pxFromMm(w, dpi), pxFromMm(w == 140 ? 90 : 100, dpi));
        if (loadBackground)
            loadPicture(picture, m_backgroundSize);
    }
    // For other card sizes the vertical offset is forced to 0, while the horizontal offset is
    // always taken.
    if (const auto y = whole(d->Edit44))
        offsetY = (cardSize == 0 || cardSize == 1 || m_eqsl) ? *y : 0;
    if (const auto x = whole(d->Edit45))
        offsetX = *x;
    placeBackground();

    // Each element on its own: a bad number skips only that one.
    const auto place = [d](QWidget *w, int topEdit, int leftEdit) {
        const auto t = whole(d->edit(topEdit));
        const auto l = whole(d->edit(leftEdit));
        if (t && l)
            w->move(*l, *t);
    };
    // Label n uses check box n, with edit 2n-1 as its top and 2n as its left. For example, label 3
    // uses edits 5 and 6 and check box 3, matching file row n-1.
    for (int n = 1; n <= 8; ++n) {
        QLabel *l = m_labels[size_t(n)];
        if (d->checkBox(n)->isChecked()) {
            l->show();
            place(l, 2 * n - 1, 2 * n);
            setLabelText(l, textoElemento(n));
        } else {
            l->hide();
        }
    }
    struct Fixed
    {
        int element, top, left, check;
    };
    // The tick image (16) takes its top from Edit25 and its left from Edit34, and is shown by
    // check box 14.
    for (const Fixed &f : {Fixed{9, 17, 18, 9}, Fixed{10, 19, 20, 10}, Fixed{14, 21, 22, 11}, Fixed{15, 23, 24, 12},
                           Fixed{16, 25, 34, 14}}) {
        QWidget *w = element(f.element);
        if (d->checkBox(f.check)->isChecked()) {
            w->show();
            place(w, f.top, f.left);
        } else {
            w->hide();
        }
    }
    // Bold is applied before the family, and each step measures every label again.
    setBold(d->CheckBox13->isChecked());
    update();
    setFontIndex(d->ComboBox1->currentIndex());
    update();
    // Free fields use labels 11 to 13, check boxes 15 to 17 and the texts of edits 35, 40 and 41.
    const int freeText[] = {35, 40, 41};
    for (int f = 0; f < 3; ++f) {
        QLabel *l = m_labels[size_t(11 + f)];
        if (d->checkBox(15 + f)->isChecked()) {
            l->show();
            setLabelText(l, textoCampoLibre(d->edit(freeText[f])->text()));
        } else {
            l->hide();
        }
    }
    // The note sizes come from Edit31 and Edit33, and the note widths from Edit30 and Edit32.
    if (const auto s = whole(d->Edit31))
        setLabelSize(Label14, *s);
    if (const auto s = whole(d->Edit33))
        setLabelSize(Label15, *s);
    if (const auto w = whole(d->Edit30))
        setNoteWidth(Label14, *w);
    if (const auto w = whole(d->Edit32))
        setNoteWidth(Label15, *w);
}

int TForm45::filaMostrada() const
{
    // Returns -1 when the QSO drawn last is no longer in the log.
    return findRow(m_libro->cells(), qso, qsoRow);
}

QImage TForm45::cardImage()
{
    return card->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TForm45::printTo(QPrinter *printer)
{
    // Drawn element by element so that text stays text on the page: one screen
    // pixel becomes 1/(pixels per inch) inch; font sizes are points on both.
    QPainter p(printer);
    // For example, a 600 dpi printer and a 96 dpi screen give 6.25, so a label at (18, 125) lands
    // at (112.5, 781.25).
    const double scale = double(printer->resolution()) / logicalDpiX();
    const auto onPage = [scale](const QRect &r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    for (QObject *child : card->children()) {
        auto *l = qobject_cast<QLabel *>(child);
        if (!l || !l->isVisible())
            continue;
        // Labels holding a pixmap (the background and the tick) are drawn as images stretched to
        // their scaled box.
        if (!l->pixmap().isNull()) {
            p.drawPixmap(onPage(l->geometry()), l->pixmap(), l->pixmap().rect());
            continue;
        }
        p.setFont(l->font());
        p.setPen(l->palette().color(QPalette::WindowText));
        p.drawText(onPage(l->geometry()), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
    }
    // From here on the painter itself is scaled, so the buttons are drawn in screen coordinates.
    // The card starts at the window's origin, so their geometry matches the labels'.
    p.scale(scale, scale);
    for (QPushButton *b : {SpeedButton1, SpeedButton2}) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.rect = b->geometry();
        QFont f = b->font();
        // The font is pinned to its screen pixel size so the painter's scale enlarges it like the
        // geometry. A point size would be resolved at printer resolution and then scaled again.
        f.setPixelSize(QFontInfo(b->font()).pixelSize());
        p.setFont(f);
        option.fontMetrics = QFontMetrics(f);
        b->style()->drawControl(QStyle::CE_PushButton, &option, &p, b);
    }
}

void TForm45::SpeedButton1Click()
{
    // The JPEG is encoded at quality 90 before the path is asked for, and the card's current state
    // is what gets saved.
    const QImage image = cardImage();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    const QString path = Dialogs::saveFile("Guardar QSL Digital", "JPEG Image File (*.jpg)|*.jpg", ".jpg", QString(),
                                           false);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !Dialogs::askYesCancel(QString::fromUtf8("¿Quieres sobreinscribir archivo?...")))
        return;
    QString error;
    // writeFileAtomic reports its error, which is then shown with the path.
    if (!writeFileAtomic(path, jpeg, &error))
        Dialogs::error("No se ha podido guardar " + path + ": " + error);
}

void TForm45::FormClick()
{
    Image1->show();
}

void TForm45::FormMouseMove()
{
    Image1->show();
}

bool TForm45::eventFilter(QObject *watched, QEvent *event)
{
    // Any press or move over the filtered widgets shows the background again. The event is always
    // passed on, never consumed.
    if (event->type() == QEvent::MouseButtonPress)
        guarded([this] { FormClick(); })();
    else if (event->type() == QEvent::MouseMove)
        guarded([this] { FormMouseMove(); })();
    return QWidget::eventFilter(watched, event);
}
