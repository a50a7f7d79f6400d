#pragma once
#include "exchange/ports/port_access.h"

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <functional>

class UdpReceiver;

// The UDP input: its sockets live on their own thread, which reads datagrams
// as fast as they come, so a busy user-interface thread never leaves them to
// overflow the socket's buffer. Datagrams from senders not allowed are dropped.
class UdpInput : public QObject
{
    Q_OBJECT
public:
    // onDatagram runs on the listener thread.
    UdpInput(std::function<void(const QByteArray &)> onDatagram, QObject *parent = nullptr);
    ~UdpInput() override;

    // Listens on every address of access; false (and closed) when one cannot be opened.
    bool open(const PortAccess &access, quint16 port);
    void close();
    bool isOpen() const { return m_open; }

private:
    QThread m_thread;
    UdpReceiver *m_receiver = nullptr;
    bool m_open = false;
};
