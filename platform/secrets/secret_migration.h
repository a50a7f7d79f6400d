#pragma once
#include <QString>

class SecretStore;

// Moves every password found in the settings file into the store; a line is
// removed from the file only once the keyring holds its value. Reads through
// the store see the values at once. A later write of one of these keys drops
// what is left of it in the file.
void migrateSecrets(const QString &iniPath, SecretStore &store);
