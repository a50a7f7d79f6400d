#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A DX cluster node on 127.0.0.1 (a free port): it sends a DXSpider banner
// ending in "login: " without a line end, takes the user name (and, when
// asked for, the password), then plays its script in the writes given and
// records everything the client sent.
class ClusterNode : public QObject
{
public:
    ClusterNode();
    ~ClusterNode() override;

    quint16 port() const;
    // "127.0.0.1:port", as the setting DXClusterNodo takes it.
    QString address() const;

    // Ask "password: " after the user name.
    bool askPassword = false;
    // The writes that follow the login, each sent on its own.
    QList<QByteArray> script;

    // A write to the connected client now.
    void send(const QByteArray &bytes);
    // The node ends the connection.
    void hangUp();
    bool clientConnected() const;
    QByteArray received() const { return m_received; }
    bool scriptSent() const { return m_sent; }

    // The node's banner, greeting and prompt as one text.
    static QByteArray banner();
    static QByteArray greeting(const QString &call);
    // A spot line of the node's 80-column layout, ended by CR LF.
    static QByteArray spot(const QString &spotter, double khz, const QString &call, const QString &comment,
                           const QString &time, const QString &locator = QString());

private:
    void onRead();
    void playScript();

    QTcpServer *m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    int m_lines = 0;
    bool m_sent = false;
};
