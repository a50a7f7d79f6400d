#include "https_stand_in.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

struct Pair
{
    QSslCertificate certificate;
    QSslKey key;
};

struct Certificates
{
    Pair trusted, otherHost, untrusted;
    QString caFile;
    QString trustedCert, trustedKey;
};

Pair makePair(const QString &dir, const QString &name, const QString &subject, const QString &altNames)
{
    const QString cert = dir + '/' + name + ".pem", key = dir + '/' + name + ".key";
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", key, "-out", cert, "-days", "2", "-subj", subject, "-addext",
                              "subjectAltName=" + altNames});
    openssl.waitForFinished(30000);
    QFile c(cert), k(key);
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
        return Pair{QSslCertificate(), QSslKey()};
    return Pair{QSslCertificate(c.readAll(), QSsl::Pem), QSslKey(k.readAll(), QSsl::Ec)};
}

Certificates &certificates()
{
    // The folder goes at exit; the certificates live as long as the program.
    static QTemporaryDir dir;
    static Certificates *made = [] {
        auto *c = new Certificates;
        const QString d = dir.path();
        c->trusted = makePair(d, "localhost", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
        c->otherHost = makePair(d, "otro", "/CN=otro.invalid", "DNS:otro.invalid");
        c->untrusted = makePair(d, "ajeno", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
        c->caFile = d + "/confianza.pem";
        c->trustedCert = d + "/localhost.pem";
        c->trustedKey = d + "/localhost.key";
        QFile f(c->caFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(c->trusted.certificate.toPem() + c->otherHost.certificate.toPem());
        return c;
    }();
    return *made;
}

} // namespace

class StandInServer : public QObject
{
public:
    StandInServer(HttpsStandIn *owner, const Pair &pair)
        : m_owner(owner), m_pair(pair)
    {
    }

    quint16 listen(quint16 port)
    {
        m_server = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(m_pair.certificate);
        config.setPrivateKey(m_pair.key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server->setSslConfiguration(config);
        connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                serve(s);
        });
        return m_server->listen(QHostAddress::LocalHost, port) ? m_server->serverPort() : 0;
    }

private:
    void serve(QTcpSocket *s)
    {
        auto *buffer = new QByteArray;
        connect(s, &QObject::destroyed, this, [buffer] { delete buffer; });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
            buffer->append(s->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            HttpsStandIn::Request r;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            const QByteArray target = first.value(1);
            const qsizetype q = target.indexOf('?');
            r.path = QString::fromUtf8(q < 0 ? target : target.left(q));
            r.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(QString::fromLatin1(lines[i].left(colon)).toLower(),
                                     QString::fromUtf8(lines[i].mid(colon + 1).trimmed()));
            }
            const HttpsStandIn::Reply reply = m_owner->answer(r);
            if (reply.silent)
                return;
            QTimer::singleShot(reply.delayMs, s, [s, reply] {
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                                 + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                                 + "\r\nConnection: close\r\n\r\n" + reply.body;
                s->write(out);
                s->disconnectFromHost();
            });
        });
    }

    HttpsStandIn *m_owner;
    Pair m_pair;
    QSslServer *m_server = nullptr;
};

QString HttpsStandIn::Request::queryValue(const QString &key) const
{
    for (const QString &part : query.split('&')) {
        const qsizetype eq = part.indexOf('=');
        if (eq >= 0 && part.left(eq) == key)
            return QUrl::fromPercentEncoding(part.mid(eq + 1).toUtf8());
    }
    return QString();
}

HttpsStandIn::HttpsStandIn(Certificate certificate, quint16 port)
{
    Certificates &c = certificates();
    const Pair &pair = certificate == Certificate::Trusted     ? c.trusted
                       : certificate == Certificate::OtherHost ? c.otherHost
                                                               : c.untrusted;
    m_server = new StandInServer(this, pair);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(m_server, [this, port] { m_port = m_server->listen(port); },
                              Qt::BlockingQueuedConnection);
    if (m_port == 0)
        ADD_FAILURE() << "the stand-in could not listen";
}

HttpsStandIn::~HttpsStandIn()
{
    m_thread.quit();
    m_thread.wait();
}

QString HttpsStandIn::baseUrl() const
{
    return "https://127.0.0.1:" + QString::number(m_port);
}

void HttpsStandIn::setResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responder = std::move(responder);
}

void HttpsStandIn::replyWithFile(const QString &fixture, int status)
{
    const QByteArray body = fixtureBytes(fixture);
    setResponder([body, status](const Request &) { return Reply{status, body}; });
}

QList<HttpsStandIn::Request> HttpsStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

HttpsStandIn::Reply HttpsStandIn::answer(const Request &r)
{
    QMutexLocker lock(&m_mutex);
    m_requests << r;
    return m_responder ? m_responder(r) : Reply{404, "no script"};
}

QString HttpsStandIn::caFile()
{
    return certificates().caFile;
}

namespace {
const Pair &pairOf(HttpsStandIn::Certificate certificate)
{
    Certificates &c = certificates();
    return certificate == HttpsStandIn::Certificate::Trusted     ? c.trusted
           : certificate == HttpsStandIn::Certificate::OtherHost ? c.otherHost
                                                                 : c.untrusted;
}
} // namespace

QSslCertificate HttpsStandIn::certificate(Certificate certificate)
{
    return pairOf(certificate).certificate;
}

QSslKey HttpsStandIn::key(Certificate certificate)
{
    return pairOf(certificate).key;
}

QByteArray fixtureBytes(const QString &relative)
{
    QFile f(QStringLiteral(KJZ_TEST_FIXTURES) + '/' + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPair<QString, QString> HttpsStandIn::trustedCertificateFiles()
{
    return {certificates().trustedCert, certificates().trustedKey};
}
