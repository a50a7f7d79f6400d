#pragma once
#include "exchange/ports/command_framing.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;

// The master's message server: one framed connection per slave, texts in
// Windows-1252. Connections the gate refuses are closed at once.
class LanServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxPending = 1024 * 1024;

    struct Events
    {
        std::function<bool(const QHostAddress &)> gate;
        std::function<void(int id, const QString &address)> connected;
        std::function<void(int id, const QString &address)> disconnected;
        std::function<void(int id, const QString &address, int code)> error;
        std::function<void(int id, const QString &address, const QString &message)> message;
    };

    explicit LanServer(Events events, QObject *parent = nullptr);
    ~LanServer() override;

    bool open(const QHostAddress &address, quint16 port, QString *error);
    void close();
    bool isOpen() const;
    int activeConnections() const { return int(m_connections.size()); }
    // One send to every connection but `except`; a failed one does not stop the others.
    void sendToAll(const QByteArray &bytes, int except = 0);
    QString address(int id) const;

private:
    struct Connection
    {
        QTcpSocket *socket;
        CommandFramer framer;
        QString address;
    };
    void accept();
    void read(int id);
    void drop(int id, bool report);

    Events m_events;
    QTcpServer *m_server = nullptr;
    QHash<int, Connection> m_connections;
    int m_nextId = 1;
};
