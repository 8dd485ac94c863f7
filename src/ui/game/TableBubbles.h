#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qv {

// Where the table's first-use bubbles are queued: one bubble points at a rectangle of a view; the
// queue shows them one after the other. Without an installed queue the table shows none.
class TableBubbles {
public:
    virtual ~TableBubbles() = default;

    // `shown` runs when the bubble comes on screen; `closed` (may be empty) runs once it has gone,
    // also when it could not show. `keepClear` (the view's coordinates, may be empty) is what the
    // user must be able to click while the bubble shows: it stands on a side of its anchor clear of
    // it, and waits for another time when no side is.
    virtual void addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge,
                           qint32 playerPos, const QRect& keepClear, std::function<void()> shown,
                           std::function<void()> closed) = 0;
    virtual void startBubbles() = 0;

    static TableBubbles* installed();
    static void install(std::shared_ptr<TableBubbles> bubbles);
};

} // namespace qv
