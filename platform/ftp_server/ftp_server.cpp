#include "platform/ftp_server/ftp_server.h"

#include "platform/ftp_server/ftp_session.h"
#include "platform/net/listen_on.h"

#include <QTcpServer>
#include <QTcpSocket>

FtpServer::FtpServer(QObject *parent) : QObject(parent)
{
}

FtpServer::~FtpServer()
{
    stop();
}

bool FtpServer::start(const Setup &setup, const QHostAddress &address, quint16 port, QString *error)
{
    stop();
    m_setup = setup;
    m_server = listenOn(this, address, port, error);
    if (!m_server)
        return false;
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    return true;
}

void FtpServer::stop()
{
    delete m_server;
    m_server = nullptr;
    const auto sessions = m_sessions;
    m_sessions.clear();
    qDeleteAll(sessions);
}

bool FtpServer::isRunning() const
{
    return m_server != nullptr;
}

void FtpServer::accept()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        if (m_sessions.size() >= m_setup.maxConnections) {
            s->write("421 Too many connections\r\n");
            s->disconnectFromHost();
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        m_sessions.insert(new FtpSession(this, s));
    }
}
