#pragma once

namespace qv {

class CardView;

// Told of clicks on a card view; the game table and the lesson player adopt it.
class CardViewDelegate {
public:
    virtual ~CardViewDelegate() = default;
    virtual void cardTouched(CardView* cardView) = 0;
};

} // namespace qv
