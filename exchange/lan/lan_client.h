#pragma once
#include "exchange/ports/command_framing.h"

#include <QObject>
#include <functional>

class QTcpSocket;

// The slave's message connection to the master, framed like the server's.
class LanClient : public QObject
{
    Q_OBJECT
public:
    struct Events
    {
        std::function<void()> connected;
        std::function<void()> disconnected;
        std::function<void(int code)> error;
        std::function<void(const QString &message)> message;
    };

    explicit LanClient(Events events, QObject *parent = nullptr);
    ~LanClient() override;

    void open(const QString &host, quint16 port);
    // Closes without reporting a disconnection.
    void close();
    bool active() const;
    bool connected() const;
    bool send(const QByteArray &bytes);

private:
    void read();

    Events m_events;
    QTcpSocket *m_socket = nullptr;
    CommandFramer m_framer;
};
