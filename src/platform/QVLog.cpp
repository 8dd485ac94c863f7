#include "platform/QVLog.h"

#include <QMutex>

#include <cstdio>

namespace qv {

namespace {
QMutex& outputLock() {
    static QMutex lock;
    return lock;
}
QByteArray& recent() {
    static QByteArray bytes;
    return bytes;
}
} // namespace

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
    // One fwrite per message keeps lines from different threads whole; the lock keeps the tail in
    // the order of the output.
    QMutexLocker locker(&outputLock());
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    QByteArray& tail = recent();
    tail.append(line);
    // Trimmed in large steps so that each message does not move the whole buffer.
    if (tail.size() > 2 * kRecentOutputBytes)
        tail.remove(0, tail.size() - kRecentOutputBytes);
}

QByteArray QVLog::recentOutput() {
    QMutexLocker locker(&outputLock());
    const QByteArray& tail = recent();
    return tail.size() > kRecentOutputBytes ? tail.right(kRecentOutputBytes) : tail;
}

void QVLog::clearRecentOutput() {
    QMutexLocker locker(&outputLock());
    recent().clear();
}

} // namespace qv
