#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>

// One FTP download over libcurl: passive, binary, with a connect time-out and
// a low-speed limit. Blocking: run it off the user-interface thread.
struct FtpGet
{
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    QString fileName; // in the server's home folder
    int connectTimeoutMs = 10000;
    int lowSpeedSeconds = 15; // the transfer ends when nothing arrives for this long
    qint64 maxBytes = qint64(1) << 30;
    const std::atomic_bool *cancel = nullptr; // set from another thread to end the transfer
};

// The file's bytes; false with the reason in error.
bool ftpGet(const FtpGet &request, QByteArray &body, QString *error);
