#pragma once
#include "platform/ftp_server/ftp_server.h"

#include <QString>

// What the master's file server offers: the log books' .grd and .zqe files
// of logsDir (not hidden; a link only when the file it names is one too) and
// diplomas.kjz of programDir.
QList<FtpServer::Entry> lanListing(const QString &logsDir);
// A requested name reduced to its last component ("/" and "\" both separate);
// the local file it names, or the empty text when it is not offered.
QString lanFileFor(const QString &requested, const QString &logsDir, const QString &programDir);
// The master's file server for that account: it lists and serves what the two above allow.
FtpServer::Setup lanFileServer(const QString &user, const QString &password, const QString &logsDir,
                               const QString &programDir);
