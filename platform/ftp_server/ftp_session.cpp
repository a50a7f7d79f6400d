/*
 * Runs one FTP control connection: it reads commands ending in a line feed, answers them, and
 * sends listings and file contents over a passive data connection. read() splits the buffer into
 * lines and hands each to command(). Reading stops while m_answerDelayed is set and starts again
 * from a timer, so commands sent during a login delay wait in m_buffer. transfer() stores the
 * bytes and startPending() sends them once both the request and the data socket are present, in
 * whichever order they arrive. end() removes the session from its server, and every deferred
 * callback checks that membership first.
 */
#include "platform/ftp_server/ftp_session.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <utility>

QHostAddress plainAddress(const QHostAddress &a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4) : a;
}

namespace {

// "03-06-24  09:30AM                 1234 NAME.grd"
QByteArray dosLine(const FtpServer::Entry &e)
{
    // Local time in the C locale keeps the AM/PM mark independent of the user's language; the size
    // is padded to 21 characters but never cut.
    const QDateTime t = e.modified.toLocalTime();
    const QString line = QLocale::c().toString(t, "MM-dd-yy  hh:mmAP") + QString::number(e.size).rightJustified(21)
                         + " " + e.name + "\r\n";
    return line.toUtf8();
}

} // namespace

FtpSession::FtpSession(FtpServer *server, QTcpSocket *control, const QHostAddress &peer)
    : QObject(server), m_server(server), m_control(control), m_peer(peer), m_idle(new QTimer(this)),
      m_login(new QTimer(this))
{
    // The session owns the control socket until end() hands it to the server.
    control->setParent(this);
    m_idle->setSingleShot(true);
    m_idle->start(m_server->m_setup.idleTimeoutMs);
    connect(m_idle, &QTimer::timeout, this, [this] {
        reply("421 Timeout");
        end();
    });
    m_login->setSingleShot(true);
    connect(m_login, &QTimer::timeout, this, [this] {
        reply("421 Login timeout");
        end();
    });
    waitForLogin();
    connect(control, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(control, &QTcpSocket::disconnected, this, [this] { end(); });
    reply("220 KJZ Desktop");
}

FtpSession::~FtpSession()
{
    closeData();
}

void FtpSession::waitForLogin()
{
    // Before login, lastActive stays at this tick, so givingWay() ranks waiting sessions by when
    // they connected or logged out.
    m_lastActive = m_server->tick();
    m_login->start(m_server->m_setup.loginTimeoutMs);
}

void FtpSession::giveWay()
{
    reply("421 Closed for a new connection");
    end();
}

void FtpSession::end()
{
    // Membership marks a live session: a second end() returns here, and timers and handlers that
    // test it stop acting.
    if (!m_server->m_sessions.remove(this))
        return;
    // Detaching first keeps the socket's later disconnected signal from calling end() again or
    // reading into a session being deleted.
    m_control->disconnect(this);
    // The last replies still go out: the socket outlives the session until it is closed.
    m_control->setParent(m_server);
    // A socket already unconnected would never emit disconnected, so it is deleted directly.
    if (m_control->state() == QAbstractSocket::UnconnectedState)
        m_control->deleteLater();
    else
        connect(m_control, &QTcpSocket::disconnected, m_control, &QObject::deleteLater);
    m_control->disconnectFromHost();
    deleteLater();
}

void FtpSession::reply(const QByteArray &line)
{
    m_control->write(line + "\r\n");
}

void FtpSession::read()
{
    m_buffer += m_control->readAll();
    while (!m_answerDelayed) {
        const qsizetype eol = m_buffer.indexOf('\n');
        if (eol < 0)
            break;
        QByteArray line = m_buffer.left(eol);
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype blank = line.indexOf(' ');
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        // A held PASS is left unconsumed; when the hold ends, holdPassword() calls read() again
        // and the same line is parsed then.
        if (verb == "PASS" && holdPassword())
            break;
        m_buffer.remove(0, eol + 1);
        // Every complete line restarts the idle timer; the login timer is never restarted here.
        m_idle->start(m_server->m_setup.idleTimeoutMs);
        const QString argument = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1));
        command(verb, argument);
        // The command may have ended the session, which is then awaiting deletion.
        if (!m_server->m_sessions.contains(this))
            return;
        if (m_loggedIn)
            m_lastActive = m_server->tick();
    }
    // The test applies to everything left unprocessed, whether one unfinished line or lines
    // waiting behind a delayed answer.
    if (m_buffer.size() > kMaxLine) {
        reply("500 Line too long");
        end();
    }
}

