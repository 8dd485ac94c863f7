#pragma once

#include "model/Card.h"
#include "model/Contract.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "model/ServerDealState.h"
#include "model/Table.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

namespace qv {

class Deal;
using DealPtr = std::shared_ptr<Deal>;

// One bridge deal: the hands, the calls and cards played so far, the contract, the seat to act,
// a claim and the result. Seats are 0 North .. 3 West, -1 none; card suits 0 spades, 1 hearts,
// 2 clubs, 3 diamonds; cards 4t..4t+3 of playedCards form trick t. The rule operations gate the
// user's input and the display; the server's answers decide the deal.
class Deal {
public:
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    Deal();

    // The deal a server state describes. With keepDistribution the hands keep all their cards and
    // the played cards are separate objects; without it the played cards leave the hands. Bad
    // tokens, cards past the 52nd and claims of more than 13 tricks are skipped with a log line; a
    // distribution that is not 13 cards for each seat deals nothing.
    static DealPtr fromServerDealState(const ServerDealState& state, bool keepDistribution);
    // The value of a LIN "md" command: dealer digit (1 S, 2 W, 3 N, 4 E), then the hands of South,
    // West, North and East separated by ","; a hand left empty receives every card nobody holds.
    static DealPtr fromLin(const QString& lin);
    // A PBN file; a file that cannot be read gives a fresh deal.
    static DealPtr fromPBNAtPath(const QString& path);
    // Fills this fresh deal with what the viewer of the finished deal needs; no card is copied.
    void setupDistributionFromDealForViewer(const Deal& deal);
    ServerDealState serverDealState() const;

    // --- Model ---
    void initVariables();
    HandPtr playerCards(qint64 player) const;
    void removeQuestion();
    // By index: -1, 0 or 1.
    int compare(const Deal& other) const;
    void reset();
    QString description() const;

    // --- Auction ---
    bool bidsFinished() const;
    bool isBids() const { return !bidsFinished(); }
    bool isBidsorEndBids() const { return isBids() || m_playedCards.isEmpty(); }
    bool is4Pass() const;
    QVBidPtr lastBid() const;
    QVBidPtr higherBid() const;
    QVBidPtr getX1() const; // the double after the highest contract bid
    QVBidPtr getX2() const; // the redouble after the highest contract bid
    bool xBidEnabledForPlayer(qint64 player) const;
    bool xxBidEnabledForPlayer(qint64 player) const;
    static bool isBidValid(const QVBid& bid);
    bool bidAlreadyPlayedWithValue(qint64 value, qint64 color, qint64 player) const;
    // Records the call when it is that seat's turn; the placeholder call does not move the turn.
    bool bidPlayedWithValue(qint64 value, qint64 color, qint64 player, bool isAlert);
    // Absent while the auction runs.
    std::optional<Contract> getContractFromBids() const;
    static bool isInSameTeam(qint64 player, qint64 other);
    static bool isPartner(qint64 player, qint64 other);

    // --- Play ---
    qint64 requestedColor() const;
    bool colorCanBePlayed(qint64 color, qint64 player) const;
    bool cardAllowedToBePlayed(qint64 color, qint64 value, qint64 player) const;
    bool playerHasColor(qint64 player, qint64 color) const;
    bool currentPlayerHasRequestedColor() const;
    qint64 numberOfColorForPlayer(qint64 player) const;
    qint64 lastColorForPlayer(qint64 player) const;
    // Records the card when it is that seat's turn and the seat holds it; the fourth card of a
    // trick makes its winner the seat to act.
    bool cardPlayedWithValue(qint64 value, qint64 color, qint64 player);
    bool cardAlreadyPlayedWithValue(qint64 value, qint64 color, qint64 player) const;
    // Seat that won a complete trick; -1 for a trick not complete.
    qint64 winnerofTrick(qint64 trick) const;
    // Seat of the server's winner letter for the trick; -1 without one.
    qint64 trickWinner(qint64 trick) const;
    qint64 computeCurrentPlayer() const;
    qint64 deadPlayer() const;
    bool playerIsInDeclaringTeam(qint64 player) const;
    bool userCanPlay(const TablePtr& table, qint64 player, qint64 playerID, bool isMultiPlayer) const;
    bool firstCardPlayed() const { return m_playedCards.size() == 1; }
    qint64 indexOfCard(const Card& card) const;
    bool dealIsOver() const { return m_playedCards.size() == 52; }
    bool isFinished() const { return dealIsOver(); }
    qint64 playTurnForCardWithValue(qint64 value, qint64 color) const;
    qint64 playedCardIndex() const { return (m_playedCards.size() + 3) % 4; }
    qint64 playedCardNumber() const { return m_playedCards.size(); }

