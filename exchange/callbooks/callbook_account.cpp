#include "exchange/callbooks/callbook_account.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"

CallbookAccount defaultCallbookAccount()
{
    return {QStringLiteral("ed8214kjz"), QStringLiteral("284506")};
}

void readCallbookAccount(QObject *context, std::function<void(const CallbookAccount &)> done)
{
    QString user = IniFile(programPath("config.ini")).value(QString::fromLatin1(kCallbookUserKey)).trimmed();
    if (user.isEmpty())
        user = defaultCallbookAccount().user;
    secretStore().read(QString::fromLatin1(kCallbookPassKey), context, [user, done](const QString &password) {
        done({user, password.isEmpty() ? defaultCallbookAccount().password : password});
    });
}
