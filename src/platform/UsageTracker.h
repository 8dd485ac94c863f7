#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace qv {

// Usage tracking and the crash reporter's usage-event log. On Linux nothing leaves the machine:
// events are only kept in memory (the newest kMaxEvents) so that tests can read them.
class UsageTracker {
public:
    struct Event {
        QString name;
        QVariantMap attributes;
    };
    static constexpr int kMaxEvents = 200;

    static UsageTracker& shared();

    void activate() { m_active = true; }
    bool isActive() const { return m_active; }
    void logEvent(const QString& name, const QVariantMap& attributes = {});
    // A new account: the method it was made with and whether it worked.
    void logSignUp(const QString& method, bool success, const QVariantMap& attributes = {});
    void logContentView(const QString& name, const QString& type, const QString& id,
                        const QVariantMap& attributes = {});
    QList<Event> events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    UsageTracker() = default;
    bool m_active = false;
    QList<Event> m_events;
};

} // namespace qv
