#pragma once
#include "exchange/ports/command_framing.h"
#include "exchange/ports/port_access.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;

// The API port: command messages from other programs, framed per connection.
// Texts are Windows-1252. Connections from senders not allowed are closed at once.
// When all places are taken, the connection heard from the longest ago gives way
// to a newcomer, so idle connections never lock a logging program out.
class ApiServer : public QObject
{
    Q_OBJECT
public:
    // A connection whose unfinished message grows past this is closed.
    static constexpr qsizetype kMaxPending = 1024 * 1024;
    // At most this many connections; a connection whose text takes the
    // unfinished text of all of them past kMaxPendingTotal is closed.
    static constexpr int kMaxConnections = 32;
    static constexpr qsizetype kMaxPendingTotal = 16 * 1024 * 1024;

    ApiServer(std::function<void(const QString &message)> onMessage,
              std::function<void(const QString &status)> onProblem, QObject *parent = nullptr);
    ~ApiServer() override;

    // Listens on every address of access; false (and closed) when one cannot be opened.
    bool open(const PortAccess &access, quint16 port);
    void close();
    bool isOpen() const { return !m_servers.empty(); }

private:
    void accept(QTcpServer *server);
    void read(QTcpSocket *socket);
    void drop(QTcpSocket *socket);
    qsizetype pendingTotal() const;
    QTcpSocket *idlest() const;

    struct Connection
    {
        CommandFramer framer;
        quint64 heard = 0; // when text last came, on m_ticks
    };

    std::function<void(const QString &)> m_onMessage;
    std::function<void(const QString &)> m_onProblem;
    PortAccess m_access;
    std::vector<QTcpServer *> m_servers;
    QHash<QTcpSocket *, Connection> m_connections;
    quint64 m_ticks = 0;
};
