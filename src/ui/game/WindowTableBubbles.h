#pragma once

#include "ui/game/TableBubbles.h"

#include <QSize>

#include <optional>

namespace qv {

// The table's bubbles through the window's one bubble queue. The queue points its bubbles at
// widgets, so each anchor rectangle gets an empty marker widget that lives as long as its bubble.
class WindowTableBubbles : public TableBubbles {
public:
    void addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge, qint32 playerPos,
                   const QRect& keepClear, std::function<void()> shown,
                   std::function<void()> closed) override;
    void startBubbles() override;

    // The side of `anchor` (0 left, 1 below, 2 right, 3 above) where a frame of `size` stands
    // inside `bounds` without meeting `keepClear`: the asked one, its opposite, then the two
    // others. None when no side is clear. All rectangles in one coordinate system.
    static std::optional<qint32> clearEdge(const QRect& anchor, const QRect& bounds, const QSize& size,
                                           qint32 edge, const QRect& keepClear);
};

} // namespace qv
