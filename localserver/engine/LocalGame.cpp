/*
 * Runs one deal of bridge from the first call to the score and reports each change as a list of
 * events for the table. Calls and cards from people are checked in playBid and playCard, while
 * robots' choices come from playRobot; both paths end in applyCall or applyCard, which change the
 * deal and then build the events. The phase moves from Auction to Play to Finished, or straight to
 * Finished when there is no contract. A pending spread holds up play until answerSpread is called.
 * Only finish computes a score, whether the last card or a claim ends the play.
 */
#include "engine/LocalGame.h"

#include "engine/LocalBiddingSystem.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalScoring.h"
#include "engine/LocalTrickSolver.h"
#include "model/BridgeUtils.h"

#include <QStringList>

namespace qv::local {

namespace {
// A seat without a letter gives an empty string, so callers can pass the deal's current player
// without testing it first.
QString letter(qint64 seat) {
    return BridgeUtils::letterForPlayer(seat).value_or(QString());
}

bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

// Only the exact server form; Card's own reader takes any unknown rank for an ace.
bool parseCard(const QString& text, qint64& value, qint64& color) {
    // The position in each string is the number used for the card, so "TH" gives value 8 and color
    // 1. Clubs come before diamonds here, and reordering either string would change which card a
    // text names.
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const QString kSuits = QStringLiteral("SHCD");
    // Checked first because at(0) and at(1) need both characters to be there.
    if (text.size() != 2)
        return false;
    value = kRanks.indexOf(text.at(0));
    color = kSuits.indexOf(text.at(1));
    return value >= 0 && color >= 0;
}

QString callToken(const QVBid& call) {
    return QVBid::stringForBidWithValue(call.value(), call.color(), call.player()).value_or(QString()) +
           (call.isAlert() ? QStringLiteral("A") : QString());
}
} // namespace

LocalGame::LocalGame(const LocalBoard& board, const std::array<qint64, 4>& playerIDs)
    : m_board(board)
    , m_playerIDs(playerIDs) {
    ServerDealState state;
    state.setIndex(board.number());
    state.setDealer(board.dealer());
    state.setVulnerability(board.vulnerability());
    state.setDistribution(board.distribution());
    // The dealer makes the first call, so the turn starts there.
    state.setCurrentPlayer(board.dealer());
    m_deal = Deal::fromServerDealState(state, false);
}

bool LocalGame::isRobot(qint64 seat) const {
    // The seat is tested before the lookup, so -1, the current player once a deal is passed out,
    // answers false.
    return isSeat(seat) && isRobotID(m_playerIDs.at(seat));
}

// Gives -1 for an ID that is not at the table, and the lowest seat if several share the ID.
qint64 LocalGame::seatOf(qint64 playerID) const {
    for (qint64 seat = 0; seat < 4; ++seat)
        if (m_playerIDs.at(seat) == playerID)
            return seat;
    return -1;
}

// Derived from what has been played rather than counted apart, so it rises by one with each call
// or card. Events built after a change therefore carry the new number: the third card after a
// four-call auction is step 7.
qint64 LocalGame::step() const {
    return m_deal->playedBids().size() + m_deal->playedCards().size();
}

QList<QVBid> LocalGame::calls() const {
    QList<QVBid> list;
    for (const QVBidPtr& bid : m_deal->playedBids())
        list.append(*bid);
    return list;
}

// The seat that decides for the hand of `seat`. Outside the play, and for defenders, that is the
// seat itself. With declarer 1 the dummy is (1 + 2) % 4 = 3, and both hands answer to one of these
// two.
qint64 LocalGame::controllerOf(qint64 seat) const {
    if (!isSeat(seat) || m_phase != Phase::Play)
        return seat;
    const qint64 declarer = m_deal->declarant();
    if (!Deal::isInSameTeam(seat, declarer))
        return seat;
    const qint64 dummy = (declarer + 2) % 4;
    // A lone human of the declaring side plays both hands; otherwise the declarer does.
    if (isRobot(declarer) && !isRobot(dummy) && !m_declarerPlaysDummy)
        return dummy;
    return declarer;
}

bool LocalGame::robotMustAct() const {
    return m_phase != Phase::Finished && !m_spreadPending && isRobot(controllerOf(m_deal->currentPlayer()));
}

LocalGameEvents LocalGame::begin() const {
    return {{QStringLiteral("BEGIN_GAME"), letter(m_deal->currentPlayer()), step()}};
}

LocalGame::Result LocalGame::playBid(qint64 seat, const QString& bid) {
    if (m_phase != Phase::Auction || seat != m_deal->currentPlayer())
        return {Refusal::NotCurrentPlayer, {}};
    const QVBid call(QVBid::valueFromWebBid(bid), QVBid::colorFromWebBid(bid), seat, false);
    // Besides pass, double and redouble, a call must fall within 7 values and 5 colors, the 35
    // possible bids. This rejects unreadable text before the legality test sees it.
    const bool known = call.isPass() || call.isX1() || call.isXX() ||
                       (call.color() >= 0 && call.color() <= 4 && call.value() >= 0 && call.value() <= 6);
    if (bid.size() != 2 || !known || !LocalBiddingSystem::isLegalNextCall(calls(), call))
        return {Refusal::BidNotValid, {}};
    return {Refusal::None, applyCall(call)};
}

LocalGame::Result LocalGame::playCard(qint64 seat, const QString& card) {
    const qint64 toPlay = m_deal->currentPlayer();
    // `seat` is who sends the card, not always whose hand it leaves. With a human declarer at 0
    // and dummy 2 to play, seat 0 is accepted and seat 2 refused; the card is then looked up in
    // hand 2.
    if (m_phase != Phase::Play || m_spreadPending || controllerOf(toPlay) != seat)
        return {Refusal::NotCurrentPlayer, {}};
    qint64 value = -1;
    qint64 color = -1;
    const HandPtr hand = m_deal->playerCards(toPlay);
    if (!parseCard(card, value, color) || !hand || !hand->hasCardWithValue(value, color) ||
        !m_deal->cardAllowedToBePlayed(color, value, toPlay))
        return {Refusal::CardNotValid, {}};
    return {Refusal::None, applyCard(value, color)};
}

LocalGameEvents LocalGame::applyCall(const QVBid& call) {
    // Taken before the call is recorded, since the deal's current player is read again afterwards
    // as the next to act.
    const qint64 seat = m_deal->currentPlayer();
    QList<QVBid> after = calls();
    after.append(call);
    // The alert is judged on the auction with this call already at its end, so the sender's own
    // flag plays no part.
    const bool alert = LocalBiddingSystem::meaningOf(after, after.size() - 1).alert;
    m_deal->bidPlayedWithValue(call.value(), call.color(), seat, alert);
    m_deal->setStep(step());
    LocalGameEvents events{{QStringLiteral("BID_PLAYED"), callToken(*m_deal->playedBids().last()), step()}};
    if (!m_deal->bidsFinished()) {
        events.append({QStringLiteral("CURRENT_PLAYER"), letter(m_deal->currentPlayer()), step()});
        return events;
    }
    const Contract contract = m_deal->getContractFromBids().value_or(Contract());
    m_deal->setContract(contract);
    m_deal->setDeclarant(contract.declarant());
    // A passed-out deal ends here without finish, so it sends END_BIDS with "PA" but no END_GAME.
    // The phase is set to Finished, which stops both people and robots from acting.
    if (contract.isPass() || !isSeat(contract.declarant())) {
        m_phase = Phase::Finished;
        m_deal->setCurrentPlayer(-1);
        events.append({QStringLiteral("END_BIDS"), QStringLiteral("PA"), step()});
        return events;
    }
    // The hand after the declarer leads: for declarer 3 that is (3 + 1) % 4 = 0.
    const qint64 leader = (contract.declarant() + 1) % 4;
    m_deal->setCurrentPlayer(leader);
    m_phase = Phase::Play;
    events.append({QStringLiteral("END_BIDS"), contract.toServerStringWithPlayer(), step()});
    events.append({QStringLiteral("CURRENT_PLAYER"), letter(leader), step()});
    return events;
}

LocalGameEvents LocalGame::applyCard(qint64 value, qint64 color) {
    const qint64 seat = m_deal->currentPlayer();
    m_deal->cardPlayedWithValue(value, color, seat);
    m_deal->setStep(step());
    LocalGameEvents events{
        {QStringLiteral("CARD_PLAYED"), Card::stringForCardWithValue(value, color) + letter(seat), step()}};
    const qsizetype played = m_deal->playedCards().size();
    if (played % 4 != 0) {
        events.append({QStringLiteral("CURRENT_PLAYER"), letter(m_deal->currentPlayer()), step()});
        return events;
    }
    // Tricks are numbered from zero: after 8 cards, 8 / 4 - 1 = 1 is the second trick. This line
    // is reached only when a trick is complete.
    const qint64 winner = m_deal->winnerofTrick(played / 4 - 1);
    m_tricksWinner += letter(winner);
    m_deal->setTricksWinner(m_tricksWinner);
    events.append({QStringLiteral("END_TRICK"), letter(winner), step()});
    if (played == 52)
        events.append(finish());
    else
        events.append({QStringLiteral("CURRENT_PLAYER"), letter(winner), step()});
    return events;
}

// Takes the tricks from the deal, so a claim must be recorded there before this runs. The score is
// counted for North-South whichever side declared, with the vulnerability of the declarer.
LocalGameEvents LocalGame::finish() {
    m_phase = Phase::Finished;
    const Contract contract = m_deal->contract().value_or(Contract());
    m_declarerTricks = m_deal->numberOfWonTrickBydeclaringTeam();
    m_score =
        LocalScoring::northSouthScore(contract, m_board.isVulnerable(contract.declarant()), m_declarerTricks);
    m_deal->setScore(m_score);
    m_deal->setNbTricks(m_declarerTricks);
    return {{QStringLiteral("END_GAME"), QString::number(m_score), step()}};
}

// Open to a human seat whoever is to play, with 0 up to the remaining tricks. A refusal returns
// nullopt and leaves the game as it was.
std::optional<LocalGameEvents> LocalGame::claim(qint64 seat, qint64 tricks) {
    const qint64 remaining = m_deal->numberOfRemainingTrick();
    if (m_phase != Phase::Play || m_spreadPending || !isSeat(seat) || isRobot(seat) || tricks < 0 ||
        tricks > remaining)
        return std::nullopt;
    // The claim must hold against every defence: top tricks prove it at once, the exact search
    // otherwise; one the search cannot settle in time is refused.
    const LocalTrickSolver::Position position = LocalTrickSolver::positionOf(*m_deal);
    if (LocalTrickSolver::sureTricks(position, seat) < tricks &&
        !LocalTrickSolver::canTake(position, seat, tricks).value_or(false))
        return std::nullopt;
    m_deal->setClaimed(true);
    m_deal->setPlayerThatClaimed(seat);
    m_deal->setNumClaimedTrick(tricks);
    return finish();
}

LocalGameEvents LocalGame::spreadByRobotDeclarer() {
    const qint64 declarer = m_deal->declarant();
    if (m_phase != Phase::Play || !isRobot(declarer) || m_spreadPending)
        return {};
    // Until answerSpread clears this, playCard and claim refuse and robotMustAct is false, so the
    // position cannot change under the question.
    m_spreadPending = true;
    return {{QStringLiteral("GAME_SPREAD"), letter(declarer), step()}};
}

// Nullopt means no spread was waiting, while an empty list means it was declined and play goes on.
// Acceptance gives the declarer every remaining trick and ends the deal.
std::optional<LocalGameEvents> LocalGame::answerSpread(bool accepted) {
    if (!m_spreadPending)
        return std::nullopt;
    m_spreadPending = false;
    if (!accepted)
        return LocalGameEvents();
    const qint64 declarer = m_deal->declarant();
    m_deal->setClaimed(true);
    m_deal->setPlayerThatClaimed(declarer);
    m_deal->setNumClaimedTrick(m_deal->numberOfRemainingTrick());
    LocalGameEvents events{{QStringLiteral("GAME_SPREAD_RESULT"), letter(declarer), step()}};
    events.append(finish());
    return events;
}

LocalGameEvents LocalGame::playRobot() {
    if (!robotMustAct())
        return {};
    if (m_phase == Phase::Auction) {
        const HandPtr hand = m_deal->playerCards(m_deal->currentPlayer());
        const QList<QVBid> sofar = calls();
        QVBid call = LocalBiddingSystem::chooseCall(LocalHandShape::fromHand(*hand), sofar,
                                                    m_board.isVulnerable(m_deal->currentPlayer()));
        // A pass stands in for a call that the auction does not allow. Its seat of -1 is not what
        // gets recorded, as applyCall takes the seat from the deal.
        if (!LocalBiddingSystem::isLegalNextCall(sofar, call))
            call = QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
        return applyCall(call);
    }
    const CardPtr card = LocalCardPlayer::chooseCard(*m_deal, m_latePlaySearch);
    return card ? applyCard(card->value(), card->color()) : LocalGameEvents();
}

// Stops as soon as a human controls the hand to play, a spread waits for its answer or the deal is
// finished, and returns the events of all those turns in order.
LocalGameEvents LocalGame::playRobots() {
    LocalGameEvents events;
    // An auction of robots alone ends within 4 passes after 35 bids; the play has 52 cards.
    for (int guard = 0; guard < 200 && robotMustAct(); ++guard)
        events.append(playRobot());
    return events;
}

QJsonObject LocalGame::currentDeal(qint64 index, const QString& dealID) const {
    QStringList bids;
    for (const QVBidPtr& bid : m_deal->playedBids())
        bids.append(callToken(*bid));
    QStringList cards;
    for (const CardPtr& card : m_deal->playedCards())
        cards.append(card->toStringWithPlayer());
    QJsonObject deal{
        {QStringLiteral("index"), index},
        {QStringLiteral("dealIDstr"), dealID},
        {QStringLiteral("dealer"), QString(m_board.dealer())},
        {QStringLiteral("vulnerability"), QString(m_board.vulnerability())},
        {QStringLiteral("distribution"), m_board.encipheredDistribution()},
        {QStringLiteral("step"), step()},
        {QStringLiteral("currentPlayer"), letter(m_deal->currentPlayer())},
        {QStringLiteral("bidList"), bids.join(u'-')},
        {QStringLiteral("playList"), cards.join(u'-')},
        {QStringLiteral("tricksWinner"), m_tricksWinner},
    };
    // Contract and declarer are left out during the auction and after a passed-out deal, so a
    // reader must not count on these keys.
    if (const auto& contract = m_deal->contract(); contract && !contract->isPass()) {
        deal.insert(QStringLiteral("contract"), contract->toServerString());
        deal.insert(QStringLiteral("declarer"), letter(contract->declarant()));
    }
    return deal;
}

} // namespace qv::local
