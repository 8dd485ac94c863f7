/*
 * Lays out, measures and draws a button title with QTextLayout. Both measuring functions and
 * drawTruncated() go through layOut(), so they break lines in the same way for the same width. A
 * caller asks visibleHeight() how many lines fit, then passes that count to drawTruncated() with a
 * rectangle of the same width; another width would break the text elsewhere and make the count
 * wrong.
 */
#include "ui/kit/ButtonTitleText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QTextOption>

#include <cmath>

namespace qv {

namespace {

constexpr qreal kUnbounded = 1.0e6;
constexpr QChar kLineSeparator(0x2028);

// QTextLayout breaks at U+2028 but not at a newline. The swap is one character for one, so format
// ranges and line starts still index the original text.
QString layoutText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\n'), kLineSeparator);
    return t;
}

QFont fontAt(const ButtonTitleText& s, int position) {
    QFont font = s.font;
    // The loop runs to the end, so where ranges overlap the last one that sets a family wins.
    for (const auto& range : s.formats) {
        if (position >= range.start && position < range.start + range.length &&
            range.format.hasProperty(QTextFormat::FontFamilies))
            font = range.format.font();
    }
    return font;
}

} // namespace

QFont ButtonTitleText::scaledFont(const QFont& font, qreal scale) {
    QFont f = font;
    // pixelSize() is -1 for a font sized in points, which selects the other branch. A 15 pixel
    // font at 0.5 gives 7.5 and rounds to 8; the floor of 1 avoids a size Qt refuses.
    if (font.pixelSize() > 0)
        f.setPixelSize(qMax(1, int(std::lround(font.pixelSize() * scale))));
    else
        f.setPointSizeF(qMax(1.0, font.pointSizeF() * scale));
    return f;
}

std::unique_ptr<QTextLayout> ButtonTitleText::layOut(qreal width, bool leading) const {
    // A negative width takes two passes: one practically unbounded to find the widest line, then
    // the real one. Rounding up keeps that line from wrapping through a lost fraction.
    if (width < 0) {
        auto probe = layOut(kUnbounded, leading);
        qreal widest = 0;
        for (int i = 0; i < probe->lineCount(); ++i)
            widest = qMax(widest, probe->lineAt(i).naturalTextWidth());
        width = std::ceil(widest);
    }
    auto layout = std::make_unique<QTextLayout>(layoutText(text), font);
    layout->setFormats(formats);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(leading);
        line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

qreal ButtonTitleText::heightOf(const QTextLayout& layout) {
    qreal h = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        h += layout.lineAt(i).height();
    return h;
}

qreal ButtonTitleText::width() const {
    auto layout = layOut(kUnbounded, false);
    qreal widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}

qreal ButtonTitleText::visibleHeight(const QSizeF& area, int* visibleLines) const {
    auto layout = layOut(area.width(), true);
    qreal h = 0;
    int n = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const qreal lh = layout->lineAt(i).height();
        // The first line counts even if it is taller than the area. Three lines of 20 in a height
        // of 50 give two lines and 40, as the third would reach 60.
        if (n > 0 && h + lh > area.height())
            break;
        h += lh;
        ++n;
    }
    *visibleLines = n;
    return h;
}

void ButtonTitleText::drawTruncated(QPainter& p, const QRectF& rect, int visibleLines) const {
    auto layout = layOut(rect.width(), true);
    const int total = layout->lineCount();
    for (int i = 0; i < visibleLines - 1 && i < total; ++i)
        layout->lineAt(i).draw(&p, rect.topLeft());
    if (visibleLines <= 0 || visibleLines > total)
        return;
    const QTextLine last = layout->lineAt(visibleLines - 1);
    if (visibleLines == total) {
        last.draw(&p, rect.topLeft());
        return;
    }
    // The rest of the text on one line, cut where it and the ellipsis fill the width.
    const int from = last.textStart();
    ButtonTitleText rest;
    rest.text = text.mid(from);
    rest.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rest.font = font;
    rest.alignment = Qt::AlignLeft; // measured from the line's start
    // Moves the formats to the remainder's own positions. With from at 8, a range starting at 5
    // with length 10 becomes start 0, length 7; ranges ending before 8 are dropped.
    for (auto range : formats) {
        const int start = qMax(range.start, from);
        const int end = range.start + range.length;
        if (end <= start)
            continue;
        range.start = start - from;
        range.length = end - start;
        rest.formats.append(range);
    }
    const QString ellipsis(QChar(0x2026));
    auto probe = rest.layOut(kUnbounded, true);
    int cut = rest.text.size();
    if (probe->lineCount() > 0) {
        const QFont restFont = fontAt(rest, 0);
        const qreal room = rect.width() - QFontMetricsF(restFont).horizontalAdvance(ellipsis);
        // xToCursor() picks the nearest boundary, which may lie to the right of the room left by
        // the ellipsis, so the loop below steps back until the text fits.
        cut = probe->lineAt(0).xToCursor(qMax<qreal>(0, room), QTextLine::CursorBetweenCharacters);
        while (cut > 0 && probe->lineAt(0).cursorToX(cut) > room)
            --cut;
    }
    ButtonTitleText shown = rest;
    shown.text = rest.text.left(cut);
    // Trailing spaces go, so that the ellipsis sits against the last word. The cut is then read
    // again because the formats are trimmed to it.
    while (shown.text.endsWith(QLatin1Char(' ')))
        shown.text.chop(1);
    cut = shown.text.size();
    shown.text += ellipsis;
    shown.formats.clear();
    for (auto range : rest.formats) {
        if (range.start >= cut)
            continue;
        // With the cut at 10, a range starting at 4 with length 20 shrinks to 7 and so covers the
        // ellipsis at position 10.
        if (range.start + range.length >= cut)
            range.length = cut - range.start + 1; // the ellipsis takes the format before it
        shown.formats.append(range);
    }
    QTextLayout line(shown.text, font);
    line.setFormats(shown.formats);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    line.setTextOption(option);
    line.beginLayout();
    QTextLine l = line.createLine();
    if (l.isValid()) {
        l.setLeadingIncluded(true);
        l.setLineWidth(rect.width());
        // Placed at the height of the line it replaces, under the lines already drawn.
        l.setPosition(QPointF(0, last.y()));
    }
    line.endLayout();
    line.draw(&p, rect.topLeft());
}

} // namespace qv
