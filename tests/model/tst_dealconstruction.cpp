/*
 * Checks how a Deal is built from a ServerDealState, from a LIN text, or as a viewer copy of
 * another deal. A shared fixed distribution and auction give every server-state test a known
 * starting point, so expected hands, winners and seats can be worked out by hand. Table-driven
 * tests feed malformed tokens and compare what survives, together with the number of errors
 * captured from standard output. Seats are numbered 0 to 3 for North, East, South and West, and -1
 * stands for no seat.
 */
#include "StdoutCapture.h"

#include "model/Deal.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QtTest>

using namespace qv;

namespace {
// Card of block b (clubs, diamonds, hearts, spades), rank r belongs to "WSEN"[(13b + r) % 4]:
// North holds the ace of spades, East the king, South the four, West the seven.
const QString kDistribution = QStringLiteral("WSEN").repeated(13);

// Builds the common input: North deals, and an auction ending in "PAW" also gets contract 1S by
// North. The check looks only at that suffix, so a running auction such as "1SN-PAE" leaves
// contract and declarer unset. Tests override single fields afterwards.
ServerDealState state(const QString& bids, const QString& cards, QChar currentPlayer = u'?') {
    ServerDealState s;
    s.setDealer(u'N');
    s.setVulnerability(u'A');
    s.setDistribution(kDistribution);
    s.setPlayedBids(bids);
    s.setPlayedCards(cards);
    s.setCurrentPlayer(currentPlayer);
    if (bids.endsWith(QLatin1String("PAW"))) {
        s.setContract(QStringLiteral("1S"));
        s.setDeclarant(u'N');
    }
    return s;
}

// Tokens are joined by "-", each ending in the caller's seat letter. After three passes the
// auction is closed, North declares 1S and East is on lead.
const QString kAuction = QStringLiteral("1SN-PAE-PAS-PAW");

// Every card once, in the order of the distribution, each by its holder.
QString allCards() {
    QStringList tokens;
    // Index i splits into rank i % 13 and suit i / 13, matching the layout of the distribution.
    // For i = 50 that is rank 11, suit 3 and holder E, which gives "KSE".
    for (int i = 0; i < 52; ++i)
        tokens.append(QString(QStringLiteral("23456789TJQKA").at(i % 13)) +
                      QStringLiteral("CDHS").at(i / 13) + kDistribution.at(i));
    return tokens.join(u'-');
}

// Counts the card entries still held by the four hands, so a repeated card counts once per copy
// and a card taken out by play is not counted.
qsizetype cardsInHands(const Deal& deal) {
    qsizetype n = 0;
    for (const HandPtr& hand : deal.players())
        n += hand->cards().size();
    return n;
}

} // namespace

