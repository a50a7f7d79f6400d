#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

class LogBook;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class TStringGrid;

// "Panel de eQSL": the operator's eQSL inbox and outbox, the marking of the
// confirmed QSOs in the log and the cards.
class TForm26 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm26(QWidget *parent = nullptr);

    // The open log book, handed over at start: the cards received are marked in it.
    LogBook *libro = nullptr;

    void FormShow();
    void FormCloseQuery();
    // Requests the box chosen in "Buzón" for the dates chosen.
    void cargabuzon();
    void Timer1Timer();
    void StringGrid1DblClick();
    void DescargarTarjeta1Click(); // "&Descargar Tarjeta"
    void Button1Click();           // "Marcar Todas las Recibidas"
    void MarcarRecibida1Click();   // "Marcar Recibida"
    void limpiaimporta();
    void importaadif(const QString &file);

    QLabel *Label2 = nullptr;            // the user, "---" until known
    QDateEdit *DateTimePicker1 = nullptr; // "Desde"
    QDateEdit *DateTimePicker2 = nullptr; // "Hasta"
    QComboBox *ComboBox2 = nullptr;       // "Buzón"
    QPushButton *Button1 = nullptr;
    QLabel *Label14 = nullptr;            // status line
    TStringGrid *StringGrid1 = nullptr;
    QTimer *Timer1 = nullptr;             // the request's time-out
    QMenu *PopupMenu1 = nullptr;
    QAction *DescargarTarjeta1 = nullptr;
    QAction *MarcarRecibida1 = nullptr;

    static constexpr int kRetryPauseMs = 1000;
    int retryPauseMs = kRetryPauseMs;

signals:
    // A box or card request ended, one way or another (for whoever waits on one).
    void terminado();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void boxReply(int request, const QString &page);
    void fileReply(int request, const QString &file);
    void pideTarjeta();
    void cardReply(int request, const QString &page);
    void imageReply(int request, bool ok, const QByteArray &bytes);
    void falla();
    bool esRegistro(int row) const;
    // Each column and its caption as wide as what they show.
    void ajustaColumnas();
    QString user() const;
    QString password() const;

    int m_request = 0;    // the request under way; replies of others are dropped
    QString m_cardUrl;
    int m_overloads = 0;
    int m_box = -1; // the box last requested
    QList<QLabel *> m_captions; // the column captions above the grid
};

extern TForm26 *Form26;
