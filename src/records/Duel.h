#pragma once

#include "model/GamePlayer.h"
#include "records/DuelDeal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Duel;
using DuelPtr = std::shared_ptr<Duel>;

// One duel tournament between the player (player1) and an opponent (player2), with its deals.
class Duel {
public:
    // Never fails: a mistyped value takes its default; a player that is not an object is an empty
    // player (id -1); elements of "listDeal" that are not objects are left out, the others keep
    // their order.
    static DuelPtr fromDictionary(const QJsonObject& dictionary);
    // The same keys as read; the players in their coded form.
    QJsonObject toJson() const;

    const QString& playerDuelID() const { return m_playerDuelID; }
    const QString& tournamentID() const { return m_tournamentID; }
    const GamePlayerPtr& player1() const { return m_player1; }
    const GamePlayerPtr& player2() const { return m_player2; }
    const QList<DuelDealPtr>& deals() const { return m_deals; }
    // As the server counts them; the list may hold fewer.
    qint64 dealCount() const { return m_dealCount; }

    // Whole IMPs won deal by deal: results between -1 and 1 add nothing.
    qint64 scoreForPlayer1() const;
    qint64 scoreForPlayer2() const;
    qint64 numDealPlayedByPlayer1() const;
    bool fullyPlayed() const;
    bool fullyPlayedByAllPlayers() const;
    // The first deal player1 has not played; none when all are played or it has no id.
    std::optional<QString> IDOfFirstUnplayedDeal() const;

private:
    QString m_playerDuelID;
    QString m_tournamentID;
    GamePlayerPtr m_player1 = std::make_shared<GamePlayer>();
    GamePlayerPtr m_player2 = std::make_shared<GamePlayer>();
    QList<DuelDealPtr> m_deals;
    qint64 m_dealCount = 0;
};

} // namespace qv
