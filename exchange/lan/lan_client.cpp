#include "exchange/lan/lan_client.h"

#include "platform/text_decode.h"

#include <QTcpSocket>

LanClient::LanClient(Events events, QObject *parent) : QObject(parent), m_events(std::move(events))
{
}

LanClient::~LanClient()
{
    close();
}

void LanClient::open(const QString &host, quint16 port)
{
    close();
    m_framer = CommandFramer();
    m_socket = new QTcpSocket(this);
    QTcpSocket *s = m_socket;
    connect(s, &QTcpSocket::connected, this, [this, s] {
        // A master that vanished is noticed instead of being kept as connected.
        s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        if (m_events.connected)
            m_events.connected();
    });
    connect(s, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(s, &QTcpSocket::disconnected, this, [this] {
        close();
        if (m_events.disconnected)
            m_events.disconnected();
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return; // the disconnection follows
        close();
        if (m_events.error)
            m_events.error(int(e));
    });
    s->connectToHost(host, port);
}

void LanClient::close()
{
    if (!m_socket)
        return;
    QTcpSocket *s = m_socket;
    m_socket = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

bool LanClient::active() const
{
    return m_socket != nullptr;
}

bool LanClient::connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool LanClient::send(const QByteArray &bytes)
{
    return connected() && m_socket->write(bytes) == bytes.size();
}

void LanClient::read()
{
    if (!m_socket)
        return;
    m_framer.append(decodeCp1252(m_socket->readAll()));
    QStringList messages;
    while (const auto m = m_framer.next())
        messages << *m;
    for (const QString &m : messages)
        if (m_events.message)
            m_events.message(m);
}
