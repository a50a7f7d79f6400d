#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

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

    // Runs once, the first time the keyring turns out to be missing.
    void setNoKeyringNotice(std::function<void()> notice) { m_notice = std::move(notice); }

    enum class Outcome { Ok, NotFound, NoKeyring, Failed };

protected:
    // Each calls done exactly once, on the user-interface thread.
    virtual void readKept(const QString &key, std::function<void(Outcome, const QString &)> done) = 0;
    virtual void writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done) = 0;
    virtual void removeKept(const QString &key, std::function<void(Outcome)> done) = 0;

private:
    void noted(Outcome outcome);

    QHash<QString, QString> m_memory;
    std::function<void()> m_notice;
    bool m_noticeGiven = false;
};

// The program's store: the desktop keyring unless a test installed another.
SecretStore &secretStore();
void setSecretStore(std::unique_ptr<SecretStore> store);

// The text the operator reads once when there is no keyring.
QString noKeyringText();
