#pragma once

#include <QChar>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// One deal as the game server describes it ("currentDeal", "deal"), kept flat; the deal model
// interprets the tokens. The distribution arrives enciphered and is held deciphered: 52 seat
// letters in blocks of clubs, diamonds, hearts, spades, each from the two up. It is as the server
// sent it, so readers must check its length and letters before indexing it.
class ServerDealState {
public:
    ServerDealState() = default;

    // Missing keys and null values keep the defaults; values of the wrong type are ignored.
    static ServerDealState fromDictionary(const QJsonObject& dictionary);
    static ServerDealState dealFromDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    // For logs: never shows the distribution.
    QString description() const;

    QChar dealer() const { return m_dealer; }
    void setDealer(QChar dealer) { m_dealer = dealer; }
    QChar vulnerability() const { return m_vulnerability; }
    void setVulnerability(QChar vulnerability) { m_vulnerability = vulnerability; }
    QChar declarant() const { return m_declarant; }
    void setDeclarant(QChar declarant) { m_declarant = declarant; }
    // "?" when the server sent none; a space asks the deal builder to work the seat out.
    QChar currentPlayer() const { return m_currentPlayer; }
    void setCurrentPlayer(QChar player) { m_currentPlayer = player; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    const std::optional<QString>& distribution() const { return m_distribution; }
    void setDistribution(const std::optional<QString>& distribution) { m_distribution = distribution; }
    const std::optional<QString>& playedBids() const { return m_playedBids; }
    void setPlayedBids(const std::optional<QString>& bids) { m_playedBids = bids; }
    const std::optional<QString>& playedCards() const { return m_playedCards; }
    void setPlayedCards(const std::optional<QString>& cards) { m_playedCards = cards; }
    const std::optional<QString>& tricksWinner() const { return m_tricksWinner; }
    void setTricksWinner(const std::optional<QString>& winners) { m_tricksWinner = winners; }
    const std::optional<QString>& contract() const { return m_contract; }
    void setContract(const std::optional<QString>& contract) { m_contract = contract; }
    const std::optional<QString>& dealID() const { return m_dealID; }
    void setDealID(const std::optional<QString>& dealID) { m_dealID = dealID; }
    qint64 step() const { return m_step; }
    void setStep(qint64 step) { m_step = step; }
    qint64 conventionProfil() const { return m_conventionProfil; }
    void setConventionProfil(qint64 profil) { m_conventionProfil = profil; }
    const std::optional<QString>& conventionValue() const { return m_conventionValue; }
    void setConventionValue(const std::optional<QString>& value) { m_conventionValue = value; }
    qint64 cardsConventionProfil() const { return m_cardsConventionProfil; }
    void setCardsConventionProfil(qint64 profil) { m_cardsConventionProfil = profil; }
    const std::optional<QString>& cardsConventionValue() const { return m_cardsConventionValue; }
    void setCardsConventionValue(const std::optional<QString>& value) { m_cardsConventionValue = value; }
    qint64 engineVersion() const { return m_engineVersion; }
    void setEngineVersion(qint64 version) { m_engineVersion = version; }
    qint64 score() const { return m_score; }
    void setScore(qint64 score) { m_score = score; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 tricks) { m_nbTricks = tricks; }
    double result() const { return m_result; }
    void setResult(double result) { m_result = result; }

private:
    QChar m_dealer = u' ';
    QChar m_vulnerability = u' ';
    QChar m_declarant = u' ';
    QChar m_currentPlayer = u'?';
    qint64 m_index = -1;
    std::optional<QString> m_distribution;
    std::optional<QString> m_playedBids;
    std::optional<QString> m_playedCards;
    std::optional<QString> m_tricksWinner;
    std::optional<QString> m_contract;
    std::optional<QString> m_dealID;
    qint64 m_step = 0;
    qint64 m_conventionProfil = 0;
    std::optional<QString> m_conventionValue;
    qint64 m_cardsConventionProfil = 0;
    std::optional<QString> m_cardsConventionValue;
    qint64 m_engineVersion = 0;
    qint64 m_score = 0;
    qint64 m_nbTricks = 0;
    double m_result = 0.0;
};

} // namespace qv