void FtpSession::command(const QByteArray &verb, const QString &argument)
{
    const FtpServer::Setup &setup = m_server->m_setup;
    if (verb == "USER") {
        // A USER while logged in logs out and starts a new login deadline.
        m_user = argument;
        if (m_loggedIn) {
            m_loggedIn = false;
            waitForLogin();
        }
        reply("331 Password required");
        return;
    }
    if (verb == "PASS") {
        // Only the one account; anonymous names are refused like any other.
        const bool wasLoggedIn = m_loggedIn;
        // An empty user never matches, even when setup.user is empty.
        m_loggedIn = !m_user.isEmpty() && m_user == setup.user && argument == setup.password;
        if (!m_loggedIn) {
            if (wasLoggedIn)
                waitForLogin();
            failedLogin();
            return;
        }
        m_login->stop();
        m_server->loginSucceeded(m_peer);
        reply("230 Logged in");
        if (setup.loggedIn)
            setup.loggedIn(m_peer);
        return;
    }
    if (verb == "QUIT") {
        reply("221 Bye");
        end();
        return;
    }
    if (verb == "NOOP") {
        reply("200 OK");
        return;
    }
    // Before login only USER, PASS, QUIT and NOOP get real answers.
    if (!m_loggedIn) {
        reply("530 Please login with USER and PASS");
        return;
    }
    if (verb == "SYST") {
        reply("215 Windows_NT");
    } else if (verb == "PWD" || verb == "XPWD") {
        reply("257 \"\\\" is the current directory");
    } else if (verb == "CWD" || verb == "CDUP") {
        reply("250 OK");
    } else if (verb == "TYPE") {
        reply("200 Type set");
    } else if (verb == "PASV" || verb == "EPSV") {
        openPassive(verb == "EPSV");
    } else if (verb == "LIST" || verb == "NLST") {
        QByteArray text;
        if (setup.list)
            for (const FtpServer::Entry &e : setup.list())
                text += verb == "LIST" ? dosLine(e) : e.name.toUtf8() + "\r\n";
        transfer(text);
    } else if (verb == "SIZE" || verb == "RETR") {
        const QString path = setup.resolve ? setup.resolve(argument) : QString();
        QFile f(path);
        // A name the owner does not serve and a file that cannot be opened both give 550.
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            reply("550 File not found: " + argument.toUtf8());
            return;
        }
        if (verb == "SIZE")
            reply("213 " + QByteArray::number(f.size()));
        else
            transfer(f.readAll()); // one snapshot: the file is replaced by rename, never rewritten in place
    } else if (verb == "STOR" || verb == "APPE" || verb == "STOU" || verb == "DELE" || verb == "RNFR"
               || verb == "RNTO" || verb == "MKD" || verb == "XMKD" || verb == "RMD" || verb == "XRMD") {
        reply("550 Permission denied");
    } else {
        reply("502 Command not implemented");
    }
}

bool FtpSession::holdPassword()
{
    // The hold is per address, so a PASS on a fresh connection still waits out failures from the
    // same peer's other connections.
    const qint64 wait = m_server->loginHeld(m_peer);
    if (wait <= 0)
        return false;
    m_answerDelayed = true;
    QTimer::singleShot(std::chrono::milliseconds(wait), this, [this] {
        if (!m_server->m_sessions.contains(this))
            return;
        m_answerDelayed = false;
        read();
    });
    return true;
}

void FtpSession::failedLogin()
{
    // m_failedLogins counts this connection's failures for the close limit; the delay comes from
    // the server's per-address count.
    ++m_failedLogins;
    m_answerDelayed = true;
    // Guessing a password costs time that grows with each wrong one from that
    // address, so that reconnecting does not make guessing faster.
    const bool last = m_failedLogins >= m_server->m_setup.maxFailedLogins;
    // With maxFailedLogins 3, the third failure on this connection replies 530 and then 421 after
    // its delay, and ends.
    QTimer::singleShot(std::chrono::milliseconds(m_server->loginFailed(m_peer)), this, [this, last] {
        if (!m_server->m_sessions.contains(this))
            return;
        m_answerDelayed = false;
        reply("530 Login incorrect");
        if (last) {
            reply("421 Too many failed logins");
            end();
            return;
        }
        read();
    });
}

