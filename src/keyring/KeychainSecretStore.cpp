/*
 * Reads, writes and removes secrets in the system's keyring through QtKeychain. Each call makes a
 * job of its own, sets it up, starts it and returns; the outcome arrives later through the
 * completion. Jobs share only the service name and the warning callback.
 */
#include "keyring/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace qv {

namespace {

void prepare(QKeychain::Job* job, const QString& key) {
    // The job deletes itself once it has finished, so nothing may hold on to its pointer.
    job->setAutoDelete(true);
    // With no keyring available the job fails instead of storing the secret in plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, Warn warn, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_warn(std::move(warn)) {}

// The key names the account, never the secret; the error text comes from the keyring.
void KeychainSecretStore::failed(const char* what, const QString& key, const QString& error) const {
    // The three texts go in with one arg() call, so a percent sign followed by a digit in the key
    // is not taken for a placeholder.
    if (m_warn)
        m_warn(QStringLiteral("keyring: %1 of %2 failed (%3)").arg(QLatin1String(what), key, error));
}

void KeychainSecretStore::read(const QString& key, ReadCompletion completion) {
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    prepare(job, key);
    // Captures copies, because read() returns before the job ends. With this as context,
    // destroying the store drops the connection and the completion is not called.
    connect(job, &QKeychain::Job::finished, this, [this, key, completion](QKeychain::Job* done) {
        std::optional<QString> value;
        // A missing entry gives an empty optional without a warning; other errors give the same
        // empty optional and a warning.
        if (done->error() == QKeychain::NoError)
            value = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
        else if (done->error() != QKeychain::EntryNotFound)
            failed("read", key, done->errorString());
        if (completion)
            completion(value);
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value, Completion completion) {
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    prepare(job, key);
    // The value has to be set before start().
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [this, key, completion](QKeychain::Job* done) {
        const bool ok = done->error() == QKeychain::NoError;
        if (!ok)
            failed("write", key, done->errorString());
        if (completion)
            completion(ok);
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, Completion completion) {
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    prepare(job, key);
    connect(job, &QKeychain::Job::finished, this, [this, key, completion](QKeychain::Job* done) {
        // An entry that is already gone counts as removed, so removing a key twice succeeds both
        // times.
        const bool ok = done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound;
        if (!ok)
            failed("removal", key, done->errorString());
        if (completion)
            completion(ok);
    });
    job->start();
}

} // namespace qv

// Compiled here rather than with the library's other meta-objects: a program that never makes one
// then does not load the keyring library.
#include "moc_KeychainSecretStore.cpp"
