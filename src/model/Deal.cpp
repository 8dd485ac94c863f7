/*
 * Holds one bridge deal through distribution, auction and play, and derives turns, contract, trick
 * winners, counts and texts from it. Seats run from 0 to 3 in playing order, so partners differ by
 * two, and -1 stands for no seat. Calls and cards are accepted only from m_currentPlayer and
 * appended to two lists, which the queries replay. getContractFromBids returns its result without
 * storing it, so m_contract and m_declarant have to be set before tricks are judged and counted.
 */
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

namespace qv {

namespace {
bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

// Wraps from 3 to 0 and keeps an unknown seat at -1, so it never turns into a real one.
qint64 nextSeat(qint64 seat) {
    return isSeat(seat) ? (seat + 1) % 4 : -1;
}

QString seatLetter(qint64 seat) {
    return BridgeUtils::letterForPlayer(seat).value_or(QString());
}

// The question call is special: bidPlayedWithValue records it without moving the turn, and
// removeQuestion takes it off the end again.
bool isPlaceholder(const QVBid& bid) {
    return bid.color() == QVBid::kSpecialColor && bid.value() == QVBid::kQuestion;
}

// Both scales start at 0, so values 0 to 6 are seven levels. The color range also serves as the
// bounds check for firstNamer in getContractFromBids.
bool isContractBid(const QVBid& bid) {
    return bid.color() >= 0 && bid.color() <= 4 && bid.value() >= 0 && bid.value() <= 6;
}

// Distribution block of each card suit: spades 3, hearts 2, clubs 0, diamonds 1.
const qint64 kBlockSuits[4] = {2, 3, 1, 0};
} // namespace

Deal::Deal() {
    // The four hands live and die with the deal, so they share one allocation.
    const auto hands = std::make_shared<Hand[]>(4);
    m_players.resize(4);
    HandPtr* player = m_players.data();
    for (qint32 seat = 0; seat < 4; ++seat) {
        hands[seat].setPlayerNum(seat);
        // Aliasing constructor: each pointer leads to its own hand but shares ownership of the
        // whole array, so a single hand kept by a caller keeps all four alive.
        player[seat] = HandPtr(hands, &hands[seat]);
    }
}

// Puts new hands in place, so a HandPtr taken earlier still leads to the old one. reset() clears
// the existing hands instead.
void Deal::initVariables() {
    *this = Deal();
}

// --- Model ---

HandPtr Deal::playerCards(qint64 player) const {
    return isSeat(player) && player < m_players.size() ? m_players.at(player) : nullptr;
}

// Looks at the last entry only and does nothing on an empty auction or after a real call.
void Deal::removeQuestion() {
    if (!m_playedBids.isEmpty() && isPlaceholder(*m_playedBids.last()))
        m_playedBids.removeLast();
}

// Orders by index alone; deals with different cards but the same index compare equal.
int Deal::compare(const Deal& other) const {
    if (other.m_index > m_index)
        return -1;
    return other.m_index == m_index ? 0 : 1;
}

// Keeps the distribution, so the same cards can be dealt again. With m_currentPlayer at -1 no seat
// can call or play until it is set anew.
void Deal::reset() {
    for (const HandPtr& hand : std::as_const(m_players))
        hand->clear();
    m_playedBids.clear();
    m_playedCards.clear();
    m_contract.reset();
    m_declarant = -1;
    m_vulnerability = u' ';
    m_dealer = u' ';
    m_currentPlayer = -1;
    m_started = false;
}

// The distribution and the hands are secret while a deal is played, so the log text only says
// whether they are there.
QString Deal::description() const {
    QString text;
    text.reserve(1024);
    text += QStringLiteral("Dealer:") + m_dealer + u'\n';
    text += QStringLiteral("Vulnerable:") + m_vulnerability + u'\n';
    text += QStringLiteral("Distribution:") + (m_distribution ? QStringLiteral("(hidden)") : QString()) +
            QStringLiteral("\n\n");
    const char* const names[4] = {"North", "East", "South", "West"};
    for (int seat = 0; seat < 4; ++seat) {
        const HandPtr hand = playerCards(seat);
        text += QStringLiteral("Player ") + QLatin1String(names[seat]) + u':' +
                QString::number(hand ? hand->cards().size() : 0) + QStringLiteral(" cards\n");
    }
    text += u'\n';
    text += QStringLiteral("Bids:") + bidSequence(false) + u'\n';
    const auto declarer = BridgeUtils::letterForPlayer(m_declarant);
    text += QStringLiteral("Declarer:") + declarer.value_or(QStringLiteral("-")) + u'\n';
    text += QStringLiteral("Contract:") + (m_contract ? m_contract->toServerString() : QString()) +
            QStringLiteral("\n\n");
    text += QStringLiteral("Cards:") + cardGameAsString() + u'\n';
    text += QStringLiteral("Solution:") + (m_solution ? m_solution->join(u' ') : QString()) + u'\n';
    return text;
}

// Also stands guard for the code that indexes the text by 13 * block + rank: the highest index is
// 13 * 3 + 12 = 51, which the length test covers.
bool Deal::isValidDistribution(const std::optional<QString>& distribution) {
    if (!distribution || distribution->size() != 52)
        return false;
    qint64 held[4] = {0, 0, 0, 0};
    for (QChar c : *distribution) {
        const qint64 seat = BridgeHelper::playerForLetter(c);
        if (!isSeat(seat))
            return false;
        ++held[seat];
    }
    return held[0] == 13 && held[1] == 13 && held[2] == 13 && held[3] == 13;
}

void Deal::dealCardsFromDistribution() {
    if (!isValidDistribution(m_distribution)) {
        // An absent distribution is a normal state and stays silent; only one that is present but
        // wrong is logged.
        if (m_distribution)
            QVLog::error(QStringLiteral("ERROR distribution is not 13 cards for each seat; no card dealt"));
        return;
    }
    for (qint64 block = 0; block < 4; ++block)
        for (qint64 rank = 0; rank < 13; ++rank) {
            // Block 2 and rank 5 read letter 31, and kBlockSuits turns block 2 into suit 1. The
            // rank is used directly as the card value, where the higher one wins a trick.
            const qint64 seat = BridgeHelper::playerForLetter(m_distribution->at(13 * block + rank));
            m_players.at(seat)->addCardWithValue(rank, kBlockSuits[block]);
        }
}

// --- Auction ---

bool Deal::bidsFinished() const {
    // passes is the run of passes at the end. Three close the auction only after some other call;
    // without one it takes four. Pass, pass, pass, 1H leaves passes 0 and others 1, so bidding
    // goes on.
    qint64 passes = 0;
    qint64 others = 0;
    for (const QVBidPtr& bid : m_playedBids) {
        if (bid->isPass()) {
            ++passes;
        } else {
            passes = 0;
            ++others;
        }
    }
    return passes == 4 || (passes == 3 && others > 0);
}

bool Deal::is4Pass() const {
    qint64 passes = 0;
    for (const QVBidPtr& bid : m_playedBids)
        passes = bid->isPass() ? passes + 1 : 0;
    return passes == 4;
}

QVBidPtr Deal::lastBid() const {
    return m_playedBids.isEmpty() ? nullptr : m_playedBids.last();
}

QVBidPtr Deal::higherBid() const {
    if (m_playedBids.isEmpty())
        return nullptr;
    // The first call is the one to beat even when it is a pass, which needs compareWith to rank
    // contract bids above special calls. If nothing replaces it, the color test at the end gives
    // null.
    QVBidPtr held = m_playedBids.first();
    for (const QVBidPtr& bid : m_playedBids)
        if (isContractBid(*bid) && bid->compareWith(*held) > 0)
            held = bid;
    return held->color() == QVBid::kSpecialColor ? nullptr : held;
}

namespace {
// Searches from the highest bid on, because a new bid voids earlier doubles: after 1H, X, 2H the
// search starts at 2H and finds no double. highest must be the very object from the list, since
// indexOf compares shared pointers, not bids.
QVBidPtr firstAfterHighest(const QList<QVBidPtr>& bids, const QVBidPtr& highest, qint64 value) {
    if (!highest)
        return nullptr;
    const qsizetype from = bids.indexOf(highest);
    if (from < 0 || from + 1 >= bids.size())
        return nullptr;
    for (qsizetype i = from; i < bids.size(); ++i)
        if (bids.at(i)->color() == QVBid::kSpecialColor && bids.at(i)->value() == value)
            return bids.at(i);
    return nullptr;
}
} // namespace

QVBidPtr Deal::getX1() const {
    return firstAfterHighest(m_playedBids, higherBid(), QVBid::kDouble);
}

QVBidPtr Deal::getX2() const {
    return firstAfterHighest(m_playedBids, higherBid(), QVBid::kRedouble);
}

// Asks whether the highest bid is still undoubled and was not made by the partner. Whose turn it
// is has to be checked elsewhere.
bool Deal::xBidEnabledForPlayer(qint64 player) const {
    const QVBidPtr highest = higherBid();
    return !getX1() && highest && !isPartner(highest->player(), player);
}

// The partner test is made against the seat that doubled, not the one that bid.
bool Deal::xxBidEnabledForPlayer(qint64 player) const {
    const QVBidPtr doubled = getX1();
    return doubled && !getX2() && !isPartner(doubled->player(), player);
}

bool Deal::isBidValid(const QVBid&) {
    return true;
}

// The seat is ignored, so the same call by another player counts as well.
bool Deal::bidAlreadyPlayedWithValue(qint64 value, qint64 color, qint64) const {
    for (const QVBidPtr& bid : m_playedBids)
        if (bid->value() == value && bid->color() == color)
            return true;
    return false;
}

// Checks the turn only; whether the call outranks earlier ones is not tested here.
bool Deal::bidPlayedWithValue(qint64 value, qint64 color, qint64 player, bool isAlert) {
    if (player != m_currentPlayer) {
        QVLog::warning(QStringLiteral("Not Players turn!"));
        return false;
    }
    m_playedBids.append(std::make_shared<QVBid>(value, color, player, isAlert));
    // A question call leaves the turn where it is, so the same seat can still make its call.
    if (!(color == QVBid::kSpecialColor && value == QVBid::kQuestion))
        m_currentPlayer = m_currentPlayer >= 3 ? 0 : m_currentPlayer + 1;
    return true;
}

// Replays the auction with seats counted from the dealer, not taken from the bids. The declarer is
// whoever first named the final color on the winning side: with dealer 0, the calls 1H, pass, 2H,
// pass, pass, pass give a 2H contract declared by seat 0, although seat 2 bid last. nullopt means
// the auction has not ended.
std::optional<Contract> Deal::getContractFromBids() const {
    qint64 seat = BridgeHelper::playerForLetter(m_dealer);
    QVBidPtr last;
    qint64 lastSeat = -1;
    // The first index is the side, seat % 2, and the second the color; -1 marks a color which that
    // side has not named.
    qint64 firstNamer[2][5];
    for (auto& side : firstNamer)
        for (qint64& s : side)
            s = -1;
    bool doubled = false;
    bool redoubled = false;
    qint64 passes = 0;
    bool otherCall = false;
    for (qsizetype i = 0; i < m_playedBids.size(); ++i) {
        // The first call is the dealer's own, so the seat moves on from the second call only.
        if (i > 0)
            seat = nextSeat(seat);
        const QVBidPtr& bid = m_playedBids.at(i);
        if (bid->isPass()) {
            ++passes;
            // Caps the run at 3, so surplus passes after a bid still meet the passes == 3 test
            // below.
            if (otherCall && passes > 3)
                passes = 3;
            continue;
        }
        otherCall = true;
        passes = 0;
        if (isContractBid(*bid)) {
            last = bid;
            lastSeat = seat;
            // An unknown dealer leaves the seats unknown: the contract then has no declarer.
            if (isSeat(seat) && firstNamer[seat % 2][bid->color()] == -1)
                firstNamer[seat % 2][bid->color()] = seat;
            // A new bid cancels a double or redouble of the one before.
            doubled = false;
            redoubled = false;
        } else if (bid->isX1()) {
            doubled = true;
        } else if (bid->isXX()) {
            redoubled = true;
        }
    }
    // A passed-out deal is a result of its own, apart from the nullopt of an unfinished auction.
    if (passes == 4 && !otherCall)
        return Contract(QVBid::kPass, QVBid::kSpecialColor, 0, -1);
    if (passes == 3 && last) {
        const qint64 declarer = isSeat(lastSeat) ? firstNamer[lastSeat % 2][last->color()] : -1;
        // After a double and a redouble both flags are set, so redoubled has to be tested first.
        return Contract(last->value(), last->color(), redoubled ? 2 : (doubled ? 1 : 0), declarer);
    }
    return std::nullopt;
}

// Without the seat tests two unknown seats would count as a team, since -1 % 2 equals itself.
bool Deal::isInSameTeam(qint64 player, qint64 other) {
    return isSeat(player) && isSeat(other) && player % 2 == other % 2;
}

bool Deal::isPartner(qint64 player, qint64 other) {
    return player != other && isInSameTeam(player, other);
}

// --- Play ---

qint64 Deal::requestedColor() const {
    const qsizetype n = m_playedCards.size();
    if (n % 4 == 0)
        return -1;
    // n - n % 4 is the index of the lead in the open trick: with 6 cards played it is 4. When n is
    // a multiple of 4 nobody has led yet, hence the -1 above.
    return m_playedCards.at(n - n % 4)->color();
}

// A player who leads, or who holds no card of the suit led, may play any suit. A missing hand
// forbids nothing.
bool Deal::colorCanBePlayed(qint64 color, qint64 player) const {
    const qint64 led = requestedColor();
    if (led == -1 || color == led)
        return true;
    const HandPtr hand = playerCards(player);
    return !hand || !hand->hasColor(led);
}

// Judges by suit alone; neither the turn nor whether the hand holds the card is looked at.
bool Deal::cardAllowedToBePlayed(qint64 color, qint64, qint64 player) const {
    return colorCanBePlayed(color, player);
}

bool Deal::playerHasColor(qint64 player, qint64 color) const {
    const HandPtr hand = playerCards(player);
    return hand && hand->hasColor(color);
}

bool Deal::currentPlayerHasRequestedColor() const {
    return playerHasColor(m_currentPlayer, requestedColor());
}

qint64 Deal::numberOfColorForPlayer(qint64 player) const {
    const HandPtr hand = playerCards(player);
    return hand ? hand->numberOfColors(false) : 0;
}

// Gives a suit only when the hand is down to one, so that any card, here the first, tells which it
// is.
qint64 Deal::lastColorForPlayer(qint64 player) const {
    const HandPtr hand = playerCards(player);
    if (!hand || hand->numberOfColors(false) != 1)
        return -1;
    return hand->cards().first()->color();
}

// Checks the turn, that the card has not been played and that the hand holds it. Following suit is
// not enforced here; colorCanBePlayed answers that separately.
bool Deal::cardPlayedWithValue(qint64 value, qint64 color, qint64 player) {
    if (player != m_currentPlayer || cardAlreadyPlayedWithValue(value, color, player)) {
        QVLog::error(QStringLiteral("Not Players turn!"));
        return false;
    }
    const HandPtr hand = playerCards(player);
    const CardPtr card = hand ? hand->getCardWithValue(value, color) : nullptr;
    if (!card) {
        QVLog::error(QStringLiteral("ERROR card cannot be found in Hand"));
        return false;
    }
    m_playedCards.append(card);
    hand->removeCard(card);
    // Tested after the append, so a multiple of 4 means the trick is complete and its winner leads
    // next: the 8th card closes trick 8 / 4 - 1 = 1. The contract must be set by then, or the
    // trick is judged without trump.
    if (m_playedCards.size() % 4 != 0)
        m_currentPlayer = m_currentPlayer >= 3 ? 0 : m_currentPlayer + 1;
    else
        m_currentPlayer = winnerofTrick(m_playedCards.size() / 4 - 1);
    return true;
}

bool Deal::cardAlreadyPlayedWithValue(qint64 value, qint64 color, qint64) const {
    for (const CardPtr& card : m_playedCards)
        if (card->value() == value && card->color() == color)
            return true;
    return false;
}

// Tricks count from 0, so trick 2 takes cards 8 to 11. A trick without all four cards gives -1.
qint64 Deal::winnerofTrick(qint64 trick) const {
    if (trick < 0 || 4 * trick + 4 > m_playedCards.size())
        return -1;
    // A passed-out deal, and a deal without a contract, has no trump.
    const qint64 trump = m_contract ? QVBid::bidColorToCardColor(m_contract->color()) : -1;
    const CardPtr& lead = m_playedCards.at(4 * trick);
    CardPtr winner = lead;
    // Starts true on a trump lead, so later trumps must beat the lead and not win just by being
    // trumps.
    bool trumped = trump != -1 && lead->color() == trump;
    for (qint64 i = 1; i < 4; ++i) {
        const CardPtr& card = m_playedCards.at(4 * trick + i);
        if (trump != -1 && card->color() == trump) {
            // The first trump on a side-suit lead wins whatever its value, later ones only if
            // higher: a lead of value 12, then trumps 0 and 5, gives the trick to trump 5. A
            // discard from another suit matches neither branch.
            if (!trumped || card->value() > winner->value())
                winner = card;
            trumped = true;
        } else if (!trumped && card->color() == lead->color() && card->value() > winner->value()) {
            winner = card;
        }
    }
    return winner->player();
}

// Reads the recorded winner letters, whereas winnerofTrick works from the cards played.
qint64 Deal::trickWinner(qint64 trick) const {
    if (!m_tricksWinner || trick < 0 || trick >= m_tricksWinner->size())
        return -1;
    return BridgeHelper::playerForLetter(m_tricksWinner->at(trick));
}

qint64 Deal::computeCurrentPlayer() const {
    if (!bidsFinished()) {
        const qint64 dealer = BridgeHelper::playerForLetter(m_dealer);
        // Each call moves the turn by one: dealer 3 and 2 calls give (3 + 2) % 4 = 1.
        return isSeat(dealer) ? (dealer + m_playedBids.size()) % 4 : -1;
    }
    // The seat after the declarer leads. Without a contract or a declarer this is -1, and the loop
    // below ends at once.
    qint64 seat = nextSeat(m_contract ? m_contract->declarant() : -1);
    // Follows the turn card by card: card i closes trick i / 4 when i + 1 is a multiple of 4, and
    // the winner leads; otherwise the next seat plays.
    for (qsizetype i = 0; i < m_playedCards.size() && isSeat(seat); ++i)
        seat = (i + 1) % 4 == 0 ? winnerofTrick(i / 4) : nextSeat(seat);
    return seat;
}

qint64 Deal::deadPlayer() const {
    return isSeat(m_declarant) ? (m_declarant + 2) % 4 : -1;
}

bool Deal::playerIsInDeclaringTeam(qint64 player) const {
    return isInSameTeam(player, m_declarant);
}

// player is the seat whose card is to be played, playerID the user asking. Users play their own
// cards and, when their side declares, those of their partner too. In a multiplayer game the dummy
// plays neither hand. The turn is not checked.
bool Deal::userCanPlay(const TablePtr& table, qint64 player, qint64 playerID, bool isMultiPlayer) const {
    if (!table || !isSeat(player))
        return false;
    const qint64 mine = table->playerForPlayerID(playerID);
    if (!isSeat(mine))
        return false;
    const qint64 partner = Table::partnerForPlayer(mine);
    const bool sideDeclares = isSeat(m_declarant) && (m_declarant == mine || m_declarant == partner);
    const bool userIsDummy = sideDeclares && mine == deadPlayer();
    if (player == mine)
        return !isMultiPlayer || !userIsDummy;
    if (player == partner)
        return sideDeclares && !(isMultiPlayer && userIsDummy);
    return false;
}

// Matches by value and color, so a separate Card object finds the one that was played.
qint64 Deal::indexOfCard(const Card& card) const {
    for (qsizetype i = 0; i < m_playedCards.size(); ++i)
        if (m_playedCards.at(i)->value() == card.value() && m_playedCards.at(i)->color() == card.color())
            return i;
    return kNotFound;
}

qint64 Deal::playTurnForCardWithValue(qint64 value, qint64 color) const {
    // Four cards make a trick, so the card at index 9 belongs to turn 9 / 4 = 2.
    for (qsizetype i = 0; i < m_playedCards.size(); ++i)
        if (m_playedCards.at(i)->value() == value && m_playedCards.at(i)->color() == color)
            return i / 4;
    return -1;
}

// --- Counts ---

qint64 Deal::totalNumberOfTrick() const {
    // A trick that has begun counts as one.
    return numberOfFinishedTrick() + (m_playedCards.size() % 4 ? 1 : 0);
}

// lastTrick is inclusive and may lie past the end, as the loop also stops at the last finished
// trick. Without a declarer no winner is in the declaring team, so every trick goes to the other
// side.
qint64 Deal::wonTricksBySide(bool declaringSide, qint64 lastTrick) const {
    qint64 won = 0;
    for (qint64 t = 0; t <= lastTrick && t < numberOfFinishedTrick(); ++t)
        if (isInSameTeam(winnerofTrick(t), m_declarant) == declaringSide)
            ++won;
    return won;
}

qint64 Deal::claimedTricksForSide(bool declaringSide) const {
    if (!m_claimed)
        return 0;
    // A claim never counts more tricks than are left to play.
    const qint64 remaining = qMax<qint64>(0, numberOfRemainingTrick());
    // -1 claims all tricks that are left; any other number is held between 0 and that count.
    const qint64 claimed =
        m_numClaimedTrick == -1 ? remaining : qBound<qint64>(0, m_numClaimedTrick, remaining);
    const bool claimerDeclares = isInSameTeam(m_playerThatClaimed, m_declarant);
    // The claimer's opponents get the rest, so both sides add up to what remains: with 5 left and
    // 3 claimed, the split is 3 and 2.
    return claimerDeclares == declaringSide ? claimed : remaining - claimed;
}

qint64 Deal::numberOfWonTrickBydeclaringTeam() const {
    // 12 is the index of the last of the 13 tricks, so all finished ones count, plus the share of
    // a claim.
    return wonTricksBySide(true, 12) + claimedTricksForSide(true);
}

qint64 Deal::numberOfWonTrickByOtherTeam() const {
    return wonTricksBySide(false, 12) + claimedTricksForSide(false);
}

QString Deal::numberOfWonTrickBydeclaringTeamAsString() const {
    // Won tricks come first, then the number required, which is 0 without a contract.
    return Localization::format(
        QStringLiteral("%li/%li"),
        {numberOfWonTrickBydeclaringTeam(), m_contract ? m_contract->requiredTrickNumber() : qint64(0)});
}

QString Deal::numberOfWonTrickByOtherTeamAsString() const {
    return QString::number(numberOfWonTrickByOtherTeam());
}

// trick is inclusive, so 0 covers the first trick. Claimed tricks are left out here, unlike in the
// totals above.
qint64 Deal::trickNumberFordeclatingTeamAtTurn(qint64 trick) const {
    return trick < 0 ? 0 : wonTricksBySide(true, trick);
}

qint64 Deal::trickNumberForOtherTeamAtTurn(qint64 trick) const {
    return trick < 0 ? 0 : wonTricksBySide(false, trick);
}

qint64 Deal::numBidsForPlayer(qint64 player) const {
    return std::count_if(m_playedBids.begin(), m_playedBids.end(),
                         [player](const QVBidPtr& bid) { return bid->player() == player; });
}

CardPtr Deal::getCardForPlayer(qint64 player, qint64 trick) const {
    if (trick < 0)
        return nullptr;
    // A seat's place within a trick depends on who led, so the four cards are searched by player.
    // In an open trick the result is null if that player has not played yet.
    for (qint64 i = 4 * trick; i < 4 * trick + 4 && i < m_playedCards.size(); ++i)
        if (m_playedCards.at(i)->player() == player)
            return m_playedCards.at(i);
    return nullptr;
}

qint64 Deal::cardNumberForPlayer(qint64, qint64 turn) {
    // Equals the cards left in a hand of 13 after playing in that turn: 12 after turn 0, none
    // after turn 12.
    return 12 - turn;
}

// Counts in the distribution, so it gives the suit length as dealt, which does not shrink during
// play.
qint64 Deal::totalNumberOfCardOfColor(qint64 color, qint64 player) const {
    if (!isValidDistribution(m_distribution) || !isSeat(player))
        return 0;
    const qint64 block = convertColorIndex(color);
    // at(0) needs a non-empty text, hence the seat test above.
    const QChar letter = seatLetter(player).at(0);
    qint64 count = 0;
    for (qint64 rank = 0; rank < 13; ++rank)
        if (m_distribution->at(13 * block + rank) == letter)
            ++count;
    return count;
}

// Searches the hands as they are now; cardPlayedWithValue removes cards from them, so a played
// card gives -1.
qint64 Deal::playerForCardWithValue(qint64 value, qint64 color) const {
    for (qint64 seat = 0; seat < 4; ++seat) {
        const HandPtr hand = playerCards(seat);
        if (hand && hand->hasCardWithValue(value, color))
            return seat;
    }
    return -1;
}

// --- Auction and game texts ---

// The first count calls. Short form: plain bid texts; long form: bid text with seat letter
// (plainLong: without it), each followed by "-".
QString Deal::auctionText(qint64 count, bool shortFormat, bool plainLong) const {
    QString text;
    text.reserve(128);
    for (qint64 i = 0; i < count && i < m_playedBids.size(); ++i) {
        const QVBid& bid = *m_playedBids.at(i);
        if (shortFormat) {
            text += QVBid::stringForBidWithValue(bid.value(), bid.color()).value_or(QString());
        } else {
            text += (plainLong ? bid.toUlvaneString() : bid.toString()).value_or(QString());
            text += u'-';
        }
    }
    return text;
}

// The call at index is left out and the given text takes its place: index 2 gives the first two
// calls, then bid.
std::optional<QString> Deal::bidSequenceForBidPlayedAtIndex(qint64 index, const QString& bid,
                                                            bool shortFormat) const {
    if (index < 0 || index >= m_playedBids.size())
        return std::nullopt;
    return auctionText(index, shortFormat, false) + bid;
}

QString Deal::bidSequenceWithBid(const QString& bid, bool shortFormat) const {
    return auctionText(m_playedBids.size(), shortFormat, false) + bid;
}

QString Deal::bidSequence(bool shortFormat) const {
    if (shortFormat)
        return auctionText(m_playedBids.size(), true, false);
    // Joined here and not taken from auctionText, whose long form would leave a dash at the end.
    QStringList calls;
    for (const QVBidPtr& bid : m_playedBids)
        calls.append(bid->toString().value_or(QString()));
    return calls.join(u'-');
}

// Differs from bidSequenceForBidPlayedAtIndex in the long form only; the short texts are the same.
std::optional<QString> Deal::ulvaneBidSequenceForBidPlayedAtIndex(qint64 index, const QString& bid,
                                                                  bool shortFormat) const {
    if (index < 0 || index >= m_playedBids.size())
        return std::nullopt;
    return auctionText(index, shortFormat, true) + bid;
}

QString Deal::ulvaneBidSequenceWithBid(const QString& bid) const {
    return auctionText(m_playedBids.size(), true, false) + bid;
}

// The cards follow the last call without a separator.
QString Deal::ulvaneGame() const {
    return auctionText(m_playedBids.size(), true, false) + cardGameAsString();
}

// Uses the call texts with seat letters but without dashes, while ulvaneGame takes the plain ones.
QString Deal::gameAsString() const {
    QString text;
    for (const QVBidPtr& bid : m_playedBids)
        text += bid->toString().value_or(QString());
    return text + cardGameAsString();
}

QString Deal::gameAsUlvaneString() const {
    return ulvaneGame();
}

QString Deal::cardGameAsString() const {
    QString text;
    for (const CardPtr& card : m_playedCards)
        text += card->toString();
    return text;
}

// One character each for dealer and vulnerability, then the distribution: 54 characters with a
// full one, 2 without.
QString Deal::dealAsServerFormat() const {
    return QString(m_dealer) + m_vulnerability + m_distribution.value_or(QString());
}

} // namespace qv
