/*
 * Collects usage events in one list; the sign-up and content-view helpers fold their arguments
 * into the attributes and pass through logEvent, which keeps the cap.
 */
#include "platform/UsageTracker.h"

namespace qv {

UsageTracker& UsageTracker::shared() {
    static UsageTracker tracker;
    return tracker;
}

void UsageTracker::logEvent(const QString& name, const QVariantMap& attributes) {
    m_events.append({name, attributes});
    // A 201st event pushes out the oldest.
    while (m_events.size() > kMaxEvents)
        m_events.removeFirst();
}

void UsageTracker::logSignUp(const QString& method, bool success, const QVariantMap& attributes) {
    QVariantMap all = attributes;
    // insert replaces, so the arguments win over caller attributes with the same keys.
    all.insert(QStringLiteral("method"), method);
    all.insert(QStringLiteral("success"), success);
    logEvent(QStringLiteral("signUp"), all);
}

void UsageTracker::logContentView(const QString& name, const QString& type, const QString& id,
                                  const QVariantMap& attributes) {
    QVariantMap all = attributes;
    all.insert(QStringLiteral("contentName"), name);
    all.insert(QStringLiteral("contentType"), type);
    all.insert(QStringLiteral("contentId"), id);
    logEvent(QStringLiteral("contentView"), all);
}

} // namespace qv
