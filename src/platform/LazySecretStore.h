#pragma once

#include "platform/SecretStore.h"

#include <QObject>

#include <functional>
#include <memory>

namespace qv {

// A store made at the first secret read, written or removed: the keyring library is loaded when
// the first screen needs a secret, not at start. A maker that answers null leaves every request
// failing, each still answered once and later.
class LazySecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    using Maker = std::function<std::unique_ptr<SecretStore>()>;

    explicit LazySecretStore(Maker maker, QObject* parent = nullptr);
    ~LazySecretStore() override;

    bool isMade() const { return !m_maker; }

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

private:
    SecretStore* store();
    void fail(Completion completion);

    Maker m_maker;
    std::unique_ptr<SecretStore> m_store;
};

} // namespace qv
