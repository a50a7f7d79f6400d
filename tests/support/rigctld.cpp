#include "rigctld.h"
#include "free_port.h"


#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {
int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool exited(long pid)
{
    int status = 0;
    return ::waitpid(pid_t(pid), &status, WNOHANG) == pid_t(pid);
}
} // namespace

Rigctld::Rigctld()
{
    // Another program can take a free port between the check and the start: try again.
    for (int attempt = 0; attempt < 5 && m_pid == 0; ++attempt) {
        const int port = freePort();
        if (port != 0 && !spawn(port))
            return;
    }
}

bool Rigctld::restart()
{
    kill();
    return m_port != 0 && spawn(m_port) && m_pid > 0;
}

// False when rigctld cannot be started at all; m_pid stays 0 when it did not come up.
bool Rigctld::spawn(int port)
{
    const QByteArray portText = QByteArray::number(port);
    const char *argv[] = {"rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", portText.constData(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rigctld", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool up = false;
    bool gone = false;
    while (!up && !gone && std::chrono::steady_clock::now() < until) {
        const int fd = connectTo(port);
        if (fd >= 0) {
            ::close(fd);
            up = true;
        } else if (exited(pid)) {
            gone = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (up) {
        m_pid = pid;
        m_port = port;
    } else if (!gone) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return true;
}

Rigctld::~Rigctld()
{
    kill();
}

QString Rigctld::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void Rigctld::pause()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGSTOP);
}

void Rigctld::resume()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
}

void Rigctld::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGKILL);
    ::waitpid(pid_t(m_pid), nullptr, 0);
    m_pid = 0;
}

RigctlClient::RigctlClient(int port)
    : m_fd(connectTo(port))
{
}

RigctlClient::~RigctlClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList RigctlClient::command(const QString &line, int replyLines)
{
    if (m_fd < 0)
        return {};
    const QByteArray out = line.toLatin1() + '\n';
    if (::send(m_fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL) != out.size())
        return {};
    QStringList lines;
    while (lines.size() < replyLines) {
        const int nl = int(m_pending.indexOf('\n'));
        if (nl >= 0) {
            lines << QString::fromLatin1(m_pending.left(nl));
            m_pending.remove(0, nl + 1);
            continue;
        }
        char buffer[512];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        m_pending.append(buffer, int(n));
    }
    return lines;
}
