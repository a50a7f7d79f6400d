#include "exchange/ports/api_server.h"

#include "platform/text_decode.h"

#include <QTcpServer>
#include <QTcpSocket>

ApiServer::ApiServer(std::function<void(const QString &)> onMessage, std::function<void(const QString &)> onProblem,
                     QObject *parent)
    : QObject(parent), m_onMessage(std::move(onMessage)), m_onProblem(std::move(onProblem))
{
}

ApiServer::~ApiServer()
{
    close();
}

bool ApiServer::open(const PortAccess &access, quint16 port)
{
    close();
    m_access = access;
    for (const QHostAddress &a : access.listen) {
        auto *server = new QTcpServer(this);
        if (!server->listen(a, port)) {
            const bool noIpv6 = a == QHostAddress(QHostAddress::LocalHostIPv6)
                                && server->serverError() != QAbstractSocket::AddressInUseError
                                && access.listen.size() > 1;
            delete server;
            if (noIpv6)
                continue; // a machine without IPv6 still listens on 127.0.0.1
            close();
            return false;
        }
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
        m_servers.push_back(server);
    }
    return !m_servers.empty();
}

void ApiServer::close()
{
    for (QTcpServer *s : m_servers)
        delete s;
    m_servers.clear();
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void ApiServer::accept(QTcpServer *server)
{
    while (QTcpSocket *s = server->nextPendingConnection()) {
        if (!senderAllowed(m_access, s->peerAddress())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        if (m_connections.size() >= kMaxConnections) {
            drop(idlest());
            m_onProblem(QString::fromUtf8("API: cerrada la conexión que llevaba más tiempo inactiva, ya había %1 abiertas")
                            .arg(kMaxConnections));
        }
        m_connections.insert(s, Connection{CommandFramer(), ++m_ticks});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_connections.remove(s);
            s->deleteLater();
        });
    }
}

void ApiServer::read(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->heard = ++m_ticks;
    it->framer.append(decodeCp1252(socket->readAll()));
    QStringList messages;
    while (const auto m = it->framer.next())
        messages << *m;
    QString problem;
    if (it->framer.pending() > kMaxPending)
        problem = QString::fromUtf8("API: conexión cerrada, mensaje de más de 1 MiB sin terminar");
    else if (pendingTotal() > kMaxPendingTotal)
        problem = QString::fromUtf8("API: conexión cerrada, más de 16 MiB de mensajes sin terminar");
    if (!problem.isEmpty())
        drop(socket);
    for (const QString &m : messages)
        m_onMessage(m);
    if (!problem.isEmpty())
        m_onProblem(problem);
}

void ApiServer::drop(QTcpSocket *socket)
{
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

qsizetype ApiServer::pendingTotal() const
{
    qsizetype total = 0;
    for (const Connection &c : m_connections)
        total += c.framer.pending();
    return total;
}

QTcpSocket *ApiServer::idlest() const
{
    QTcpSocket *found = nullptr;
    quint64 heard = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (!found || it->heard < heard) {
            found = it.key();
            heard = it->heard;
        }
    return found;
}
