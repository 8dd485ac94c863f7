#pragma once

#include "platform/SecretStore.h"

#include <QtPlugin>

#include <functional>
#include <memory>

namespace qv {

// The side of the keyring module that makes the store; the client reaches it through
// loadKeychainStore.
class SecretStoreMaker {
public:
    virtual ~SecretStoreMaker() = default;
    // profile names the user's data, which the secrets belong to; warn hears why a request
    // failed, never a secret.
    virtual std::unique_ptr<SecretStore> makeStore(const QString& service, const QString& profile,
                                                   std::function<void(const QString&)> warn) = 0;
};

// The keyring store under the bundle id, from the keyring module: loading the keyring library
// and the bus behind it is left out of the start. Null without the module.
std::unique_ptr<SecretStore> loadKeychainStore();

} // namespace qv

#define QvSecretStoreMaker_iid "org.quavindel.SecretStoreMaker/1.1"
Q_DECLARE_INTERFACE(qv::SecretStoreMaker, QvSecretStoreMaker_iid)
