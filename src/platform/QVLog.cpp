#include "platform/QVLog.h"

#include <cstdio>

namespace qv {

std::atomic<qint64> QVLog::s_level{0};

QString QVLog::getLogsState() {
    return QStringLiteral("not available");
}

void QVLog::verbose(const QString& message) {
    write(2, message);
}
void QVLog::debug(const QString& message) {
    write(2, message);
}
void QVLog::info(const QString& message) {
    write(2, message);
}
void QVLog::warning(const QString& message) {
    write(1, message);
}
void QVLog::error(const QString& message) {
    write(1, message);
}

void QVLog::setLogLevelWithLevel(qint64 level) {
    s_level.store(level, std::memory_order_relaxed);
}
qint64 QVLog::logLevel() {
    return s_level.load(std::memory_order_relaxed);
}

void QVLog::write(qint64 minimumLevel, const QString& message) {
    if (logLevel() < minimumLevel)
        return;
    QByteArray line = message.toUtf8();
    line.append('\n');
    // One fwrite per message keeps lines from different threads whole.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace qv
