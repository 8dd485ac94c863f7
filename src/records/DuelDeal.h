#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class DuelDeal;
using DuelDealPtr = std::shared_ptr<DuelDeal>;

// One deal of a duel tournament, with what happened at the player's table (1) and at the
// opponent's (2). The declarer seats and contracts are derived once from the texts.
class DuelDeal {
public:
    // Never fails: a missing or mistyped value takes its default.
    static DuelDealPtr fromDictionnary(const QJsonObject& dictionary);
    // The same keys as read; the derived seats and contracts are left out.
    QJsonObject toJson() const;

    const std::optional<QString>& dealID() const { return m_dealID; }
    // IMPs for player1: positive when player1 did better.
    double result() const { return m_result; }
    // Seats 0 N, 1 E, 2 S, 3 W; -1 without a declarer.
    qint64 declarer1() const { return m_declarer1; }
    qint64 declarer2() const { return m_declarer2; }
    const std::optional<QString>& gameIDPlayer1() const { return m_gameIDPlayer1; }
    const std::optional<QString>& gameIDPlayer2() const { return m_gameIDPlayer2; }
    qint64 nbTricksPlayer1() const { return m_nbTricksPlayer1; }
    qint64 nbTricksPlayer2() const { return m_nbTricksPlayer2; }
    qint64 scorePlayer1() const { return m_scorePlayer1; }
    qint64 scorePlayer2() const { return m_scorePlayer2; }
    bool playedPlayer1() const { return m_playedPlayer1; }
    bool playedPlayer2() const { return m_playedPlayer2; }
    const std::optional<QString>& leadPlayer1() const { return m_leadPlayer1; }
    const std::optional<QString>& leadPlayer2() const { return m_leadPlayer2; }
    const std::optional<Contract>& contract1() const { return m_contract1; }
    const std::optional<Contract>& contract2() const { return m_contract2; }

private:
    std::optional<QString> m_dealID;
    double m_result = 0.0;
    std::optional<QString> m_declarerPlayer1;
    std::optional<QString> m_declarerPlayer2;
    std::optional<QString> m_gameIDPlayer1;
    std::optional<QString> m_gameIDPlayer2;
    qint64 m_nbTricksPlayer1 = 0;
    qint64 m_nbTricksPlayer2 = 0;
    qint64 m_scorePlayer1 = 0;
    qint64 m_scorePlayer2 = 0;
    bool m_playedPlayer1 = false;
    bool m_playedPlayer2 = false;
    std::optional<QString> m_leadPlayer1;
    std::optional<QString> m_leadPlayer2;
    std::optional<QString> m_contractPlayer1;
    std::optional<QString> m_contractPlayer2;

    qint64 m_declarer1 = -1;
    qint64 m_declarer2 = -1;
    std::optional<Contract> m_contract1;
    std::optional<Contract> m_contract2;
};

} // namespace qv
