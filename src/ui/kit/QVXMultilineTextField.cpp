/*
 * Lays out a wrapping label that can act as a link and can end its last visible line with an
 * ellipsis. QLabel draws the text unless truncation and word wrap are both on; then paintEvent()
 * draws the lines that truncatedLines() works out for the contents rectangle. While truncation is
 * on the height no longer follows the width, since the number of lines then depends on the height
 * given.
 */
#include "ui/kit/QVXMultilineTextField.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace qv {

QVXMultilineTextField::QVXMultilineTextField(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(2, 0, 2, 0);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

bool QVXMultilineTextField::hasHeightForWidth() const {
    return !m_truncatesLastVisibleLine && QLabel::hasHeightForWidth();
}

void QVXMultilineTextField::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A resize that arrives while updateGeometry() is still running must not start another round.
    if (m_insideDeepCall)
        return;
    m_insideDeepCall = true;
    // A field 200 wide gives 196; below 4 the result stays at 0.
    m_preferredMaxLayoutWidth = qMax(0, width() - 4);
    // The height for the new width changes with the line count.
    updateGeometry();
    m_insideDeepCall = false;
}

void QVXMultilineTextField::mousePressEvent(QMouseEvent* event) {
    // With a handler set the press does not reach QLabel, so it starts no text selection.
    if (m_clickHandler && isEnabled()) {
        event->accept();
        m_clickHandler();
        return;
    }
    QLabel::mousePressEvent(event);
}

void QVXMultilineTextField::setTruncatesLastVisibleLine(bool on) {
    m_truncatesLastVisibleLine = on;
    updateGeometry();
    update();
}

QStringList QVXMultilineTextField::truncatedLines(const QString& text, const QFont& font, int width,
                                                  int height) {
    const QFontMetrics metrics(font);
    const int room = std::max(1, width);
    // A height of 50 with a line spacing of 16 holds 3 lines; a height under one spacing still
    // yields one.
    const int most = std::max(1, height / std::max(1, metrics.lineSpacing()));
    QString flat = text;
    // QTextLayout breaks at the line separator, not at a newline. The swap is one character for
    // one, so positions stay the same.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        const int from = line.textStart();
        // A text that ends exactly on the last line is not cut, as nothing follows it.
        if (lines.size() + 1 == most && from + line.textLength() < flat.size()) {
            // The last line that shows: the rest of the text, cut with an ellipsis.
            QString rest = flat.mid(from);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(metrics.elidedText(rest.simplified(), Qt::ElideRight, room));
            break;
        }
        QString shown = flat.mid(from, line.textLength());
        shown.remove(QChar::LineSeparator);
        lines.append(shown.trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList QVXMultilineTextField::shownLines() const {
    const QRect area = contentsRect();
    // Untruncated, every line is laid out and the field's edge cuts what does not fit.
    return truncatedLines(text(), font(), area.width(),
                          m_truncatesLastVisibleLine ? area.height() : std::numeric_limits<int>::max() / 2);
}

void QVXMultilineTextField::paintEvent(QPaintEvent* event) {
    if (!m_truncatesLastVisibleLine || !wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    int y = area.top();
    for (const QString& line : shownLines()) {
        // Lines stack from the top of the contents; only the horizontal part of the alignment
        // counts.
        painter.drawText(QRect(area.left(), y, area.width(), metrics.height()),
                         int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine,
                         line);
        y += metrics.lineSpacing();
    }
}

} // namespace qv
