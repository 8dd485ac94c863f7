#pragma once

#include "platform/SecretStore.h"

#include <QObject>

#include <functional>

namespace qv {

// The system keyring through QtKeychain, never with its clear-text fallback. The keyring may ask
// the user to unlock it: the jobs simply answer later, no event loop is nested. It uses nothing of
// the client's own libraries, so that the keyring module can hold it alone.
class KeychainSecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    // Told why a request failed, never the secret.
    using Warn = std::function<void(const QString& message)>;

    explicit KeychainSecretStore(const QString& service, Warn warn = {}, QObject* parent = nullptr);

    QString service() const { return m_service; }

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

private:
    void failed(const char* what, const QString& key, const QString& error) const;

    QString m_service;
    Warn m_warn;
};

} // namespace qv
