#include "exchange/lan/lan_server.h"

#include "platform/net/listen_on.h"
#include "platform/text_decode.h"

#include <QTcpServer>
#include <QTcpSocket>

LanServer::LanServer(Events events, QObject *parent) : QObject(parent), m_events(std::move(events))
{
}

LanServer::~LanServer()
{
    close();
}

bool LanServer::open(const QHostAddress &address, quint16 port, QString *error)
{
    close();
    m_server = listenOn(this, address, port, error);
    if (!m_server)
        return false;
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    return true;
}

void LanServer::close()
{
    const auto ids = m_connections.keys();
    for (int id : ids)
        drop(id, false);
    delete m_server;
    m_server = nullptr;
}

bool LanServer::isOpen() const
{
    return m_server != nullptr;
}

QString LanServer::address(int id) const
{
    const auto it = m_connections.constFind(id);
    return it == m_connections.cend() ? QString() : it->address;
}

void LanServer::accept()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        if (!m_events.gate || !m_events.gate(s->peerAddress())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        s->setParent(this); // outlives a closed listener only until dropped
        const int id = m_nextId++;
        QHostAddress peer = s->peerAddress();
        bool v4 = false;
        if (const quint32 ip4 = peer.toIPv4Address(&v4); v4)
            peer = QHostAddress(ip4);
        s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        m_connections.insert(id, Connection{s, CommandFramer(), peer.toString()});
        connect(s, &QTcpSocket::readyRead, this, [this, id] { read(id); });
        connect(s, &QTcpSocket::disconnected, this, [this, id] { drop(id, true); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError e) {
            // A slave closing its end is a disconnection, not an error.
            if (e != QAbstractSocket::RemoteHostClosedError && m_events.error && m_connections.contains(id))
                m_events.error(id, address(id), int(e));
        });
        if (m_events.connected)
            m_events.connected(id, m_connections.value(id).address);
    }
}

void LanServer::drop(int id, bool report)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    QTcpSocket *s = it->socket;
    const QString addr = it->address;
    m_connections.erase(it);
    s->disconnect(this);
    if (report) {
        s->abort();
        s->deleteLater();
        if (m_events.disconnected)
            m_events.disconnected(id, addr);
        return;
    }
    // Closed by this station: what it wrote last (the DESCONECTAR of a master
    // that opens another log book) still goes out before the connection ends.
    connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    s->disconnectFromHost();
    if (s->state() == QAbstractSocket::UnconnectedState)
        s->deleteLater();
}

void LanServer::read(int id)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    it->framer.append(decodeCp1252(it->socket->readAll()));
    QStringList messages;
    while (const auto m = it->framer.next())
        messages << *m;
    const QString addr = it->address;
    if (it->framer.pending() > kMaxPending)
        drop(id, true);
    for (const QString &m : messages)
        if (m_events.message)
            m_events.message(id, addr, m);
}

void LanServer::sendToAll(const QByteArray &bytes, int except)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it.key() != except && it->socket->state() == QAbstractSocket::ConnectedState)
            it->socket->write(bytes);
}
