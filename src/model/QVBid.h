#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVBid;
using QVBidPtr = std::shared_ptr<QVBid>;

// One call of the auction. Strains run in auction order C 0, D 1, H 2, S 3, N 4, and 5 for the
// special calls, whose value tells them apart: 7 pass, 8 double, 9 redouble, 10 "NC", 11 question.
// Levels 1..7 are values 0..6.
class QVBid {
public:
    static constexpr qint64 kSpecialColor = 5;
    static constexpr qint64 kPass = 7;
    static constexpr qint64 kDouble = 8;
    static constexpr qint64 kRedouble = 9;
    static constexpr qint64 kNC = 10;
    static constexpr qint64 kQuestion = 11;

    QVBid() = default; // unset: value, color and player -1
    QVBid(qint64 value, qint64 color, qint64 player, bool isAlert);

    // Game server token: call, optional seat letter, optional "A" when alerted ("1CN", "X1WA").
    static QVBidPtr fromServerBid(const QString& text);
    // Live broadcast call; seat and alert flag given.
    static QVBidPtr fromQVTVValue(const QString& text, qint64 player, bool isAlert);

    // Both read the first two characters only; unknown texts give -1.
    static qint64 valueFromWebBid(const QString& text);
    static qint64 colorFromWebBid(const QString& text);

    // Absent for a special value without a text (logged); the seat form knows the question call.
    static std::optional<QString> stringForBidWithValue(qint64 value, qint64 color);
    static std::optional<QString> stringForBidWithValue(qint64 value, qint64 color, qint64 player);
    // Strain to card suit: C 2, D 3, H 1, S 0, others -1.
    static qint64 bidColorToCardColor(qint64 color);

    std::optional<QString> toString() const; // with the seat letter when there is a seat
    std::optional<QString> toUlvaneString() const;
    QString toPBNString() const;
    QString description() const;

    bool isPass() const { return m_color == kSpecialColor && m_value == kPass; }
    bool isX1() const { return m_color == kSpecialColor && m_value == kDouble; }
    bool isXX() const { return m_color == kSpecialColor && m_value == kRedouble; }

    qint64 distanceWith(const QVBid& other) const;
    // -1, 0 or +1; special calls order below the others, and among them a greater value is lower.
    int compareWith(const QVBid& other) const;

    void reset(); // keeps alertComment

    bool isAlert() const { return m_isAlert; }
    void setIsAlert(bool isAlert) { m_isAlert = isAlert; }
    qint64 value() const { return m_value; }
    void setValue(qint64 value) { m_value = value; }
    qint64 color() const { return m_color; }
    void setColor(qint64 color) { m_color = color; }
    qint64 player() const { return m_player; }
    void setPlayer(qint64 player) { m_player = player; }
    const std::optional<QString>& alertComment() const { return m_alertComment; }
    void setAlertComment(const std::optional<QString>& comment) { m_alertComment = comment; }

private:
    bool m_isAlert = false;
    qint64 m_value = -1;
    qint64 m_color = -1;
    qint64 m_player = -1;
    std::optional<QString> m_alertComment;
};

} // namespace qv
