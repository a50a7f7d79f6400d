#pragma once
#include "platform/secrets/secret_store.h"

// A keyring held in memory, for tests: it can be made missing or refuse writes.
class MemorySecretStore : public SecretStore
{
public:
    enum class Mode { Working, Missing, RefusingWrites };
    void setMode(Mode mode) { m_mode = mode; }
    // What the keyring itself holds (not the session's memory).
    QHash<QString, QString> kept() const { return m_kept; }
    // How many times the keyring was asked (read, write or remove).
    int requests() const { return m_requests; }

protected:
    void readKept(const QString &key, std::function<void(Outcome, const QString &)> done) override;
    void writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done) override;
    void removeKept(const QString &key, std::function<void(Outcome)> done) override;

private:
    Mode m_mode = Mode::Working;
    QHash<QString, QString> m_kept;
    int m_requests = 0;
};
