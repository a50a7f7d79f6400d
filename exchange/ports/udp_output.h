#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// The UDP output: one datagram per new QSO to one host, never a broadcast address.
class UdpOutput : public QObject
{
    Q_OBJECT
public:
    explicit UdpOutput(QObject *parent = nullptr);

    // False when the host is not an address this output may send to.
    bool open(const QHostAddress &host, quint16 port);
    void close();
    bool active() const { return m_socket != nullptr; }
    void send(const QByteArray &datagram);

private:
    QUdpSocket *m_socket = nullptr;
    QHostAddress m_host;
    quint16 m_port = 0;
};

// 255.255.255.255 or the broadcast address of one of this machine's networks.
bool isBroadcastAddress(const QHostAddress &address);
