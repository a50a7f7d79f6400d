/*
 * Accepts control connections for the read-only FTP server, lets each in or turns it away against
 * the connection limit, and keeps the per-address record of failed logins that sessions consult.
 * accept() runs on each newConnection signal and asks givingWay() for a session to evict before it
 * tests the limit. Sessions call loginHeld(), loginFailed() and loginSucceeded() as friends, and
 * each removes itself from m_sessions when it ends. stop() frees the listener and every session.
 */
#include "platform/ftp_server/ftp_server.h"

#include "platform/ftp_server/ftp_session.h"
#include "platform/net/listen_on.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

FtpServer::FtpServer(QObject *parent) : QObject(parent)
{
}

FtpServer::~FtpServer()
{
    stop();
}

bool FtpServer::start(const Setup &setup, const QHostAddress &address, quint16 port, QString *error)
{
    // Restarting drops the old listener and sessions first, and forgets earlier login failures.
    stop();
    m_setup = setup;
    m_failures.clear();
    m_server = listenOn(this, address, port, error);
    if (!m_server)
        return false;
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    return true;
}

void FtpServer::stop()
{
    delete m_server;
    m_server = nullptr;
    // The set is emptied before deleting, so a session reaching end() during teardown is no longer
    // a member and returns at once.
    const auto sessions = m_sessions;
    m_sessions.clear();
    qDeleteAll(sessions);
}

bool FtpServer::isRunning() const
{
    return m_server != nullptr;
}

void FtpServer::accept()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        // Peers are compared in plain form, so an IPv4 client on a dual-stack listener matches its
        // own other connections.
        const QHostAddress peer = plainAddress(s->peerAddress());
        // Eviction runs before the limit test: giveWay() removes the session from the set at once,
        // so the freed place goes to this newcomer.
        if (FtpSession *session = givingWay(peer))
            session->giveWay();
        if (m_sessions.size() >= m_setup.maxConnections) {
            s->write("421 Too many connections\r\n");
            s->disconnectFromHost();
            // The refused socket is deleted only after its reply and close have gone out.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        m_sessions.insert(new FtpSession(this, s, peer));
    }
}

FtpSession *FtpServer::givingWay(const QHostAddress &peer) const
{
    // A null b counts as later, so the first candidate is always taken; on equal ticks the one
    // found first stays.
    const auto earlier = [](const FtpSession *a, const FtpSession *b) { return !b || a->lastActive() < b->lastActive(); };
    FtpSession *own = nullptr, *waiting = nullptr, *idle = nullptr;
    int ownWaiting = 0;
    for (FtpSession *s : m_sessions) {
        if (s->loggedIn()) {
            if (!s->transferring() && earlier(s, idle))
                idle = s;
            continue;
        }
        if (earlier(s, waiting))
            waiting = s;
        if (s->peer() == peer) {
            ++ownWaiting;
            if (earlier(s, own))
                own = s;
        }
    }
    const bool full = m_sessions.size() >= m_setup.maxConnections;
    // With maxConnections 10, an address holding 5 connections not logged in loses its oldest one
    // even while places are free.
    if (full || ownWaiting >= std::max(1, m_setup.maxConnections / 2))
        if (own)
            return own;
    if (!full)
        return nullptr;
    // If the server is full and every logged-in session is transferring, this is null and the
    // newcomer is refused.
    return waiting ? waiting : idle;
}

qint64 FtpServer::loginHeld(const QHostAddress &peer) const
{
    const auto it = m_failures.constFind(peer);
    return it == m_failures.cend() ? 0 : it->held.remainingTime();
}

qint64 FtpServer::loginFailed(const QHostAddress &peer)
{
    // Only a new address grows the table; at kMaxGuessers the entry whose hold ends soonest is
    // dropped.
    if (!m_failures.contains(peer) && m_failures.size() >= kMaxGuessers) {
        const auto soonest = std::min_element(m_failures.begin(), m_failures.end(),
                                              [](const Failures &a, const Failures &b) { return a.held < b.held; });
        m_failures.erase(soonest);
    }
    Failures &f = m_failures[peer];
    ++f.count;
    // The delay grows linearly: at 1000 ms, the third failure from one address waits 3000 ms.
    const qint64 delay = m_setup.failedLoginDelayMs * f.count;
    f.held = QDeadlineTimer(delay);
    return delay;
}

void FtpServer::loginSucceeded(const QHostAddress &peer)
{
    m_failures.remove(peer);
}
