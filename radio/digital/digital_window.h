#pragma once
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "radio/modem/shared_capture.h"
#include "radio/scanner/cq_scanner.h"
#include "radio/scanner/mmvari_scanner_modem.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class SerialPtt;
class TMemo;
class TMMVARI;
class TNeedleGauge;
class TShapeLamp;
class TXMMVLvl;
class TXMMVView;

// "Modos digitales": the keyboard terminal for the digital modes on the sound
// card, with its macros, frequency memories, the contact panel and the hand-off
// of a finished contact to the main window's "Añadir QSO". The CQ scanner's
// state and steps (Scanner2, Scanner3, FLastFreqHit, ...) are its own.
class TForm11 : public QWidget, public TCqScanner
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

    // ---- modems and displays ----
    TMMVARI *VARI = nullptr;  // the main modem
    TMMVARI *VARI2 = nullptr; // the CQ scanner's modems, out of sight
    TMMVARI *VARI3 = nullptr;
    TXMMVView *VIEW = nullptr;
    TXMMVView *XMMVView1 = nullptr;
    TXMMVLvl *LEVEL = nullptr;
    TNeedleGauge *S_Meter = nullptr;
    QLabel *Label9 = nullptr;  // S/N, "--- dB"
    QLabel *Label28 = nullptr; // hidden copy of the S/N
    QLabel *Label4 = nullptr;  // receive carrier
    QLabel *Label14 = nullptr; // speed
    QProgressBar *ProgressBar1 = nullptr; // where VARI2 sweeps
    QProgressBar *ProgressBar2 = nullptr; // where VARI3 sweeps

    // ---- text ----
    QPlainTextEdit *RichEdit1 = nullptr; // received
    QPlainTextEdit *RichEdit2 = nullptr; // to send
    TMemo *Memo3 = nullptr;              // hidden: the lines of the default macro set
    QPlainTextEdit *Memo4 = nullptr;     // "HITS" of the CQ scanner

    // ---- transmit and receive ----
    QPushButton *BtnActive = nullptr; // "&ON Digi"
    QPushButton *btnAFC = nullptr;
    QPushButton *BtnTX = nullptr;
    QPushButton *BtnTune = nullptr;
    QLabel *Label7 = nullptr; // "RX" / "TX"
    TShapeLamp *Shape1 = nullptr;
    QComboBox *CBMode = nullptr;
    QComboBox *CBSpeed = nullptr;
    QComboBox *WaveView = nullptr;
    QSlider *TrackBar1 = nullptr; // zoom, hidden
    QSlider *TrackBar2 = nullptr; // squelch
    QSlider *TrackBar3 = nullptr; // "PWR", transmit level
    QSlider *TrackBar4 = nullptr; // AFC level
    QLabel *Label11 = nullptr;    // squelch value
    QLabel *Label37 = nullptr;    // AFC level value
    QTimer *Timer2 = nullptr;     // TUNE countdown
    QTimer *Timer3 = nullptr;     // display tick
    QTimer *Timer4 = nullptr;     // automatic CQ
    QTimer *Timer5 = nullptr;     // transmit level
    QTimer *ScanTimer = nullptr;  // CQ scanner sweep
    QMenu *PopupMenu1 = nullptr;  // notches of VIEW
    QAction *SetNotch1 = nullptr;
    QAction *DeleteallNotches1 = nullptr;

    // ---- macros ----
    // Macro k (1..12): its button, its panel and its function key's legend (none for macro 1).
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton4 = nullptr;
    QPushButton *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr;
    QPushButton *SpeedButton9 = nullptr, *SpeedButton10 = nullptr, *SpeedButton11 = nullptr;
    QPushButton *SpeedButton12 = nullptr, *SpeedButton13 = nullptr, *SpeedButton14 = nullptr;
    QFrame *Panel10 = nullptr, *Panel11 = nullptr, *Panel12 = nullptr, *Panel13 = nullptr;
    QFrame *Panel14 = nullptr, *Panel15 = nullptr, *Panel16 = nullptr, *Panel17 = nullptr;
    QFrame *Panel18 = nullptr, *Panel19 = nullptr, *Panel20 = nullptr, *Panel21 = nullptr;
    QLabel *Panel25 = nullptr, *Panel26 = nullptr, *Panel27 = nullptr, *Panel28 = nullptr;
    QLabel *Panel29 = nullptr, *Panel30 = nullptr, *Panel31 = nullptr, *Panel32 = nullptr;
    QLabel *Panel33 = nullptr, *Panel34 = nullptr, *Panel35 = nullptr, *Panel36 = nullptr;
    QPushButton *botonMacro(int k) const;
    QFrame *panelMacro(int k) const;
    QLabel *leyendaMacro(int k) const; // nullptr for macro 1
    // The colour names of the macro panels and button fonts, as the macro set holds them.
    std::array<QString, 12> colorPanel, colorFuente;
    void aplicaColoresMacro(int k);
    int AutoTime = 10;

    // ---- frequencies, memories, contact ----
    QComboBox *Frecuencia = nullptr;
    QPushButton *Button1 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Editar1 = nullptr;
    QAction *Borrar1 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "DATOS"
    QLineEdit *Edit2 = nullptr;     // "Indicativo:"
    QLineEdit *Edit3 = nullptr;     // "Operador:"
    QLineEdit *Edit4 = nullptr;     // "Locator:"
    QLineEdit *Edit5 = nullptr;     // "Ciudad:"
    QLineEdit *Edit6 = nullptr;     // "País:"
    QLineEdit *Edit7 = nullptr;     // "Intercambio:"
    QPushButton *SpeedButton3 = nullptr; // "Limpia QSO"
    QPushButton *SpeedButton8 = nullptr; // "Añadir QSO"
    QMenu *PopupMenu3 = nullptr;         // of RichEdit2
    QAction *Limpiar1 = nullptr;
    QMenu *PopupMenu4 = nullptr;         // of RichEdit1: the field a picked word goes to
    QAction *Indicativo1 = nullptr, *Nombre1 = nullptr, *Locator1 = nullptr, *Ciudad1 = nullptr;
    QAction *Pas1 = nullptr, *Intercambio1 = nullptr, *MenuItem1 = nullptr;
    QPushButton *botonMemoria(int n) const; // n 1..6

    // ---- PSK RMAP ----
    QGroupBox *GroupBox4 = nullptr;      // "PSK RMAP"
    QCheckBox *CheckBox1 = nullptr;      // " Activar"
    QPushButton *SpeedButton15 = nullptr; // "ABRIR"

    // ---- CQ scanner ----
    QPushButton *BtnSCN = nullptr;        // "STSCN"
    QPushButton *SpeedButton17 = nullptr; // "RESET"
    QPushButton *SpeedButton18 = nullptr; // "HITS "
    bool FMemo4FlashEnabled = true;
    // One capture of the sound device for VARI, VARI2 and VARI3.
    std::unique_ptr<kjz::modem::SharedCapture> Captura;

    // Creation, show and close.
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    // The modem on or off after BtnActive was set.
    void BtnActiveClick();
    void CBModeChange();
    void CBSpeedChange();
    // Modem events.
    void VARIRxChar(int nIndex, const QString &strChar);
    void VARIRxCarrier(int nIndex, int wFreq);
    void VARIGetTxChar();
    void VARITxState(int wState);
    void VARIPTT(int wTX);
    void VARIError(int nErrorCode);
    void VARIDrawFFT();
    void VARIDrawWave();
    // The one stop: cancels an automatic CQ, else ends a transmission, else starts one.
    void BtnTXClick();
    void BtnTuneClick();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar4Change();
    void btnAFCClick();
    void WaveViewChange();
    void LEVELLMouseUp();
    void VIEWLMouseDown(int wFreq);
    void VIEWRMouseDown(int wFreq);
    void XMMVView1LMouseDown(int wFreq);
    void SetNotch1Click();
    void DeleteallNotches1Click();

    // Macros (k 1..12) and automatic CQ.
    void macroClick(int k);
    void SpeedButton1Click();
    void MacroAuto(int macro);
    void RestAuto();
    void macroRightClick(int k);
    // The macro text's value tags filled in from the log, the station and the contact.
    QString ExpandMacroTags(const QString &texto) const;
    int contadorAuto() const { return m_contadorAuto; }

    // Presets, memories and the contact.
    void FrecuenciaChange();
    void MemoriaClick(int n);
    void Editar1Click();
    void Borrar1Click();
    void Edit2Enter();
    void Edit2KeyUp();
    void Edit2Exit();
    void Edit7Exit();
    void Edit7KeyUp();
    void RichEdit1DblClick();
    void RichEdit1Click();
    void Indicativo1Click();
    void Nombre1Click();
    void Locator1Click();
    void Ciudad1Click();
    void Pas1Click();
    void Intercambio1Click();
    void MenuItem1Click();
    void Limpiar1Click();
    void SpeedButton3Click();
    void SpeedButton8Click();
    // The contact boxes Edit2 to Edit7 emptied.
    void limpiaContacto();

    // CQ scanner.
    void ScannerInit();
    void ScannerStart();
    void ScannerStop();
    void ScannerCopyMode();
    void ScannerSwitch(bool on);
    void ScanTimerTimer();
    void ScannerRxChar(TMMVARI *ASender, int nIndex, const QString &strChar, int wChar);
    void AddScanHit(const QString &call, int hz, int id);
    void Memo4SetNormalColor();
    void BtnSCNClick();
    void SpeedButton17Click();
    void SpeedButton18Click();
    void Memo4Click();
    void Memo4Enter();
    void Memo4DblClick();
    // PSKReporter.
    void CheckBox1Click();
    void SpeedButton15Click();
    void reporterInicia();
    void reporterPara();
    void enviapskrporter(const QString &de, const QString &para, const QString &modo, const QString &freq,
                         const QString &miloc, const QString &suloc, const QString &mensaje);

    // The serial port keying goes through (the PTT choice's driver).
    SerialPtt *ComPort1() const;
    // The program ends: a transmission stops and the transmitter is unkeyed.
    void cierraPrograma();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void teclaMacro(int tecla);
    void escribeBandaRig(int indiceModo);
    // Steps of a mode change that stay in this window.
    void modoDelModem();
    void muestraRecepcion();
    void pintaEnviado();
    void appendRecibido(const QString &texto, const QColor &color);
    void aplicaMacro(const QString &texto, bool macro1);
    void autoReporte(const QString &textoSinControl);
    bool compruebaCat();
    void restauraMacro1DesdeFichero();
    void marcaDuplicado();
    void iniciaBusqueda();
    void paraBusqueda();
    void empiezaContacto(const QString &indicativo);
    void copiaIntercambio(const QString &texto);
    void memoriaMouseUp(int n, const QPoint &pos);
    void ScannerSetup();
    void ReporterSetup();
    void scannerError(int code);
    void scannerEvent(QObject *watched, QEvent *event);

    quint32 m_handle = 0;
    int m_indiceTx = 0;
    int m_tune = 0;
    QString m_estilo;
    int m_primerTick = 0;
    bool m_teclado = false; // the transmitter keyed (as the keying last answered)
    int m_contadorAuto = 0;
    int m_macroAuto = 0;
    int m_parpadeo = 0;
    QString m_captionMacro1;
    QString m_palabra;  // the word last picked from the received text
    QString m_senal;    // the S/N when the call was taken
    QPointer<QObject> m_busqueda; // the lookup last started for the call box (TDameHamQTHMGM)
    int m_memoriaRaton = 0; // memory button last pressed with the right button
    MmvariScannerModem m_scan2{nullptr}, m_scan3{nullptr};
};

extern TForm11 *Form11;
