#include "smtp_stand_in.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

class SmtpServer : public QTcpServer
{
public:
    SmtpServer(SmtpStandIn *owner, SmtpStandIn::Mode mode, HttpsStandIn::Certificate certificate,
               const QString &user, const QString &password)
        : m_owner(owner), m_mode(mode), m_user(user), m_password(password)
    {
        m_config = QSslConfiguration::defaultConfiguration();
        m_config.setLocalCertificate(HttpsStandIn::certificate(certificate));
        m_config.setPrivateKey(HttpsStandIn::key(certificate));
        m_config.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *s = new QSslSocket(this);
        s->setSocketDescriptor(handle);
        s->setSslConfiguration(m_config);
        {
            QMutexLocker lock(&m_owner->m_mutex);
            ++m_owner->m_connections;
        }
        if (m_mode == SmtpStandIn::Mode::Silent)
            return;
        auto *session = new Session{};
        connect(s, &QObject::destroyed, this, [session] { delete session; });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, session] { read(s, *session); });
        if (m_mode == SmtpStandIn::Mode::ImplicitTls) {
            connect(s, &QSslSocket::encrypted, this, [s] { s->write("220 localhost ESMTP\r\n"); });
            s->startServerEncryption();
        } else {
            s->write("220 localhost ESMTP\r\n");
        }
    }

private:
    struct Session
    {
        QByteArray buffer;
        bool inData = false, authPending = false, authed = false;
        SmtpStandIn::Mail mail;
    };

    void read(QSslSocket *s, Session &st)
    {
        st.buffer += s->readAll();
        for (;;) {
            if (st.inData) {
                const qsizetype end = st.buffer.indexOf("\r\n.\r\n");
                if (end < 0 && !st.buffer.startsWith(".\r\n"))
                    return;
                QByteArray data = st.buffer.startsWith(".\r\n") ? QByteArray() : st.buffer.left(end + 2);
                st.buffer.remove(0, st.buffer.startsWith(".\r\n") ? 3 : end + 5);
                data.replace("\r\n..", "\r\n.");
                if (data.startsWith(".."))
                    data.remove(0, 1);
                st.mail.data = data;
                {
                    QMutexLocker lock(&m_owner->m_mutex);
                    m_owner->m_mails << st.mail;
                }
                st.mail = {};
                st.inData = false;
                QTimer::singleShot(m_owner->m_dataReplyDelayMs.load(), s, [s] { s->write("250 2.0.0 OK\r\n"); });
                continue;
            }
            const qsizetype eol = st.buffer.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = st.buffer.left(eol);
            st.buffer.remove(0, eol + 2);
            command(s, st, line);
        }
    }

    void login(QSslSocket *s, Session &st, const QByteArray &base64)
    {
        const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
        const QString user = QString::fromUtf8(parts.value(1)), password = QString::fromUtf8(parts.value(2));
        {
            QMutexLocker lock(&m_owner->m_mutex);
            m_owner->m_logins << SmtpStandIn::Login{user, password, s->isEncrypted()};
        }
        st.authed = user == m_user && password == m_password;
        s->write(st.authed ? "235 2.7.0 Authentication successful\r\n" : "535 5.7.8 Authentication failed\r\n");
    }

    void command(QSslSocket *s, Session &st, const QByteArray &line)
    {
        if (st.authPending) {
            st.authPending = false;
            login(s, st, line);
            return;
        }
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO" || verb == "HELO") {
            QByteArray reply = "250-localhost\r\n";
            if (m_mode == SmtpStandIn::Mode::StartTls && !s->isEncrypted())
                reply += "250-STARTTLS\r\n";
            reply += "250-AUTH PLAIN\r\n250 SIZE 20000000\r\n";
            s->write(reply);
        } else if (line.toUpper() == "STARTTLS" && m_mode == SmtpStandIn::Mode::StartTls) {
            s->write("220 2.0.0 Ready to start TLS\r\n");
            s->flush();
            s->startServerEncryption();
        } else if (line.toUpper().startsWith("AUTH PLAIN")) {
            const QByteArray initial = line.mid(10).trimmed();
            if (initial.isEmpty()) {
                st.authPending = true;
                s->write("334 \r\n");
            } else {
                login(s, st, initial);
            }
        } else if (verb == "MAIL") {
            if (!st.authed) {
                s->write("530 5.7.0 Authentication required\r\n");
                return;
            }
            st.mail.from = QString::fromUtf8(line.mid(line.indexOf('<') + 1, line.indexOf('>') - line.indexOf('<') - 1));
            s->write("250 2.1.0 OK\r\n");
        } else if (verb == "RCPT") {
            st.mail.recipients << QString::fromUtf8(line.mid(line.indexOf('<') + 1, line.indexOf('>') - line.indexOf('<') - 1));
            s->write("250 2.1.5 OK\r\n");
        } else if (verb == "DATA") {
            st.inData = true;
            s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (verb == "QUIT") {
            s->write("221 2.0.0 Bye\r\n");
            s->disconnectFromHost();
        } else if (verb == "RSET" || verb == "NOOP") {
            s->write("250 2.0.0 OK\r\n");
        } else {
            s->write("502 5.5.2 Command not recognized\r\n");
        }
    }

    SmtpStandIn *m_owner;
    SmtpStandIn::Mode m_mode;
    QString m_user, m_password;
    QSslConfiguration m_config;
};

SmtpStandIn::SmtpStandIn(Mode mode, HttpsStandIn::Certificate certificate, const QString &user,
                         const QString &password)
{
    // The certificates are made on this thread before the server needs them.
    HttpsStandIn::certificate(certificate);
    m_server = new SmtpServer(this, mode, certificate, user, password);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server, [this] { m_port = m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0; },
        Qt::BlockingQueuedConnection);
    EXPECT_NE(m_port, 0) << "the mail stand-in could not listen";
}

SmtpStandIn::~SmtpStandIn()
{
    m_thread.quit();
    m_thread.wait();
}

QList<SmtpStandIn::Mail> SmtpStandIn::mails() const
{
    QMutexLocker lock(&m_mutex);
    return m_mails;
}

QList<SmtpStandIn::Login> SmtpStandIn::logins() const
{
    QMutexLocker lock(&m_mutex);
    return m_logins;
}

int SmtpStandIn::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}
