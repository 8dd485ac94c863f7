/*
 * Lays out a row in which items are known by position: the last but one is the text, and the
 * others are buttons, skipped while hidden. isStacked decides between one line and two from the
 * width left for the text. Both the height calculation and setGeometry ask it, so the height
 * reported matches the placing.
 */
#include "ui/chat/ChatInputRow.h"

#include <QWidget>

#include <algorithm>

namespace qv {

ChatInputRow::ChatInputRow(QWidget* parent, int leastTextWidth)
    : QLayout(parent)
    , m_leastTextWidth(leastTextWidth) {}

ChatInputRow::~ChatInputRow() {
    // A QLayout subclass owns its items and must delete them itself; those removed with takeAt
    // belong to the caller.
    qDeleteAll(m_items);
}

void ChatInputRow::addItem(QLayoutItem* item) {
    m_items.append(item);
}

void ChatInputRow::addText(QLayout* layout) {
    // Gives the nested layout this one as parent, which addItem alone does not do.
    addChildLayout(layout);
    addItem(layout);
}

QLayoutItem* ChatInputRow::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* ChatInputRow::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QLayoutItem* ChatInputRow::text() const {
    // Null with fewer than two items, so callers check it.
    return m_items.size() >= 2 ? m_items.at(m_items.size() - 2) : nullptr;
}

QList<QLayoutItem*> ChatInputRow::buttons() const {
    QList<QLayoutItem*> out;
    for (QLayoutItem* item : m_items)
        if (item != text() && !item->isEmpty())
            out.append(item);
    return out;
}

int ChatInputRow::gap() const {
    // spacing() can be -1 when no spacing is defined, which would shrink the sums.
    return std::max(0, spacing());
}

int ChatInputRow::buttonsWidth() const {
    const QList<QLayoutItem*> shown = buttons();
    int width = 0;
    for (QLayoutItem* item : shown)
        width += item->sizeHint().width();
    // Three buttons of 30, 30 and 50 with a gap of 6 need 110 + 12 = 122.
    return width + gap() * int(std::max<qsizetype>(0, shown.size() - 1));
}

int ChatInputRow::buttonsHeight() const {
    int height = 0;
    for (QLayoutItem* item : buttons())
        height = std::max(height, item->sizeHint().height());
    return height;
}

// Takes the full width, margins included. With no margins, 300 - 122 - 6 leaves 172 for the text,
// so a least width of 200 stacks the row.
bool ChatInputRow::isStacked(int width) const {
    const QMargins m = contentsMargins();
    return width - m.left() - m.right() - buttonsWidth() - gap() < m_leastTextWidth;
}

int ChatInputRow::contentHeight(int width) const {
    const QMargins m = contentsMargins();
    const int textHeight = text() ? text()->sizeHint().height() : 0;
    // This method gets the width without margins, so they are added back for isStacked.
    if (!isStacked(width + m.left() + m.right()))
        return std::max(textHeight, buttonsHeight());
    return textHeight + gap() + buttonsHeight();
}

int ChatInputRow::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return contentHeight(width - m.left() - m.right()) + m.top() + m.bottom();
}

QSize ChatInputRow::sizeHint() const {
    const QMargins m = contentsMargins();
    // Counting at least the least text width makes the preferred size a single line.
    const int textWidth = text() ? std::max(text()->sizeHint().width(), m_leastTextWidth) : 0;
    const int width = buttonsWidth() + gap() + textWidth;
    return {width + m.left() + m.right(), contentHeight(width) + m.top() + m.bottom()};
}

QSize ChatInputRow::minimumSize() const {
    const QMargins m = contentsMargins();
    // The text can stand above the buttons, so the wider of the two is enough.
    const int width = std::max(buttonsWidth(), text() ? text()->minimumSize().width() : 0);
    return {width + m.left() + m.right(), contentHeight(width) + m.top() + m.bottom()};
}

void ChatInputRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const QList<QLayoutItem*> shown = buttons();
    // If the last item is hidden there is no send button to place, and the text runs to the right
    // edge.
    QLayoutItem* send = shown.isEmpty() || shown.last() != m_items.last() ? nullptr : shown.last();
    const bool stacked = isStacked(rect.width());
    const int textHeight = text() ? text()->sizeHint().height() : 0;
    // The buttons stand on the bottom line; the text beside them, or on its own line above.
    const int bottom = area.bottom() + 1;
    int x = area.left();
    for (QLayoutItem* item : shown) {
        if (item == send)
            continue;
        const QSize size = item->sizeHint();
        item->setGeometry(QRect(x, bottom - size.height(), size.width(), size.height()));
        x += size.width() + gap();
    }
    // QRect::right() is one less than the true edge, hence the added 1.
    int right = area.right() + 1;
    if (send) {
        const QSize size = send->sizeHint();
        right -= size.width();
        send->setGeometry(QRect(right, bottom - size.height(), size.width(), size.height()));
        right -= gap();
    }
    // In a 400 wide area with those three buttons, x is 72 and right is 400 - 50 - 6 = 344, so the
    // text gets 272, the same width isStacked compares.
    if (QLayoutItem* t = text()) {
        if (stacked)
            t->setGeometry(QRect(area.left(), area.top(), area.width(), textHeight));
        else
            t->setGeometry(QRect(x, bottom - textHeight, std::max(0, right - x), textHeight));
    }
}

} // namespace qv
