/*
 * Builds a broadcast deal and advances it as bids, cards and trick results arrive. The
 * distribution fills two sets of hands: playing a card removes it from one and marks it in the
 * other. The turn follows each step, but after a fourth card it waits for the winner text.
 * Completed tricks and winner letters are stored by separate calls, and the trick counts come from
 * the letters.
 */
#include "records/QVTVDeal.h"

#include "model/Crypto.h"
#include "platform/Config.h"
#include "records/LiveReading.h"

namespace qv {

namespace {

// The distribution's blocks of 13 owner letters run clubs, diamonds, hearts, spades.
constexpr std::array<qint64, 4> kBlockColors{2, 3, 1, 0};

} // namespace

QVTVDeal::QVTVDeal() {
    // Each seat needs its own objects in both sets, because readDistribution() and playCard() use
    // them without a null test.
    for (auto& hand : m_players)
        hand = std::make_shared<Hand>();
    for (auto& hand : m_hands)
        hand = std::make_shared<Hand>();
}

QVTVDealPtr QVTVDeal::fromDictionary(const QJsonObject& dictionary) {
    auto deal = std::make_shared<QVTVDeal>();
    deal->m_dealIndex = live::integer(dictionary, "dealIndex").value_or(-1);
    deal->m_nbDeals = live::integer(dictionary, "nbDeals").value_or(0);
    if (const auto dealer = live::text(dictionary, "dealer"))
        deal->m_dealer = liveSeatForLetter(*dealer);
    deal->m_vulnerability = live::text(dictionary, "vulnerability");
    if (const auto hex = live::text(dictionary, "distribution")) {
        if (const auto plain = Crypto::decryptData(*hex, Config::sharedCipherKey()))
            deal->readDistribution(*plain);
    }
    deal->m_teamNS = live::record<QVTVTeam>(dictionary, "teamNS");
    deal->m_teamEW = live::record<QVTVTeam>(dictionary, "teamEW");
    deal->m_playerNorth = live::record<QVTVPlayer>(dictionary, "playerNorth");
    deal->m_playerEast = live::record<QVTVPlayer>(dictionary, "playerEast");
    deal->m_playerSouth = live::record<QVTVPlayer>(dictionary, "playerSouth");
    deal->m_playerWest = live::record<QVTVPlayer>(dictionary, "playerWest");
    // The dealer opens the auction. Without a dealer the turn is -1, not empty.
    deal->m_currentPlayer = deal->m_dealer;
    return deal;
}

void QVTVDeal::readDistribution(const QString& plain) {
    m_distribution = plain;
    // A shorter text gives its positions and no card for the rest; letters past 52 give none.
    const qsizetype count = std::min<qsizetype>(plain.size(), 52);
    for (qsizetype position = 0; position < count; ++position) {
        const qint64 seat = liveSeatForLetter(plain.mid(position, 1));
        if (seat < 0)
            continue;
        // Position 30 lies in block 2, hearts, so its colour is 1 and its value is 30 % 13 = 4.
        const qint64 color = kBlockColors[position / 13];
        const qint64 value = position % 13;
        m_players[seat]->setPlayerNum(qint32(seat));
        m_hands[seat]->setPlayerNum(qint32(seat));
        m_players[seat]->addCardWithValue(value, color);
        m_hands[seat]->addCardWithValue(value, color);
    }
}

void QVTVDeal::setContract(const std::optional<Contract>& contract) {
    m_contract = contract;
    // Clearing the contract leaves the turn alone. Declarer 3 gives the lead to (3 + 1) % 4 = 0.
    if (contract)
        m_currentPlayer = (contract->declarant() + 1) % 4;
}

bool QVTVDeal::hasTeamsAndPlayers() const {
    return m_teamNS && m_teamEW && m_playerNorth && m_playerEast && m_playerSouth && m_playerWest;
}

qint64 QVTVDeal::numberOfBids(qint64 player) const {
    qint64 count = 0;
    // Null entries are skipped, since setPlayedBids() does not filter them as addBid() does.
    for (const QVBidPtr& bid : m_playedBids)
        if (bid && bid->player() == player)
            ++count;
    return count;
}

void QVTVDeal::addBid(const QVBidPtr& bid) {
    if (!bid)
        return;
    m_playedBids.append(bid);
    m_currentPlayer = (bid->player() + 1) % 4;
}

bool QVTVDeal::playCard(const CardPtr& card) {
    // The range test protects the array indexing below; all refusals happen before anything is
    // changed.
    if (!card || card->player() < 0 || card->player() > 3)
        return false;
    const qint64 seat = card->player();
    // The lookup goes by value and colour, so the card passed in need not be the object in the
    // hand.
    const CardPtr held = m_players[seat]->getCardWithValue(card->value(), card->color());
    if (!held)
        return false;
    m_playedCards.append(card);
    m_currentTrick.append(card);
    m_players[seat]->removeCard(held);
    if (const CardPtr whole = m_hands[seat]->getCardWithValue(card->value(), card->color()))
        whole->setPlayed(true);
    // After the fourth card the turn depends on who won, which setTricksWinner() supplies.
    if (m_currentTrick.size() < 4)
        m_currentPlayer = (seat + 1) % 4;
    return true;
}

void QVTVDeal::clearCompletedTrick() {
    if (m_currentTrick.size() == 4)
        m_currentTrick.clear();
}

void QVTVDeal::endTrick() {
    m_tricks.append(m_currentTrick);
    m_currentTrick.clear();
}

void QVTVDeal::setTricksWinner(const std::optional<QString>& winners) {
    m_tricksWinner = winners;
    // The last letter is the latest winner, so "NSE" gives the turn to East.
    if (winners && !winners->isEmpty())
        m_currentPlayer = liveSeatForLetter(winners->right(1));
}

std::optional<qint64> QVTVDeal::declarerSideTricks(bool declarerSide) const {
    if (!m_contract || !m_tricksWinner)
        return std::nullopt;
    // Partners sit two seats apart, so seat % 2 names their side. With declarer 1 and winners 1, 3
    // and 0, the declaring side has two tricks and the defence one.
    const qint64 side = m_contract->declarant() % 2;
    qint64 count = 0;
    for (const QChar c : *m_tricksWinner) {
        const qint64 seat = liveSeatForLetter(QString(c));
        // The -1 matches neither side, so a character that is no seat is counted when the defence
        // is asked for.
        const qint64 winnerSide = seat < 0 ? -1 : seat % 2;
        if ((winnerSide == side) == declarerSide)
            ++count;
    }
    return count;
}

std::optional<QString> QVTVDeal::declarerTricksText(bool withRequired) const {
    const std::optional<qint64> count = declarerSideTricks(true);
    if (!count)
        return std::nullopt;
    QString text = QString::number(*count);
    // A count exists only when there is a contract, so it can be dereferenced here. Nine tricks
    // with ten required reads "9/10".
    if (withRequired)
        text += QLatin1Char('/') + QString::number(m_contract->requiredTrickNumber());
    return text;
}

std::optional<QString> QVTVDeal::defenceTricksText() const {
    // No contract or no winner text gives no text, while an empty winner text gives "0".
    const std::optional<qint64> count = declarerSideTricks(false);
    return count ? std::optional<QString>(QString::number(*count)) : std::nullopt;
}

} // namespace qv
