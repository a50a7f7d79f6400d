#pragma once
#include "platform/net/ftp_client.h"

#include <QObject>
#include <QString>
#include <functional>

// The club's members server (login) and backup server (FTP).
inline constexpr const char *kKjzUserKey = "KJZUser";
inline constexpr const char *kKjzPassKey = "KJZPass";
inline constexpr const char *kUrlKjzKey = "UrlKJZ";        // members server, "https://..."; no default
inline constexpr const char *kFtpKjzKey = "FtpKJZ";        // backup server, "host" or "host:port"; no default
inline constexpr const char *kFtpKjzUserKey = "FtpKJZUser";
inline constexpr const char *kFtpKjzUserDefault = "kjz";
inline constexpr const char *kFtpKjzPassKey = "FtpKJZPass";
inline constexpr const char *kFtpKjzTlsKey = "FtpKJZTLS";  // "TRUE": explicit TLS

// The folder that holds one folder per member.
inline constexpr const char *kBackupRoot = "/web/logs";

// The text the login leaves for its reply handling: the reply trimmed and in
// upper case, or "Imposible" when nothing came back.
void clubLogin(const QString &user, const QString &password, QObject *context,
               std::function<void(const QString &reply)> done);
QString clubLoginUrl(const QString &base, const QString &user, const QString &password);
// The server said yes: the reply is "OK", or "OK" followed by anything but a letter.
bool clubLoginAccepted(const QString &reply);

// The backup server's account as set; an empty host in the account means none is set.
void readBackupAccount(QObject *context, std::function<void(const FtpAccount &)> done);
QString backupAccountPasswordDefault();
