#pragma once
#include "platform/secrets/secret_store.h"

// The desktop keyring (Secret Service or KWallet) through QtKeychain, under the
// service name "KJZ Desktop". QtKeychain's plain-file fallback stays off.
class KeychainSecretStore : public SecretStore
{
protected:
    void readKept(const QString &key, std::function<void(Outcome, const QString &)> done) override;
    void writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done) override;
    void removeKept(const QString &key, std::function<void(Outcome)> done) override;
};
