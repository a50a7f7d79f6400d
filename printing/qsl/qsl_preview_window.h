#pragma once
#include "core/grid/row_identity.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class LogBook;
class QLabel;
class QPushButton;
class QPrinter;

// "Vista Previa PrintQSL": the card of one QSO over the scanned card, as it is
// printed, saved as a picture and sent by e-mail.
class TForm45 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm45(QWidget *parent = nullptr);
    ~TForm45() override;

    // Handed over at start: the open log book, whose selected QSO the card
    // shows and follows, and the entry panel's operator (the card's sender).
    void setLibro(LogBook *libro);
    std::function<QString()> operador;

    QWidget *card = nullptr; // the card area above the two buttons
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLabel *Image1 = nullptr; // background
    QLabel *Image2 = nullptr; // check mark
    QPushButton *SpeedButton1 = nullptr; // "Guardar QSL Digital"
    QPushButton *SpeedButton2 = nullptr; // "Enviar y Confirmar por Email"

    // Label1-15; 16 is the check mark.
    QWidget *element(int n) const;
    QLabel *label(int n) const { return m_labels[size_t(n)]; }

    // The drawing, run each time the window is shown (and when the QSO changes).
    void FormShow();
    // The drawing; a new QSO on the same card keeps the background already loaded.
    void dibuja(bool loadBackground);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void FormClick();
    void FormMouseMove();

    // The QSO the card shows and the row it was on when drawn.
    RowIdentity qso;
    int qsoRow = -1;
    // The texts a log row gives the card (Label1-8 and the free fields).
    QString textoCelda(int column) const;
    QString textoElemento(int element) const;
    QString textoCampoLibre(const QString &keyword) const;

    // Outer size as the original counts it (client area plus 10 x 35 of frame).
    QSize outerSize() const;
    void setOuterSize(int width, int height);
    // The card area, as on screen.
    QImage cardImage();
    // The whole client area on one page of the printer, text kept as text.
    void printTo(QPrinter *printer);
    // All fifteen labels: bold, font and colour by the designer's list index
    // (an index outside the list changes nothing).
    void setBold(bool bold);
    void setFontIndex(int index);
    void setColourIndex(int index);
    // Background margins kept as the designer stores them.
    int offsetX = 0, offsetY = 0;
    void placeBackground();

    // How long the mail server may stay silent before the send fails.
    int smtpStallSeconds = 30;
    // True while a mail is being sent.
    bool sending() const { return m_sending; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadPicture(const QString &path, const QSize &size);
    // The row of the QSO the card shows, -1 when it is gone.
    int filaMostrada() const;
    void enviaCorreo(const QString &html, int shownRow, const QString &password);

    std::array<QLabel *, 16> m_labels{};
    QSize m_backgroundSize;
    bool m_eqsl = false;
    bool m_sending = false;
    LogBook *m_libro = nullptr;
};

extern TForm45 *Form45;

// The picture stretched to that size in millimetres at dpi, as JPEG of quality 85.
QByteArray BitmapAJPEG(const QImage &bitmap, int dpi, double widthMm, double heightMm);

// A card label's text, font size (0 or less drawn as 1) and note width; the label keeps fitting its text.
void setLabelText(QLabel *label, const QString &text);
void setLabelSize(QLabel *label, int points);
void setNoteWidth(QLabel *label, int width);
