#pragma once
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class FtpServer;
class LanClient;
class LanServer;
class QAction;
class QWidget;
class TStatusBar;
class TTrayIcon;
struct LanAccount;

// One log book shared on the local network: a master serves its log book's
// files (read only) and relays the QSO messages among its slaves; a slave
// downloads the master's log book, opens it and sends and takes the messages.
class LanSharing : public QObject
{
public:
    // What sharing uses of the main window.
    struct Window
    {
        QAction *master = nullptr;   // "Master"
        QAction *slave = nullptr;    // "Esclavo"
        QAction *off = nullptr;      // "Desactivado"
        QAction *sharing = nullptr;  // the sharing menu's own item, ticked while sharing
        QAction *renumber = nullptr; // "Re-Enumerar log": not while master
        QWidget *grid = nullptr;     // the log grid, whose cursor waits while a slave connects
        TStatusBar *status = nullptr;
        TTrayIcon *notices = nullptr;
        std::function<void(bool)> enableSlaveMenus; // the items a slave may not use
        std::function<void(const QString &log)> openLog; // AbreLog
    };

    LanSharing(Window window, QObject *parent);

    LanServer *server() const { return m_server; }
    LanClient *client() const { return m_client; }
    FtpServer *files() const { return m_files; }

    QString IdFTP3Host; // the master's address; empty until asked
    QString remoteName; // the log book the master has open

    // The sharing menu's items.
    void masterClicked();
    void slaveClicked();
    void offClicked();
    // An address that logged in to the file server may open a message connection.
    void admitSlave(const QHostAddress &address);
    // This station's open log book changed: a master tells its slaves, which
    // hold the old one, to disconnect (DESCONECTAR), and sharing is switched off.
    void dismissSlaves();
    // Closing: every server and connection stops, a download is dropped.
    void stop();

private:
    void startMaster(const LanAccount &account);
    void downloadAndConnect(const LanAccount &account);
    void slaveOff();
    void menuOff();
    void slaveConnected(const QString &address);
    void slaveDisconnected(const QString &address);
    void slaveError(const QString &address, int code);
    void masterConnected();
    void masterDisconnected();
    void masterError(int code);

    Window m_window;
    LanServer *m_server;
    LanClient *m_client;
    FtpServer *m_files;
    int m_rememberedSlaves = 0;
    QList<QHostAddress> m_admitted;
    std::shared_ptr<std::atomic_bool> m_downloadCancelled; // set while the slave downloads
    int m_step = 0; // each sharing click drops a start still reading the LAN account
};
