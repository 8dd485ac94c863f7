#pragma once

#include "engine/LocalBoard.h"
#include "engine/LocalGameEvent.h"
#include "model/Deal.h"

#include <QJsonObject>

#include <array>
#include <optional>

namespace qv::local {

// One game at a local table: the deal, its auction and play, the robots that sit where the
// player id is -2 or below, and the score. Every action answers the game events it causes, in the
// order the table reads them; the server appends them to the session's event log. Robots act
// only when asked (playRobot / playRobots), so that a server can space their actions out.
class LocalGame {
public:
    enum class Refusal { None, NotCurrentPlayer, BidNotValid, CardNotValid };
    struct Result {
        Refusal refusal = Refusal::None;
        LocalGameEvents events;
    };
    enum class Phase { Auction, Play, Finished };

    LocalGame(const LocalBoard& board, const std::array<qint64, 4>& playerIDs);
    // The deal is shared by pointer: a copy would play the same cards twice.
    LocalGame(const LocalGame&) = delete;
    LocalGame& operator=(const LocalGame&) = delete;

    static bool isRobotID(qint64 playerID) { return playerID <= -2; }
    bool isRobot(qint64 seat) const;

    // BEGIN_GAME with the seat to act.
    LocalGameEvents begin() const;
    // A call from a seat, in the server's form without seat ("1C".."7N", "PA", "X1", "X2").
    Result playBid(qint64 seat, const QString& bid);
    // A card for the seat to act, in the server's form without seat ("AS", "TD"), from the seat
    // that plays it: the declaring side's player plays both hands of that side.
    Result playCard(qint64 seat, const QString& card);
    // A claim of that many of the remaining tricks; accepted (END_GAME) only when the claimer's
    // side takes at least that many against every play of the other side; absent when refused.
    std::optional<LocalGameEvents> claim(qint64 seat, qint64 tricks);

    // Test hook: a robot declarer spreads its cards (GAME_SPREAD); nothing when the declarer is
    // not a robot, the play is not on or a spread already waits.
    LocalGameEvents spreadByRobotDeclarer();
    bool spreadPending() const { return m_spreadPending; }
    // The answer to the spread: accepted ends the deal with every remaining trick to the declaring
    // side (GAME_SPREAD_RESULT, END_GAME); refused lets the play go on. Absent without a spread.
    std::optional<LocalGameEvents> answerSpread(bool accepted);

    // The seat whose player acts for that seat now.
    qint64 controllerOf(qint64 seat) const;
    // A robot declarer plays the dummy even when the dummy is a person's: where the robot stands in
    // for a partner the table shows as a person, whose dummy then only watches.
    void setDeclarerPlaysDummy(bool on) { m_declarerPlaysDummy = on; }
    bool declarerPlaysDummy() const { return m_declarerPlaysDummy; }
    bool robotMustAct() const;
    // One robot action; nothing when a human is to act or the game is over.
    LocalGameEvents playRobot();
    // Robot actions until a human is to act or the game is over.
    LocalGameEvents playRobots();
    // Off for history the server makes up by the hundred: the declarer's late-play search is
    // most of a robot's time.
    void setLatePlaySearch(bool on) { m_latePlaySearch = on; }

    // The start answer's "currentDeal".
    QJsonObject currentDeal(qint64 index, const QString& dealID) const;

    Phase phase() const { return m_phase; }
    bool isFinished() const { return m_phase == Phase::Finished; }
    const Deal& deal() const { return *m_deal; }
    const LocalBoard& board() const { return m_board; }
    qint64 playerID(qint64 seat) const { return seat >= 0 && seat < 4 ? m_playerIDs.at(seat) : -1; }
    // The seat of a player at this table, -1 when he is not seated.
    qint64 seatOf(qint64 playerID) const;
    // Calls and cards played so far.
    qint64 step() const;
    qint64 currentPlayer() const { return m_deal->currentPlayer(); }
    // North-South's score once finished.
    qint64 score() const { return m_score; }
    qint64 declarerTricks() const { return m_declarerTricks; }
    const QString& tricksWinner() const { return m_tricksWinner; }

private:
    LocalGameEvents applyCall(const QVBid& call);
    LocalGameEvents applyCard(qint64 value, qint64 color);
    LocalGameEvents finish();
    QList<QVBid> calls() const;

    LocalBoard m_board;
    std::array<qint64, 4> m_playerIDs;
    DealPtr m_deal;
    Phase m_phase = Phase::Auction;
    QString m_tricksWinner;
    qint64 m_score = 0;
    qint64 m_declarerTricks = 0;
    bool m_spreadPending = false;
    bool m_latePlaySearch = true;
    bool m_declarerPlaysDummy = false;
};

} // namespace qv::local
