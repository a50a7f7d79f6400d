#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The account slaves use on the master's file server: the user in config.ini,
// the password in the secret store, each with the program's original account
// as its default.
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

// The account as it is now; done runs on the user-interface thread while context lives.
void readLanAccount(QObject *context, std::function<void(const LanAccount &)> done);
