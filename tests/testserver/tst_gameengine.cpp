/*
 * Tests the local bridge engine from the board and the auction to the card play, claims and the
 * score. Some tests call the bidding and scoring functions directly with table rows; others drive
 * a LocalGame and collect the events it returns. ClientMirror replays such events on a second deal
 * built from the start answer, so engine and client models must agree on turns, legality,
 * contract, trick winners and step numbers. The mirror has to be made before the first call, and
 * the events must reach it in the order the game gave them.
 */
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "engine/LocalBoard.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"
#include "engine/LocalScoring.h"
#include "model/BridgeHelper.h"
#include "model/Deal.h"
#include "model/ServerDealState.h"

#include <QRegularExpression>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {
constexpr qint64 kUser = 7;
// Player ids by seat, in the order North, East, South, West. Negative ids are robots, which the
// game plays by itself; positive ids are people, for whom it waits.
const std::array<qint64, 4> kRobots{-2, -3, -4, -5};
const std::array<qint64, 4> kUserSouth{-2, -3, kUser, -4};
const std::array<qint64, 4> kHumans{11, 12, 13, 14};

// N: S AKQ52 H K2 D Q32 C 432 (14, opens 1S); E: S J4 H QJ43 D J54 C J765 (6);
// S: S T986 H A65 D K76 C T98 (7); W: S 73 H T987 D AT98 C AKQ (13).
LocalBoard fixtureBoard() {
    // One letter per card names its owner, in blocks of 13: clubs, diamonds, hearts, spades, each
    // from the 2 up to the ace. The clubs NNNEEESSSEWWW give North 432, East 765 and the jack,
    // South T98 and West AKQ. Changing one letter means changing another, or a hand no longer has
    // 13 cards.
    return LocalBoard(1, u'N', u'L',
                      QStringLiteral("NNNEEESSSEWWW") + QStringLiteral("NNEESSWWWENSW") +
                          QStringLiteral("NEESSWWWWEENS") + QStringLiteral("NWENSWSSSENNN"));
}

// Codes that cannot be parsed give the same empty list as no calls at all, so the codes in the
// rows must be well formed to test what their names say.
QList<QVBid> callsOf(const QString& codes) {
    return LocalBiddingSystem::parseSequence(codes).value_or(QList<QVBid>());
}

// The table's side of the protocol: every event is read with the client's own model readers and
// applied to a deal built from the start answer, checking the rules as it goes.
class ClientMirror {
public:
    // The deal starts from the JSON a client would receive, not from the game's own Deal, so a
    // mistake in that answer shows up as soon as events are replayed.
    explicit ClientMirror(const QJsonObject& currentDeal)
        : m_deal(Deal::fromServerDealState(ServerDealState::fromDictionary(currentDeal), false)) {}

    const Deal& deal() const { return *m_deal; }
    // Stays 0 until END_GAME arrives. A passed-out deal ends with END_BIDS instead and so leaves
    // it at 0.
    qint64 endScore() const { return m_endScore; }
    bool ended() const { return m_ended; }

