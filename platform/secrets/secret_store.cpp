/*
 * Implements the store's public calls over the subclass's keyring calls. Each key's value is kept
 * in m_memory, which answers reads first and is updated before the keyring is asked, so a value
 * written stays readable even if the keyring fails. Once any keyring call reports NoKeyring, later
 * calls skip the keyring and answer from memory or with false. Every answer is queued on the
 * application object and dropped if its given context has died. secretStore builds the keychain
 * store on first use unless setSecretStore installed another.
 */
#include "platform/secrets/secret_store.h"
#include "platform/secrets/keychain_secret_store.h"
#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

std::unique_ptr<SecretStore> g_store;

// Who asked: the answer is dropped once an owner that was given is gone.
struct Owner
{
    // given tells a null context, which never expires, apart from one whose QPointer has since
    // cleared.
    explicit Owner(QObject *context) : guard(context), given(context != nullptr) {}
    bool alive() const { return !given || guard; }
    QPointer<QObject> guard;
    bool given;
};

// Later, on the user-interface thread, while the owner lives.
void answerLater(const Owner &owner, std::function<void()> fn)
{
    // Queued even for an answer already known, so done never runs inside the caller's own call.
    QMetaObject::invokeMethod(
        qApp,
        [owner, fn = std::move(fn)] {
            if (owner.alive())
                fn();
        },
        Qt::QueuedConnection);
}

} // namespace

void SecretStore::noted(Outcome outcome)
{
    // Only NoKeyring changes state, and the notice runs at most once per store even when the flag
    // is set again.
    if (outcome != Outcome::NoKeyring)
        return;
    m_noKeyring = true;
    if (m_noticeGiven)
        return;
    m_noticeGiven = true;
    if (m_notice)
        m_notice();
}

void SecretStore::dropStaleClearText(const QString &key, const std::optional<QString> &value) const
{
    if (m_clearTextSettings.isEmpty())
        return;
    // The same value saved again is no stale copy: it stays the one that survives a restart.
    IniFile ini(m_clearTextSettings);
    // For example, if the file holds abc, writing abc keeps the line, while writing xyz or
    // removing the key drops it.
    if (ini.contains(key) && (!value || ini.value(key) != *value))
        ini.remove(key);
}

void SecretStore::read(const QString &key, QObject *context, std::function<void(const QString &)> done)
{
    const auto held = m_memory.constFind(key);
    if (held != m_memory.constEnd()) {
        answerLater(Owner(context), [done, value = *held] { done(value); });
        return;
    }
    if (m_noKeyring) {
        answerLater(Owner(context), [done] { done(QString()); });
        return;
    }
    readKept(key, [this, key, owner = Owner(context), done](Outcome outcome, const QString &value) {
        noted(outcome);
        // A value written while this read was pending stays, and a failed read still answers with
        // it, or empty.
        if (outcome == Outcome::Ok && !m_memory.contains(key))
            m_memory.insert(key, value);
        const QString result = m_memory.value(key);
        answerLater(owner, [done, result] { done(result); });
    });
}

void SecretStore::write(const QString &key, const QString &value, QObject *context, std::function<void(bool)> done)
{
    m_memory.insert(key, value);
    dropStaleClearText(key, value);
    if (m_noKeyring) {
        if (done)
            answerLater(Owner(context), [done] { done(false); });
        return;
    }
    writeKept(key, value, [this, owner = Owner(context), done](Outcome outcome) {
        noted(outcome);
        const bool kept = outcome == Outcome::Ok;
        if (done)
            answerLater(owner, [done, kept] { done(kept); });
    });
}

void SecretStore::remove(const QString &key, QObject *context, std::function<void(bool)> done)
{
    m_memory.remove(key);
    dropStaleClearText(key, std::nullopt);
    if (m_noKeyring) {
        if (done)
            answerLater(Owner(context), [done] { done(false); });
        return;
    }
    removeKept(key, [this, owner = Owner(context), done](Outcome outcome) {
        noted(outcome);
        // NotFound counts as removed, since the key is absent either way.
        const bool removed = outcome == Outcome::Ok || outcome == Outcome::NotFound;
        if (done)
            answerLater(owner, [done, removed] { done(removed); });
    });
}

SecretStore &secretStore()
{
    if (!g_store)
        g_store = std::make_unique<KeychainSecretStore>();
    return *g_store;
}

void setSecretStore(std::unique_ptr<SecretStore> store)
{
    g_store = std::move(store);
}

QString noKeyringText()
{
    return QStringLiteral("No hay un llavero del escritorio disponible: las contraseñas solo se guardarán hasta "
                          "cerrar el programa.");
}
