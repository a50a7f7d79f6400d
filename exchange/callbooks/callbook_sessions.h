#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAction;
class TForm43;
class TStatusBar;

// What of the main window the callbook sessions work with.
struct CallbookControls
{
    QAction *hamQth = nullptr; // "Datos de &HamQTH", setting VerQRZ
    QAction *qrz = nullptr;    // "Datos de &QRZ.com", setting VerQRZ2
    QAction *myEqsl = nullptr; // "Datos de M&yeQSL (11M)", setting VerMyeQSL
    TStatusBar *panels = nullptr; // 0 club server, 1 HamQTH, 2 QRZ.com
    TForm43 *wait = nullptr;      // shown while a login from the menu or at start runs
    std::function<void(const QString &key, const QString &value)> saveSetting;
    std::function<bool()> clubConnected;
};

// The sessions with HamQTH and QRZ.com: their keys, the options that switch
// them on, the panels that show (and are) their state, and the renewal every
// few seconds. Logins never wait on the user-interface thread.
class CallbookSessions : public QObject
{
    Q_OBJECT
public:
    CallbookSessions(CallbookControls controls, QObject *parent);
    ~CallbookSessions() override;

    static constexpr int kRenewalPauseMs = 5000;

    QString sesionhamqth;
    QString claveqrz;
    static bool usable(const QString &key) { return key.size() >= 6; }
    bool hamQthConnected() const;
    bool qrzConnected() const;
    // The options "Datos de &HamQTH" and "Datos de &QRZ.com" are ticked.
    bool hamQthWanted() const;
    bool qrzWanted() const;

    // The logins of the start, HamQTH first; also starts the renewals.
    void startupLogin();
    // A new login to one service, for lookups whose key was refused. done gets the new key.
    void renewHamQth(std::function<void(const QString &)> done);
    void renewQrz(std::function<void(const QString &)> done);

    // The next renewal run comes a full pause from now, or after the run under way.
    void restartRenewals();

    QTimer Timer5;

signals:
    // A renewal run wrote its results.
    void renewed();

private:
    struct Service;
    void login(Service &service, bool fromStart, std::function<void()> then);
    void apply(Service &service, const QString &key);
    void optionClicked(Service &service);
    void Timer5Timer();
    void ReconexionTerminada();

    struct Service
    {
        QAction *item;
        const char *key;
        int panel;
        QString connected;
        QString disconnected;
        QString failure;
        QString *sessionKey;
        bool qrz;
        int generation = 0;
    };
    CallbookControls m_c;
    Service m_hamQth;
    Service m_qrz;
    int m_loginsShowingWait = 0;
    bool m_renewing = false;
};

// The program's sessions, made with the main window.
extern CallbookSessions *Callbooks;
