#pragma once

#include "platform/SecretStore.h"

#include <QObject>

#include <functional>

namespace qv {

// The user's persistent keyring in the kernel's key retention service, for a machine where no
// keyring service runs: the kernel keeps the keys in memory, never on disk, for this user alone,
// until the machine restarts or the keyring goes some days unused. Keys are named by the service
// and by the profile, so that two profiles never read each other's. Where the kernel refuses (no
// persistent keyring, a sandbox without the calls), every request fails as without a keyring.
class KernelSecretStore : public SecretStore {
public:
    // Told why a request failed, never the secret.
    using Warn = std::function<void(const QString& message)>;

    KernelSecretStore(const QString& service, const QString& profile, Warn warn = {});

    // The kernel's name of the key: service, a short hash of the profile, key.
    QString description(const QString& key) const;

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

private:
    void failed(const char* what, const QString& key, int error) const;
    void later(std::function<void()> fn);

    QString m_prefix;
    Warn m_warn;
    QObject m_context; // answers are dropped with the store
};

} // namespace qv
