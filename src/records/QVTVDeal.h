#pragma once

#include "model/Card.h"
#include "model/Contract.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "records/QVTVPlayer.h"
#include "records/QVTVTeam.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace qv {

class QVTVDeal;
using QVTVDealPtr = std::shared_ptr<QVTVDeal>;

// The state of the deal shown at a broadcast table. A DEAL event makes it; the table's later steps
// move it forward. It checks no bridge rule beyond whose turn it is and whether a seat still holds
// a card: trick winners and the contract arrive with the events.
class QVTVDeal {
public:
    // Two sets of four empty hands, no dealer, an empty winner text.
    QVTVDeal();

    // The value of a DEAL event. The distribution is deciphered with the shared key; a text that
    // cannot be deciphered leaves the hands empty and the rest is read as usual.
    static QVTVDealPtr fromDictionary(const QJsonObject& dictionary);

    qint64 dealIndex() const { return m_dealIndex; }
    void setDealIndex(qint64 v) { m_dealIndex = v; }
    qint64 nbDeals() const { return m_nbDeals; }
    void setNbDeals(qint64 v) { m_nbDeals = v; }
    qint64 dealer() const { return m_dealer; }
    void setDealer(qint64 v) { m_dealer = v; }
    // "A" all, "N" North-South, "E" East-West, "L" none.
    const std::optional<QString>& vulnerability() const { return m_vulnerability; }
    void setVulnerability(const std::optional<QString>& v) { m_vulnerability = v; }
    // 52 owner letters in clear.
    const std::optional<QString>& distribution() const { return m_distribution; }
    void setDistribution(const std::optional<QString>& v) { m_distribution = v; }
    // The cards each seat still holds; a played card leaves.
    const std::array<HandPtr, 4>& players() const { return m_players; }
    // Each seat's whole hand; a played card stays, marked played.
    const std::array<HandPtr, 4>& hands() const { return m_hands; }
    const QList<QVBidPtr>& playedBids() const { return m_playedBids; }
    // Replaces the auction; the turn stays.
    void setPlayedBids(const QList<QVBidPtr>& v) { m_playedBids = v; }
    const QList<CardPtr>& playedCards() const { return m_playedCards; }
    qint64 claimPlayer() const { return m_claimPlayer; }
    void setClaimPlayer(qint64 v) { m_claimPlayer = v; }
    qint64 claimStep() const { return m_claimStep; }
    void setClaimStep(qint64 v) { m_claimStep = v; }
    const std::optional<qint64>& currentPlayer() const { return m_currentPlayer; }
    void setCurrentPlayer(const std::optional<qint64>& v) { m_currentPlayer = v; }
    // One seat letter per completed trick, in trick order.
    const std::optional<QString>& tricksWinner() const { return m_tricksWinner; }
    const std::optional<Contract>& contract() const { return m_contract; }
    // A contract gives the turn to the opening leader, the seat after the declarer.
    void setContract(const std::optional<Contract>& contract);
    const QList<CardPtr>& currentTrick() const { return m_currentTrick; }
    const QList<QList<CardPtr>>& tricks() const { return m_tricks; }
    const QVTVTeamPtr& teamNS() const { return m_teamNS; }
    void setTeamNS(const QVTVTeamPtr& v) { m_teamNS = v; }
    const QVTVTeamPtr& teamEW() const { return m_teamEW; }
    void setTeamEW(const QVTVTeamPtr& v) { m_teamEW = v; }
    const QVTVPlayerPtr& playerNorth() const { return m_playerNorth; }
    void setPlayerNorth(const QVTVPlayerPtr& v) { m_playerNorth = v; }
    const QVTVPlayerPtr& playerEast() const { return m_playerEast; }
    void setPlayerEast(const QVTVPlayerPtr& v) { m_playerEast = v; }
    const QVTVPlayerPtr& playerSouth() const { return m_playerSouth; }
    void setPlayerSouth(const QVTVPlayerPtr& v) { m_playerSouth = v; }
    const QVTVPlayerPtr& playerWest() const { return m_playerWest; }
    void setPlayerWest(const QVTVPlayerPtr& v) { m_playerWest = v; }

    bool hasTeamsAndPlayers() const;
    qint64 numberOfBids(qint64 player) const;
    // Appends the bid and passes the turn to the next seat.
    void addBid(const QVBidPtr& bid);
    // Plays the card when its seat still holds it; false, and nothing changed, otherwise.
    bool playCard(const CardPtr& card);
    // Empties the current trick when it is complete; the trick is not kept.
    void clearCompletedTrick();
    // Moves the current trick, whatever it holds, to the completed tricks (also known as collectTrick).
    void endTrick();
    // Stores the winners and gives the turn to the last one (-1 for a character that is no seat).
    void setTricksWinner(const std::optional<QString>& winners);
    // Tricks of the declaring side, with "/" and the tricks required when asked.
    std::optional<QString> declarerTricksText(bool withRequired) const;
    std::optional<QString> defenceTricksText() const;

private:
    std::optional<qint64> declarerSideTricks(bool declarerSide) const;
    void readDistribution(const QString& plain);

    qint64 m_dealIndex = -1;
    qint64 m_nbDeals = 0;
    qint64 m_dealer = -1;
    std::optional<QString> m_vulnerability;
    std::optional<QString> m_distribution;
    std::array<HandPtr, 4> m_players;
    std::array<HandPtr, 4> m_hands;
    QList<QVBidPtr> m_playedBids;
    QList<CardPtr> m_playedCards;
    qint64 m_claimPlayer = -1;
    qint64 m_claimStep = -1;
    std::optional<qint64> m_currentPlayer;
    std::optional<QString> m_tricksWinner = QString();
    std::optional<Contract> m_contract;
    QList<CardPtr> m_currentTrick;
    QList<QList<CardPtr>> m_tricks;
    QVTVTeamPtr m_teamNS;
    QVTVTeamPtr m_teamEW;
    QVTVPlayerPtr m_playerNorth;
    QVTVPlayerPtr m_playerEast;
    QVTVPlayerPtr m_playerSouth;
    QVTVPlayerPtr m_playerWest;
};

} // namespace qv
