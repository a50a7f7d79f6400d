// A PSKReporter collector for tests: listens for UDP on 127.0.0.1 (a free
// port) and decodes each datagram by RFC 7011, keeping the templates it was
// sent, and reads the records by them. Whatever breaks the format goes into
// problems.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>
#include <QVariant>

struct IpfixField
{
    quint16 id = 0;           // without the enterprise bit
    quint16 length = 0;       // 0xFFFF: variable
    quint32 enterprise = 0;   // 0: IANA
};

struct IpfixTemplate
{
    quint16 id = 0;
    bool options = false;
    int scopeCount = 0;
    QList<IpfixField> fields;
};

using IpfixRecord = QMap<QString, QVariant>; // field name -> QString or quint64

struct IpfixMessage
{
    QByteArray raw;
    quint16 version = 0;
    quint16 length = 0;
    quint32 exportTime = 0;
    quint32 sequence = 0;
    quint32 domain = 0;
    QList<quint16> setIds;
    QList<IpfixTemplate> templates;  // defined in this message
    QList<IpfixRecord> receivers;    // records of options templates
    QList<IpfixRecord> senders;      // records of the other templates
};

class IpfixCollector : public QObject
{
public:
    IpfixCollector();
    quint16 port() const { return socket_.localPort(); }
    // Runs the event loop until count messages have come or ms have passed.
    bool waitFor(int count, int ms = 5000);
    QList<IpfixMessage> messages;
    QStringList problems;
    QHash<quint16, IpfixTemplate> templates;

    IpfixMessage decode(const QByteArray &datagram);

private:
    QUdpSocket socket_;
};

QString ipfixFieldName(const IpfixField &field);
