#include "free_port.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QUdpSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The kernel gives outgoing connections and port-0 servers ports from its local
// range; below it only what asks for a port by number lands.
int localRangeStart()
{
    QFile f("/proc/sys/net/ipv4/ip_local_port_range");
    if (!f.open(QIODevice::ReadOnly))
        return 32768;
    const int start = f.readAll().simplified().split(' ').value(0).toInt();
    return start > 12000 ? start : 32768;
}

// A lock on the port's file, held until the process ends, keeps other test
// processes (and this one) from being handed the same port; -1 when another has it.
int claim(quint16 port)
{
    const QString dir = QDir::tempPath() + "/kjz-test-ports";
    QDir().mkpath(dir);
    const int fd = ::open(QFile::encodeName(dir + "/" + QString::number(port)).constData(), O_CREAT | O_RDWR, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}

bool unused(quint16 port)
{
    QTcpServer tcp;
    QUdpSocket udp;
    return tcp.listen(QHostAddress::LocalHost, port)
           && udp.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress);
}
} // namespace

quint16 freePort()
{
    const int high = localRangeStart(), low = 10000;
    const int span = high - low;
    const int first = int((::getpid() * 7919L) % span);
    for (int i = 0; i < span; ++i) {
        const auto port = quint16(low + (first + i) % span);
        const int lock = claim(port);
        if (lock < 0)
            continue;
        if (unused(port))
            return port;
        ::close(lock);
    }
    qFatal("no free port below %d", high);
}
