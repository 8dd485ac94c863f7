/*
 * Writes trace lines straight to stdout, using the logging category just as a switch.
 */
#include "ui/kit/ConsoleLog.h"

#include <cstdio>

namespace qv {

// The QtInfoMsg threshold keeps debug, which enabled() tests, off by default.
Q_LOGGING_CATEGORY(qvConsole, "quavindel.console", QtInfoMsg)

bool ConsoleLog::enabled() {
    return qvConsole().isDebugEnabled();
}

void ConsoleLog::line(const QString& text) {
    if (!enabled())
        return;
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace qv
