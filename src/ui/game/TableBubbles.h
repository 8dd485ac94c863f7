#pragma once

#include <QList>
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

    // Where a bubble points and what the user must be able to click while it shows (the calls of
    // the bidding box, the words in the middle of the table), in its view's coordinates.
    struct Place {
        QRect anchor;
        QList<QRect> keepClear;
    };

    // `place` tells where things are on the view now: asked again as the view changes size, so that
    // the bubble goes with its anchor. The bubble stands on a side of its anchor clear of what it
    // keeps clear, and waits for another time when no side is. `shown` runs when the bubble comes
    // on screen; `closed` (may be empty) runs once it has gone, also when it could not show.
    virtual void addBubble(const QString& text, QWidget* view, std::function<Place()> place, qint32 edge,
                           qint32 playerPos, std::function<void()> shown, std::function<void()> closed) = 0;
    virtual void startBubbles() = 0;

    static TableBubbles* installed();
    static void install(std::shared_ptr<TableBubbles> bubbles);
};

} // namespace qv
