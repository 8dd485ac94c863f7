/*
 * Holds a fixed set of bridge lessons and turns their compact notation into the forms used
 * elsewhere. An entry is looked up by its chapter id, then handed to board for the 52-card deal or
 * to bidList for the auction; both are independent of each other and read nothing but the entry.
 * Hands and auctions are both read one character at a time, with a suit letter or a level
 * remembered until the characters that need it arrive. A broken deal gives no board, whereas
 * unreadable characters in an auction are skipped.
 */
#include "engine/LocalLessonBook.h"

#include <array>

namespace qv::local {

// The list is built on the first call, once even if several threads arrive together, and the same
// object is returned from then on. The reference therefore stays good until the program ends, and
// callers cannot alter the book through it.
const QList<LocalLessonBook::Entry>& LocalLessonBook::entries() {
    // Values are matched to the members of Entry by position, so a member added or moved there
    // must be added or moved in each entry here. Contract, declarer and tricks are not worked out
    // from the auction and must be kept in step with it by hand. The declarer is the one who first
    // named the strain for the side: in KB1-2-1 North makes the last bid, 2S, yet South declares.
    // Tricks are those taken, not those needed: KB1-10-1 has 8 in 3N, one down.
    static const QList<Entry> book{
        {QStringLiteral("KB1-1-1"),
         u'S',
         u'L',
         {QStringLiteral("SJ93HK75DQ84C9852"), QStringLiteral("S65H962DAT73CQT73"),
          QStringLiteral("SKQ4HA83DKJ52CA64"), QStringLiteral("SAT872HQJT4D96CKJ")},
         QStringLiteral("1NPPP"),
         QStringLiteral("1N"),
         u'S',
         8,
         QStringLiteral("South holds 17 points and a balanced hand: an opening of 1NT. North, with 6 points, "
                        "sees no game and passes."),
         QStringLiteral("West leads a {S} from the long suit. South wins with a {S} honour, then plays on "
                        "{D}: after the {D}A is gone, the {D}K, {D}Q and {D}J give three tricks. With the "
                        "{H}A, the {H}K and the {C}A, eight tricks come home.")},
        {QStringLiteral("KB1-2-1"),
         u'S',
         u'L',
         {QStringLiteral("SA83H9652DQ4CJT95"), QStringLiteral("S42HJT83DT852CAQ7"),
          QStringLiteral("SKQJ75HA4DK93C862"), QStringLiteral("ST96HKQ7DAJ76CK43")},
         QStringLiteral("1SP2SPPP"),
         QStringLiteral("2S"),
         u'S',
         8,
         QStringLiteral("South counts 13 points with five {S}: an opening of 1{S}. North has 7 points and "
                        "three {S}, enough to raise to 2{S}."),
         QStringLiteral("South draws trumps first: three rounds of {S} take the opponents' trumps, and the "
                        "{S} suit gives five tricks, the {H}A a sixth. The {D}A lies in West, over the {D}K: "
                        "South leads a small {D} towards North's {D}Q, which makes one trick, two if West "
                        "takes the ace. The eighth is North's fourth {C}, good once three rounds have taken "
                        "the opponents' {C}.")},
        {QStringLiteral("KB1-3-1"),
         u'S',
         u'L',
         {QStringLiteral("SQ75HA43D854CK872"), QStringLiteral("S632H8762DT976C43"),
          QStringLiteral("SAK4HK95DA32CQJT9"), QStringLiteral("SJT98HQJTDKQJCA65")},
         QStringLiteral("1NP2NP3NPPP"),
         QStringLiteral("3N"),
         u'S',
         9,
         QStringLiteral("South opens 1NT with 17 points. North, with 9, invites with 2NT, and South, at the "
                        "top of the range, accepts: 3NT."),
         QStringLiteral(
             "Count the sure tricks: three {S}, two {H} and the {D}A make six. The {C} suit gives three more "
             "once the {C}A is gone, so South plays {C} at the first chance: nine tricks.")},
        {QStringLiteral("KB1-4-1"),
         u'S',
         u'L',
         {QStringLiteral("SK853HQ74DA52CJ84"), QStringLiteral("SQT92HTDJT86CAT32"),
          QStringLiteral("SA4HAKJ852DK73C96"), QStringLiteral("SJ76H963DQ94CKQ75")},
         QStringLiteral("1HP3HP4HPPP"),
         QStringLiteral("4H"),
         u'S',
         10,
         QStringLiteral(
             "South holds 15 points and six {H}: an opening of 1{H}. North holds three {H} and 10 points, a "
             "raise to 3{H} that invites game. South, with more than a minimum, accepts: 4{H}."),
         QStringLiteral("South can count the losers: two {C} and one {D}. The {H}A, {H}K and {H}Q draw the "
                        "trumps, then the {S}A, {S}K, {D}A and {D}K take four more: ten tricks. The third "
                        "{C} is ruffed in the South hand.")},
        {QStringLiteral("KB1-5-1"),
         u'N',
         u'L',
         {QStringLiteral("SK852HA4DQ7CAK863"), QStringLiteral("S6HQJT98DAJ64CJ72"),
          QStringLiteral("SAQJ74HK62D853C94"), QStringLiteral("ST93H753DKT92CQT5")},
         QStringLiteral("1CP1SP3SP4SPPP"),
         QStringLiteral("4S"),
         u'S',
         11,
         QStringLiteral(
             "North opens 1{C} and South, with 10 points and five {S}, answers 1{S}. North holds four {S} "
             "and 16 points: a jump raise to 3{S}. South, well above a minimum answer, bids the game."),
         QStringLiteral(
             "Only the {D}A and {D}K are lost. South draws trumps in three rounds, the last with North's "
             "{S}K, and sets up North's {C}: the {C}A and {C}K, then a third {C} ruffed in the South hand. "
             "The {H}A, the {H}K and a third {H} ruffed in the North hand bring the lead back to North, "
             "whose last two {C} take care of the third {D}: eleven tricks.")},
        {QStringLiteral("KB1-6-1"),
         u'S',
         u'L',
         {QStringLiteral("SAQ873HK62D73CKJ4"), QStringLiteral("SJ96HJT4DA96CAT73"),
          QStringLiteral("SK4HA95DKJ84CQ962"), QStringLiteral("ST52HQ873DQT52C85")},
         QStringLiteral("1DP1SP1NP3NPPP"),
         QStringLiteral("3N"),
         u'S',
         10,
         QStringLiteral("South holds 13 points and a balanced hand: open 1{D} and rebid 1NT after North's "
                        "1{S}, showing 12 to 14. North adds 13 points and bids the game, 3NT."),
         QStringLiteral(
             "The {S} suit gives five tricks when the opponents' six {S} are divided three and three, as "
             "here: play the {S}K first from the short hand, then the {S}A and {S}Q. With the {H}A, {H}K and "
             "the {C}K, {C}Q and {C}J once the {C}A is gone, ten tricks.")},
        {QStringLiteral("KB1-7-1"),
         u'E',
         u'L',
         {QStringLiteral("SQ842HQ95D9762CK8"), QStringLiteral("SA973HT76DACAQT53"),
          QStringLiteral("SK5HAKJ84DQJ3C742"), QStringLiteral("SJT6H32DKT854CJ96")},
         QStringLiteral("1C1HP2HPPP"),
         QStringLiteral("2H"),
         u'S',
         8,
         QStringLiteral(
             "East opens 1{C}. South holds 14 points and five good {H}: an overcall of 1{H}. North raises to "
             "2{H} with three {H}, and South, knowing the pair has no game, passes."),
         QStringLiteral("South takes two rounds of trumps with the {H}A and {H}K, keeping North's {H}Q, and "
                        "gives up two {C}: the {C}K is lost to the ace. The third {C} is ruffed with the "
                        "{H}Q, and the {H}J draws the last trump. Five {H} in the South hand, the ruff, and "
                        "one trick each in {S} and {D} once the higher cards are gone make eight tricks.")},
        {QStringLiteral("KB1-8-1"),
         u'E',
         u'L',
         {QStringLiteral("S862HQ53DKJ742CJ5"), QStringLiteral("SQT74H2DQCAKQ7642"),
          QStringLiteral("SAK5HAKJ974DA6C83"), QStringLiteral("SJ93HT86DT9853CT9")},
         QStringLiteral("1CXP1DP2HP3HP4HPPP"),
         QStringLiteral("4H"),
         u'S',
         10,
         QStringLiteral("East opens 1{C}. South holds 19 points and six {H}: too strong for an overcall, so "
                        "South doubles first, and after North's 1{D} bids 2{H}, a strong hand. North holds "
                        "the {H}Q and a few points and raises; South bids the game."),
         QStringLiteral("South loses two {C} and one {S}. Three rounds of {H} draw the trumps, and the {S}A, "
                        "{S}K, {D}A and {D}K add four tricks to the six {H}: ten tricks.")},
        {QStringLiteral("KB1-9-1"),
         u'S',
         u'L',
         {QStringLiteral("SQ65HA72D843CKQ84"), QStringLiteral("S73HJT943D965CAJ3"),
          QStringLiteral("SAKJ842HK5DA72C96"), QStringLiteral("ST9HQ86DKQJTCT752")},
         QStringLiteral("1SP3SP4SPPP"),
         QStringLiteral("4S"),
         u'S',
         10,
         QStringLiteral("South holds 15 points and six {S}: an opening of 1{S}. North, with 11 points and "
                        "three {S}, invites with 3{S}, and South accepts."),
         QStringLiteral("West leads the {D}K. South counts ten tricks once the {C}A is gone: six {S}, the "
                        "{H}A and {H}K, the {D}A and a {C} honour. South wins the {D}A, draws trumps and "
                        "then plays {C}. The defence takes the {C}A and two {D}: ten tricks.")},
        {QStringLiteral("KB1-10-1"),
         u'E',
         u'L',
         {QStringLiteral("SA5HJ862D9754C863"), QStringLiteral("SJ84HAK3DAQ2CKT74"),
          QStringLiteral("SKQT62H974D83CJ52"), QStringLiteral("S973HQT5DKJT6CAQ9")},
         QStringLiteral("1NP3NPPP"),
         QStringLiteral("3N"),
         u'E',
         8,
         QStringLiteral("East opens 1NT with 17 points and West, with 12, raises to 3NT. North and South, "
                        "with 5 and 6 points, pass throughout."),
         QStringLiteral(
             "South leads the {S}6, the fourth card from the top of the longest suit. North wins the {S}A "
             "and returns the {S}5, partner's suit. South's {S}Q and {S}K beat East's {S}J, and the last two "
             "{S} are winners: five tricks for the defence, and 3NT goes one down.")},
        {QStringLiteral("KB1-11-1"),
         u'S',
         u'L',
         {QStringLiteral("SJ862HA75DK3CA942"), QStringLiteral("S4HJT3DQT952CQJT7"),
          QStringLiteral("SAKQ95HKQ4DA7CK83"), QStringLiteral("ST73H9862DJ864C65")},
         QStringLiteral("1SP3SP4NP5HP6SPPP"),
         QStringLiteral("6S"),
         u'S',
         12,
         QStringLiteral("South opens 1{S} with 21 points and North invites with 3{S}: at least 10 points and "
                        "four {S}. South adds 21 and 10 or more, about the 33 a slam needs, and asks for "
                        "aces with 4NT. North's 5{H} shows two: no ace is missing, and South bids 6{S}."),
         QStringLiteral("South draws trumps, then takes the {H}A, {H}K and {H}Q, the {D}A and {D}K and the "
                        "{C}A and {C}K. Only the third {C} is lost: twelve tricks, the small slam.")},
    };
    return book;
}

// Compares the ids in list order and returns a copy of the first match, so a second entry with the
// same id would never be found. The match is exact, case included. A linear scan is enough for a
// list this short.
std::optional<LocalLessonBook::Entry> LocalLessonBook::find(const QString& chapterID) {
    for (const Entry& entry : entries())
        if (entry.chapterID == chapterID)
            return entry;
    return std::nullopt;
}

// Writes each card's owner into a string with one place per card, at suit * 13 + rank. North's
// "SJ93" in KB1-1-1 works out so: S selects suit 3, J has rank 9 and goes to place 48, the 9 to
// place 46, the 3 to place 40, and each of these gets the letter N.
std::optional<LocalBoard> LocalLessonBook::board(const Entry& entry) {
    static const QString kSeats = QStringLiteral("NESW");
    // The order of these letters fixes the layout: clubs fill places 0 to 12 and the ace of spades
    // is place 51. LocalPar::handsOf reads a distribution in the same order, so a change here
    // would deal it different cards. The ten is T to keep every card one character long.
    static const QString kSuits = QStringLiteral("CDHS");
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    // Checked first because the loop below reads hands 0 to 3 by index.
    if (entry.hands.size() != 4)
        return std::nullopt;
    // The question mark means that nobody holds the card yet; it is not a seat letter, so it can
    // tell a free place from a taken one.
    QString distribution(52, QLatin1Char('?'));
    for (int seat = 0; seat < 4; ++seat) {
        // Starts again for each hand, so that a hand must name its own suit and cannot go on in
        // the last suit of the hand before.
        qsizetype suit = -1;
        int count = 0;
        for (const QChar c : entry.hands.at(seat)) {
            // Suit and rank letters have none in common, so a character found here cannot be a
            // card. A suit letter followed at once by another simply leaves the suit empty.
            if (const qsizetype s = kSuits.indexOf(c); s >= 0) {
                suit = s;
                continue;
            }
            const qsizetype rank = kRanks.indexOf(c);
            // Refuses an unknown character as well as a rank that comes before any suit letter;
            // the latter would otherwise give a negative place in the string.
            if (rank < 0 || suit < 0)
                return std::nullopt;
            QChar& slot = distribution[suit * 13 + rank];
            // The card was dealt already, to this hand or an earlier one.
            if (slot != QLatin1Char('?'))
                return std::nullopt;
            slot = kSeats.at(seat);
            ++count;
        }
        // With repeated cards refused above, four hands of 13 fill all 52 places, so no question
        // mark is left once the loop ends. Without this test a hand of 12 would leave a card
        // without an owner.
        if (count != 13)
            return std::nullopt;
    }
    return LocalBoard(1, entry.dealer, entry.vulnerability, distribution);
}

// Walks the auction with the dealer as first caller and adds one item for each complete call. From
// East, "1CXP1D" gives "1CE-X1S-PAW-1DN": pass becomes PA, double X1 and redouble X2, each
// followed by the caller's seat.
QString LocalLessonBook::bidList(const Entry& entry) {
    static const QString kSeats = QStringLiteral("NESW");
    qsizetype seat = kSeats.indexOf(entry.dealer);
    // Without a known dealer no call can be given a seat, so the result is an empty string.
    if (seat < 0)
        return {};
    QStringList calls;
    // The level of a bid whose strain has not been read yet; null when no bid is under way.
    QChar level;
    for (const QChar c : entry.auction) {
        QString call;
        if (c >= u'1' && c <= u'7') {
            // A digit is only half a bid: call stays empty, so nothing is listed and the turn does
            // not pass.
            level = c;
        } else if (QStringLiteral("CDHSN").contains(c) && !level.isNull()) {
            call = QString(level) + c;
            // Cleared so that a later strain letter needs a digit of its own.
            level = QChar();
        } else if (c == u'P') {
            call = QStringLiteral("PA");
        } else if (c == u'X') {
            call = QStringLiteral("X1");
        } else if (c == u'R') {
            call = QStringLiteral("X2");
        }
        // Reached after a level digit, a strain letter without a level, or an unknown character
        // such as a space. Skipping these before the seat moves keeps the later calls with the
        // right players.
        if (call.isEmpty())
            continue;
        calls << call + kSeats.at(seat);
        // Seats are in clockwise order, so the next index is the next to call, and after West (3)
        // the turn returns to North (0).
        seat = (seat + 1) % 4;
    }
    return calls.join(u'-');
}

} // namespace qv::local
