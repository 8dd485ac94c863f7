/*
 * Splits a page description into ordered key and value pairs and limits the width of page
 * elements. It keeps no state.
 */
#include "lessons/LessonPage.h"

#include <algorithm>

namespace qv {

QList<LessonPage::Line> LessonPage::parse(const QString& content) {
    QList<Line> lines;
    for (const QString& raw : content.trimmed().split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        while (start < raw.size() && (raw[start] == QLatin1Char(' ') || raw[start] == QLatin1Char('\t') ||
                                      raw[start] == QLatin1Char('\r') || raw[start] == QLatin1Char('\n')))
            ++start;
        const QString line = raw.mid(start);
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". Without one the
        // whole line is the key and the value stays empty.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.isEmpty())
            continue;
        QString value = eq < 0 ? QString() : line.mid(eq + 1);
        value.replace(QLatin1String("\\n"), QLatin1String("\n"));
        lines.append({key, value});
    }
    return lines;
}

qreal LessonPage::elementWidth(qreal contentWidth) {
    // The limit of 1200 takes over from a content width of 1600; 1000 gives 750.
    return std::min<qreal>(1200, 0.75 * contentWidth);
}

} // namespace qv
