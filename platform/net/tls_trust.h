#pragma once
#include <QByteArray>

// Certificates trusted beside the system's: for tests only, the file named by
// KJZ_CA_FILE (empty when unset). Read on the user-interface thread.
QByteArray extraCertificates();

// Makes a libcurl handle also trust the certificates (kept alive by the
// caller until the handle's transfers end). Nothing for an empty text.
void trustExtraCertificates(void *curl, const QByteArray *pem);
