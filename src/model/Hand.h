#pragma once

#include "model/Card.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace qv {

class Hand;
using HandPtr = std::shared_ptr<Hand>;

// The cards of one seat, kept sorted (spades, hearts, clubs, diamonds, each from the ace down)
// after every addition, with their high-card points. A hand may hold the same card twice.
class Hand {
public:
    Hand() = default;

    void addCardWithValue(qint64 value, qint64 color);
    void addCard(const CardPtr& card);
    // Removes that very object, every time it occurs.
    void removeCard(const CardPtr& card);
    void clear(); // leaves PHNum as it is until the next change

    void sort();
    void sortBackward();
    void updatePHNum();
    // High-card points of a card: jack 1 to ace 4.
    static constexpr qint32 pointsOf(qint64 value) {
        return value >= 9 && value <= 12 ? qint32(value - 8) : 0;
    }

    CardPtr getCardWithValue(qint64 value, qint64 color) const;
    bool hasCardWithValue(qint64 value, qint64 color) const;
    bool hasColor(qint64 color) const;

    qint64 numberOfCardsForColor(qint64 color) const;
    // With considerPlayed, only cards not yet played count.
    qint64 numberOfCardsForColor(qint64 color, bool considerPlayed) const;
    qint64 numberOfColors(bool considerPlayed) const;
    qint64 maxNumberOfCardsInColor() const;
    CardPtr lowestCardInColor(qint64 color) const;

    QString description() const;

    const QList<CardPtr>& cards() const { return m_cards; }
    void setCards(QList<CardPtr> cards) { m_cards = std::move(cards); } // neither sorts nor recounts
    qint32 PHNum() const { return m_PHNum; }
    void setPHNum(qint32 points) { m_PHNum = points; }
    qint32 playerNum() const { return m_playerNum; }
    void setPlayerNum(qint32 player) { m_playerNum = player; }

private:
    QList<CardPtr> m_cards;
    qint32 m_PHNum = 0;
    qint32 m_playerNum = -1;
};

} // namespace qv
