#include "cluster_node.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

ClusterNode::ClusterNode()
    : m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        QTcpSocket *s = m_server->nextPendingConnection();
        if (m_client) {
            s->abort();
            s->deleteLater();
            return;
        }
        m_client = s;
        connect(s, &QTcpSocket::readyRead, this, [this] { onRead(); });
        s->write(banner());
    });
}

ClusterNode::~ClusterNode()
{
    if (m_client)
        m_client->abort();
    m_server->close();
}

quint16 ClusterNode::port() const
{
    return m_server->serverPort();
}

QString ClusterNode::address() const
{
    return "127.0.0.1:" + QString::number(port());
}

bool ClusterNode::clientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void ClusterNode::send(const QByteArray &bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void ClusterNode::hangUp()
{
    if (m_client)
        m_client->disconnectFromHost();
}

QByteArray ClusterNode::banner()
{
    return "\r\nHello, this is a DXSpider node for tests.\r\n\r\nlogin: ";
}

QByteArray ClusterNode::greeting(const QString &call)
{
    return "Hello " + call.toLatin1()
           + ", this is EA0XX in Nowhere\r\nrunning DXSpider V1.57 build 541\r\nCapabilities: ve7cc rbn\r\n"
           + call.toLatin1() + " de EA0XX 12-Dec-2026 2200Z dxspider >\r\n";
}

QByteArray ClusterNode::spot(const QString &spotter, double khz, const QString &call, const QString &comment,
                             const QString &time, const QString &locator)
{
    QString line = "DX de " + (spotter + ":").leftJustified(9) + QString::number(khz, 'f', 1).rightJustified(9)
                   + "  " + call.leftJustified(12) + " " + comment.leftJustified(30, u' ', true) + " " + time + "Z";
    if (!locator.isEmpty())
        line += " " + locator;
    return line.toLatin1() + "\r\n";
}

void ClusterNode::onRead()
{
    const QByteArray bytes = m_client->readAll();
    m_received += bytes;
    const int lines = int(m_received.count("\r\n"));
    if (lines == m_lines)
        return;
    m_lines = lines;
    if (m_lines == 1 && askPassword) {
        send("password: ");
        return;
    }
    if (!m_sent && (m_lines == 1 || (m_lines == 2 && askPassword)))
        playScript();
}

void ClusterNode::playScript()
{
    m_sent = true;
    for (const QByteArray &part : script) {
        send(part);
        // Each write its own read on the other side, as far as the network allows.
        m_client->waitForBytesWritten(100);
        QThread::msleep(2);
    }
}
