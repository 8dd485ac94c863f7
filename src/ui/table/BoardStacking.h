#pragma once

class QGraphicsItem;
class QGraphicsScene;

namespace qv {

// The drawing order of a board's items follows their tags: card views carry their own, other
// items may be given one here (-1 when none). Sorting assigns z values once; a later tag change
// does not move an item until the next sort.
class BoardStacking {
public:
    BoardStacking() = delete;

    static int tagOf(const QGraphicsItem* item);
    static void setTag(QGraphicsItem* item, int tag);
    // Ascending tag; equal tags keep their current stacking order.
    static void sortByTag(QGraphicsScene* scene);
    // Puts the item above every other top-level item of its scene.
    static void bringToFront(QGraphicsItem* item);
};

} // namespace qv
