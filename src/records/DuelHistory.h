#pragma once

#include "model/GamePlayer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class DuelHistory;
using DuelHistoryPtr = std::shared_ptr<DuelHistory>;

// Everything between the signed-in player (player1) and one opponent (player2) about duels.
class DuelHistory {
public:
    // 0 no duel, 1 to play, 2 challenge sent, 3 challenge received, 4 waiting for the opponent.
    enum DuelStatus : qint64 { noDuel = 0, toPlay, challengeSent, challengeReceived, waitingForOpponent };

    // Never fails: a missing or mistyped value keeps its default, the players are read in their
    // dictionary form, and a status outside 0 to 4 reads as noDuel with a log line.
    static DuelHistoryPtr fromDictionnary(const QJsonObject& dictionary);
    // No duel, no dates, empty ids and no duels counted.
    static DuelHistoryPtr withPlayers(GamePlayerPtr player1, GamePlayerPtr player2);
    // The same keys as read; the players in their coded form, dates in milliseconds.
    QJsonObject toJson() const;

    const GamePlayerPtr& player1() const { return m_player1; }
    const GamePlayerPtr& player2() const { return m_player2; }
    qint64 statusType() const { return m_statusType; }
    // The screens only set noDuel, when the duel they show has expired.
    void setStatusType(qint64 v) { m_statusType = v; }
    const std::optional<QDateTime>& expirationDate() const { return m_expirationDate; }
    const std::optional<QDateTime>& lastChallengeDate() const { return m_lastChallengeDate; }
    // 0 none; any other value a reset request is pending (2: asked by the opponent).
    qint64 resetRequest() const { return m_resetRequest; }
    const QString& duelID() const { return m_duelID; }
    const QString& tournamentID() const { return m_tournamentID; }
    qint64 nbWinPlayer1() const { return m_nbWinPlayer1; }
    qint64 nbWinPlayer2() const { return m_nbWinPlayer2; }
    qint64 nbDraw() const { return m_nbDraw; }

    // At least one duel won or drawn.
    bool hasHistory() const;
    // The signed-in player (me; none when nobody is signed in) is one of the two.
    bool containsMeAsPlayer(std::optional<qint64> me) const;

private:
    GamePlayerPtr m_player1 = std::make_shared<GamePlayer>();
    GamePlayerPtr m_player2 = std::make_shared<GamePlayer>();
    qint64 m_statusType = noDuel;
    std::optional<QDateTime> m_expirationDate;
    std::optional<QDateTime> m_lastChallengeDate;
    qint64 m_resetRequest = 0;
    QString m_duelID;
    QString m_tournamentID;
    qint64 m_nbWinPlayer1 = 0;
    qint64 m_nbWinPlayer2 = 0;
    qint64 m_nbDraw = 0;
};

} // namespace qv
