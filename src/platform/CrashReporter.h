#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace qv {

// The crash reporter. No reports are made or sent on Linux; its usage-event log records locally
// (the newest kMaxEvents) so that tests can read it.
class CrashReporter {
public:
    struct Event {
        QString name;
        QVariantMap attributes;
    };
    static constexpr int kMaxEvents = 200;

    static CrashReporter& shared();

    void start() { m_started = true; }
    bool isStarted() const { return m_started; }
    void setUserName(const QString& name) { m_userName = name; }
    QString userName() const { return m_userName; }
    void logCustomEvent(const QString& name, const QVariantMap& attributes = {});
    QList<Event> events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    CrashReporter() = default;
    bool m_started = false;
    QString m_userName;
    QList<Event> m_events;
};

} // namespace qv
