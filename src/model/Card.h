#pragma once

#include <QString>

#include <memory>

namespace qv {

class Card;
using CardPtr = std::shared_ptr<Card>;

// One card of the pack. Suits run S 0, H 1, C 2, D 3 (the order of a sorted hand); ranks 0..12
// are two to ace. Cards have no equality: hands look them up by object or by rank and suit.
class Card {
public:
    Card() = default; // two of spades, North, not played
    Card(qint64 value, qint64 color, qint64 player)
        : m_value(value)
        , m_color(color)
        , m_player(player) {}

    // Game server token: rank, suit, optional seat letter ("AS", "TDW").
    static CardPtr fromServerString(const QString& text);
    // Live broadcast token: rank, suit; the seat is given.
    static CardPtr fromQVTVString(const QString& text, qint64 player);
    // LIN token: exactly two characters, rank and suit in either order and either case.
    static CardPtr fromLinString(const QString& text, qint64 player);

    // Rank from the first character (anything unknown is an ace, 12); suit from the second (-1).
    static qint32 valueFromWebCard(const QString& text);
    static qint32 colorFromWebCard(const QString& text);

    static QString stringForCardWithValue(qint64 value, qint64 color);    // "AS"
    static QString PBNStringForCardWithValue(qint64 value, qint64 color); // "SA"

    QString toString() const;
    QString toStringWithPlayer() const;
    QString toDiagramString() const;
    QString description() const;

    // Sorting results, never 0: compare() gives suits S, H, C, D each from the ace down,
    // compareBackward() the same suits each from the two up.
    int compare(const Card& other) const;
    int compareBackward(const Card& other) const;

    qint64 value() const { return m_value; }
    void setValue(qint64 value) { m_value = value; }
    qint64 color() const { return m_color; }
    void setColor(qint64 color) { m_color = color; }
    qint64 player() const { return m_player; }
    void setPlayer(qint64 player) { m_player = player; }
    bool played() const { return m_played; }
    void setPlayed(bool played) { m_played = played; }

private:
    qint64 m_value = 0;
    qint64 m_color = 0;
    qint64 m_player = 0;
    bool m_played = false;
};

} // namespace qv
