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
    // also when it could not show.
    virtual void addBubble(const QString& text, QWidget* view, const QRect& anchor, qint32 edge,
                           qint32 playerPos, std::function<void()> shown, std::function<void()> closed) = 0;
    virtual void startBubbles() = 0;

    static TableBubbles* installed();
    static void install(std::shared_ptr<TableBubbles> bubbles);
};

} // namespace qv