void FtpSession::openPassive(bool extended)
{
    // A new PASV or EPSV replaces any earlier listener and unclaimed data connection.
    closeData();
    m_passive = new QTcpServer(this);
    // Data connections come in on the address the control connection uses, from its peer only.
    const QHostAddress local = plainAddress(m_control->localAddress());
    // Plain PASV can only announce an IPv4 address, so an IPv6 control connection must use EPSV;
    // port 0 takes a free port.
    if (!m_passive->listen(local, 0) || (!extended && local.protocol() != QAbstractSocket::IPv4Protocol)) {
        closeData();
        reply("425 Cannot open data connection");
        return;
    }
    QTcpServer *listener = m_passive;
    connect(listener, &QTcpServer::newConnection, this, [this, listener] {
        // startPending() may retire the listener; it is only deleted after this handler returns.
        while (QTcpSocket *s = listener->nextPendingConnection()) {
            // One data connection per listener, from the control peer's address; others are
            // aborted.
            if (m_data || plainAddress(s->peerAddress()) != m_peer) {
                s->abort();
                s->deleteLater();
                continue;
            }
            s->setParent(this);
            m_data = s;
            startPending();
        }
    });
    const quint16 port = m_passive->serverPort();
    if (extended) {
        reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
        return;
    }
    const quint32 ip = local.toIPv4Address();
    // The port goes out as its high and low bytes: 50000 is sent as 195,80, since 195 × 256 + 80 =
    // 50000.
    reply("227 Entering Passive Mode (" + QByteArray::number(ip >> 24) + "," + QByteArray::number((ip >> 16) & 255)
          + "," + QByteArray::number((ip >> 8) & 255) + "," + QByteArray::number(ip & 255) + ","
          + QByteArray::number(port >> 8) + "," + QByteArray::number(port & 255) + ")");
}

void FtpSession::transfer(const QByteArray &bytes)
{
    if (!m_passive) {
        reply("425 Use PASV or EPSV first");
        return;
    }
    reply("150 Opening data connection");
    m_pending = true;
    m_pendingBytes = bytes;
    startPending();
}

void FtpSession::startPending()
{
    // Called from both transfer() and the listener's handler; it goes on only once both the
    // request and the socket are present.
    if (!m_pending || !m_data)
        return;
    m_pending = false;
    QTcpSocket *data = m_data;
    m_data = nullptr;
    data->setParent(this); // the passive listener owned it
    // One listener serves one transfer, so the next one needs a new PASV.
    retirePassive();
    const QByteArray bytes = std::exchange(m_pendingBytes, QByteArray());
    // A client may have closed it just before asking: look once more before claiming a transfer.
    if (data->state() == QAbstractSocket::ConnectedState)
        data->waitForDisconnected(0);
    if (data->state() != QAbstractSocket::ConnectedState) {
        data->deleteLater();
        reply("426 Transfer aborted");
        return;
    }
    // A nonzero m_sending keeps this session from being chosen as the idle one by givingWay().
    ++m_sending;
    // Complete only when every byte went out and this end closed the connection:
    // a client that closes it first has not read it all.
    auto unsent = std::make_shared<qint64>(bytes.size());
    auto cut = std::make_shared<bool>(false);
    const auto finish = [this, data, unsent, cut] {
        // Disconnecting first makes finish run once even when both errorOccurred and disconnected
        // fire.
        data->disconnect(this);
        data->deleteLater();
        --m_sending;
        m_lastActive = m_server->tick();
        reply(*unsent == 0 && !*cut ? "226 Transfer complete" : "426 Transfer aborted");
    };
    connect(data, &QTcpSocket::bytesWritten, this, [unsent](qint64 n) { *unsent -= n; });
    connect(data, &QTcpSocket::disconnected, this, finish);
    connect(data, &QTcpSocket::errorOccurred, this, [finish, cut](QAbstractSocket::SocketError e) {
        *cut = true;
        // A remote close is followed by disconnected, which calls finish; cut makes it report 426.
        if (e != QAbstractSocket::RemoteHostClosedError)
            finish();
    });
    data->write(bytes);
    // The close waits until the written bytes are flushed, so disconnected follows the end of the
    // data.
    data->disconnectFromHost();
}

void FtpSession::retirePassive()
{
    if (!m_passive)
        return;
    // Deletion is deferred because this can run inside the listener's own newConnection handler.
    m_passive->close();
    m_passive->disconnect(this);
    m_passive->deleteLater();
    m_passive = nullptr;
}

void FtpSession::closeData()
{
    retirePassive();
    // A socket already passed to startPending() is no longer in m_data, so only an unclaimed one
    // is deleted here.
    delete m_data;
    m_data = nullptr;
    m_pending = false;
    m_pendingBytes.clear();
}
