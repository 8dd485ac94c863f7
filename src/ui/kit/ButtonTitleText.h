#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QRectF;
class QSizeF;

// How a rounded button's title is laid out, measured and drawn.
namespace qv::buttontitle {

// A styled text block as the title draws it.
struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
    Qt::Alignment alignment = Qt::AlignHCenter;
};

QFont scaledFont(const QFont& font, qreal scale);
// Lays the text out in lines of the given width, or as wide as its widest line when width < 0.
// Leading is part of a line's height only when asked, as text measurement differs there from a
// text layout's used rectangle.
std::unique_ptr<QTextLayout> layOut(const StyledText& s, qreal width, bool leading);
qreal heightOf(const QTextLayout& layout);
qreal widthOf(const StyledText& s);
// How many lines fit in the area (at least one), and the height they take.
qreal visibleHeight(const StyledText& s, const QSizeF& area, int* visibleLines);
// Draws that many lines; the last one shown ends with an ellipsis when text is left over.
void drawTruncated(QPainter& p, const StyledText& s, const QRectF& rect, int visibleLines);

} // namespace qv::buttontitle
