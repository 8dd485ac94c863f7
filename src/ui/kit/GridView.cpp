/*
 * Lays out a scrolling grid with a small pool of reused cards. Resizing, scrolling and reloading
 * all end in layoutItems(), which asks the data source for the count, works out the range of
 * indexes in view and gives each a card: the one it had, an idle one, or a new one. Cards out of
 * view are hidden and kept.
 */
#include "ui/kit/GridView.h"

#include "ui/kit/QVXScroller.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace qv {

GridView::GridView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new QVXScroller(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
}

void GridView::setItemSize(const QSize& size) {
    // Both sides stay at least 1, since the layout divides by them.
    m_itemSize = size.expandedTo(QSize(1, 1));
    layoutItems(true);
}

void GridView::setDataSource(GridDataSource* source) {
    m_source = source;
    // Only clearing acts at once; a new source shows its items at the next layout, for instance
    // through reloadData().
    if (!source) {
        for (QWidget* card : std::as_const(m_shown))
            card->hide();
        m_idle += m_shown.values();
        m_shown.clear();
        m_count = 0;
    }
}

void GridView::setBackgroundColor(const QColor& color) {
    m_background = color;
    viewport()->update();
}

int GridView::columns() const {
    // A view narrower than one item still gets one column, which also keeps the row arithmetic
    // from dividing by zero.
    return std::max(1, viewport()->width() / m_itemSize.width());
}

void GridView::reloadData() {
    layoutItems(true);
}

void GridView::scrollToItem(int index) {
    if (index < 0 || index >= m_count)
        return;
    const int top = (index / columns()) * m_itemSize.height();
    QScrollBar* bar = verticalScrollBar();
    // Moves no further than needed: with rows of 130 and a view of 300 at 0, row 2 ends at 390, so
    // the bar goes to 90.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_itemSize.height() > bar->value() + viewport()->height())
        bar->setValue(top + m_itemSize.height() - viewport()->height());
}

QSize GridView::sizeHint() const {
    return {m_itemSize.width() * 4, m_itemSize.height() * 2};
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutItems(false);
}

void GridView::scrollContentsBy(int, int) {
    layoutItems(false);
}

void GridView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_background);
}

void GridView::layoutItems(bool refill) {
    m_count = m_source ? std::max(0, m_source->numberOfItems(*this)) : 0;
    const int cols = columns();
    // Rounds up: 9 items in 4 columns take 3 rows.
    const int rows = (m_count + cols - 1) / cols;
    const QSize view = viewport()->size();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, view.height()));
    bar->setRange(0, std::max(0, rows * m_itemSize.height() - view.height()));
    // Read after setRange(), which pulls the value back when the content has become shorter.
    const int top = bar->value();
    const int firstRow = top / m_itemSize.height();
    // Uses the last visible pixel: a view of 260 with rows of 130 ends in row 1, not row 2.
    const int lastRow = (top + std::max(0, view.height() - 1)) / m_itemSize.height();
    const int first = std::min(m_count, firstRow * cols);
    const int last = std::min(m_count, (lastRow + 1) * cols); // one past the end

    // Cards still in view keep their item unless everything is filled again.
    QHash<int, QWidget*> shown;
    QList<QWidget*> free = m_idle;
    for (auto it = m_shown.constBegin(); it != m_shown.constEnd(); ++it) {
        if (!refill && it.key() >= first && it.key() < last)
            shown.insert(it.key(), it.value());
        else
            free.append(it.value());
    }
    const int left = std::max(0, (view.width() - cols * m_itemSize.width()) / 2);
    for (int i = first; i < last; ++i) {
        QWidget* card = shown.value(i);
        if (!card) {
            card = free.isEmpty() ? m_source->makeItem(*this, viewport()) : free.takeLast();
            m_source->fillItem(*this, card, i);
            shown.insert(i, card);
        }
        // Kept cards are placed again too, as their position depends on the scroll offset.
        card->setGeometry(left + (i % cols) * m_itemSize.width(), (i / cols) * m_itemSize.height() - top,
                          m_itemSize.width(), m_itemSize.height());
        card->show();
    }
    for (QWidget* card : std::as_const(free))
        card->hide();
    m_shown = shown;
    m_idle = free;
    viewport()->update();
}

} // namespace qv