// Qt Test runs the private slots as tests; a slot named like a test plus "_data" fills the table
// whose rows that test then fetches by column name. Renaming one of the pair without the other
// breaks the link, and so does changing a column's type on one side only.
class TestDealConstruction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Fixing the language keeps the compared texts, such as
    // "Declarer:N", independent of the machine's locale.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    // Qt Test calls this after each test function and each data row, even a failed one, so the log
    // level raised by the malformed-input tests does not leak into the next test.
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    // Gives nearly every field its own distinctive value, so that two swapped fields would show
    // up, then sends the deal through serverDealState() and back.
    void fieldsFromTheServerState() {
        ServerDealState s = state(kAuction, QStringLiteral("KSE-4SS"), u'W');
        s.setIndex(3);
        s.setDealID(QStringLiteral("77-3"));
        s.setStep(9);
        // Replaces the plain "1S" that state() chose for the closed auction, so the longer
        // contract form is covered as well.
        s.setContract(QStringLiteral("1SX1"));
        s.setConventionProfil(2);
        s.setConventionValue(QStringLiteral("0101"));
        s.setCardsConventionProfil(4);
        s.setCardsConventionValue(QStringLiteral("11"));
        s.setTricksWinner(QStringLiteral("N"));
        s.setEngineVersion(5);
        s.setScore(-100);
        s.setNbTricks(6);
        s.setResult(42.5);
        const DealPtr deal = Deal::fromServerDealState(s, false);
        QCOMPARE(deal->index(), 3);
        QCOMPARE(deal->dealID(), std::optional<QString>(QStringLiteral("77-3")));
        QCOMPARE(deal->step(), 9);
        QCOMPARE(deal->conventionProfil(), 2);
        QCOMPARE(deal->conventionValue(), std::optional<QString>(QStringLiteral("0101")));
        QCOMPARE(deal->cardsConventionProfil(), 4);
        QCOMPARE(deal->cardsConventionValue(), std::optional<QString>(QStringLiteral("11")));
        // Only two cards have been played, so this winner can come only from the "N" in the
        // tricks-winner string, not from comparing cards.
        QCOMPARE(deal->trickWinner(0), 0);
        QCOMPARE(deal->engineVersion(), 5);
        QCOMPARE(deal->score(), -100);
        QCOMPARE(deal->nbTricks(), 6);
        QCOMPARE(deal->result(), 42.5);
        QCOMPARE(deal->vulnerability(), QChar(u'A'));
        // The format is the dealer letter, the vulnerability letter and then the 52 holder
        // letters, hence the "NA" prefix.
        QCOMPARE(deal->ulvaneDeal(), std::optional<QString>(QStringLiteral("NA") + kDistribution));
        QCOMPARE(deal->dealAsServerFormat(), *deal->ulvaneDeal());
        QCOMPARE(deal->contract()->toServerStringWithPlayer(), QStringLiteral("1SX1-N"));
        QCOMPARE(deal->declarant(), 0);
        QCOMPARE(deal->currentPlayer(), 3);
        // The value -1 also marks a claim of all remaining tricks, so it must be read together
        // with claimed(), which is false here.
        QCOMPARE(deal->numClaimedTrick(), -1);
        QVERIFY(!deal->claimed());
        QCOMPARE(deal->bidSequence(false), kAuction);
        // This form drops both the seat letters and the separators: "KSE-4SS" becomes "KS4S".
        QCOMPARE(deal->cardGameAsString(), QStringLiteral("KS4S"));
        // Seat 0 is North and colour 0 is spades. In the fixed distribution North holds the ace,
        // ten, six and two of spades, so four cards.
        QCOMPARE(deal->totalNumberOfCardOfColor(0, 0), 4);
        // The log text never shows the distribution.
        QVERIFY(deal->description().contains(QLatin1String("Declarer:N\nContract:1SX1\n")));
        QVERIFY(!deal->description().contains(kDistribution.left(12)));

        // Back to a server state and again: the same deal.
        const DealPtr again = Deal::fromServerDealState(deal->serverDealState(), false);
        QCOMPARE(again->bidSequence(false), kAuction);
        QCOMPARE(again->gameAsString(), deal->gameAsString());
        QCOMPARE(again->contract()->toServerString(), QStringLiteral("1SX1"));
        QCOMPARE(again->currentPlayer(), 3);
    }

    // The second argument of fromServerDealState decides whether played cards leave the hands:
    // true keeps all 13 per hand, false removes them.
    void keepDistribution() {
        const QString cards = QStringLiteral("KSE-4SS-7SW-ASN-5CN");
        const DealPtr kept = Deal::fromServerDealState(state(kAuction, cards), true);
        QCOMPARE(kept->playedCardNumber(), 5);
        for (const HandPtr& hand : kept->players())
            QCOMPARE(hand->cards().size(), 13);
        // East still has 13 cards, the king of spades among them, yet the played entry is not
        // found there: the played card is an object of its own, not the one in the hand.
        QVERIFY(!kept->playerCards(1)->cards().contains(kept->playedCards().first()));
        QCOMPARE(kept->playedCards().first()->player(), 1);

        const DealPtr taken = Deal::fromServerDealState(state(kAuction, cards), false);
        QCOMPARE(taken->playedCardNumber(), 5);
        // 52 cards minus the five played.
        QCOMPARE(cardsInHands(*taken), 47);
        QVERIFY(!taken->playerCards(0)->hasCardWithValue(12, 0));
        // state() sets no tricks winner, so the result follows from the cards: North's ace beats
        // the king, the seven and the four.
        QCOMPARE(taken->winnerofTrick(0), 0);
    }

    // A claim is a token starting with "!", followed by an optional seat letter and an optional
    // count. A missing seat gives claimer -1, a missing count gives -1 for all the rest, and an
    // unreadable count gives 0 while the claim itself still stands.
    void claims_data() {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<qint64>("tricks");

        QTest::newRow("no claim") << "KSE-4SS" << false << qint64(-1) << qint64(-1);
        QTest::newRow("all remaining") << "!S" << true << qint64(2) << qint64(-1);
        QTest::newRow("three tricks") << "KSE-4SS-7SW-ASN-!S3" << true << qint64(2) << qint64(3);
        QTest::newRow("bare mark") << "!" << true << qint64(-1) << qint64(-1);
        QTest::newRow("count not a number") << "!Ex" << true << qint64(1) << qint64(0);
    }

    void claims() {
        QFETCH(QString, cards);
        QFETCH(bool, claimed);
        QFETCH(qint64, claimer);
        QFETCH(qint64, tricks);
        const DealPtr deal = Deal::fromServerDealState(state(kAuction, cards), false);
        QCOMPARE(deal->claimed(), claimed);
        QCOMPARE(deal->playerThatClaimed(), claimer);
        QCOMPARE(deal->numClaimedTrick(), tricks);
    }

    // Whatever arrives, the deal keeps 52 cards, 13 tricks and a claim within the tricks left.
    void outsideInputStaysADeal_data() {
        QTest::addColumn<QString>("distribution");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("inHands");
        QTest::addColumn<qint64>("declarerTricks"); // -1: as the play gives them
        QTest::addColumn<int>("errors");

        // One complete spade trick won by North, which leaves the declaring side with 1 trick, 12
        // tricks to play and 48 cards in the hands.
        const QString trick = QStringLiteral("KSE-4SS-7SW-ASN-");
        // A count too large for a deal is dropped whole with one error: the deal stays unclaimed
        // and the declaring side keeps its single won trick. The rows with 20 and with a number
        // beyond 64 bits expect the same.
        QTest::newRow("huge claim") << kDistribution << trick + "!N9223372036854775807" << false << false << 4
                                    << 48 << qint64(1) << 1;
        QTest::newRow("past the 64-bit range") << kDistribution << trick + "!N92233720368547758070" << false
                                               << false << 4 << 48 << qint64(1) << 1;
        // "-" parts the tokens: a claim of all that is left, then a bad card token.
        QTest::newRow("negative claim")
            << kDistribution << trick + "!S-3" << false << true << 4 << 48 << qint64(13) << 1;
        QTest::newRow("claim of twenty")
            << kDistribution << trick + "!S20" << false << false << 4 << 48 << qint64(1) << 1;
        // Thirteen is accepted without an error but limited to what is left: 1 trick won plus 12
        // remaining makes 13, not 14.
        QTest::newRow("thirteen with twelve left")
            << kDistribution << trick + "!S13" << false << true << 4 << 48 << qint64(13) << 0;
        // East belongs to the defence, so the 12 remaining tricks go to the other side and the
        // declaring side stays at 1.
        QTest::newRow("defence claims thirteen")
            << kDistribution << trick + "!E13" << false << true << 4 << 48 << qint64(1) << 0;
        // The 53rd card is refused with the single error. The claim after it still registers,
        // although no tricks remain for it to add.
        QTest::newRow("53 played cards kept")
            << kDistribution << allCards() + "-ASN-!N5" << true << true << 52 << 52 << qint64(-1) << 1;
        QTest::newRow("53 played cards taken")
            << kDistribution << allCards() + "-ASN" << false << false << 52 << 0 << qint64(-1) << 1;
        // The second king of spades has to be refused even though the hands keep their played
        // cards, so the refusal cannot rest on the card being absent from the hand.
        QTest::newRow("a card played twice, kept")
            << kDistribution << trick + "KSE" << true << false << 4 << 52 << qint64(1) << 1;
        // The length and the letters are fine, but one seat cannot hold 52 cards. The distribution
        // is refused and the hands stay empty.
        QTest::newRow("52 N") << QString(52, u'N') << QString() << false << false << 0 << 0 << qint64(0) << 1;
    }

    void outsideInputStaysADeal() {
        QFETCH(QString, distribution);
        QFETCH(QString, cards);
        QFETCH(bool, keep);
        QFETCH(bool, claimed);
        QFETCH(int, played);
        QFETCH(int, inHands);
        QFETCH(qint64, declarerTricks);
        QFETCH(int, errors);
        ServerDealState s = state(kAuction, cards);
        s.setDistribution(distribution);
        // The errors have to reach standard output to be counted, so logging is raised before the
        // capture starts; cleanup() lowers it again.
        QVLog::setLogLevelWithLevel(1);
        DealPtr deal;
        const QByteArray log = test::captureStdout([&] { deal = Deal::fromServerDealState(s, keep); });
        QCOMPARE(int(log.count("ERROR")), errors);
        QVERIFY(!Deal::isValidDistribution(distribution) || distribution == kDistribution);
        QCOMPARE(deal->claimed(), claimed);
        QCOMPARE(int(deal->playedCardNumber()), played);
        QCOMPARE(int(cardsInHands(*deal)), inHands);
        const qint64 declarer = deal->numberOfWonTrickBydeclaringTeam();
        const qint64 defence = deal->numberOfWonTrickByOtherTeam();
        // The row with all 52 cards uses -1 to skip the exact figure; the sums checked below still
        // apply to it.
        if (declarerTricks != -1)
            QCOMPARE(declarer, declarerTricks);
        QVERIFY(declarer >= 0 && defence >= 0);
        QVERIFY(declarer + defence <= 13);
        // Once a claim stands or all cards are played, each of the 13 tricks belongs to a side.
        // Without either, only finished tricks count, for example 1 + 0 after the first.
        if (claimed || played == 52)
            QCOMPARE(declarer + defence, 13);
    }

    // The seat letter has three cases: a real seat is taken as given, "?" yields the dealer before
    // the first call and -1 after it, and a space asks for the seat to be worked out from the
    // calls and cards.
    void seatToAct_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<QString>("bids");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<qint64>("expected");

        // West is taken from the letter although the closed auction alone would point to East's
        // opening lead, so the letter wins over the derivation.
        QTest::newRow("letter") << "W"
                                << "N" << kAuction << "" << qint64(3);
        QTest::newRow("? with calls") << "?"
                                      << "N"
                                      << "1SN"
                                      << "" << qint64(-1);
        QTest::newRow("? without calls") << "?"
                                         << "E"
                                         << ""
                                         << "" << qint64(1);
        QTest::newRow("space, no call") << " "
                                        << "E"
                                        << ""
                                        << "" << qint64(1);
        // North and East have called, so South, seat 2, is next.
        QTest::newRow("space, auction running") << " "
                                                << "N"
                                                << "1SN-PAE"
                                                << "" << qint64(2);
        // The auction is over and North declares, so the lead falls to the seat after the
        // declarer, East.
        QTest::newRow("space, opening lead") << " "
                                             << "N" << kAuction << "" << qint64(1);
        QTest::newRow("space, trick under way") << " "
                                                << "N" << kAuction << "KSE-4SS" << qint64(3);
        // After four cards the turn goes to the trick's winner, North with the ace, and not to the
        // seat after the last player.
        QTest::newRow("space, trick complete") << " "
                                               << "N" << kAuction << "KSE-4SS-7SW-ASN" << qint64(0);
    }

    void seatToAct() {
        QFETCH(QString, letter);
        QFETCH(QString, dealer);
        QFETCH(QString, bids);
        QFETCH(QString, cards);
        QFETCH(qint64, expected);
        ServerDealState s = state(bids, cards, letter.at(0));
        s.setDealer(dealer.at(0));
        QCOMPARE(Deal::fromServerDealState(s, false)->currentPlayer(), expected);
    }

    // Bad tokens are skipped one at a time with one error each, and the good ones around them are
    // kept. A distribution that cannot be used leaves all hands empty, while the calls are still
    // read.
    void malformedStatesNeverCrash_data() {
        QTest::addColumn<std::optional<QString>>("distribution");
        QTest::addColumn<QString>("bids");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<qsizetype>("inHands");
        QTest::addColumn<QString>("expectedBids");
        QTest::addColumn<QString>("expectedCards");
        QTest::addColumn<int>("errors");

        QTest::newRow("absent distribution")
            << std::optional<QString>() << kAuction << "KSE" << qsizetype(0) << kAuction << "" << 1;
        QTest::newRow("short distribution") << std::optional<QString>(QStringLiteral("NESW")) << kAuction
                                            << "" << qsizetype(0) << kAuction << "" << 1;
        QTest::newRow("unknown letter in distribution")
            << std::optional<QString>(kDistribution.left(51) + u'x') << ""
            << "" << qsizetype(0) << ""
            << "" << 1;
        // Splitting at "-" gives 1SN, an empty token, PAE, PA and a trailing empty token: two good
        // calls and three errors.
        QTest::newRow("empty and short call tokens")
            << std::optional<QString>(kDistribution) << "1SN--PAE-PA-"
            << "" << qsizetype(52) << "1SN-PAE"
            << "" << 3;
        QTest::newRow("unknown call letters")
            << std::optional<QString>(kDistribution) << "1SN-X1Z-9SN-1QN-NCE-PAE"
            << "" << qsizetype(52) << "1SN-PAE"
            << "" << 4;
        // KSE and 4SS survive, which leaves 50 cards. The six errors are two empty tokens, one
        // without a seat, and one each with an unknown rank, suit and seat.
        QTest::newRow("bad card tokens")
            << std::optional<QString>(kDistribution) << kAuction << "KSE--4S-ZSN-KXN-KSZ-4SS-"
            << qsizetype(50) << kAuction << "KSE-4SS" << 6;
        // The ace of spades is North's, so East cannot play it. The token is refused, and the
        // following KSE is still accepted.
        QTest::newRow("card not in the hand") << std::optional<QString>(kDistribution) << kAuction
                                              << "ASE-KSE" << qsizetype(51) << kAuction << "KSE" << 1;
    }

    void malformedStatesNeverCrash() {
        QFETCH(std::optional<QString>, distribution);
        QFETCH(QString, bids);
        QFETCH(QString, cards);
        QFETCH(qsizetype, inHands);
        QFETCH(QString, expectedBids);
        QFETCH(QString, expectedCards);
        QFETCH(int, errors);
        // A space as current player makes the deal work out the seat to act from the damaged calls
        // and cards too.
        ServerDealState s = state(bids, cards, u' ');
        s.setDistribution(distribution);
        QVLog::setLogLevelWithLevel(1);
        DealPtr deal;
        const QByteArray log = test::captureStdout([&] { deal = Deal::fromServerDealState(s, false); });
        QCOMPARE(cardsInHands(*deal), inHands);
        QCOMPARE(deal->bidSequence(false), expectedBids);
        QStringList played;
        for (const CardPtr& card : deal->playedCards())
            played.append(card->toStringWithPlayer());
        QCOMPARE(played.join(u'-'), expectedCards);
        QCOMPARE(int(log.count("ERROR")), errors);
        // Error messages must not reveal the hands. The row ending in "x" shares its first 51
        // letters with the fixed distribution, so a message quoting the refused text would fail
        // here.
        QVERIFY(!log.contains(kDistribution.left(20).toLatin1()));
        // An absent optional compares unequal to the string, so that row expects 0 spades for
        // North, like the other refused distributions.
        QCOMPARE(deal->totalNumberOfCardOfColor(0, 0), distribution == kDistribution ? 4 : 0);
        QVERIFY(deal->getPBNDistribution().startsWith(QLatin1String("N:")));
    }

    // A LIN text starts with a dealer digit (1 is South, 3 North, 4 East), followed by
    // comma-separated hands for South, West, North and East. A suit letter applies to the ranks
    // after it until the next suit letter.
    void linDeals() {
        const DealPtr deal = Deal::fromLin(QStringLiteral("3s2h2,S3,S4,"));
        QCOMPARE(deal->dealer(), QChar(u'N'));
        QCOMPARE(deal->currentPlayer(), 0);
        QCOMPARE(deal->vulnerability(), QChar(u' '));
        QCOMPARE(deal->playerCards(2)->description(), QStringLiteral("2S 2H "));
        QCOMPARE(deal->playerCards(3)->description(), QStringLiteral("3S "));
        QCOMPARE(deal->playerCards(0)->description(), QStringLiteral("4S "));
        // The fourth part is empty, so East receives the rest: 52 minus the four cards named.
        QCOMPARE(deal->playerCards(1)->cards().size(), 48);
        QVERIFY(!deal->playerCards(1)->hasCardWithValue(0, 0));
        QVERIFY(deal->playerCards(1)->hasCardWithValue(12, 3));

        // Four parts given: nothing is completed, whatever the counts.
        const DealPtr given = Deal::fromLin(QStringLiteral("4SAKHQD2CT9,S2,S3,S4"));
        QCOMPARE(given->dealer(), QChar(u'E'));
        QCOMPARE(given->currentPlayer(), 1);
        QCOMPARE(given->playerCards(2)->description(), QStringLiteral("AS KS QH TC 9C 2D "));
        QCOMPARE(cardsInHands(*given), 9);

        // Every hand given in full.
        const DealPtr full = Deal::fromLin(
            QStringLiteral("1SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT92,S765H8765D876C876,S432H432D5432C543"));
        QCOMPARE(full->dealer(), QChar(u'S'));
        for (const HandPtr& hand : full->players())
            QCOMPARE(hand->cards().size(), 13);

        // An empty text has no hands to complete, so nobody is dealt the remaining cards.
        const DealPtr empty = Deal::fromLin(QString());
        QCOMPARE(empty->dealer(), QChar(u' '));
        QCOMPARE(cardsInHands(*empty), 0);

        // A dealer digit outside 1..4 and extra parts are tolerated.
        const DealPtr odd = Deal::fromLin(QStringLiteral("9SA,SK,SQ,SJ,ST"));
        QCOMPARE(odd->dealer(), QChar(u' '));
        QCOMPARE(odd->currentPlayer(), -1);
        QCOMPARE(cardsInHands(*odd), 4);
    }

    // The reader folds letter case itself; a text with other than ASCII letters is read as its
    // upper-case form, which may hold card letters of its own.
    void linLetterCase_data() {
        QTest::addColumn<QString>("lin");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("lower case")
            << QStringLiteral("1sakqjhakqdakqcakq,st98hjt9djt9cjt92,s765h8765d876c876,")
            << QStringLiteral("1SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT92,S765H8765D876C876,");
        QTest::newRow("mixed case") << QStringLiteral("2hAq,Dt9,cK,") << QStringLiteral("2HAQ,DT9,CK,");
        QTest::newRow("long s") << QStringLiteral("3h2\u017f3,S4,S5,") << QStringLiteral("3H2S3,S4,S5,");
        // The single ligature character has the two-letter upper case "ST", so the text grows
        // while being folded and here adds the ten of spades.
        QTest::newRow("st ligature") << QStringLiteral("4h2\uFB06,S4,S5,") << QStringLiteral("4H2ST,S4,S5,");
        QTest::newRow("sharp s first")
            << QStringLiteral("\u00DFA,H2,H3,H4") << QStringLiteral("SSA,H2,H3,H4");
        // The upper case of the accented letter is no card letter, so it is skipped without
        // disturbing the dealer digit or the suit that follows.
        QTest::newRow("accent ignored")
            << QStringLiteral("1\u00E9SA,H2,H3,H4") << QStringLiteral("1SA,H2,H3,H4");
    }
    void linLetterCase() {
        QFETCH(QString, lin);
        QFETCH(QString, sameAs);
        const DealPtr deal = Deal::fromLin(lin);
        const DealPtr expected = Deal::fromLin(sameAs);
        QCOMPARE(deal->dealer(), expected->dealer());
        for (qint64 seat = 0; seat < 4; ++seat) {
            QCOMPARE(deal->playerCards(seat)->description(), expected->playerCards(seat)->description());
            QCOMPARE(deal->playerCards(seat)->PHNum(), expected->playerCards(seat)->PHNum());
        }
    }

    // A hand may name a card more than once and keeps every copy; an empty hand still gets just the
    // cards nobody names ("*" below). Seats North, East, South, West.
    void linRepeatedCards_data() {
        QTest::addColumn<QString>("lin");
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<QList<qint32>>("points");
        QTest::addColumn<qsizetype>("rest");
        // South's two aces count 4 points each, giving 8. North gets the cards not named: three
        // distinct ones are, so 52 - 3 = 49 cards with 40 - 4 = 36 points.
        QTest::newRow("a card twice, empty North")
            << QStringLiteral("1SAA,S2,,S3")
            << QStringList{QStringLiteral("*"), QStringLiteral("3S "), QStringLiteral("AS AS "),
                           QStringLiteral("2S ")}
            << QList<qint32>{36, 0, 8, 0} << qsizetype(49);
        // Right after the dealer digit comes a comma, so South's part is empty. Five distinct
        // cards are named elsewhere, two of them kings, which leaves South 47 cards and 40 - 6 =
        // 34 points; West's four king copies make 12.
        QTest::newRow("copies across suits, empty South")
            << QStringLiteral("2,hkDkK2Hk,C3,D4")
            << QStringList{QStringLiteral("3C "), QStringLiteral("4D "), QStringLiteral("*"),
                           QStringLiteral("KH KH KD KD 2D ")}
            << QList<qint32>{0, 0, 34, 12} << qsizetype(47);
        // No part is empty, so nothing is completed even though each hand has only two cards; the
        // rest column goes unused.
        QTest::newRow("copies in every hand")
            << QStringLiteral("3S22,H33,D44,C55")
            << QStringList{QStringLiteral("4D 4D "), QStringLiteral("5C 5C "), QStringLiteral("2S 2S "),
                           QStringLiteral("3H 3H ")}
            << QList<qint32>{0, 0, 0, 0} << qsizetype(0);
    }
    void linRepeatedCards() {
        QFETCH(QString, lin);
        QFETCH(QStringList, hands);
        QFETCH(QList<qint32>, points);
        QFETCH(qsizetype, rest);
        const DealPtr deal = Deal::fromLin(lin);
        for (qint64 seat = 0; seat < 4; ++seat) {
            const HandPtr hand = deal->playerCards(seat);
            // For the completed hand the test checks its size and that no other seat holds any of
            // its cards, instead of listing dozens of cards.
            if (hands.at(seat) == u'*') {
                QCOMPARE(hand->cards().size(), rest);
                for (const CardPtr& card : hand->cards())
                    for (qint64 other = 0; other < 4; ++other)
                        QVERIFY(other == seat ||
                                !deal->playerCards(other)->hasCardWithValue(card->value(), card->color()));
            } else {
                QCOMPARE(hand->description(), hands.at(seat));
            }
            QCOMPARE(hand->PHNum(), points.at(seat));
            for (const CardPtr& card : hand->cards())
                QCOMPARE(card->player(), seat);
        }
    }

    // A hand and its cards stay usable after the deal that made them is gone.
    void handsOutliveTheirDeal() {
        DealPtr deal = Deal::fromLin(QStringLiteral("1SAK,HQJ,DT9,"));
        const HandPtr north = deal->playerCards(0);
        const CardPtr ace = deal->playerCards(2)->cards().first();
        deal.reset();
        QCOMPARE(north->description(), QStringLiteral("TD 9D "));
        QCOMPARE(north->playerNum(), 0);
        QCOMPARE(ace->toStringWithPlayer(), QStringLiteral("ASS"));
    }

    // Builds a replay copy of a claimed deal: the hands are full again and no card is played,
    // while the auction, contract and claim carry over.
    void viewerCopy() {
        ServerDealState s = state(kAuction, QStringLiteral("KSE-4SS-7SW-ASN-!N"));
        s.setIndex(2);
        s.setDealID(QStringLiteral("d2"));
        const DealPtr finished = Deal::fromServerDealState(s, false);
        Deal viewer;
        viewer.setupDistributionFromDealForViewer(*finished);
        QCOMPARE(viewer.index(), 2);
        QCOMPARE(viewer.dealID(), finished->dealID());
        // The source has only 48 cards left in its hands, so the copy must restore the four played
        // ones.
        QCOMPARE(cardsInHands(viewer), 52);
        QVERIFY(viewer.playedCards().isEmpty());
        QCOMPARE(viewer.playedBids(), finished->playedBids()); // the same call objects
        QCOMPARE(viewer.step(), 4);
        QCOMPARE(viewer.declarant(), 0);
        // The copy stands at the opening lead, so East is to act, not North, who won the only
        // trick in the source.
        QCOMPARE(viewer.currentPlayer(), 1);
        QCOMPARE(viewer.contract()->toServerString(), QStringLiteral("1S"));
        QVERIFY(viewer.claimed());
        QCOMPARE(viewer.playerThatClaimed(), 0);
        QCOMPARE(viewer.numClaimedTrick(), -1);
    }
};

// Supplies main() with a core application and no GUI. Because the Q_OBJECT class is defined in a
// .cpp file, the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TestDealConstruction)
#include "tst_dealconstruction.moc"
