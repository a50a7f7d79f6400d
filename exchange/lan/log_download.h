#pragma once
#include <QString>
#include <atomic>

struct LanAccount;

// Brings the master's log book `name` (its .grd and .zqe) into logsDir. Both
// files arrive whole, are checked, and only then replace the local pair together
// (StagedFiles), which is first kept whole in logsDir/reemplazados/. Blocking:
// run off the user-interface thread. The empty text on success, else the reason.
QString descargaLogDelMaster(const QString &host, quint16 port, const LanAccount &account, const QString &name,
                             const QString &logsDir, const std::atomic_bool *cancel = nullptr);
