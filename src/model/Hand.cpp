/*
 * Keeps a seat's cards as a list of shared pointers together with their point total. Both add
 * methods give the card the seat's number, sort the list and recount; removal only recounts, since
 * taking cards out leaves the order intact. The queries scan the list and do not need it sorted.
 * Cards are dereferenced throughout, so the list must hold no null pointer.
 */
#include "model/Hand.h"

#include <algorithm>

namespace qv {

void Hand::addCardWithValue(qint64 value, qint64 color) {
    m_cards.append(std::make_shared<Card>(value, color, m_playerNum));
    sort();
    updatePHNum();
}

void Hand::addCard(const CardPtr& card) {
    if (!card)
        return;
    // The object is shared, so the caller's card changes its player too.
    card->setPlayer(m_playerNum);
    m_cards.append(card);
    sort();
    updatePHNum();
}

void Hand::removeCard(const CardPtr& card) {
    m_cards.removeAll(card);
    updatePHNum();
}

void Hand::clear() {
    m_cards.clear();
}

// The comparators never answer "equal", so they are turned into strict orders: a card sorts
// before another only when the comparison says so both ways round.
void Hand::sort() {
    // Cards that neither comparison puts first keep the order they had, because the sort is
    // stable.
    std::stable_sort(m_cards.begin(), m_cards.end(), [](const CardPtr& a, const CardPtr& b) {
        return a->compare(*b) < 0 && b->compare(*a) > 0;
    });
}

void Hand::sortBackward() {
    // This order lasts until the next added card, which sorts the usual way again.
    std::stable_sort(m_cards.begin(), m_cards.end(), [](const CardPtr& a, const CardPtr& b) {
        return a->compareBackward(*b) < 0 && b->compareBackward(*a) > 0;
    });
}

void Hand::updatePHNum() {
    qint32 points = 0;
    // Played cards count too. An ace, a king and a jack give 4 + 3 + 1 = 8.
    for (const CardPtr& card : std::as_const(m_cards))
        points += pointsOf(card->value());
    m_PHNum = points;
}

CardPtr Hand::getCardWithValue(qint64 value, qint64 color) const {
    for (const CardPtr& card : m_cards)
        if (card->value() == value && card->color() == color)
            return card;
    return nullptr;
}

bool Hand::hasCardWithValue(qint64 value, qint64 color) const {
    return getCardWithValue(value, color) != nullptr;
}

bool Hand::hasColor(qint64 color) const {
    return std::any_of(m_cards.begin(), m_cards.end(),
                       [color](const CardPtr& c) { return c->color() == color; });
}

qint64 Hand::numberOfCardsForColor(qint64 color) const {
    return numberOfCardsForColor(color, false);
}

qint64 Hand::numberOfCardsForColor(qint64 color, bool considerPlayed) const {
    return std::count_if(m_cards.begin(), m_cards.end(), [&](const CardPtr& c) {
        return c->color() == color && !(considerPlayed && c->played());
    });
}

qint64 Hand::numberOfColors(bool considerPlayed) const {
    qint64 colors = 0;
    // With considerPlayed, a suit whose cards have all been played does not count.
    for (qint64 color = 0; color < 4; ++color)
        if (numberOfCardsForColor(color, considerPlayed) > 0)
            ++colors;
    return colors;
}

qint64 Hand::maxNumberOfCardsInColor() const {
    qint64 most = 0;
    for (qint64 color = 0; color < 4; ++color)
        most = std::max(most, numberOfCardsForColor(color));
    return most;
}

CardPtr Hand::lowestCardInColor(qint64 color) const {
    CardPtr lowest;
    // The strict comparison keeps the first of two equal cards; the result stays null when the
    // hand has no card of that color.
    for (const CardPtr& card : m_cards)
        if (card->color() == color && (!lowest || card->value() < lowest->value()))
            lowest = card;
    return lowest;
}

QString Hand::description() const {
    QString text;
    for (const CardPtr& card : m_cards)
        text += card->toString() + QLatin1Char(' ');
    return text;
}

} // namespace qv
