/*
 * Puts off making the real store until a request needs one, then hands that request and its
 * completion on to it. The three requests go through store(); when it gives null they answer by a
 * zero timer tied to this object, so that answer is dropped if the object is destroyed first.
 */
#include "platform/LazySecretStore.h"

#include <QTimer>

#include <utility>

namespace qv {

LazySecretStore::LazySecretStore(Maker maker, QObject* parent)
    : QObject(parent)
    , m_maker(std::move(maker)) {}

LazySecretStore::~LazySecretStore() = default;

SecretStore* LazySecretStore::store() {
    // The maker is emptied before it runs, so it runs once even when it answers null.
    if (m_maker)
        m_store = std::exchange(m_maker, {})();
    return m_store.get();
}

void LazySecretStore::fail(Completion completion) {
    if (completion)
        QTimer::singleShot(0, this, [completion] { completion(false); });
}

void LazySecretStore::read(const QString& key, ReadCompletion completion) {
    if (SecretStore* secrets = store()) {
        secrets->read(key, std::move(completion));
        return;
    }
    if (completion)
        QTimer::singleShot(0, this, [completion] { completion(std::nullopt); });
}

void LazySecretStore::write(const QString& key, const QString& value, Completion completion) {
    if (SecretStore* secrets = store())
        secrets->write(key, value, std::move(completion));
    else
        fail(std::move(completion));
}

void LazySecretStore::remove(const QString& key, Completion completion) {
    if (SecretStore* secrets = store())
        secrets->remove(key, std::move(completion));
    else
        fail(std::move(completion));
}

} // namespace qv
