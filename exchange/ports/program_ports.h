#pragma once
#include <QObject>
#include <functional>

class ApiServer;
class QAction;
class TStatusBar;
class UdpInput;
class UdpOutput;

// The program ports: command messages on TCP 52001 and records on UDP 2333
// ("Permitir acceso API"), and each new QSO sent on UDP 2334 ("Envía UDP (2334)").
// What they receive goes to the received-text queue.
class ProgramPorts : public QObject
{
public:
    struct Controls
    {
        QAction *api = nullptr;       // "Permitir acceso API"
        QAction *udpOutput = nullptr; // "Envía UDP (2334)"
        TStatusBar *status = nullptr;
        std::function<void(bool on)> apiNotice; // the tray notice of the API switched on or off
    };

    ProgramPorts(Controls controls, QObject *parent);

    ApiServer *api() const { return m_api; }
    UdpInput *udpInput() const { return m_udpInput; }
    UdpOutput *udpOutput() const { return m_udpOutput; }

    // Both API ports on (already listening counts); on failure both are off.
    bool openApi();
    void closeApi();
    // The menu items' clicks.
    void apiClicked();
    void udpOutputClicked();
    // Listener thread: the datagram becomes text and is queued.
    static void datagramRead(const QByteArray &datagram);
    static void messageRead(const QString &message);

private:
    Controls m_controls;
    ApiServer *m_api;
    UdpInput *m_udpInput;
    UdpOutput *m_udpOutput;
};
