#pragma once
#include <QString>

// The account slaves use on the master's file server. Both parts are settings
// whose defaults are the program's original account.
inline constexpr const char *kLanUserKey = "LanUser";
inline constexpr const char *kLanPassKey = "LanPass";
inline constexpr const char *kLanUserDefault = "kjz";
inline constexpr const char *kLanPassDefault = "k#4PTJqd";

struct LanAccount
{
    QString user;
    QString password;
};

// From the settings' texts; an empty one gives its default.
LanAccount lanAccount(const QString &user, const QString &password);
