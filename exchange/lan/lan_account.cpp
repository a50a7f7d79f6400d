#include "exchange/lan/lan_account.h"

LanAccount lanAccount(const QString &user, const QString &password)
{
    return LanAccount{user.isEmpty() ? QString::fromLatin1(kLanUserDefault) : user,
                      password.isEmpty() ? QString::fromLatin1(kLanPassDefault) : password};
}
