#pragma once
#include <QString>

class SecretStore;

// Moves every password found in the settings file into the store; a line is
// removed from the file only once the keyring holds its value. Reads through
// the store see the values at once.
void migrateSecrets(const QString &iniPath, SecretStore &store);
