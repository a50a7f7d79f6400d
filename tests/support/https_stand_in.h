#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>
#include <functional>

class StandInServer;

// A small HTTPS server on 127.0.0.1 that answers like the online services do,
// from replies the test scripts (often recorded reply files of tests/fixtures),
// and records every request it got. It runs on its own thread.
class HttpsStandIn
{
public:
    struct Request
    {
        QString path;  // without the query
        QString query; // as sent, still percent-encoded
        QMap<QString, QString> headers; // names in lower case
        // A query value decoded, as the service reads it.
        QString queryValue(const QString &key) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        int delayMs = 0;
        bool silent = false; // never answers
    };
    using Responder = std::function<Reply(const Request &)>;

    // Trusted: for localhost and 127.0.0.1, in the file KJZ_CA_FILE names;
    // OtherHost: trusted but made for another host; Untrusted: for localhost,
    // trusted by no one.
    enum class Certificate { Trusted, OtherHost, Untrusted };

    // port 0: any free port (what tests use, so that they run side by side).
    explicit HttpsStandIn(Certificate certificate = Certificate::Trusted, quint16 port = 0);
    ~HttpsStandIn();

    // "https://127.0.0.1:<port>"
    QString baseUrl() const;
    // 0 when it could not listen.
    quint16 port() const { return m_port; }
    void setResponder(Responder responder);
    // Answers every request with the file of tests/fixtures named.
    void replyWithFile(const QString &fixture, int status = 200);
    QList<Request> requests() const;

    // The certificate file the tests name in KJZ_CA_FILE (made once per test program).
    static QString caFile();
    // The trusted certificate and its key as PEM files, for other servers of the tests.
    static QPair<QString, QString> trustedCertificateFiles();
    // The certificate and key a server of that kind presents (other local stand-ins use them too).
    static QSslCertificate certificate(Certificate certificate);
    static QSslKey key(Certificate certificate);

private:
    friend class StandInServer;
    Reply answer(const Request &r);

    QThread m_thread;
    StandInServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    Responder m_responder;
    QList<Request> m_requests;
};

// Reads a file of tests/fixtures.
QByteArray fixtureBytes(const QString &relative);
