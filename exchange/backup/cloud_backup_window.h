#pragma once
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QWidget;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// "Copias de Seguridad": the member's backups on the club's server, listed,
// downloaded into "logs" and deleted.
class TForm22 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm22(QWidget *parent = nullptr);

    // Handed over at start: the log grid (its cursor) and the opening again
    // of the open log book once a download replaced its files.
    QWidget *rejilla = nullptr;
    std::function<void(const QString &parameters)> reabre;

    void FormShow();
    void FormCloseQuery();
    void FormClose();
    void SpeedButton1Click(); // "&Ver Libros de Guardia"
    // Connects and lists the member's backups.
    void conecta();
    void ListBox1DblClick();
    void Descargar1Click();    // "&Descargar Libro de Guardia"
    void Borrar1Click();       // "&Borrar Libro de Guardia"
    bool conectado() const { return m_connected; }

    QPushButton *SpeedButton1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr; // hidden
    QLabel *Label1 = nullptr;        // "Descargando..."
    QMenu *PopupMenu1 = nullptr;
    QAction *Descargar1 = nullptr;
    QAction *Borrar1 = nullptr;

signals:
    // A listing, download or delete ended (for whoever waits on one).
    void terminado();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setConnected(bool connected);
    QString member() const;
    QString selected() const;
    void listaCopias();
    std::shared_ptr<std::atomic_bool> m_cancel;
    bool m_connected = false;
    bool m_busy = false;
};

extern TForm22 *Form22;
