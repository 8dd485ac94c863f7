#pragma once

#include <QLoggingCategory>
#include <QString>

namespace qv {

// The screens' trace lines (a screen going, a grid scrolled, the calls it shows): off unless the
// category is turned on, e.g. QT_LOGGING_RULES="quavindel.console.debug=true".
Q_DECLARE_LOGGING_CATEGORY(qvConsole)

class ConsoleLog {
public:
    static bool enabled();
    // One line on stdout, when the category is on.
    static void line(const QString& text);
};

} // namespace qv
