#include "platform/secrets/secret_store.h"
#include "platform/secrets/keychain_secret_store.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

std::unique_ptr<SecretStore> g_store;

// Who asked: the answer is dropped once an owner that was given is gone.
struct Owner
{
    explicit Owner(QObject *context) : guard(context), given(context != nullptr) {}
    bool alive() const { return !given || guard; }
    QPointer<QObject> guard;
    bool given;
};

// Later, on the user-interface thread, while the owner lives.
void answerLater(const Owner &owner, std::function<void()> fn)
{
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
    if (outcome != Outcome::NoKeyring || m_noticeGiven)
        return;
    m_noticeGiven = true;
    if (m_notice)
        m_notice();
}

void SecretStore::read(const QString &key, QObject *context, std::function<void(const QString &)> done)
{
    const auto held = m_memory.constFind(key);
    if (held != m_memory.constEnd()) {
        answerLater(Owner(context), [done, value = *held] { done(value); });
        return;
    }
    readKept(key, [this, key, owner = Owner(context), done](Outcome outcome, const QString &value) {
        noted(outcome);
        if (outcome == Outcome::Ok && !m_memory.contains(key))
            m_memory.insert(key, value);
        const QString result = m_memory.value(key);
        answerLater(owner, [done, result] { done(result); });
    });
}

void SecretStore::write(const QString &key, const QString &value, QObject *context, std::function<void(bool)> done)
{
    m_memory.insert(key, value);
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
    removeKept(key, [this, owner = Owner(context), done](Outcome outcome) {
        noted(outcome);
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
