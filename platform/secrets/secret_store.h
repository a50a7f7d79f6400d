#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The program's passwords, each under its settings key name. Every result
// arrives later on the user-interface thread, and only while context lives.
// A value written is held in memory at once, so it is read back until the
// program closes even when the keyring could not keep it.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The value, empty when none is kept.
    void read(const QString &key, QObject *context, std::function<void(const QString &value)> done);
    // kept: the keyring holds the value.
    void write(const QString &key, const QString &value, QObject *context, std::function<void(bool kept)> done);
    void remove(const QString &key, QObject *context, std::function<void(bool removed)> done);

    // Runs once, the first time the keyring turns out to be missing. From then
    // on the keyring is not asked again (so no prompt to create one comes back)
    // until the program starts again; values live in memory only.
    void setNoKeyringNotice(std::function<void()> notice) { m_notice = std::move(notice); }

    // A settings file that may still hold passwords in the clear (those the
    // keyring could not take): a later write of another value, or a removal,
    // drops the key's line there, so an old value never comes back in place
    // of a newer one.
    void setClearTextSettings(const QString &iniPath) { m_clearTextSettings = iniPath; }

    enum class Outcome { Ok, NotFound, NoKeyring, Failed };

protected:
    // Each calls done exactly once, on the user-interface thread.
    virtual void readKept(const QString &key, std::function<void(Outcome, const QString &)> done) = 0;
    virtual void writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done) = 0;
    virtual void removeKept(const QString &key, std::function<void(Outcome)> done) = 0;

private:
    void noted(Outcome outcome);
    // The key's line in the clear-text settings, unless it holds value.
    void dropStaleClearText(const QString &key, const std::optional<QString> &value) const;

    QHash<QString, QString> m_memory;
    std::function<void()> m_notice;
    bool m_noticeGiven = false;
    bool m_noKeyring = false;
    QString m_clearTextSettings;
};

// The program's store: the desktop keyring unless a test installed another.
SecretStore &secretStore();
void setSecretStore(std::unique_ptr<SecretStore> store);

// The text the operator reads once when there is no keyring.
QString noKeyringText();
