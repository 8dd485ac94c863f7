#include "server/Stats.h"

#include "platform/Clock.h"

#include <QDir>
#include <QStandardPaths>

namespace qv {

Stats& Stats::sharedStats() {
    static Stats stats;
    return stats;
}

Stats::Stats() {
    reset();
    m_logPath = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                    .filePath(QStringLiteral("quavindel.log"));
}

void Stats::reset() {
    std::array<ServiceStatPtr, kEntryCount> fresh;
    for (auto& s : fresh)
        s = std::make_shared<ServiceStat>();
    const QDateTime now = Clock::now();
    QMutexLocker locker(&m_lock);
    m_resetDate = now;
    m_stats.swap(fresh);
    // The old statistics die here unless a feeder still holds one.
}

QDateTime Stats::resetDate() const {
    QMutexLocker locker(&m_lock);
    return m_resetDate;
}

ServiceStatPtr Stats::stat(Entry entry) const {
    QMutexLocker locker(&m_lock);
    return m_stats[size_t(entry)];
}

} // namespace qv
