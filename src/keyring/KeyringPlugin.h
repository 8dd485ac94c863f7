/*
 * Lets a Qt plugin loader reach the keyring code through the SecretStoreMaker interface, each
 * makeStore call giving the caller a store to own.
 */
#pragma once

#include "platform/SecretStoreMaker.h"

#include <QObject>

namespace qv {

class KeyringPlugin : public QObject, public SecretStoreMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvSecretStoreMaker_iid FILE "keyring.json")
    Q_INTERFACES(qv::SecretStoreMaker)
public:
    std::unique_ptr<SecretStore> makeStore(const QString& service, const QString& profile,
                                           std::function<void(const QString&)> warn) override;
};

} // namespace qv
