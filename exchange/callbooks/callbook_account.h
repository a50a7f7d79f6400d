#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The one account both callbook services are reached with: the user in
// config.ini, the password in the secret store, each with the club's account
// as its default.
struct CallbookAccount
{
    QString user;
    QString password;
};

inline constexpr const char *kCallbookUserKey = "CallbookUser";
inline constexpr const char *kCallbookPassKey = "CallbookPass";
CallbookAccount defaultCallbookAccount();

// The account as it is now; done runs on the user-interface thread while context lives.
void readCallbookAccount(QObject *context, std::function<void(const CallbookAccount &)> done);
