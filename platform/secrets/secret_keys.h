#pragma once
#include <QStringList>

// The settings whose values are passwords: kept in the secret store, never in config.ini.
inline QStringList secretKeys()
{
    return {QStringLiteral("eQSLPass"), QStringLiteral("KJZPass"), QStringLiteral("DXClusterPass"),
            QStringLiteral("PasswordSMTP"), QStringLiteral("CallbookPass"), QStringLiteral("FtpKJZPass"),
            QStringLiteral("LanPass")};
}