    // --- Counts ---
    qint64 numberOfFinishedTrick() const { return m_playedCards.size() / 4; }
    qint64 totalNumberOfTrick() const;
    qint64 numberOfRemainingTrick() const { return 13 - numberOfFinishedTrick(); }
    // Tricks won by each side, a claim counted.
    qint64 numberOfWonTrickBydeclaringTeam() const;
    qint64 numberOfWonTrickByOtherTeam() const;
    QString numberOfWonTrickBydeclaringTeamAsString() const;
    QString numberOfWonTrickByOtherTeamAsString() const;
    // Complete tricks 0..trick won by each side, no claim counted.
    qint64 trickNumberFordeclatingTeamAtTurn(qint64 trick) const;
    qint64 trickNumberForOtherTeamAtTurn(qint64 trick) const;
    qint64 numBidsForPlayer(qint64 player) const;
    qint64 numBidsFromNorth() const { return numBidsForPlayer(0); }
    qint64 playedBidsNumber() const { return m_playedBids.size(); }
    CardPtr getCardForPlayer(qint64 player, qint64 trick) const;
    static qint64 cardNumberForPlayer(qint64 player, qint64 turn);
    qint64 totalNumberOfCardOfColor(qint64 color, qint64 player) const;
    qint64 playerForCardWithValue(qint64 value, qint64 color) const;

    // --- Auction and game texts ---
    // Short form "1CPA1H"; long form "1CN-PAE-1HS-". Absent when index is not that of a call made.
    std::optional<QString> bidSequenceForBidPlayedAtIndex(qint64 index, const QString& bid,
                                                          bool shortFormat) const;
    QString bidSequenceWithBid(const QString& bid, bool shortFormat) const;
    // The long form puts "-" between the calls only.
    QString bidSequence(bool shortFormat) const;
    std::optional<QString> ulvaneBidSequenceForBidPlayedAtIndex(qint64 index, const QString& bid,
                                                                bool shortFormat) const;
    QString ulvaneBidSequenceWithBid(const QString& bid) const;
    QString ulvaneGame() const;
    QString gameAsString() const;
    QString gameAsUlvaneString() const;
    QString cardGameAsString() const;
    QString dealAsServerFormat() const;

    // --- PBN ---
    // Ranking type 2 scores in IMPs, anything else in match points.
    QString toPBNWithRankingType(qint64 rankingType, const TablePtr& table) const;
    QString getPBNVulnerability() const;
    QString getPBNDistribution() const;
    static qint64 convertColorIndex(qint64 color);
    static QChar letterForCard(qint64 value);
    static qint64 getTricksIndexForCard(const QString& text, qint64 index, const QStringList& tabCard);
    static qint64 tuyauConvertPosition(QChar letter);
    static qint64 tuyauConvertVulnerabilite(QChar letter);
    static qint64 qvBidValueToUlvaneValue(qint64 value) { return value + 1; }
    static qint64 bidValueFromPBN(QChar c);
    static qint64 bidColorFromPBN(QChar c);
    static qint64 cardValueFromPBN(QChar c);
    static qint64 cardColorFromPBN(QChar c);
    static QString trimUselessWhiteSpacesAndNewline(const QString& text);

    // Exactly 52 letters N, E, S or W, thirteen of each.
    static bool isValidDistribution(const std::optional<QString>& distribution);

