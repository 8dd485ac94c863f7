#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QRectF;
class QSizeF;

namespace qv {

// A rounded button's title: a styled text block, laid out, measured and drawn as the title draws it.
struct ButtonTitleText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
    Qt::Alignment alignment = Qt::AlignHCenter;

    // Lays the text out in lines of the given width, or as wide as its widest line when width < 0.
    // Leading is part of a line's height only when asked, as text measurement differs there from a
    // text layout's used rectangle.
    std::unique_ptr<QTextLayout> layOut(qreal width, bool leading) const;
    // The widest line's width.
    qreal width() const;
    // How many lines fit in the area (at least one), and the height they take.
    qreal visibleHeight(const QSizeF& area, int* visibleLines) const;
    // Draws that many lines; the last one shown ends with an ellipsis when text is left over.
    void drawTruncated(QPainter& p, const QRectF& rect, int visibleLines) const;

    static QFont scaledFont(const QFont& font, qreal scale);
    static qreal heightOf(const QTextLayout& layout);
};

} // namespace qv
