#include "platform/secrets/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("KJZ Desktop");

template<class Job>
Job *newJob(const QString &key)
{
    auto *job = new Job(kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Only a refusal by the operator or a failed delete is a plain failure; any
// other error means there is no keyring to talk to.
SecretStore::Outcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Outcome::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Outcome::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return SecretStore::Outcome::Failed;
    default:
        return SecretStore::Outcome::NoKeyring;
    }
}

} // namespace

void KeychainSecretStore::readKept(const QString &key, std::function<void(Outcome, const QString &)> done)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(key);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) {
        done(outcomeOf(j->error()), static_cast<QKeychain::ReadPasswordJob *>(j)->textData());
    });
    job->start();
}

void KeychainSecretStore::writeKept(const QString &key, const QString &value, std::function<void(Outcome)> done)
{
    auto *job = newJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) { done(outcomeOf(j->error())); });
    job->start();
}

void KeychainSecretStore::removeKept(const QString &key, std::function<void(Outcome)> done)
{
    auto *job = newJob<QKeychain::DeletePasswordJob>(key);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) { done(outcomeOf(j->error())); });
    job->start();
}
