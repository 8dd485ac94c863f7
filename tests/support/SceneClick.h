#pragma once

// Clicks on the items of a graphics view as a user reaches them. Header-only.

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTest>

#include <optional>

namespace qv::test {

// A point of the item that a click on the view reaches first; none when it is covered.
inline std::optional<QPoint> visiblePoint(QGraphicsView* view, QGraphicsItem* item) {
    const QRectF box = item->boundingRect();
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const QPointF local(box.left() + box.width() * i / 8, box.top() + box.height() * j / 8);
            const QPoint at = view->mapFromScene(item->mapToScene(local));
            if (view->viewport()->rect().contains(at) && view->itemAt(at) == item)
                return at;
        }
    return std::nullopt;
}

inline bool click(QGraphicsView* view, QGraphicsItem* item) {
    const std::optional<QPoint> at = visiblePoint(view, item);
    if (at)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *at);
    return at.has_value();
}

} // namespace qv::test
