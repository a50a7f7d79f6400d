#include "exchange/ports/udp_input.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>
#include <vector>

class UdpReceiver : public QObject
{
public:
    explicit UdpReceiver(std::function<void(const QByteArray &)> onDatagram)
        : m_onDatagram(std::move(onDatagram))
    {
    }

    bool open(const PortAccess &access, quint16 port)
    {
        close();
        m_access = access;
        for (const QHostAddress &a : access.listen) {
            auto *s = new QUdpSocket(this);
            if (!s->bind(a, port, QAbstractSocket::DontShareAddress)) {
                const bool noIpv6 = a == QHostAddress(QHostAddress::LocalHostIPv6)
                                    && s->error() != QAbstractSocket::AddressInUseError && access.listen.size() > 1;
                delete s;
                if (noIpv6)
                    continue; // a machine without IPv6 still listens on 127.0.0.1
                close();
                return false;
            }
            s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(4 * 1024 * 1024));
            connect(s, &QUdpSocket::readyRead, this, [this, s] { read(s); });
            m_sockets.push_back(s);
        }
        return !m_sockets.empty();
    }

    void close()
    {
        for (QUdpSocket *s : m_sockets)
            delete s;
        m_sockets.clear();
    }

private:
    void read(QUdpSocket *s)
    {
        while (s->hasPendingDatagrams()) {
            const QNetworkDatagram d = s->receiveDatagram();
            if (d.isValid() && senderAllowed(m_access, d.senderAddress()))
                m_onDatagram(d.data());
        }
    }

    std::function<void(const QByteArray &)> m_onDatagram;
    PortAccess m_access;
    std::vector<QUdpSocket *> m_sockets;
};

UdpInput::UdpInput(std::function<void(const QByteArray &)> onDatagram, QObject *parent)
    : QObject(parent), m_receiver(new UdpReceiver(std::move(onDatagram)))
{
    m_thread.setObjectName(QStringLiteral("IdUDPServer1"));
    m_receiver->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_receiver, &QObject::deleteLater);
    m_thread.start();
}

UdpInput::~UdpInput()
{
    close();
    m_thread.quit();
    m_thread.wait();
}

bool UdpInput::open(const PortAccess &access, quint16 port)
{
    bool ok = false;
    QMetaObject::invokeMethod(
        m_receiver, [&] { ok = m_receiver->open(access, port); }, Qt::BlockingQueuedConnection);
    m_open = ok;
    return ok;
}

void UdpInput::close()
{
    if (!m_open)
        return;
    QMetaObject::invokeMethod(m_receiver, [this] { m_receiver->close(); }, Qt::BlockingQueuedConnection);
    m_open = false;
}
