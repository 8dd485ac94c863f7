/*
 * Lays out popup buttons in lines and derives the popup's sizes from plain numbers, keeping no
 * state between calls. The line count feeds the content height, which a caller can pass on to the
 * height calculation that limits it to the window. Frames and line count share one clamp, so a
 * per-line value of zero or less acts as one.
 */
#include "shell/PopupButtonGrid.h"

#include <algorithm>

namespace qv {

namespace {
qint64 atLeastOne(qint64 perLine) {
    return std::max<qint64>(1, perLine);
}
} // namespace

qint64 PopupButtonGrid::lineCount(qsizetype count, qint64 perLine) {
    const qint64 k = atLeastOne(perLine);
    // Rounds up without floating point: 5 buttons at 2 per line give (5 + 1) / 2 = 3 lines.
    return (count + k - 1) / k;
}

QList<QRectF> PopupButtonGrid::frames(qsizetype count, qint64 perLine, double left, double width, double top,
                                      const Spacing& spacing) {
    QList<QRectF> result;
    if (count <= 0)
        return result;
    const qint64 k = atLeastOne(perLine);
    // Fewer buttons than a line holds share the width among themselves: 2 buttons at 3 per line
    // use two columns.
    const qint64 columns = std::min<qint64>(k, count);
    const double equal = (width - double(columns - 1) * spacing.interspaceX) / double(columns);
    double y = top;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 c = i % k;
        if (i > 0 && c == 0)
            y += spacing.btnHeight + spacing.interspaceY;
        const double x = left + double(c) * (equal + spacing.interspaceX);
        // With 5 buttons at 2 per line, index 4 starts its own line and spans the full width.
        const bool lastOfUnfinished = i == count - 1 && count % k != 0;
        const double w = lastOfUnfinished ? left + width - x : equal;
        result.append(QRectF(x, y, w, spacing.btnHeight));
    }
    return result;
}

double PopupButtonGrid::contentHeight(qsizetype count, qint64 perLine, const Spacing& spacing) {
    const qint64 lines = lineCount(count, perLine);
    if (lines == 0)
        return 0;
    return spacing.btnFirstTop + double(lines) * spacing.btnHeight + double(lines - 1) * spacing.interspaceY +
           6;
}

double PopupButtonGrid::fixWidth(const QList<double>& regularTitleWidths, qint64 perLine,
                                 const QList<double>& staticTitleWidths, qint64 staticPerLine, double leading,
                                 double trailing, double width) {
    QList<double> measured;
    qint64 c = 0;
    for (double w : regularTitleWidths) {
        if (++c == perLine) {
            measured.append(w);
            c = 0;
        }
    }
    for (double w : staticTitleWidths) {
        if (++c == staticPerLine) {
            measured.append(w);
            c = 0;
        }
    }
    if (measured.isEmpty())
        return width;
    const double needed = *std::max_element(measured.begin(), measured.end()) + leading + trailing + 10;
    return std::max(needed, width);
}

double PopupButtonGrid::updateHeight(double windowHeight, double viewWithoutButtons, double contentHeight) {
    // When the content does not fit, 20 stays free: a window of 600 with 300 taken elsewhere
    // leaves 280.
    if (windowHeight > viewWithoutButtons + contentHeight)
        return contentHeight;
    return std::max(0.0, windowHeight - viewWithoutButtons - 20);
}

} // namespace qv
