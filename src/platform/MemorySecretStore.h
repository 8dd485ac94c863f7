#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QObject>

namespace qv {

// A keyring kept in memory, for tests and for a process that must not touch the user's keyring.
// It can play a keyring that refuses every request (nothing stored, reads absent).
class MemorySecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    explicit MemorySecretStore(QObject* parent = nullptr)
        : QObject(parent) {}

    void read(const QString& key, ReadCompletion completion) override;
    void write(const QString& key, const QString& value, Completion completion = {}) override;
    void remove(const QString& key, Completion completion = {}) override;

    bool failing() const { return m_failing; }
    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString>& values() const { return m_values; }
    void setValue(const QString& key, const QString& value) { m_values.insert(key, value); }

private:
    void finish(std::function<void()> fn);

    QHash<QString, QString> m_values;
    bool m_failing = false;
};

} // namespace qv
