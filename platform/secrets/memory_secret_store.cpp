#include "platform/secrets/memory_secret_store.h"

#include <QCoreApplication>

namespace {
// Like the desktop keyring, results never arrive inside the call.
void later(std::function<void()> fn)
{
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}
} // namespace

void MemorySecretStore::readKept(const QString &key, std::function<void(Outcome, const QString &)> done)
{
    ++m_requests;
    if (m_mode == Mode::Missing)
        return later([done] { done(Outcome::NoKeyring, QString()); });
    const bool found = m_kept.contains(key);
    const QString value = m_kept.value(key);
    later([done, found, value] { done(found ? Outcome::Ok : Outcome::NotFound, value); });
}

void MemorySecretStore::writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done)
{
    ++m_requests;
    Outcome outcome = Outcome::Ok;
    if (m_mode == Mode::Missing)
        outcome = Outcome::NoKeyring;
    else if (m_mode == Mode::RefusingWrites)
        outcome = Outcome::Failed;
    else
        m_kept.insert(key, value);
    later([done, outcome] { done(outcome); });
}

void MemorySecretStore::removeKept(const QString &key, std::function<void(Outcome)> done)
{
    ++m_requests;
    if (m_mode == Mode::Missing)
        return later([done] { done(Outcome::NoKeyring); });
    const bool found = m_kept.remove(key);
    later([done, found] { done(found ? Outcome::Ok : Outcome::NotFound); });
}
