#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

namespace qv {

// Process-wide log. Level 0 (the default) prints nothing, 1 prints warnings and errors, 2 and
// above print everything. Messages go to stdout bare, one line each.
class QVLog {
public:
    static QString getLogsState();
    static void verbose(const QString& message);
    static void debug(const QString& message);
    static void info(const QString& message);
    static void warning(const QString& message);
    static void error(const QString& message);
    static void setLogLevelWithLevel(qint64 level);
    static qint64 logLevel();

    // What was printed last, at most kRecentOutputBytes, for the developer log screen. The cut
    // may fall inside a multi-byte character.
    static constexpr qsizetype kRecentOutputBytes = 256 * 1024;
    static QByteArray recentOutput();
    static void clearRecentOutput();

private:
    static void write(qint64 minimumLevel, const QString& message);
    static std::atomic<qint64> s_level;
};

} // namespace qv
