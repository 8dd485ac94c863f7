/*
 * Converts between the server's flat deal record and a live deal, and prepares a deal for viewing
 * from another one. Reading copies the plain fields first, then settles the contract, deals the
 * hands, replays the calls and cards from dash-separated tokens and last works out whose turn it
 * is. Each stage relies on the ones before it. A malformed token is logged and skipped, so one bad
 * entry does not lose the rest of the deal.
 */
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/NotationCards.h"
#include "platform/QVLog.h"

#include <optional>

namespace qv {

using namespace notation;

namespace {

// The leading integer of a claim count as the server writes it, 0 when there is none; absent when
// it is negative or more than the 13 tricks of a deal. Reading stops there, before any overflow.
std::optional<qint64> claimCount(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 n = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // The limit is tested after each digit, so n is at most 13 before the next multiplication.
        // "14" is refused at its second digit, while "9x" stops at the x and gives 9.
        n = n * 10 + (text.at(i).unicode() - u'0');
        if (n > 13)
            return std::nullopt;
    }
    // "-0" passes as 0; only a real negative count is refused.
    if (negative && n > 0)
        return std::nullopt;
    return n;
}

// Checks the first two characters only; the caller handles the seat letter and alert mark that
// follow. Pass, double and redouble share the special color, while other calls need one of five
// denominations (0 to 4) and one of seven levels (0 to 6).
bool isCallToken(QStringView token) {
    const QString head = token.left(2).toString();
    const qint64 value = QVBid::valueFromWebBid(head);
    const qint64 color = QVBid::colorFromWebBid(head);
    if (color == QVBid::kSpecialColor)
        return value == QVBid::kPass || value == QVBid::kDouble || value == QVBid::kRedouble;
    return color >= 0 && color <= 4 && value >= 0 && value <= 6;
}

} // namespace

// --- From the server ---

DealPtr Deal::fromServerDealState(const ServerDealState& state, bool keepDistribution) {
    // With keepDistribution the hands stay complete and played cards are new objects; without it
    // each played card is taken out of its player's hand.
    auto deal = std::make_shared<Deal>();
    deal->m_index = state.index();
    deal->m_dealer = state.dealer();
    deal->m_vulnerability = state.vulnerability();
    deal->m_distribution = state.distribution();
    deal->m_dealID = state.dealID();
    deal->m_step = state.step();
    deal->m_conventionProfil = state.conventionProfil();
    deal->m_conventionValue = state.conventionValue();
    deal->m_cardsConventionProfil = state.cardsConventionProfil();
    deal->m_cardsConventionValue = state.cardsConventionValue();
    deal->m_tricksWinner = state.tricksWinner();
    deal->m_engineVersion = state.engineVersion();
    deal->m_score = state.score();
    deal->m_nbTricks = state.nbTricks();
    deal->m_result = state.result();
    deal->m_currentPlayer = -1;
    deal->m_declarant = BridgeHelper::playerForLetter(state.declarant());
    deal->m_numClaimedTrick = -1;
    // Taken before the contract, calls and cards are filled in, so of this deal it can draw only
    // on the fields set above.
    deal->m_ulvaneDeal = deal->dealAsServerFormat();

    if (state.currentPlayer() != u'?')
        deal->m_currentPlayer = BridgeHelper::playerForLetter(state.currentPlayer());

    // The declarer sent by the server is passed in as input, but the one held by the resulting
    // contract replaces it.
    if (state.contract() && !state.contract()->isEmpty()) {
        deal->m_contract = Contract::fromContract(*state.contract(), deal->m_declarant);
        deal->m_declarant = deal->m_contract->declarant();
    }

    // Must come before the played cards are read, because they are looked up in and removed from
    // these hands.
    deal->dealCardsFromDistribution();

    if (state.playedBids() && !state.playedBids()->isEmpty()) {
        for (const QString& token : state.playedBids()->split(u'-')) {
            // The third character names the seat and a fourth, if it is "A", marks an alert.
            // Shorter tokens get seat -1 and are rejected below.
            const qint64 seat = token.size() >= 3 ? BridgeHelper::playerForLetter(token.at(2)) : -1;
            if (!isSeat(seat) || !isCallToken(token)) {
                QVLog::error(QStringLiteral("ERROR bad call token skipped: \"%1\"").arg(token));
                continue;
            }
            const bool alert = token.size() >= 4 && token.at(3) == u'A';
            deal->m_playedBids.append(std::make_shared<QVBid>(QVBid::valueFromWebBid(token),
                                                              QVBid::colorFromWebBid(token), seat, alert));
        }
    }

    if (state.playedCards() && !state.playedCards()->isEmpty()) {
        bool tooMany = false;
        for (const QString& token : state.playedCards()->split(u'-')) {
            // A claim is "!", then the claimer's letter, then the count: "!N9" records nine tricks
            // for N. "!N" leaves the count at -1, and "!N14" is refused before anything is
            // recorded. Claims are handled ahead of the 52-card limit, so one that follows the
            // last card still counts.
            if (token.startsWith(u'!')) {
                const std::optional<qint64> count =
                    token.size() >= 3 ? claimCount(QStringView(token).mid(2)) : std::optional<qint64>(-1);
                if (!count) {
                    QVLog::error(QStringLiteral("ERROR claim token refused: \"%1\"").arg(token.left(24)));
                    continue;
                }
                deal->m_claimed = true;
                if (token.size() >= 2)
                    deal->m_playerThatClaimed = BridgeHelper::playerForLetter(token.at(1));
                if (token.size() >= 3)
                    deal->m_numClaimedTrick = *count;
                continue;
            }
            if (deal->m_playedCards.size() >= 52) {
                if (!tooMany)
                    QVLog::error(QStringLiteral("ERROR more than 52 cards played; the rest is skipped"));
                // Remembered so that the error is logged once, not for each surplus card.
                tooMany = true;
                continue;
            }
            const qint64 seat = token.size() >= 3 ? BridgeHelper::playerForLetter(token.at(2)) : -1;
            const qint64 rank = token.isEmpty() ? -1 : rankIndex(token.at(0));
            const qint64 suit = Card::colorFromWebCard(token);
            if (!isSeat(seat) || rank == -1 || suit == -1) {
                QVLog::error(QStringLiteral("ERROR bad card token skipped: \"%1\"").arg(token));
                continue;
            }
            if (keepDistribution) {
                // The hands are not reduced in this mode, so a repeated card has to be caught by
                // searching the cards already played.
                if (deal->cardAlreadyPlayedWithValue(rank, suit, seat)) {
                    QVLog::error(QStringLiteral("ERROR card played twice skipped: \"%1\"").arg(token));
                    continue;
                }
                deal->m_playedCards.append(std::make_shared<Card>(rank, suit, seat));
                continue;
            }
            const HandPtr hand = deal->playerCards(seat);
            // A repeated card fails here too, since its first play removed it from the hand.
            const CardPtr card = hand->getCardWithValue(rank, suit);
            if (!card) {
                QVLog::error(QStringLiteral("ERROR card cannot be found in Hand"));
                continue;
            }
            deal->m_playedCards.append(card);
            hand->removeCard(card);
        }
    }

    // A blank means the server leaves the turn to be derived. After 9 cards, 9 % 4 = 1, so the
    // seat after the last player is next; after 8 cards the winner of trick 8 / 4 - 1 = 1, counted
    // from 0, leads.
    if (state.currentPlayer() == u' ') {
        const qsizetype cards = deal->m_playedCards.size();
        if (deal->m_playedBids.isEmpty())
            deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
        else if (!deal->bidsFinished())
            deal->m_currentPlayer = nextSeat(deal->m_playedBids.last()->player());
        else if (cards == 0)
            deal->m_currentPlayer = nextSeat(deal->m_declarant);
        else if (cards % 4 != 0)
            deal->m_currentPlayer = nextSeat(deal->m_playedCards.last()->player());
        else
            deal->m_currentPlayer = deal->winnerofTrick(cards / 4 - 1);
    }
    // Covers "?" and unreadable letters before the first call. Once there are calls, an unknown
    // player stays -1.
    if (deal->m_currentPlayer == -1 && deal->m_playedBids.isEmpty())
        deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
    return deal;
}

