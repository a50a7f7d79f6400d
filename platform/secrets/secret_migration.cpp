#include "platform/secrets/secret_migration.h"
#include "platform/ini_file.h"
#include "platform/secrets/secret_keys.h"
#include "platform/secrets/secret_store.h"

void migrateSecrets(const QString &iniPath, SecretStore &store)
{
    const IniFile ini(iniPath);
    for (const QString &key : secretKeys()) {
        if (!ini.contains(key))
            continue;
        const QString value = ini.value(key);
        store.write(key, value, nullptr, [iniPath, key, value](bool kept) {
            if (!kept)
                return;
            // The file may have changed meanwhile: drop the line only if it still holds what was moved.
            IniFile now(iniPath);
            if (now.contains(key) && now.value(key) == value)
                now.remove(key);
        });
    }
    // After the moves above: a line they leave is the only copy until a newer value is saved.
    store.setClearTextSettings(iniPath);
}
