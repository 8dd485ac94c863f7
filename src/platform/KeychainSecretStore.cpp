/*
 * Stores, reads and removes secrets in the system keyring through asynchronous QtKeychain jobs.
 * Each call creates its own job, prepares it, connects the answer and then starts it, and the
 * outcome reaches the caller through the completion. Calls are not queued here, so a caller that
 * needs a write before a read should start the read from the write's completion.
 */
#include "platform/KeychainSecretStore.h"

#include "platform/AppInfo.h"
#include "platform/QVLog.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace qv {

namespace {

void prepare(QKeychain::Job* job, const QString& key) {
    // The job deletes itself after finishing, so nobody here frees it or may keep its pointer.
    job->setAutoDelete(true);
    // Without a usable keyring the job fails; it does not fall back to storing the secret as plain
    // text.
    job->setInsecureFallback(false);
    job->setKey(key);
}

// The key names the account, never the secret; the error text comes from the keyring.
void logFailure(const char* what, const QString& key, QKeychain::Job* job) {
    QVLog::warning(
        QStringLiteral("keyring: %1 of %2 failed (%3)").arg(QLatin1String(what), key, job->errorString()));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, QObject* parent)
    : QObject(parent)
    , m_service(service.isEmpty() ? AppInfo::bundleIdentifier() : service) {}

void KeychainSecretStore::read(const QString& key, ReadCompletion completion) {
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    prepare(job, key);
    // The store is both the job's parent and the connection's context, so if it is destroyed first
    // the completion is never called.
    connect(job, &QKeychain::Job::finished, this, [key, completion](QKeychain::Job* done) {
        std::optional<QString> value;
        if (done->error() == QKeychain::NoError)
            value = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
        else if (done->error() != QKeychain::EntryNotFound)
            logFailure("read", key, done);
        if (completion)
            completion(value);
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value, Completion completion) {
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    prepare(job, key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [key, completion](QKeychain::Job* done) {
        const bool ok = done->error() == QKeychain::NoError;
        if (!ok)
            logFailure("write", key, done);
        if (completion)
            completion(ok);
    });
    // Started only after the connection is made, so the finished signal cannot be missed.
    job->start();
}

void KeychainSecretStore::remove(const QString& key, Completion completion) {
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    prepare(job, key);
    connect(job, &QKeychain::Job::finished, this, [key, completion](QKeychain::Job* done) {
        // An entry that was not there counts as removed, so removing the same key twice succeeds
        // both times.
        const bool ok = done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound;
        if (!ok)
            logFailure("removal", key, done);
        if (completion)
            completion(ok);
    });
    job->start();
}

} // namespace qv