    // Empty when the event is sound, else what is wrong with it.
    QString apply(const LocalGameEvent& e) {
        // The first letter is a seat just for the events that carry a bare seat; for calls, cards
        // and contracts the value is computed but not used.
        const qint64 seat = e.payload.isEmpty() ? -1 : BridgeHelper::playerForLetter(e.payload.at(0));
        const bool moves = e.type == u"BID_PLAYED" || e.type == u"CARD_PLAYED";
        // The step counts the calls and cards made so far, and an event that carries a call or
        // card counts itself. The opening call is therefore step 1, END_BIDS after six calls is
        // step 6, and the opening lead that follows is step 7.
        if (e.step != m_deal->playedBids().size() + m_deal->playedCards().size() + (moves ? 1 : 0))
            return QStringLiteral("step %1 for %2").arg(e.step).arg(e.type);
        if (e.type == u"BEGIN_GAME" || e.type == u"CURRENT_PLAYER")
            return seat == m_deal->currentPlayer() && e.payload.size() == 1
                       ? QString()
                       : QStringLiteral("seat ") + e.payload;
        if (e.type == u"BID_PLAYED") {
            // A call is followed by the bidder's seat and, when alerted, an A: 1SN is one spade by
            // North, and 2CNA would be an alerted two clubs by North.
            if (!QRegularExpression(QStringLiteral("^([1-7][CDHSN]|PA|X1|X2)[NESW]A?$"))
                     .match(e.payload)
                     .hasMatch())
                return QStringLiteral("bid token ") + e.payload;
            const QVBidPtr bid = QVBid::fromServerBid(e.payload);
            QList<QVBid> sofar;
            for (const QVBidPtr& b : m_deal->playedBids())
                sofar.append(*b);
            // Legality is judged on the calls before this one, so it has to come before the deal
            // records the call below.
            if (!LocalBiddingSystem::isLegalNextCall(sofar, *bid))
                return QStringLiteral("illegal call ") + e.payload;
            if (!m_deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert()))
                return QStringLiteral("out of turn ") + e.payload;
            return QString();
        }
        if (e.type == u"END_BIDS") {
            if (!m_deal->bidsFinished())
                return QStringLiteral("auction not over");
            // The contract is worked out from the mirrored calls and compared with the announced
            // one, so the engine's choice of declarer and doubling is checked, not taken over.
            const std::optional<Contract> expected = m_deal->getContractFromBids();
            if (e.payload == u"PA") {
                m_ended = true;
                return expected && expected->isPass() ? QString() : QStringLiteral("not passed out");
            }
            const Contract c = Contract::fromWebContract(e.payload);
            if (!expected || c.value() != expected->value() || c.color() != expected->color() ||
                c.contreSurcontre() != expected->contreSurcontre() || c.declarant() != expected->declarant())
                return QStringLiteral("contract ") + e.payload;
            m_deal->setContract(c);
            m_deal->setDeclarant(c.declarant());
            // The player to the declarer's left leads: with North (0) declaring East (1) leads,
            // and with West (3) the modulo brings it round to North. The card and turn checks that
            // follow start from this seat.
            m_deal->setCurrentPlayer((c.declarant() + 1) % 4);
            return QString();
        }
        if (e.type == u"CARD_PLAYED") {
            if (!QRegularExpression(QStringLiteral("^[2-9TJQKA][SHCD][NESW]$")).match(e.payload).hasMatch())
                return QStringLiteral("card token ") + e.payload;
            const CardPtr card = Card::fromServerString(e.payload);
            // The order matters: the first call asks whether the card may be played, the second
            // plays it and changes the deal. A card that is not allowed is never recorded.
            if (!m_deal->cardAllowedToBePlayed(card->color(), card->value(), card->player()) ||
                !m_deal->cardPlayedWithValue(card->value(), card->color(), card->player()))
                return QStringLiteral("illegal card ") + e.payload;
            return QString();
        }
        if (e.type == u"END_TRICK") {
            // Tricks count from 0, so 4 cards give trick 0 and 52 give trick 12. The modulo check
            // below turns down an END_TRICK that comes in the middle of a trick.
            const qint64 trick = m_deal->playedCards().size() / 4 - 1;
            return m_deal->playedCards().size() % 4 == 0 && seat == m_deal->winnerofTrick(trick)
                       ? QString()
                       : QStringLiteral("trick winner ") + e.payload;
        }
        // The payload is the North-South score as a decimal number, negative when East-West gain.
        // Text that is not a number is reported, though the mirror still counts as ended.
        if (e.type == u"END_GAME") {
            bool ok = false;
            m_endScore = e.payload.toLongLong(&ok);
            m_ended = true;
            return ok ? QString() : QStringLiteral("score ") + e.payload;
        }
        // The spread events end up here too, so the test of a robot's spread compares its events
        // directly and does not use the mirror.
        return QStringLiteral("unknown type ") + e.type;
    }

private:
    DealPtr m_deal;
    qint64 m_endScore = 0;
    bool m_ended = false;
};

// Moves the game on by one card, whoever is to play. Seat 2 is passed even when the card comes
// from North's hand, because the user acts from his own seat for both hands he controls. It fits
// games with the user in South who also controls any other hand that waits for a person.
void playOneCard(LocalGame& game) {
    if (game.robotMustAct())
        game.playRobot();
    else
        game.playCard(2, LocalCardPlayer::chooseCard(game.deal())->toString());
}

// Stops at the first event that does not fit, since the mirror is then out of step and later
// reports would mean nothing. An empty string means that the whole list was accepted.
QString applyAll(ClientMirror& mirror, const LocalGameEvents& events) {
    for (const LocalGameEvent& e : events)
        if (const QString fault = mirror.apply(e); !fault.isEmpty())
            return fault;
    return QString();
}
} // namespace