// Calls and cards are joined with the same dash that the reading side splits on. The contract is
// set only when there is one.
ServerDealState Deal::serverDealState() const {
    ServerDealState state;
    state.setIndex(m_index);
    state.setDealer(m_dealer);
    state.setDistribution(m_distribution);
    state.setVulnerability(m_vulnerability);
    state.setDeclarant(letterOf(m_declarant));
    state.setDealID(m_dealID);
    state.setStep(m_step);
    state.setCurrentPlayer(letterOf(m_currentPlayer));
    state.setConventionProfil(m_conventionProfil);
    QStringList bids;
    for (const QVBidPtr& bid : m_playedBids)
        bids.append(bid->toString().value_or(QString()));
    state.setPlayedBids(bids.join(u'-'));
    QStringList cards;
    for (const CardPtr& card : m_playedCards)
        cards.append(card->toStringWithPlayer());
    state.setPlayedCards(cards.join(u'-'));
    if (m_contract)
        state.setContract(m_contract->toServerString());
    return state;
}

// Puts this deal at the opening lead of the other one: full hands, finished auction, and the seat
// after the declarer to play. The other deal's played cards are not copied, and the call objects
// are shared between both deals.
void Deal::setupDistributionFromDealForViewer(const Deal& deal) {
    m_index = deal.m_index;
    m_dealer = deal.m_dealer;
    m_vulnerability = deal.m_vulnerability;
    m_distribution = deal.m_distribution;
    m_conventionProfil = deal.m_conventionProfil;
    m_conventionValue = deal.m_conventionValue;
    m_cardsConventionProfil = deal.m_cardsConventionProfil;
    m_cardsConventionValue = deal.m_cardsConventionValue;
    m_dealID = deal.m_dealID;
    m_claimed = deal.m_claimed;
    m_playerThatClaimed = deal.m_playerThatClaimed;
    m_numClaimedTrick = deal.m_numClaimedTrick;
    // Deals from m_distribution, so it has to follow that assignment.
    dealCardsFromDistribution();
    m_playedBids = deal.m_playedBids;
    m_declarant = deal.m_declarant;
    m_contract = deal.m_contract;
    m_step = m_playedBids.size();
    m_currentPlayer = nextSeat(m_declarant);
}

} // namespace qv
