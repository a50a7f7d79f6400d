#include "exchange/lan/lan_account.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"

LanAccount lanAccount(const QString &user, const QString &password)
{
    return LanAccount{user.isEmpty() ? QString::fromLatin1(kLanUserDefault) : user,
                      password.isEmpty() ? QString::fromLatin1(kLanPassDefault) : password};
}

void readLanAccount(QObject *context, std::function<void(const LanAccount &)> done)
{
    const QString user = IniFile(programPath("config.ini")).value(QString::fromLatin1(kLanUserKey)).trimmed();
    secretStore().read(QString::fromLatin1(kLanPassKey), context,
                       [user, done](const QString &password) { done(lanAccount(user, password)); });
}
