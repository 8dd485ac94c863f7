#pragma once

#include "keyring/KernelSecretStore.h"
#include "platform/SecretStore.h"

#include <QObject>

#include <functional>

namespace qv {

// The system keyring through QtKeychain, never with its clear-text fallback. The keyring may ask
// the user to unlock it: the jobs simply answer later, no event loop is nested. Where no keyring
// service runs, the secrets go to the kernel's keyring of the user under the profile's name. It
// uses nothing of the client's own libraries, so that the keyring module can hold it alone.
class KeychainSecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    // Told why a request failed, never the secret.
    using Warn = std::function<void(const QString& message)>;

    // profile names the user's data (its settings file): the kernel's keys are kept apart by it.
    KeychainSecretStore(const QString& service, const QString& profile, Warn warn = {},
                        QObject* parent = nullptr);

    QString service() const { return m_service; }

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

private:
    void failed(const char* what, const QString& key, const QString& error) const;
    bool withoutKeyring(int error);
    bool toKernel() const { return m_withoutKeyring && m_pending == 0; }

    QString m_service;
    Warn m_warn;
    KernelSecretStore m_kernel;
    bool m_withoutKeyring = false;
    int m_pending = 0; // jobs not finished yet: the kernel's requests wait behind them
};

} // namespace qv