// The class keeps no fields: the tests build the boards and games they need, so they can be run
// alone or in any order.
class TestGameEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The dealer moves one seat per board, while the vulnerability runs L, N, E, A (none,
    // North-South, East-West, all) and shifts by one more after every four boards. Its index is (n
    // - 1 + (n - 1) / 4) % 4: board 7 gives 6 + 1 = 7, so 3, which is A; board 11 gives 10 + 2 =
    // 12, so 0, which is L. The pattern repeats after 16 boards.
    void boardRotation_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<QString>("vulnerability");
        QTest::newRow("1") << qint64(1) << "N"
                           << "L";
        QTest::newRow("2") << qint64(2) << "E"
                           << "N";
        QTest::newRow("3") << qint64(3) << "S"
                           << "E";
        QTest::newRow("4") << qint64(4) << "W"
                           << "A";
        QTest::newRow("5") << qint64(5) << "N"
                           << "N";
        QTest::newRow("7") << qint64(7) << "S"
                           << "A";
        QTest::newRow("8") << qint64(8) << "W"
                           << "L";
        QTest::newRow("9") << qint64(9) << "N"
                           << "E";
        QTest::newRow("11") << qint64(11) << "S"
                            << "L";
        QTest::newRow("13") << qint64(13) << "N"
                            << "A";
        QTest::newRow("16") << qint64(16) << "W"
                            << "E";
        QTest::newRow("17 starts again") << qint64(17) << "N"
                                         << "L";
    }
    void boardRotation() {
        QFETCH(qint64, number);
        QFETCH(QString, dealer);
        QFETCH(QString, vulnerability);
        const LocalBoard board = LocalBoard::forBoard(number, 42);
        QCOMPARE(QString(board.dealer()), dealer);
        QCOMPARE(QString(board.vulnerability()), vulnerability);
    }

    void dealsAreValidAndReproducible() {
        QSet<QString> seen;
        for (qint64 number = 1; number <= 20; ++number) {
            const LocalBoard board = LocalBoard::forBoard(number, 1234);
            // The same number and seed must rebuild the same cards; the last check of this test
            // covers the other side, that another seed changes them.
            QCOMPARE(LocalBoard::forBoard(number, 1234).distribution(), board.distribution());
            for (QChar seat : {u'N', u'E', u'S', u'W'})
                QCOMPARE(board.distribution().count(seat), 13);
            seen.insert(board.distribution());

            // The client deciphers the start answer into the very same hands.
            LocalGame game(board, kUserSouth);
            const QJsonObject current = game.currentDeal(number - 1, QStringLiteral("d%1").arg(number));
            const QString hex = current.value("distribution").toString();
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch());
            QVERIFY(!hex.contains(board.distribution()));
            const ServerDealState state = ServerDealState::fromDictionary(current);
            // The distribution travels as hex in the JSON, and reading it back must give the very
            // letters the board was made from.
            QCOMPARE(state.distribution().value_or(QString()), board.distribution());
            const DealPtr deal = Deal::fromServerDealState(state, false);
            QCOMPARE(deal->currentPlayer(), BridgeHelper::playerForLetter(board.dealer()));
            for (qint64 seat = 0; seat < 4; ++seat) {
                QCOMPARE(deal->playerCards(seat)->cards().size(), 13);
                // Comparing card by card also catches a distribution that was read correctly but
                // dealt to the wrong seats or in another suit order.
                for (const CardPtr& card : deal->playerCards(seat)->cards())
                    QCOMPARE(game.deal().playerCards(seat)->hasCardWithValue(card->value(), card->color()),
                             true);
            }
        }
        QCOMPARE(seen.size(), 20);
        QVERIFY(LocalBoard::forBoard(1, 1).distribution() != LocalBoard::forBoard(1, 2).distribution());
    }

    // Whole deals of robots over many boards, read back event by event as the table reads them.
    void robotsPlayWholeDealsLegally() {
        int played = 0;
        int passedOut = 0;
        int alerted = 0;
        for (qint64 number = 1; number <= 150; ++number) {
            LocalGame game(LocalBoard::forBoard(number, 99), kRobots);
            // Taken before begin(), so the mirror starts with no calls and its step count agrees
            // with the first event.
            ClientMirror mirror(game.currentDeal(0, QStringLiteral("d")));
            LocalGameEvents events = game.begin();
            // With four robots nobody has to be waited for, so one call runs the auction and all
            // the tricks.
            events.append(game.playRobots());
            QVERIFY2(game.isFinished(), qPrintable(QStringLiteral("board %1 did not end").arg(number)));
            const QString fault = applyAll(mirror, events);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("board %1: %2").arg(number).arg(fault)));
            QVERIFY(mirror.ended());
            for (const LocalGameEvent& e : events)
                if (e.type == u"BID_PLAYED" && e.payload.endsWith(u'A'))
                    ++alerted;
            // No cards after an ended deal means four passes: the score is 0 and there is no
            // contract to compare.
            if (mirror.deal().playedCards().isEmpty()) {
                ++passedOut;
                QCOMPARE(game.score(), 0);
                continue;
            }
            ++played;
            QCOMPARE(mirror.deal().playedCards().size(), 52);
            const Contract contract = *mirror.deal().contract();
            const bool vulnerable = game.board().isVulnerable(contract.declarant());
            // The tricks are counted by the mirror from the cards it replayed, so the announced
            // score is checked against a second count and not against the game's own.
            QCOMPARE(mirror.endScore(),
                     LocalScoring::northSouthScore(contract, vulnerable,
                                                   mirror.deal().numberOfWonTrickBydeclaringTeam()));
        }
        // Without these counts the loop could pass while no board reached the play, a pass-out or
        // an alerted call. They depend on the seed, so another seed or other bidding rules may
        // need more boards.
        QVERIFY(played > 50);
        QVERIFY(passedOut > 0);
        QVERIFY(alerted > 0);
    }

    void scoring_data() {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("vulnerable");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<qint64>("score");
        // The first trick of a no-trump contract counts 40 and the part-score bonus is 50, which
        // makes 90.
        QTest::newRow("1NT made") << "1N" << false << qint64(7) << qint64(90);
        QTest::newRow("2S +1") << "2S" << false << qint64(9) << qint64(140);
        QTest::newRow("3NT vul") << "3N" << true << qint64(9) << qint64(600);
        QTest::newRow("4H") << "4H" << false << qint64(10) << qint64(420);
        QTest::newRow("5D vul") << "5D" << true << qint64(11) << qint64(600);
        QTest::newRow("3C part score") << "3C" << false << qint64(9) << qint64(110);
        // Six spades give 180, the vulnerable game 500 and the vulnerable small slam 750: 1430 in
        // all.
        QTest::newRow("6S vul slam") << "6S" << true << qint64(12) << qint64(1430);
        QTest::newRow("7NT grand") << "7N" << false << qint64(13) << qint64(1520);
        // Doubling turns 60 into 120 trick points, which is enough for game: 120 + 300, and 50
        // more for making a doubled contract, is 470. The redoubled one club below stays under 100
        // with 80, so it gets 80 + 50 + 100 = 230.
        QTest::newRow("2H doubled into game") << "2HX1" << false << qint64(8) << qint64(470);
        QTest::newRow("1C redoubled part score") << "1CX2" << false << qint64(7) << qint64(230);
        // The trick points are 40 times 4, so 160, and reach game: 160 + 500, then 100 for making
        // it redoubled and 400 for the vulnerable overtrick, is 1160.
        QTest::newRow("2C redoubled +1 vul") << "2CX2" << true << qint64(9) << qint64(1160);
        QTest::newRow("4S -1") << "4S" << false << qint64(9) << qint64(-50);
        QTest::newRow("4S -2 vul") << "4S" << true << qint64(8) << qint64(-200);
        // Doubled and not vulnerable, the first trick down costs 100, the second and third 200
        // each, and the fourth 300. That gives 500 here and 800 in the next row.
        QTest::newRow("3N doubled -3") << "3NX1" << false << qint64(6) << qint64(-500);
        QTest::newRow("3N doubled -4") << "3NX1" << false << qint64(5) << qint64(-800);
        QTest::newRow("4H doubled -2 vul") << "4HX1" << true << qint64(8) << qint64(-500);
        QTest::newRow("2S redoubled -1") << "2SX2" << false << qint64(7) << qint64(-200);
    }
    void scoring() {
        QFETCH(QString, contract);
        QFETCH(bool, vulnerable);
        QFETCH(qint64, tricks);
        QFETCH(qint64, score);
        QCOMPARE(LocalScoring::declarerScore(Contract::fromContract(contract, 0), vulnerable, tricks), score);
        // North-South's side: East-West declaring flips the sign.
        QCOMPARE(LocalScoring::northSouthScore(Contract::fromContract(contract, 1), vulnerable, tricks),
                 -score);
        // A passed-out deal has no declarer, hence seat -1, and must score 0 without a side being
        // worked out from it.
        QCOMPARE(LocalScoring::northSouthScore(Contract::fromContract(QStringLiteral("PA"), -1), false, 0),
                 0);
    }

    // The calls carry no seats; the sides follow from the alternation. After 1SPA the next to call
    // is the opener's partner, who may not double, while after 1SPAPA it is an opponent, who may.
    // After 1SX1PA it is the doubler's partner, so a redouble is refused.
    void callLegality_data() {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("legal");
        QTest::newRow("first bid") << ""
                                   << "1C" << true;
        QTest::newRow("higher strain") << "1H"
                                       << "1S" << true;
        QTest::newRow("lower strain same level") << "1S"
                                                 << "1H" << false;
        QTest::newRow("same bid") << "1S"
                                  << "1S" << false;
        QTest::newRow("higher after passes") << "1NPAPA"
                                             << "2C" << true;
        QTest::newRow("double nothing") << "PA"
                                        << "X1" << false;
        QTest::newRow("double opponent") << "1S"
                                         << "X1" << true;
        QTest::newRow("double partner") << "1SPA"
                                        << "X1" << false;
        QTest::newRow("double opponent after passes") << "1SPAPA"
                                                      << "X1" << true;
        QTest::newRow("double twice") << "1SX1"
                                      << "X1" << false;
        QTest::newRow("redouble opponent double") << "1SX1"
                                                  << "X2" << true;
        QTest::newRow("redouble own side double") << "1SX1PA"
                                                  << "X2" << false;
        QTest::newRow("redouble undoubled") << "1S"
                                            << "X2" << false;
        QTest::newRow("redouble twice") << "1SX1X2"
                                        << "X2" << false;
        QTest::newRow("pass always") << "1SX1X2"
                                     << "PA" << true;
    }
    void callLegality() {
        QFETCH(QString, calls);
        QFETCH(QString, next);
        QFETCH(bool, legal);
        // The code holds a single call; first() needs it to parse, or the list would be empty.
        const QList<QVBid> next1 = callsOf(next);
        QCOMPARE(LocalBiddingSystem::isLegalNextCall(callsOf(calls), next1.first()), legal);
    }

    // The information describes the last call of the sequence in the light of those before it: 4S
    // is a game raise because partner opened 1S. Sequences come with seats and dashes, or in the
    // short form without them.
    void bidInformation_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("forcing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("spades");
        QTest::newRow("opening") << "1SN" << false << ""
                                 << "Five or more spades"
                                 << "11-21"
                                 << "5+";
        QTest::newRow("no trump") << "PAN-1NE" << false << ""
                                  << "Balanced hand"
                                  << "15-17"
                                  << "2-5";
        QTest::newRow("strong") << "2CN" << true << "Forcing"
                                << "Strong hand, artificial"
                                << "22+"
                                << "";
        QTest::newRow("waiting") << "2CN-PAE-2DS" << true << "Forcing"
                                 << "Waiting, artificial"
                                 << ""
                                 << "";
        QTest::newRow("raise") << "1SN-PAE-2SS" << false << ""
                               << "Raise"
                               << "6-9"
                               << "3+";
        QTest::newRow("short form") << "1SPA4S" << false << ""
                                    << "Game raise"
                                    << "13-16"
                                    << "3+";
        QTest::newRow("opening pass") << "PAN" << false << ""
                                      << "No opening"
                                      << "0-11"
                                      << "";
        // An unreadable last call gives empty texts and no alert, not an error.
        QTest::newRow("not a call") << "1SN-9ZE" << false << ""
                                    << ""
                                    << ""
                                    << "";
    }
    void bidInformation() {
        QFETCH(QString, sequence);
        QFETCH(bool, alert);
        QFETCH(QString, forcing);
        QFETCH(QString, text);
        QFETCH(QString, points);
        QFETCH(QString, spades);
        const QJsonObject info = LocalBiddingSystem::informationForSequence(sequence);
        QCOMPARE(info.value("alert").toBool(), alert);
        QCOMPARE(info.value("forcing").toString(), forcing);
        QCOMPARE(info.value("text").toString(), text);
        QCOMPARE(info.value("numPointsText").toString(), points);
        QCOMPARE(info.value("spadeText").toString(), spades);
        // toString() gives an empty string for a missing key as well, so the suit texts are tested
        // for being present as strings.
        for (const char* key : {"clubText", "diamondText", "heartText"})
            QVERIFY(info.value(key).isString());
    }

    // A hand is four digits for the lengths of clubs, diamonds, hearts and spades, a space, and
    // the points. 5521 14 has five clubs and five diamonds, and the tie goes to the higher suit,
    // so it opens 1D.
    void robotOpeningsFollowTheSystem_data() {
        QTest::addColumn<QString>("hand"); // lengths C D H S and points
        QTest::addColumn<QString>("call");
        QTest::newRow("weak") << "3334 11"
                              << "PA";
        QTest::newRow("longest suit") << "2245 13"
                                      << "1S";
        QTest::newRow("tie to higher suit") << "5521 14"
                                            << "1D";
        QTest::newRow("balanced 16") << "4333 16"
                                     << "1N";
        QTest::newRow("unbalanced 16") << "1453 16"
                                       << "1H";
        QTest::newRow("strong") << "4441 23"
                                << "2C";
    }
    void robotOpeningsFollowTheSystem() {
        QFETCH(QString, hand);
        QFETCH(QString, call);
        LocalHandShape shape;
        for (int s = 0; s < 4; ++s)
            shape.lengths[s] = hand.at(s).digitValue();
        // The points start after four digits and the space, at index 5. A length takes one digit,
        // so a suit of ten or more cards cannot be written this way.
        shape.points = hand.mid(5).toLongLong();
        const QVBid chosen = LocalBiddingSystem::chooseCall(shape, {});
        QCOMPARE(QVBid::stringForBidWithValue(chosen.value(), chosen.color()).value_or(QString()), call);
        // Openings other than 2C must come back without an alert.
        QCOMPARE(chosen.isAlert() || call == u"2C", call == u"2C");
    }

    void robotsAnswerAndRaise_data() {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("call");
        QTest::newRow("no support, two over one") << "1SPA"
                                                  << "4432 10"
                                                  << "2D";
        QTest::newRow("simple raise") << "1SPA"
                                      << "3244 7"
                                      << "2S";
        // Four trumps and game values raise by the forcing 2NT, so the opener can show his shape.
        QTest::newRow("game-forcing raise") << "1HPA"
                                            << "2443 14"
                                            << "2N";
        QTest::newRow("slam raise") << "1NPA"
                                    << "4333 19"
                                    << "6N";
        // The hand has four hearts and 10 points, but 2S has already passed 2H, so the cheapest
        // raise left is 3H. With the 7 points of the next row the raise above 3S is too high and
        // the robot passes.
        QTest::newRow("raise above the competition") << "1H2S"
                                                     << "2443 10"
                                                     << "3H";
        QTest::newRow("too high after competition") << "1H3S"
                                                    << "2443 7"
                                                    << "PA";
        QTest::newRow("waiting after 2C") << "2CPA"
                                          << "3334 0"
                                          << "2D";
        QTest::newRow("opponents opened") << "1SPAPA"
                                          << "3334 18"
                                          << "X1";
        // Clubs 1 and four cards in each other suit: the equal lengths are again settled in favour
        // of the highest, spades.
        QTest::newRow("strong rebid") << "2CPA2DPA"
                                      << "1444 23"
                                      << "2S";
        QTest::newRow("no second raise") << "1SPA2SPA"
                                         << "2335 14"
                                         << "PA";
    }
    void robotsAnswerAndRaise() {
        QFETCH(QString, calls);
        QFETCH(QString, hand);
        QFETCH(QString, call);
        LocalHandShape shape;
        for (int s = 0; s < 4; ++s)
            shape.lengths[s] = hand.at(s).digitValue();
        shape.points = hand.mid(5).toLongLong();
        const QVBid chosen = LocalBiddingSystem::chooseCall(shape, callsOf(calls));
        // Only the level and strain are compared here; whether the call is alerted is not part of
        // these rows.
        QCOMPARE(QVBid::stringForBidWithValue(chosen.value(), chosen.color()).value_or(QString()), call);
    }

    void userActionsAreChecked() {
        LocalGame game(fixtureBoard(), kUserSouth);
        QCOMPARE(game.seatOf(kUser), 2);
        // An id that is not at the table gives -1, which is no seat.
        QCOMPARE(game.seatOf(99), -1);
        ClientMirror mirror(game.currentDeal(0, QStringLiteral("d")));
        LocalGameEvents events = game.begin();
        QCOMPARE(events.first().payload, QStringLiteral("N"));
        events.append(game.playRobots());
        QCOMPARE(game.currentPlayer(), 2);
        QCOMPARE(events.at(1).payload, QStringLiteral("1SN"));

        QCOMPARE(game.playBid(3, QStringLiteral("PA")).refusal, LocalGame::Refusal::NotCurrentPlayer);
        // After North's 1S and East's pass: 1H and 1S are not higher, X1 would double partner, X2
        // has no double to answer, XX and 8C are no calls, and 2SN carries a seat the player must
        // not send. The 4S accepted below as step 3 shows that none of these refusals was
        // recorded.
        for (const char* bad : {"1H", "1S", "X1", "X2", "XX", "8C", "2SN", ""})
            QCOMPARE(game.playBid(2, QString::fromLatin1(bad)).refusal, LocalGame::Refusal::BidNotValid);
        QVERIFY(game.playCard(2, QStringLiteral("AH")).refusal == LocalGame::Refusal::NotCurrentPlayer);

        const LocalGame::Result raise = game.playBid(2, QStringLiteral("4S"));
        QCOMPARE(raise.refusal, LocalGame::Refusal::None);
        QCOMPARE(raise.events.first(), (LocalGameEvent{"BID_PLAYED", "4SS", 3}));
        events.append(raise.events);
        events.append(game.playRobots());
        QCOMPARE(game.phase(), LocalGame::Phase::Play);
        // North named spades first and so declares, although South bid the game. Three passes
        // after 4S bring the auction to six calls.
        QVERIFY(events.contains(LocalGameEvent{"END_BIDS", "4S-N", 6}));
        QCOMPARE(game.currentPlayer(), 2); // after East's lead

        // North declares for a robot, so the user plays both hands of his side.
        QCOMPARE(game.controllerOf(0), 2);
        QCOMPARE(game.controllerOf(2), 2);
        QCOMPARE(game.controllerOf(1), 1);
        QCOMPARE(game.playCard(0, QStringLiteral("AH")).refusal, LocalGame::Refusal::NotCurrentPlayer);
        // TS is in South's hand but does not follow East's heart lead, 2C is North's card, 1H is
        // no rank, AHS has a seat too many, and lower case is not accepted.
        for (const char* bad : {"TS", "2C", "1H", "AHS", "ah"})
            QCOMPARE(game.playCard(2, QString::fromLatin1(bad)).refusal, LocalGame::Refusal::CardNotValid);
        const LocalGame::Result card = game.playCard(2, QStringLiteral("5H"));
        QCOMPARE(card.refusal, LocalGame::Refusal::None);
        // Six calls, East's lead and this card make step 8.
        QCOMPARE(card.events.first(), (LocalGameEvent{"CARD_PLAYED", "5HS", 8}));
        events.append(card.events);
        events.append(game.playRobots());
        QCOMPARE(game.currentPlayer(), 0);
        QVERIFY(!game.robotMustAct());
        // The king is in North's hand but is sent from seat 2, as the user controls both hands. It
        // completes the trick, so the winner is announced before the next player.
        events.append(game.playCard(2, QStringLiteral("KH")).events);
        QCOMPARE(applyAll(mirror, events), QString());
        QCOMPARE(events.last().type, QStringLiteral("CURRENT_PLAYER"));
        QCOMPARE(events.at(events.size() - 2).type, QStringLiteral("END_TRICK"));
    }

    // North declares for a robot with the user's South as dummy: the user plays both hands, unless
    // the robot stands in for a partner the table shows as a person, when the user only watches and
    // the robots play the deal out.
    void whoPlaysTheDummy_data() {
        QTest::addColumn<bool>("declarerPlaysDummy");
        QTest::addColumn<qint64>("controller");
        QTest::newRow("the lone human") << false << 2ll;
        QTest::newRow("a stand-in for a person") << true << 0ll;
    }
    void whoPlaysTheDummy() {
        QFETCH(bool, declarerPlaysDummy);
        QFETCH(qint64, controller);
        LocalGame game(fixtureBoard(), kUserSouth);
        // Set before any call, so the choice is in place when the auction settles who declares.
        game.setDeclarerPlaysDummy(declarerPlaysDummy);
        game.playRobots();
        QCOMPARE(game.playBid(2, QStringLiteral("4S")).refusal, LocalGame::Refusal::None);
        // The three passes are made one at a time to stop before the opening lead. Where the
        // robots control both hands of the declaring side, playRobots() would play the whole deal
        // before the controllers could be checked.
        for (int call = 0; call < 3 && game.phase() == LocalGame::Phase::Auction; ++call)
            game.playRobot();
        QCOMPARE(game.phase(), LocalGame::Phase::Play);
        QCOMPARE(game.deal().declarant(), 0);
        for (const qint64 seat : {0ll, 2ll})
            QCOMPARE(game.controllerOf(seat), controller);
        QCOMPARE(game.controllerOf(1), 1ll);
        game.playRobots();
        // When the robot declarer also plays South's cards nobody has to wait and the deal runs to
        // its end; otherwise the game stops at South after East's lead.
        QCOMPARE(game.isFinished(), declarerPlaysDummy);
        if (!declarerPlaysDummy)
            QCOMPARE(game.currentPlayer(), 2ll);
    }

    void doubledContractsReachTheTable() {
        LocalGame game(fixtureBoard(), kHumans);
        ClientMirror mirror(game.currentDeal(0, QStringLiteral("d")));
        LocalGameEvents events;
        const QStringList calls{"1S", "X1", "X2", "PA", "PA", "PA"};
        for (qint64 i = 0; i < calls.size(); ++i) {
            QVERIFY(!game.robotMustAct());
            // North deals, so call i belongs to seat i % 4: 1S by North, X1 by East, X2 by South,
            // then three passes.
            const LocalGame::Result r = game.playBid(i % 4, calls.at(i));
            QCOMPARE(r.refusal, LocalGame::Refusal::None);
            events.append(r.events);
        }
        QCOMPARE(applyAll(mirror, events), QString());
        QVERIFY(events.contains(LocalGameEvent{"END_BIDS", "1SX2-N", 6}));
        QCOMPARE(mirror.deal().contract()->contreSurcontre(), 2);
        // Two humans declaring: the declarer plays dummy's cards.
        QCOMPARE(game.controllerOf(2), 0);
    }

    void passedOutDealEndsAtTheAuction() {
        LocalGame game(fixtureBoard(), kHumans);
        LocalGameEvents events;
        for (qint64 seat = 0; seat < 4; ++seat)
            events.append(game.playBid(seat, QStringLiteral("PA")).events);
        // END_BIDS with PA is the last event; no END_GAME follows a passed-out deal.
        QCOMPARE(events.last(), (LocalGameEvent{"END_BIDS", "PA", 4}));
        QVERIFY(game.isFinished());
        QCOMPARE(game.score(), 0);
        // East does hold 3H, so the refusal comes from the deal being over and not from the card.
        QCOMPARE(game.playCard(1, QStringLiteral("3H")).refusal, LocalGame::Refusal::NotCurrentPlayer);
    }

    void claimsAreCheckedAgainstEveryDefence() {
        LocalGame game(fixtureBoard(), kUserSouth);
        game.playRobots();
        game.playBid(2, QStringLiteral("4S"));
        game.playRobots();
        // Four tricks with the robots' own choice for the user's hands.
        for (int guard = 0; guard < 64 && game.deal().playedCards().size() < 16; ++guard)
            playOneCard(game);
        QCOMPARE(game.deal().playedCards().size(), 16);
        const qint64 before = game.deal().numberOfWonTrickBydeclaringTeam();

        QVERIFY(!game.claim(0, 0));  // a robot seat cannot claim
        // Sixteen cards are four tricks, which leaves nine to claim.
        QVERIFY(!game.claim(2, 10)); // more than remain
        // Claims from all nine down: refused ones leave the play as it was, the first accepted
        // one ends the deal.
        qint64 accepted = -1;
        std::optional<LocalGameEvents> events;
        // Going down from nine makes the first accepted claim the highest one the engine grants.
        // Refused claims return no value, which is different from an empty list of events.
        for (qint64 tricks = 9; tricks >= 0 && accepted < 0; --tricks) {
            events = game.claim(2, tricks);
            if (events)
                accepted = tricks;
            else
                QVERIFY(!game.isFinished());
        }
        QVERIFY(accepted >= 0);
        QCOMPARE(events->size(), 1);
        QCOMPARE(events->first().type, QStringLiteral("END_GAME"));
        // Six calls and 16 cards: the claim itself does not add a step.
        QCOMPARE(events->first().step, qint64(6 + 16));
        QVERIFY(game.isFinished());
        // The user is on the declaring side, so the claimed tricks are added to those already won.
        QCOMPARE(game.declarerTricks(), before + accepted);
        const Contract contract = *game.deal().contract();
        QCOMPARE(events->first().payload,
                 QString::number(LocalScoring::northSouthScore(contract, false, before + accepted)));
    }

    void robotDeclarerSpreads() {
        // A board where East-West declare while the user passes throughout.
        std::unique_ptr<LocalGame> game;
        for (qint64 number = 1; number <= 80 && !game; ++number) {
            auto candidate = std::make_unique<LocalGame>(LocalBoard::forBoard(number, 7), kUserSouth);
            // The robots call until it is South's turn, then the user passes, until the auction
            // ends. A passed-out board is in neither phase and is left behind, as is one that
            // North or South declares: an odd declarer is East or West.
            for (int guard = 0; guard < 60 && candidate->phase() == LocalGame::Phase::Auction; ++guard) {
                candidate->playRobots();
                if (candidate->phase() == LocalGame::Phase::Auction)
                    candidate->playBid(2, QStringLiteral("PA"));
            }
            if (candidate->phase() == LocalGame::Phase::Play && candidate->deal().declarant() % 2 == 1)
                game = std::move(candidate);
        }
        QVERIFY(game);
        const qint64 declarer = game->deal().declarant();
        const QString letter = declarer == 1 ? QStringLiteral("E") : QStringLiteral("W");
        // There is no spread to answer yet, so no value comes back.
        QVERIFY(!game->answerSpread(true));

        QCOMPARE(game->spreadByRobotDeclarer(), (LocalGameEvents{{"GAME_SPREAD", letter, game->step()}}));
        // While an offer is open a second one gives nothing, and the robots hold still until the
        // user answers.
        QVERIFY(game->spreadByRobotDeclarer().isEmpty());
        QVERIFY(!game->robotMustAct());
        QVERIFY(game->playRobot().isEmpty());
        // A refusal is a valid answer that causes no events, so the result is an empty list and
        // not a missing value.
        QCOMPARE(game->answerSpread(false), std::optional<LocalGameEvents>(LocalGameEvents()));
        QVERIFY(!game->isFinished());

        // Play goes on for a trick, then the spread is accepted.
        for (int guard = 0; guard < 16 && game->deal().playedCards().size() < 4; ++guard)
            playOneCard(*game);
        const qint64 won = game->deal().numberOfWonTrickBydeclaringTeam();
        // A refused spread does not rule out a later one: after the trick the robot can offer
        // again.
        QVERIFY(!game->spreadByRobotDeclarer().isEmpty());
        const std::optional<LocalGameEvents> accepted = game->answerSpread(true);
        QVERIFY(accepted);
        QCOMPARE(accepted->size(), 2);
        QCOMPARE(accepted->first(), (LocalGameEvent{"GAME_SPREAD_RESULT", letter, game->step()}));
        QCOMPARE(accepted->last().type, QStringLiteral("END_GAME"));
        QVERIFY(game->isFinished());
        // One trick is complete, so accepting hands the declarer all twelve that remain, on top of
        // the 0 or 1 already won.
        QCOMPARE(game->declarerTricks(), won + 12);
        const Contract contract = *game->deal().contract();
        QCOMPARE(game->score(),
                 LocalScoring::northSouthScore(contract, game->board().isVulnerable(declarer), won + 12));
        // East-West gain from the deal, which shows as a negative score on North-South's side.
        QVERIFY(game->score() < 0);
    }
};

QTEST_GUILESS_MAIN(TestGameEngine)
#include "tst_gameengine.moc"
