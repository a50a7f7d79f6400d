#pragma once
#include "radio/cluster/node_lines.h"
#include "radio/cluster/spot_line.h"

#include <QElapsedTimer>
#include <QWidget>
#include <deque>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTcpSocket;
class QTimer;
class TMemo;
class TStringGrid;
class TTrayIcon;
class WorkedIndex;

// "DX Clúster": a telnet client of a DX cluster node that lists the "DX de"
// spots with their entity and whether the log already holds it, and on the
// spot's band; a double click takes the spot to the rig or the entry panel.
class TForm33 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm33(QWidget *parent = nullptr);
    ~TForm33() override;

    QTcpSocket *telnet = nullptr;
    QLineEdit *Edit2 = nullptr;   // user (hidden)
    QLineEdit *Edit1 = nullptr;   // password (hidden)
    TStringGrid *StringGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // server list (hidden)
    QComboBox *ComboBox2 = nullptr; // "Bandas:"
    QComboBox *ComboBox3 = nullptr; // "Modos:"
    QLabel *Label6 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    TMemo *Memo1 = nullptr;       // last received block (hidden)
    QTimer *Timer1 = nullptr;     // hides the tray icon after a disconnection
    QTimer *Timer2 = nullptr;     // running while the operator looks at older spots

    // The progress bar's look: moving, paused (yellow) or in error (red).
    enum class Estado { Parado, Normal, Pausado, Error };
    Estado estadoProgreso() const { return m_estado; }

    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void FormDestroy();
    void SpeedButton1Click();
    void telnetConnecting();
    void telnetDisconnect();
    void telnetRead();
    // One block of bytes from the node: the login prompts answered, the spot
    // lines queued. The queue is worked off in slices, so a burst never
    // holds up the window.
    void recibeBloque(const QByteArray &bloque);
    void cargoentis(const QString &indicativo, int fila);
    void StringGrid1DblClick();
    void StringGrid1Click();
    void ScrollBar1Scroll();
    void StringGrid1DrawCell(QPainter *painter, int col, int row, const QRect &rect);
    void ComboBox3Change();
    void Timer1Timer();
    void Timer2Timer();
    void TrayIcon1Click();
    void TrayIcon1DblClick();
    void cargalistadx();
    // True while spot lines wait to be handled.
    bool spotsPendientes() const { return !m_pendientes.empty(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void conecta();
    void estadoSocket(int estado);
    void ponEstado(Estado estado);
    void atiendeLogin(const QString &texto);
    void trabajaPendientes();
    void anadeSpot(const SpotLine &spot);
    void reglaNavegacion();
    void seleccionaUltimo();
    bool navegando() const;
    // The password from the secret store; then, when asked, the connection.
    void leeClave();

    WorkedIndex *m_trabajados = nullptr;
    NodeLines m_lineas;
    std::deque<SpotLine> m_pendientes;
    bool m_trabajando = false;
    QTimer *m_plazo = nullptr; // a node that never answers the connection
    Estado m_estado = Estado::Parado;
    bool m_avisoConectando = false;
    bool m_conectado = false;
    bool m_loginEnviado = false;
    bool m_claveEnviada = false;
    bool m_claveLeida = false;
    bool m_leyendoClave = false;
    bool m_conectarTrasLeer = false;
    bool m_seleccionando = false;
};

extern TForm33 *Form33;
