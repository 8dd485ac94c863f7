#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// Passwords and tokens, by key, in the system keyring. Every completion runs later on the main
// thread, exactly once; a read that fails (no keyring, refused, locked) answers an absent value.
// Values never reach a log.
class SecretStore {
public:
    using ReadCompletion = std::function<void(const std::optional<QString>& value)>;
    using Completion = std::function<void(bool ok)>;

    virtual ~SecretStore() = default;

    virtual void read(const QString& key, ReadCompletion completion) = 0;
    virtual void write(const QString& key, const QString& value, Completion completion = {}) = 0;
    virtual void remove(const QString& key, Completion completion = {}) = 0;

    // The keyring store under the bundle id, made on first use; tests install another.
    static SecretStore& shared();
    static void installShared(std::unique_ptr<SecretStore> store);
    static void resetShared();
};

} // namespace qv