    // --- Fields ---
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    QChar dealer() const { return m_dealer; }
    void setDealer(QChar dealer) { m_dealer = dealer; }
    const std::optional<QString>& distribution() const { return m_distribution; }
    void setDistribution(const std::optional<QString>& distribution) { m_distribution = distribution; }
    QChar vulnerability() const { return m_vulnerability; }
    void setVulnerability(QChar vulnerability) { m_vulnerability = vulnerability; }
    const QList<HandPtr>& players() const { return m_players; }
    void setPlayers(const QList<HandPtr>& players) { m_players = players; }
    const QList<QVBidPtr>& playedBids() const { return m_playedBids; }
    void setPlayedBids(const QList<QVBidPtr>& bids) { m_playedBids = bids; }
    const QList<CardPtr>& playedCards() const { return m_playedCards; }
    void setPlayedCards(const QList<CardPtr>& cards) { m_playedCards = cards; }
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(const std::optional<Contract>& contract) { m_contract = contract; }
    qint64 declarant() const { return m_declarant; }
    void setDeclarant(qint64 declarant) { m_declarant = declarant; }
    qint64 currentPlayer() const { return m_currentPlayer; }
    void setCurrentPlayer(qint64 player) { m_currentPlayer = player; }
    const std::optional<QString>& dealID() const { return m_dealID; }
    void setDealID(const std::optional<QString>& dealID) { m_dealID = dealID; }
    bool forfait() const { return m_forfait; }
    void setForfait(bool forfait) { m_forfait = forfait; }
    bool claimed() const { return m_claimed; }
    void setClaimed(bool claimed) { m_claimed = claimed; }
    qint64 playerThatClaimed() const { return m_playerThatClaimed; }
    void setPlayerThatClaimed(qint64 player) { m_playerThatClaimed = player; }
    // -1: all the remaining tricks.
    qint64 numClaimedTrick() const { return m_numClaimedTrick; }
    void setNumClaimedTrick(qint64 tricks) { m_numClaimedTrick = tricks; }
    bool started() const { return m_started; }
    void setStarted(bool started) { m_started = started; }
    qint64 step() const { return m_step; }
    void setStep(qint64 step) { m_step = step; }
    bool isClosed() const { return m_isClosed; }
    void setIsClosed(bool isClosed) { m_isClosed = isClosed; }
    bool isReplay() const { return m_isReplay; }
    void setIsReplay(bool isReplay) { m_isReplay = isReplay; }
    const std::optional<QString>& ulvaneDeal() const { return m_ulvaneDeal; }
    void setUlvaneDeal(const std::optional<QString>& deal) { m_ulvaneDeal = deal; }
    const std::optional<QStringList>& solution() const { return m_solution; }
    void setSolution(const std::optional<QStringList>& solution) { m_solution = solution; }
    qint64 conventionProfil() const { return m_conventionProfil; }
    void setConventionProfil(qint64 profil) { m_conventionProfil = profil; }
    const std::optional<QString>& conventionValue() const { return m_conventionValue; }
    void setConventionValue(const std::optional<QString>& value) { m_conventionValue = value; }
    qint64 cardsConventionProfil() const { return m_cardsConventionProfil; }
    void setCardsConventionProfil(qint64 profil) { m_cardsConventionProfil = profil; }
    const std::optional<QString>& cardsConventionValue() const { return m_cardsConventionValue; }
    void setCardsConventionValue(const std::optional<QString>& value) { m_cardsConventionValue = value; }
    qint64 score() const { return m_score; }
    void setScore(qint64 score) { m_score = score; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 tricks) { m_nbTricks = tricks; }
    double result() const { return m_result; }
    void setResult(double result) { m_result = result; }
    qint64 engineVersion() const { return m_engineVersion; }
    void setEngineVersion(qint64 version) { m_engineVersion = version; }
    const std::optional<QString>& tricksWinner() const { return m_tricksWinner; }
    void setTricksWinner(const std::optional<QString>& winners) { m_tricksWinner = winners; }

private:
    void dealCardsFromDistribution();
    QString auctionText(qint64 count, bool shortFormat, bool plainLong) const;
    qint64 wonTricksBySide(bool declaringSide, qint64 lastTrick) const;
    qint64 claimedTricksForSide(bool declaringSide) const;

    qint64 m_index = -1;
    QChar m_dealer = u' ';
    std::optional<QString> m_distribution;
    QChar m_vulnerability = u' ';
    QList<HandPtr> m_players;
    QList<QVBidPtr> m_playedBids;
    QList<CardPtr> m_playedCards;
    std::optional<Contract> m_contract;
    qint64 m_declarant = -1;
    qint64 m_currentPlayer = -1;
    std::optional<QString> m_dealID;
    bool m_forfait = false;
    bool m_claimed = false;
    qint64 m_playerThatClaimed = -1;
    qint64 m_numClaimedTrick = 0;
    bool m_started = false;
    qint64 m_step = 0;
    bool m_isClosed = false;
    bool m_isReplay = false;
    std::optional<QString> m_ulvaneDeal;
    std::optional<QStringList> m_solution;
    qint64 m_conventionProfil = 0;
    std::optional<QString> m_conventionValue;
    qint64 m_cardsConventionProfil = 0;
    std::optional<QString> m_cardsConventionValue;
    qint64 m_score = 0;
    qint64 m_nbTricks = 0;
    double m_result = 0.0;
    qint64 m_engineVersion = 0;
    std::optional<QString> m_tricksWinner;
};

} // namespace qv
