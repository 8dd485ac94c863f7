#pragma once

#include <QList>
#include <QRectF>

namespace qv {

// Where the generic popup puts its buttons, and how wide and high it becomes. Pure geometry, so
// that the popup and its tests share one answer.
class PopupButtonGrid {
public:
    struct Spacing {
        double btnHeight = 70;
        double btnFirstTop = 0;
        double interspaceX = 10;
        double interspaceY = 10;
    };

    // Frames of count buttons, perLine to a line, across a width starting at x = left, the first
    // line at top. Full lines hold equal buttons; the last button of an unfinished line takes what
    // its line leaves. A single unfinished line is shared equally.
    static QList<QRectF> frames(qsizetype count, qint64 perLine, double left, double width, double top,
                                const Spacing& spacing);
    // Height of the regular buttons' content: first top, the lines, their gaps and 6 below.
    static double contentHeight(qsizetype count, qint64 perLine, const Spacing& spacing);
    // The popup's width once the widest measured title fits; the last button of each complete
    // line is measured, the count running on from the regular list into the static one.
    static double fixWidth(const QList<double>& regularTitleWidths, qint64 perLine,
                           const QList<double>& staticTitleWidths, qint64 staticPerLine, double leading,
                           double trailing, double width);
    // Height of the regular buttons' area for a window of height windowHeight.
    static double updateHeight(double windowHeight, double viewWithoutButtons, double contentHeight);
    static qint64 lineCount(qsizetype count, qint64 perLine);
};

} // namespace qv
