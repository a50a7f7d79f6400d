#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A file server on 127.0.0.1 that answers a download like the master's, but
// sends only the first bytes of one file before it cuts the data connection.
class CuttingFtpServer : public QObject
{
public:
    enum class Cut {
        ClaimsSuccess, // the data connection closed early, then "226" as if all had gone
        Aborts,        // the data connection reset, then "426"
        Vanishes,      // both connections reset, no answer at all
    };
    CuttingFtpServer(QHash<QString, QByteArray> files, QString cutFile, qint64 cutAfter, Cut how);
    ~CuttingFtpServer() override;
    bool listen(quint16 port);

private:
    struct Session;
    void command(Session *s, const QByteArray &line);
    void send(Session *s);

    QHash<QString, QByteArray> m_files;
    QString m_cutFile;
    qint64 m_cutAfter;
    Cut m_how;
    QTcpServer *m_server;
};
