/*
 * Reads the club's server settings from config.ini, builds and sends the login request, and judges
 * its reply. It also assembles the FTP account for backups, taking the password from the secret
 * store. Both clubLogin and readBackupAccount answer only through their callbacks.
 */
#include "exchange/backup/club_server.h"

#include "exchange/lan/lan_account.h"
#include "platform/ini_file.h"
#include "platform/net/network_routines.h"
#include "platform/net/tls_trust.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace {
QString setting(const char *key)
{
    // Opens config.ini again on every call and returns the value trimmed.
    return IniFile(programPath("config.ini")).value(QString::fromLatin1(key)).trimmed();
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString clubLoginUrl(const QString &base, const QString &user, const QString &password)
{
    QString root = base;
    while (root.endsWith(u'/'))
        root.chop(1);
    return root + "/desktop_entra.php?u=" + encoded(user) + "&p=" + encoded(password);
}

void clubLogin(const QString &user, const QString &password, QObject *context,
               std::function<void(const QString &)> done)
{
    const QString base = setting(kUrlKjzKey);
    if (base.isEmpty()) {
        // A missing URL still answers later, with "Imposible".
        QTimer::singleShot(0, context ? context : qApp, [done] { done(QStringLiteral("Imposible")); });
        return;
    }
    leeurl(clubLoginUrl(base, user, password), context, [done](const QString &body) {
        const QString reply = body.trimmed().toUpper();
        done(reply.isEmpty() ? QStringLiteral("Imposible") : reply);
    });
}

bool clubLoginAccepted(const QString &reply)
{
    const QString text = reply.trimmed().toUpper();
    if (!text.startsWith(QLatin1String("OK")))
        return false;
    return text.size() == 2 || !text.at(2).isLetter();
}

QString backupAccountPasswordDefault()
{
    // The club's account shares the LAN account's original password.
    return QString::fromLatin1(kLanPassDefault);
}

// The port is taken only when the text after the last colon is a number from 1 to 65535 and the
// colon is not first. "h:21" gives host "h" and port 21, while "h:x" stays whole as the host.
void readBackupAccount(QObject *context, std::function<void(const FtpAccount &)> done)
{
    FtpAccount account;
    const QString server = setting(kFtpKjzKey);
    const qsizetype colon = server.lastIndexOf(u':');
    bool portOk = false;
    const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 0;
    if (colon > 0 && portOk && port > 0 && port < 65536) {
        account.host = server.left(colon);
        account.port = quint16(port);
    } else {
        account.host = server;
    }
    account.user = setting(kFtpKjzUserKey);
    if (account.user.isEmpty())
        account.user = QString::fromLatin1(kFtpKjzUserDefault);
    account.tls = setting(kFtpKjzTlsKey) == u"TRUE";
    account.extraCertificates = extraCertificates();
    secretStore().read(QString::fromLatin1(kFtpKjzPassKey), context, [account, done](const QString &password) mutable {
        // An empty stored password falls back to the default.
        account.password = password.isEmpty() ? backupAccountPasswordDefault() : password;
        done(account);
    });
}
