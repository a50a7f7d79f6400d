/*
 * Shows one eQSL card picture in a stay-on-top dialog and can save it to a file. muestraTarjeta
 * decodes the bytes, keeps them with their detected format and shows a picture scaled down to fit
 * the screen; saving writes the kept bytes, so the file is the card as received, not the scaled
 * picture. Showing the window stops the panel's time-out and hides its status label and the
 * connecting window; closing clears the picture and the bytes.
 */
#include "exchange/eqsl/eqsl_card_window.h"

#include "exchange/callbooks/connecting_window.h"
#include "exchange/eqsl/eqsl_panel_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/text_file.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TForm27 *Form27 = nullptr;

TForm27::TForm27(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint)
{
    Form27 = this;
    setWindowTitle("Ver eQSL");
    auto *layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(320, 200);
    // The menu is opened by hand from the picture, at the point of the right click.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Image1, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("Descarga: Botón derecho + Guardar imagen como..."), this));
    SpeedButton1 = new QPushButton("&Cerrar", this);
    SpeedButton1->setAutoDefault(false);
    layout->addWidget(SpeedButton1);
    PopupMenu1 = new QMenu(this);
    QAction *guardar = PopupMenu1->addAction("Guardar imagen como...");
    onEvent(guardar, &QAction::triggered, this, [this] { GuardarImagen1Click(); });
    onEvent(Image1, &QLabel::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Image1->mapToGlobal(pos)); });
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TForm27::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm27::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm27::FormShow()
{
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // With the panel's Timer1 stopped, its time-out cannot fire while the card is on screen.
    if (Form26) {
        Form26->Timer1->stop();
        Form26->Label14->hide();
    }
    if (Form43)
        Form43->hide();
}

void TForm27::FormClose()
{
    Image1->clear();
    // With the bytes cleared, the save action does nothing until another card is shown.
    m_bytes.clear();
}

void TForm27::SpeedButton1Click()
{
    close();
}

bool TForm27::muestraTarjeta(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    // Bytes that decode to no image leave the previous picture and bytes in place.
    if (image.isNull())
        return false;
    m_bytes = bytes;
    m_format = reader.format();
    QPixmap picture = QPixmap::fromImage(image);
    // A card larger than the screen is shown smaller.
    if (const QScreen *s = screen()) {
        // Example: an available area of 1920x1080 gives room 1536x864, and a 2000x1000 card is
        // scaled to 1536x768, the width being the limit.
        const QSize room = s->availableGeometry().size() * 0.8;
        if (picture.width() > room.width() || picture.height() > room.height())
            picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    Image1->setPixmap(picture);
    adjustSize();
    return true;
}

void TForm27::GuardarImagen1Click()
{
    if (m_bytes.isEmpty())
        return;
    // The extension follows the decoded format: "png" gives the filter "Imagen (*.png)|*.png" and
    // the name "eqsl.png".
    const QString ext = QString::fromLatin1(m_format).toLower();
    const QString path = Dialogs::saveFile("Guardar imagen como...", "Imagen (*." + ext + ")|*." + ext, ext,
                                           "eqsl." + ext);
    if (path.isEmpty())
        return;
    QString error;
    if (!writeFileAtomic(path, m_bytes, &error))
        Dialogs::error("No se ha podido guardar la imagen: " + error);
}
