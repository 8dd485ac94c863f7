/*
 * Keeps one process-wide event log that drops its oldest entries once it holds more than 200.
 */
#include "platform/CrashReporter.h"

namespace qv {

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::logCustomEvent(const QString& name, const QVariantMap& attributes) {
    m_events.append({name, attributes});
    while (m_events.size() > kMaxEvents)
        m_events.removeFirst();
}

} // namespace qv
