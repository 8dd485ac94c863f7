#pragma once

#include "ui/game/TableBubbles.h"

namespace qv {

// The table's bubbles through the window's one bubble queue. The queue points its bubbles at
// widgets, so the anchor and each rectangle kept clear get an empty marker widget that lives as
// long as its bubble and moves as the table lays out a new size.
class WindowTableBubbles : public TableBubbles {
public:
    void addBubble(const QString& text, QWidget* view, std::function<Place()> place, qint32 edge,
                   qint32 playerPos, std::function<void()> shown, std::function<void()> closed) override;
    void startBubbles() override;
};

} // namespace qv
