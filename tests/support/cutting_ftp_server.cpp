#include "cutting_ftp_server.h"

#include <QTcpServer>
#include <QTcpSocket>

struct CuttingFtpServer::Session
{
    QTcpSocket *control = nullptr;
    QTcpServer *passive = nullptr;
    QTcpSocket *data = nullptr;
    QByteArray buffer;
    QString retrieving; // asked for before its data connection came
};

CuttingFtpServer::CuttingFtpServer(QHash<QString, QByteArray> files, QString cutFile, qint64 cutAfter, Cut how)
    : m_files(std::move(files)), m_cutFile(std::move(cutFile)), m_cutAfter(cutAfter), m_how(how),
      m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *c = m_server->nextPendingConnection()) {
            auto *s = new Session;
            s->control = c;
            connect(c, &QObject::destroyed, this, [s] { delete s; });
            connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
            connect(c, &QTcpSocket::readyRead, this, [this, s] {
                s->buffer += s->control->readAll();
                for (qsizetype end; (end = s->buffer.indexOf("\r\n")) >= 0;) {
                    const QByteArray line = s->buffer.left(end);
                    s->buffer.remove(0, end + 2);
                    command(s, line);
                }
            });
            c->write("220 ready\r\n");
        }
    });
}

CuttingFtpServer::~CuttingFtpServer()
{
    m_server->close();
}

bool CuttingFtpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void CuttingFtpServer::command(Session *s, const QByteArray &line)
{
    const qsizetype blank = line.indexOf(' ');
    const QByteArray verb = line.left(blank).toUpper();
    const QString argument = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1)).trimmed();
    QTcpSocket *c = s->control;
    if (verb == "USER") {
        c->write("331 password please\r\n");
    } else if (verb == "PASS") {
        c->write("230 logged in\r\n");
    } else if (verb == "PWD") {
        c->write("257 \"/\"\r\n");
    } else if (verb == "CWD" || verb == "TYPE") {
        c->write("200 ok\r\n");
    } else if (verb == "EPSV" || verb == "PASV") {
        s->passive = new QTcpServer(c);
        s->passive->listen(QHostAddress::LocalHost, 0);
        connect(s->passive, &QTcpServer::newConnection, this, [this, s] {
            s->data = s->passive->nextPendingConnection();
            if (!s->retrieving.isEmpty())
                send(s);
        });
        const quint16 p = s->passive->serverPort();
        c->write(verb == "EPSV" ? "229 Entering Extended Passive Mode (|||" + QByteArray::number(p) + "|)\r\n"
                                : "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(p / 256) + ","
                                      + QByteArray::number(p % 256) + ")\r\n");
    } else if (verb == "SIZE" && m_files.contains(argument)) {
        c->write("213 " + QByteArray::number(m_files.value(argument).size()) + "\r\n");
    } else if (verb == "RETR" && m_files.contains(argument)) {
        c->write("150 Opening BINARY mode data connection\r\n");
        s->retrieving = argument;
        if (s->data)
            send(s);
    } else if (verb == "QUIT") {
        c->write("221 bye\r\n");
        c->disconnectFromHost();
    } else if (verb == "SIZE" || verb == "RETR") {
        c->write("550 File not found\r\n");
    } else {
        c->write("502 not implemented\r\n");
    }
}

void CuttingFtpServer::send(Session *s)
{
    QTcpSocket *data = s->data, *c = s->control;
    const QString name = std::exchange(s->retrieving, QString());
    s->data = nullptr;
    const QByteArray bytes = m_files.value(name);
    if (name != m_cutFile) {
        data->write(bytes);
        data->disconnectFromHost();
        c->write("226 Transfer complete\r\n");
        return;
    }
    data->write(bytes.left(m_cutAfter));
    data->waitForBytesWritten(1000);
    switch (m_how) {
    case Cut::ClaimsSuccess:
        data->disconnectFromHost();
        c->write("226 Transfer complete\r\n");
        break;
    case Cut::Aborts:
        data->abort();
        c->write("426 Connection closed; transfer aborted\r\n");
        break;
    case Cut::Vanishes:
        data->abort();
        c->abort();
        break;
    }
}
