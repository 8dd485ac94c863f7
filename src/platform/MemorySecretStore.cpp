/*
 * Keeps the secrets in a hash and answers through finish(), which posts the completion to the main
 * thread with this store as context: the answer is dropped if the store is destroyed first.
 */
#include "platform/MemorySecretStore.h"

#include "platform/MainQueue.h"

namespace qv {

void MemorySecretStore::finish(std::function<void()> fn) {
    MainQueue::post(this, std::move(fn));
}

void MemorySecretStore::read(const QString& key, ReadCompletion completion) {
    std::optional<QString> value;
    if (!m_failing && m_values.contains(key))
        value = m_values.value(key);
    finish([completion, value] {
        if (completion)
            completion(value);
    });
}

void MemorySecretStore::write(const QString& key, const QString& value, Completion completion) {
    if (!m_failing)
        m_values.insert(key, value);
    // Fixed at the time of the request: a setFailing() made before the answer arrives does not
    // change it.
    const bool ok = !m_failing;
    finish([completion, ok] {
        if (completion)
            completion(ok);
    });
}

void MemorySecretStore::remove(const QString& key, Completion completion) {
    if (!m_failing)
        m_values.remove(key);
    const bool ok = !m_failing;
    finish([completion, ok] {
        if (completion)
            completion(ok);
    });
}

} // namespace qv
