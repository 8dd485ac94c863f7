#include "keyring/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace qv {

namespace {

void prepare(QKeychain::Job* job, const QString& key) {
    // The job deletes itself once it has finished, so nothing may hold on to its pointer.
    job->setAutoDelete(true);
    // With no keyring available the job fails instead of storing the secret in plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
}

// Whether the session bus has, or can start, a keyring service that QtKeychain speaks to.
bool keyringServiceOnBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    const QStringList startable = daemon->activatableServiceNames();
    for (const char* name :
         {"org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5", "org.kde.kwalletd"})
        if (startable.contains(QLatin1String(name)) || daemon->isServiceRegistered(QLatin1String(name)))
            return true;
    return false;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, const QString& profile, Warn warn,
                                         QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_warn(std::move(warn))
    , m_kernel(service, profile, m_warn) {}

// QtKeychain has no error of its own for a missing keyring library or bus: a failure it cannot
// name counts as "no keyring" only where the bus offers no keyring service either. Decided once,
// so that one process never reads one keyring after writing the other.
bool KeychainSecretStore::withoutKeyring(int error) {
    if (m_withoutKeyring)
        return true;
    if (error != QKeychain::NoBackendAvailable && error != QKeychain::NotImplemented &&
        (error != QKeychain::OtherError || keyringServiceOnBus()))
        return false;
    m_withoutKeyring = true;
    if (m_warn)
        m_warn(QStringLiteral("keyring: no keyring service runs; secrets are kept in the kernel's keyring "
                              "of the user until the machine restarts"));
    return true;
}

// The key names the account, never the secret; the error text comes from the keyring.
void KeychainSecretStore::failed(const char* what, const QString& key, const QString& error) const {
    // The three texts go in with one arg() call, so a percent sign followed by a digit in the key
    // is not taken for a placeholder.
    if (m_warn)
        m_warn(QStringLiteral("keyring: %1 of %2 failed (%3)").arg(QLatin1String(what), key, error));
}

void KeychainSecretStore::read(const QString& key, ReadCompletion completion) {
    if (toKernel()) {
        m_kernel.read(key, std::move(completion));
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    prepare(job, key);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, key, completion](QKeychain::Job* done) {
        --m_pending;
        if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound &&
            withoutKeyring(done->error())) {
            m_kernel.read(key, completion);
            return;
        }
        std::optional<QString> value;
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
    if (toKernel()) {
        m_kernel.write(key, value, std::move(completion));
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    prepare(job, key);
    job->setTextData(value);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, key, value, completion](QKeychain::Job* done) {
        --m_pending;
        if (done->error() != QKeychain::NoError && withoutKeyring(done->error())) {
            m_kernel.write(key, value, completion);
            return;
        }
        const bool ok = done->error() == QKeychain::NoError;
        if (!ok)
            failed("write", key, done->errorString());
        if (completion)
            completion(ok);
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, Completion completion) {
    if (toKernel()) {
        m_kernel.remove(key, std::move(completion));
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    prepare(job, key);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, key, completion](QKeychain::Job* done) {
        --m_pending;
        if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound &&
            withoutKeyring(done->error())) {
            m_kernel.remove(key, completion);
            return;
        }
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
