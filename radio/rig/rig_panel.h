#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TOmniRigX;

// The last polled rig frequency in Hz: 0 until the first poll, kept after a
// disconnect (readers look at TForm13::conectado first).
extern qint64 frecuenciarig;

// "Transceptor": connects to the rig, follows its frequency, band and mode,
// tunes it by band buttons, steps and the marker on the band scale, sets its
// mode, and while connected drives the main window's band and frequency.
class TForm13 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm13(QWidget *parent = nullptr);
    ~TForm13() override;

    TOmniRigX *OmniRig = nullptr;
    int conectado = 0;

    QPushButton *conecta = nullptr; // toggle: down connects
    QLabel *Panel1 = nullptr;       // frequency in kHz
    QLabel *Label1 = nullptr;       // mode
    QLabel *Label7 = nullptr;       // band or "OUT"
    QLabel *Label9 = nullptr;       // lower edge of the scale
    QLabel *Label10 = nullptr;      // upper edge of the scale
    QFrame *Shape3 = nullptr;       // the scale
    QFrame *Shape4 = nullptr;       // the marker
    // Modes: 1 AM, 2 FM, 3 USB, 4 LSB, 5 CW, 6 DIG/U, 7 DIG/L.
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QPushButton *SpeedButton7 = nullptr;
    // Bands: 8 160M, 9 80M, 24 60M, 10 40M, 20 30M, 11 20M, 21 17M, 12 15M,
    // 22 12M, 25 11M, 13 10M, 14 6M, 15 2M, 23 70CM.
    QPushButton *SpeedButton8 = nullptr, *SpeedButton9 = nullptr, *SpeedButton10 = nullptr;
    QPushButton *SpeedButton11 = nullptr, *SpeedButton12 = nullptr, *SpeedButton13 = nullptr;
    QPushButton *SpeedButton14 = nullptr, *SpeedButton15 = nullptr, *SpeedButton20 = nullptr;
    QPushButton *SpeedButton21 = nullptr, *SpeedButton22 = nullptr, *SpeedButton23 = nullptr;
    QPushButton *SpeedButton24 = nullptr, *SpeedButton25 = nullptr;
    // Steps: 16 "<", 17 ">", 18 "<<", 19 ">>".
    QPushButton *SpeedButton16 = nullptr, *SpeedButton17 = nullptr, *SpeedButton18 = nullptr;
    QPushButton *SpeedButton19 = nullptr;
    QTimer *Timer1 = nullptr; // the poll, 100 ms
    QTimer *Timer2 = nullptr; // the connect watchdog, 10 s

    // While connected, this many failed polls in a row, or no answer for this
    // long, mean the rig has gone; a lost rig is tried again at this interval.
    static constexpr int kFallosSeguidos = 3;
    static constexpr int kSinRespuestaMs = 3000;
    static constexpr int kReintentoMs = 1000;

    void conectaClick();
    void CreateRigControl();
    void KillRigControl();
    void Timer1Timer();
    void Timer2Timer();
    // Steps 1 to 9 of the poll, for one reading of the rig.
    void muestraLectura(qint64 f, int modo);
    void ShowTuningFrequency(qint64 f);
    void RigTypeChange() {}
    void RigStatusChange() {}
    void RigParamsChange() {}
    // The band button of a row of the band table.
    void bandaClick(int fila);
    void modoClick(QPushButton *boton, int modo);
    void pasoClick(int hz);
    // Mouse on the marker; x is relative to the marker.
    void Shape4MouseDown(int x);
    void Shape4MouseMove(int x);
    void Shape4MouseUp();
    // The frequency a band button tunes to.
    qint64 recordada(int fila) const { return m_recordadas[fila]; }
    bool FormCloseQuery();
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    // A new client connecting; hecho hears the outcome.
    void abreCliente(std::function<void(const QString &)> hecho);
    // The change handlers installed and the version checked: false when it is not accepted.
    bool aceptaCliente();
    void conexionHecha(const QString &error);
    // The connected state: polling, "Desconectar".
    void enMarcha();
    void lecturaHecha(const QString &error);
    // The rig stopped answering: shown as not connected, the entry panel given
    // back, and a connection tried again until the rig answers or the operator acts.
    void pierdeRig();
    void reintentaConexion();
    void reconexionHecha(const QString &error);
    // The disconnect branch of conectaClick.
    void desconecta();
    // The main window's band and frequency back to the operator.
    void devuelveEntrada();
    void colorConecta(unsigned bgr);
    // Simplex tuning, sent only to a connected rig and only above 0 Hz.
    void sintoniza(qint64 hz);
    // LastFreq follows the frequency box at most once a second; ahora writes what is pending.
    void guardaLastFreq(bool ahora);

    qint64 m_anterior = 0;
    qint64 m_superior = 0;
    qint64 m_inferior = 0;
    std::array<qint64, 14> m_recordadas{};
    int m_arrastre = 0;
    int m_xInicio = 0;
    bool m_paso = false;
    bool m_lastFreqPendiente = false;
    QTimer *m_reconexion = nullptr;
    QElapsedTimer m_ultimaRespuesta; // the last poll answered, or the connection made
    int m_fallos = 0;                // polls failed in a row
    QElapsedTimer m_lastFreqEscrita;
};

extern TForm13 *Form13;
