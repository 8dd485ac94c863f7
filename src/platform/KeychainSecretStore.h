#pragma once

#include "platform/SecretStore.h"

#include <QObject>

namespace qv {

// The system keyring through QtKeychain, never with its clear-text fallback. The keyring may ask
// the user to unlock it: the jobs simply answer later, no event loop is nested.
class KeychainSecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    // An empty service takes the bundle id.
    explicit KeychainSecretStore(const QString& service = {}, QObject* parent = nullptr);

    QString service() const { return m_service; }

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

private:
    QString m_service;
};

} // namespace qv
