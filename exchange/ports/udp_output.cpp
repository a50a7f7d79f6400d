#include "exchange/ports/udp_output.h"

#include <QNetworkInterface>
#include <QUdpSocket>

bool isBroadcastAddress(const QHostAddress &address)
{
    if (address == QHostAddress(QHostAddress::Broadcast))
        return true;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (!e.broadcast().isNull() && e.broadcast() == address)
                return true;
    return false;
}

UdpOutput::UdpOutput(QObject *parent)
    : QObject(parent)
{
}

bool UdpOutput::open(const QHostAddress &host, quint16 port)
{
    close();
    if (host.isNull() || host.isMulticast() || isBroadcastAddress(host))
        return false;
    m_socket = new QUdpSocket(this);
    m_host = host;
    m_port = port;
    return true;
}

void UdpOutput::close()
{
    delete m_socket;
    m_socket = nullptr;
}

void UdpOutput::send(const QByteArray &datagram)
{
    if (m_socket)
        m_socket->writeDatagram(datagram, m_host, m_port);
}
