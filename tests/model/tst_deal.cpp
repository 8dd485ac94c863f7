/*
 * Follows a bridge deal from the auction through card play to trick counts and claims, and checks
 * the text forms of calls and cards. The helpers auction() and trickDeal() go through the real
 * bidding and playing methods, which enforce the turn; other tests install calls or cards with
 * setters to reach a later state directly. Seats run from 0 to 3 for North, East, South and West,
 * so partners differ by 2. Card values run from 0 for a two to 12 for an ace. A bid's value is its
 * level less one, with 7 for a pass.
 */
#include "model/BridgeHelper.h"
#include "model/Deal.h"
#include "model/Table.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QtTest>

using namespace qv;

namespace {
// Calls written as server bid texts ("1C", "PA", "X1", "X2") or "?" for the placeholder.
void bid(Deal& deal, const QString& call) {
    // The placeholder is entered for the seat whose turn it is, and the turn then stays where it
    // was.
    if (call == QLatin1String("?")) {
        deal.bidPlayedWithValue(QVBid::kQuestion, QVBid::kSpecialColor, deal.currentPlayer(), false);
        return;
    }
    // A failing check marks the test as failed but returns only from this helper, so the caller
    // goes on with the remaining calls.
    QVERIFY(deal.bidPlayedWithValue(QVBid::valueFromWebBid(call), QVBid::colorFromWebBid(call),
                                    deal.currentPlayer(), false));
}

// The dealer fixes the seats when declarer and turn are worked out, while bid() uses the current
// player, so both are set to the same seat. With dealer W, "PA 1S PA 2S" is West, North, East,
// South. An empty text leaves the auction unopened.
DealPtr auction(QChar dealer, const QString& calls) {
    auto deal = std::make_shared<Deal>();
    deal->setDealer(dealer);
    deal->setCurrentPlayer(BridgeHelper::playerForLetter(dealer));
    for (const QString& call : calls.split(u' ', Qt::SkipEmptyParts))
        bid(*deal, call);
    return deal;
}

// The suit letter comes first: "SA" gives value 12 and colour 0. The seat 0 is a filler, as
// trickDeal reads only value and colour.
CardPtr pbnCard(const QString& text) {
    return std::make_shared<Card>(Deal::cardValueFromPBN(text.at(1)), Deal::cardColorFromPBN(text.at(0)), 0);
}

// A trick of four cards (PBN form, "SA") played by North, East, South and West in that order
// with the given contract strain (5 is passed out).
DealPtr trickDeal(qint64 strain, const QString& cards) {
    auto deal = std::make_shared<Deal>();
    // A passed out deal has no declarer, hence -1. Otherwise West declares, which goes with North
    // leading.
    deal->setContract(strain == QVBid::kSpecialColor ? Contract(QVBid::kPass, strain, 0, -1)
                                                     : Contract(3, strain, 0, 3));
    const QStringList texts = cards.split(u' ');
    // All four hands are dealt before play, because a card that is not in the hand is refused.
    // Each hand holds exactly one card, so the duty to follow suit never blocks the given order.
    for (qint64 seat = 0; seat < 4; ++seat) {
        const CardPtr card = pbnCard(texts.at(seat));
        deal->playerCards(seat)->addCardWithValue(card->value(), card->color());
    }
    // No auction was held, so the turn has to be set by hand; a card played out of turn is
    // refused.
    deal->setCurrentPlayer(0);
    for (qint64 seat = 0; seat < 4; ++seat) {
        const CardPtr card = pbnCard(texts.at(seat));
        deal->cardPlayedWithValue(card->value(), card->color(), seat);
    }
    return deal;
}

// A complete trick the given seat wins: it plays the ace of spades, the others small spades.
QList<CardPtr> trickWonBy(qint64 winner) {
    // For winner 1 the values are 0, 12, 2, 3. All cards are spades, so the ace wins whatever the
    // trump. Tricks built this way repeat cards, so they suit setPlayedCards but not
    // cardPlayedWithValue, which refuses a card already played.
    QList<CardPtr> trick;
    for (qint64 seat = 0; seat < 4; ++seat)
        trick.append(std::make_shared<Card>(seat == winner ? 12 : seat, 0, seat));
    return trick;
}
} // namespace

class TestDeal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void freshDeal() {
        Deal deal;
        // Unset numbers are -1 and unset letters are blanks, but the number of claimed tricks
        // starts at 0, since -1 has its own meaning there.
        QCOMPARE(deal.index(), -1);
        QCOMPARE(deal.dealer(), QChar(u' '));
        QCOMPARE(deal.vulnerability(), QChar(u' '));
        QCOMPARE(deal.players().size(), 4);
        for (qint64 seat = 0; seat < 4; ++seat)
            QCOMPARE(deal.playerCards(seat)->playerNum(), seat);
        // A seat outside 0 to 3 gives null, not a wrapped-around hand.
        QVERIFY(!deal.playerCards(-1));
        QVERIFY(!deal.playerCards(4));
        QVERIFY(!deal.contract());
        QCOMPARE(deal.declarant(), -1);
        QCOMPARE(deal.currentPlayer(), -1);
        QCOMPARE(deal.playerThatClaimed(), -1);
        QCOMPARE(deal.numClaimedTrick(), 0);
        QCOMPARE(deal.requestedColor(), -1);
        QVERIFY(!deal.bidsFinished());
        QVERIFY(!deal.higherBid());
        QVERIFY(!deal.getContractFromBids());
    }

    void auctionEndsAndContracts_data() {
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("finished");
        // Level and strain, then X1 or X2 if doubled or redoubled, then a hyphen and the
        // declarer's letter.
        QTest::addColumn<QString>("contract"); // with declarer; "" for none

        QTest::newRow("empty") << "N"
                               << "" << false << "";
        // Three passes end an auction only after a bid; without one, all four seats must pass.
        QTest::newRow("three opening passes") << "N"
                                              << "PA PA PA" << false << "";
        QTest::newRow("passed out") << "E"
                                    << "PA PA PA PA" << true << "PA";
        QTest::newRow("one club") << "N"
                                  << "1C PA PA PA" << true << "1C-N";
        QTest::newRow("two passes") << "N"
                                    << "1C PA PA" << false << "";
        QTest::newRow("doubled") << "N"
                                 << "1C X1 PA PA PA" << true << "1CX1-N";
        QTest::newRow("redoubled") << "N"
                                   << "1C X1 X2 PA PA PA" << true << "1CX2-N";
        // The double belonged to 1C, so it does not carry over to South's 1H.
        QTest::newRow("double cleared by a bid") << "N"
                                                 << "1C X1 1H PA PA PA" << true << "1H-S";
        // The calls are North 1H, East 1N, South 2N, West pass, North 3N. North made the last bid,
        // but South named no-trump first for that side; East's 1N belongs to the opponents.
        QTest::newRow("first of the side to name no-trump") << "N"
                                                            << "1H 1N 2N PA 3N PA PA PA" << true << "3N-S";
        QTest::newRow("partner raised") << "W"
                                        << "PA 1S PA 2S PA PA PA" << true << "2S-N";
        // South deals, so 1D is South's and 3D is North's; South declares as the first to name
        // diamonds.
        QTest::newRow("seats counted from the dealer") << "S"
                                                       << "1D PA 3D PA PA PA" << true << "3D-S";
        QTest::newRow("placeholder is not a pass") << "N"
                                                   << "1C PA PA ?" << false << "";
        // There are three passes in total, but the placeholder stands between them, and only two
        // follow it.
        QTest::newRow("placeholder resets the passes") << "N"
                                                       << "1C PA ? PA PA" << false << "";
    }

    void auctionEndsAndContracts() {
        QFETCH(QString, dealer);
        QFETCH(QString, calls);
        QFETCH(bool, finished);
        QFETCH(QString, contract);
        const DealPtr deal = auction(dealer.at(0), calls);
        QCOMPARE(deal->bidsFinished(), finished);
        QCOMPARE(deal->isBids(), !finished);
        const auto result = deal->getContractFromBids();
        QCOMPARE(result ? result->toServerStringWithPlayer() : QString(), contract);
        // A passed out deal does have a contract, of a special kind: its value and colour are
        // those of a pass, and it has neither double nor declarer.
        if (result && result->isPass()) {
            QCOMPARE(result->value(), 7);
            QCOMPARE(result->color(), 5);
            QCOMPARE(result->contreSurcontre(), 0);
            QCOMPARE(result->declarant(), -1);
        }
    }

    void placeholderKeepsTheTurn() {
        const DealPtr deal = auction(u'N', QStringLiteral("1C"));
        QCOMPARE(deal->currentPlayer(), 1);
        bid(*deal, QStringLiteral("?"));
        QCOMPARE(deal->playedBidsNumber(), 2);
        QCOMPARE(deal->currentPlayer(), 1);
        // The seat worked out from scratch counts the placeholder as a call.
        QCOMPARE(deal->computeCurrentPlayer(), 2);
        // Removes the placeholder at the end of the calls.
        deal->removeQuestion();
        QCOMPARE(deal->playedBidsNumber(), 1);
        bid(*deal, QStringLiteral("PA"));
        // Without a placeholder the call changes nothing: the pass just made must survive, leaving
        // two calls.
        deal->removeQuestion();
        QCOMPARE(deal->playedBidsNumber(), 2);
    }

    void refusedCallLeavesTheDealUnchanged() {
        const DealPtr deal = auction(u'N', QStringLiteral("1C"));
        // East is to call after North's 1C, so a pass from South is out of turn.
        QVERIFY(!deal->bidPlayedWithValue(QVBid::kPass, QVBid::kSpecialColor, 2, false));
        QCOMPARE(deal->playedBidsNumber(), 1);
        QCOMPARE(deal->currentPlayer(), 1);
        // The last argument marks the call as alerted and has to reach the stored call.
        QVERIFY(deal->bidPlayedWithValue(QVBid::kPass, QVBid::kSpecialColor, 1, true));
        QCOMPARE(deal->playedBids().last()->player(), 1);
        QVERIFY(deal->playedBids().last()->isAlert());
    }

    void doubleAndRedoublePermissions() {
        const DealPtr deal = auction(u'N', QStringLiteral("1S PA"));
        QVERIFY(!deal->xBidEnabledForPlayer(2)); // the bid is partner's
        // The permission looks at sides and not at turns: West and East may both double North's
        // bid although South is next to call.
        QVERIFY(deal->xBidEnabledForPlayer(3));
        QVERIFY(deal->xBidEnabledForPlayer(1));
        for (qint64 seat = 0; seat < 4; ++seat)
            QVERIFY(!deal->xxBidEnabledForPlayer(seat));

        bid(*deal, QStringLiteral("PA"));
        bid(*deal, QStringLiteral("X1")); // West
        QCOMPARE(deal->getX1()->player(), 3);
        QVERIFY(!deal->getX2());
        QVERIFY(!deal->xBidEnabledForPlayer(0));
        // Both members of the doubled side may redouble, while the doubling side may not.
        QVERIFY(deal->xxBidEnabledForPlayer(0));
        QVERIFY(deal->xxBidEnabledForPlayer(2));
        QVERIFY(!deal->xxBidEnabledForPlayer(1));

        bid(*deal, QStringLiteral("X2")); // North
        QCOMPARE(deal->getX2()->player(), 0);
        // A bid can be redoubled only once, so no seat keeps the permission.
        for (qint64 seat = 0; seat < 4; ++seat)
            QVERIFY(!deal->xxBidEnabledForPlayer(seat));

        // A new contract bid starts afresh: the old double no longer counts.
        bid(*deal, QStringLiteral("2C")); // East
        QCOMPARE(deal->higherBid()->player(), 1);
        QVERIFY(!deal->getX1());
        // East now holds the highest bid, so North and South may double it and West, as partner,
        // may not.
        QVERIFY(deal->xBidEnabledForPlayer(2));
        QVERIFY(!deal->xBidEnabledForPlayer(3));
    }

    void noDoubleOverPasses() {
        // Passes are not bids, so there is nothing to double yet.
        const DealPtr deal = auction(u'N', QStringLiteral("PA PA"));
        QVERIFY(!deal->higherBid());
        QVERIFY(!deal->xBidEnabledForPlayer(2));
        QVERIFY(!deal->getX1());
    }

    void trickWinners_data() {
        // Strains rank clubs 0, diamonds 1, hearts 2, spades 3, no-trump 4, with 5 for passed out.
        // Card colours use another order: spades 0, hearts 1, clubs 2, diamonds 3. The two must be
        // converted before they are compared.
        QTest::addColumn<qint64>("strain");
        QTest::addColumn<QString>("cards"); // N, E, S, W in play order
        QTest::addColumn<qint64>("winner");

        // East ruffs the spade ace with the heart two, then South's heart king beats that ruff.
        QTest::newRow("hearts: ruff wins") << qint64(2) << "SA H2 HK S3" << qint64(2);
        QTest::newRow("no-trump: suit led") << qint64(4) << "SA H2 HK S3" << qint64(0);
        QTest::newRow("passed out has no trump") << qint64(5) << "SA H2 HK S3" << qint64(0);
        QTest::newRow("overruff") << qint64(3) << "HA S2 S3 H4" << qint64(2);
        QTest::newRow("no trump played") << qint64(0) << "D2 D5 DA DK" << qint64(2);
        // The ace and the king are of other suits than the trump led, so South's three of diamonds
        // wins over the two.
        QTest::newRow("trump led") << qint64(1) << "D2 SA D3 HK" << qint64(2);
        // South's ace of diamonds is neither trump nor the suit led, so East's king of clubs wins.
        QTest::newRow("discard does not win") << qint64(4) << "C5 CK DA C2" << qint64(1);
    }

    void trickWinners() {
        QFETCH(qint64, strain);
        QFETCH(QString, cards);
        QFETCH(qint64, winner);
        const DealPtr deal = trickDeal(strain, cards);
        // trickDeal does not look at whether a play was accepted, so this count catches a refused
        // card.
        QCOMPARE(deal->playedCardNumber(), 4);
        QCOMPARE(deal->winnerofTrick(0), winner);
        QCOMPARE(deal->currentPlayer(), winner); // the fourth card hands the turn to the winner
        // A full trick clears the suit to follow, leaving the winner free to lead anything.
        QCOMPARE(deal->requestedColor(), -1);
        // A trick that was not played has no winner.
        QCOMPARE(deal->winnerofTrick(1), -1);
    }

    void followingSuitAndRefusedCards() {
        auto deal = std::make_shared<Deal>();
        deal->setContract(Contract(3, 4, 0, 3));
        // The declarer is set separately, even though the contract names West as well.
        deal->setDeclarant(3);
        deal->playerCards(0)->addCardWithValue(12, 0); // North: ace of spades
        deal->playerCards(1)->addCardWithValue(5, 0);  // East: seven of spades, two of hearts
        deal->playerCards(1)->addCardWithValue(0, 1);
        deal->playerCards(2)->addCardWithValue(0, 3); // South: diamonds only
        deal->setCurrentPlayer(0);
        QVERIFY(deal->colorCanBePlayed(1, 0)); // nothing led yet

        QVERIFY(deal->cardPlayedWithValue(12, 0, 0));
        QCOMPARE(deal->requestedColor(), 0);
        QVERIFY(deal->firstCardPlayed());
        QCOMPARE(deal->currentPlayer(), 1);
        QVERIFY(!deal->colorCanBePlayed(1, 1)); // East holds a spade
        QVERIFY(deal->colorCanBePlayed(0, 1));
        // A hand without the suit led may play anything.
        QVERIFY(deal->colorCanBePlayed(3, 2)); // South holds none
        QVERIFY(deal->currentPlayerHasRequestedColor());

        // A refused card must leave three things alone: the cards played, the turn and East's
        // hand. The checks return only from the lambda, but the failure still counts, and the text
        // tells which refusal caused it.
        const auto unchanged = [&deal](const char* what) {
            QVERIFY2(deal->playedCardNumber() == 1, what);
            QVERIFY2(deal->currentPlayer() == 1, what);
            QVERIFY2(deal->playerCards(1)->cards().size() == 2, what);
        };
        QVERIFY(!deal->cardPlayedWithValue(0, 3, 2)); // out of turn
        unchanged("out of turn");
        QVERIFY(!deal->cardPlayedWithValue(12, 0, 1)); // already played
        unchanged("already played");
        QVERIFY(!deal->cardPlayedWithValue(9, 2, 1)); // not in the hand
        unchanged("not held");

        QCOMPARE(deal->indexOfCard(Card(12, 0, 0)), 0);
        // The two searches report a miss differently: indexOfCard with kNotFound,
        // playTurnForCardWithValue with -1.
        QCOMPARE(deal->indexOfCard(Card(11, 0, 0)), Deal::kNotFound);
        QCOMPARE(deal->playTurnForCardWithValue(12, 0), 0);
        QCOMPARE(deal->playTurnForCardWithValue(11, 0), -1);
        // South holds a single suit, so that suit is the answer. East with two suits and North
        // with none both get -1.
        QCOMPARE(deal->lastColorForPlayer(2), 3);
        QCOMPARE(deal->lastColorForPlayer(1), -1);
        QCOMPARE(deal->lastColorForPlayer(0), -1); // empty hand
        QCOMPARE(deal->numberOfColorForPlayer(1), 2);
    }

    void seatToActFromScratch() {
        const DealPtr bidding = auction(u'E', QStringLiteral("PA 1H"));
        // East deals and two calls were made, so the seat to act is 1 + 2 = 3, West.
        QCOMPARE(bidding->computeCurrentPlayer(), 3);

        // Declarer West: North leads; North wins the first trick and leads again.
        auto deal = std::make_shared<Deal>();
        deal->setContract(Contract(3, 4, 0, 3));
        deal->setDeclarant(3);
        // West bids four no-trump and three passes follow. The calls are set directly, so no turn
        // was tracked and the seat has to be derived from them.
        deal->setPlayedBids({std::make_shared<QVBid>(3, 4, 3, false), std::make_shared<QVBid>(7, 5, 0, false),
                             std::make_shared<QVBid>(7, 5, 1, false),
                             std::make_shared<QVBid>(7, 5, 2, false)});
        QVERIFY(deal->bidsFinished());
        // The lead comes from the seat after the declarer: 3 + 1 wraps round to 0.
        QCOMPARE(deal->computeCurrentPlayer(), 0);
        QList<CardPtr> cards;
        const QList<CardPtr> trick = {std::make_shared<Card>(12, 0, 0), std::make_shared<Card>(2, 0, 1),
                                      std::make_shared<Card>(3, 0, 2), std::make_shared<Card>(11, 0, 3)};
        cards << trick;
        deal->setPlayedCards(cards);
        QCOMPARE(deal->computeCurrentPlayer(), 0);
        cards << std::make_shared<Card>(4, 1, 0);
        deal->setPlayedCards(cards);
        // North's card opens the second trick, so East is next.
        QCOMPARE(deal->computeCurrentPlayer(), 1);
        // The dummy sits opposite the declarer: 3 + 2 wraps round to 1. It counts as part of the
        // declaring team.
        QCOMPARE(deal->deadPlayer(), 1);
        QVERIFY(deal->playerIsInDeclaringTeam(1));
        QVERIFY(!deal->playerIsInDeclaringTeam(2));
    }

    void userCanPlay_data() {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<QList<bool>>("allowed"); // for seats N, E, S, W; the user sits South

        // Against robots the user plays both hands of the declaring side, even when the partner is
        // the declarer.
        QTest::newRow("robots, partner declares")
            << false << qint64(0) << QList<bool>{true, false, true, false};
        QTest::newRow("robots, user declares") << false << qint64(2) << QList<bool>{true, false, true, false};
        QTest::newRow("robots, defending") << false << qint64(1) << QList<bool>{false, false, true, false};
        // With no declarer yet, the user is limited to the seat they occupy.
        QTest::newRow("robots, auction") << false << qint64(-1) << QList<bool>{false, false, true, false};
        QTest::newRow("humans, user declares") << true << qint64(2) << QList<bool>{true, false, true, false};
        // Among humans the declarer plays the dummy's cards, so a user who is dummy plays none,
        // not even from their own seat.
        QTest::newRow("humans, user is dummy")
            << true << qint64(0) << QList<bool>{false, false, false, false};
        QTest::newRow("humans, defending") << true << qint64(3) << QList<bool>{false, false, true, false};
    }

    void userCanPlay() {
        QFETCH(bool, multi);
        QFETCH(qint64, declarer);
        QFETCH(QList<bool>, allowed);
        auto table = std::make_shared<Table>(1);
        // The seats get player IDs 10 to 13, so user 12 sits South.
        for (qint64 seat = 0; seat < 4; ++seat)
            table->getPlayer(seat)->setPlayerID(10 + seat);
        Deal deal;
        deal.setDeclarant(declarer);
        for (qint64 seat = 0; seat < 4; ++seat)
            QCOMPARE(deal.userCanPlay(table, seat, 12, multi), allowed.at(seat));
        QVERIFY(!deal.userCanPlay(table, -1, 12, multi));
        QVERIFY(!deal.userCanPlay(table, 2, 99, multi)); // a user not at the table
    }

    void trickCountsWithClaims() {
        Deal deal;
        deal.setContract(Contract(3, 3, 0, 0)); // four spades by North
        deal.setDeclarant(0);
        // The text is tricks won over tricks needed. Level four needs 6 + 4 = 10.
        QCOMPARE(deal.numberOfWonTrickBydeclaringTeamAsString(), QStringLiteral("0/10"));

        // A claim of every remaining trick by the declarer's side before the lead.
        deal.setClaimed(true);
        deal.setPlayerThatClaimed(2);
        // -1 claims all the tricks that remain, 13 here because no card was played.
        deal.setNumClaimedTrick(-1);
        QCOMPARE(deal.numberOfWonTrickBydeclaringTeam(), 13);
        QCOMPARE(deal.numberOfWonTrickByOtherTeam(), 0);

        // Eight tricks split 5 to 3, then a defender claims 2 of the remaining 5.
        QList<CardPtr> cards;
        // North and South win tricks 0, 1, 3, 5 and 6, which makes five; East and West win the
        // other three.
        for (qint64 winner : {0, 2, 1, 0, 3, 2, 0, 1})
            cards << trickWonBy(winner);
        cards << std::make_shared<Card>(5, 1, 0); // a trick under way is not counted
        deal.setPlayedCards(cards);
        QCOMPARE(deal.numberOfFinishedTrick(), 8);
        // The total includes the trick under way, so it is 9. The remaining count is 13 less the 8
        // finished ones, so the open trick belongs to it as well.
        QCOMPARE(deal.totalNumberOfTrick(), 9);
        QCOMPARE(deal.numberOfRemainingTrick(), 5);
        deal.setPlayerThatClaimed(1);
        deal.setNumClaimedTrick(2);
        // The defenders have 3 tricks and claim 2, giving 5. The unclaimed 3 of the remaining 5 go
        // to the declaring side: 5 + 3 = 8.
        QCOMPARE(deal.numberOfWonTrickBydeclaringTeam(), 8);
        QCOMPARE(deal.numberOfWonTrickByOtherTeam(), 5);
        QCOMPARE(deal.numberOfWonTrickByOtherTeamAsString(), QStringLiteral("5"));
        deal.setNumClaimedTrick(-1);
        // The defender now claims all 5 remaining tricks: 3 + 5 = 8, and the declaring side stays
        // at 5.
        QCOMPARE(deal.numberOfWonTrickBydeclaringTeam(), 5);
        QCOMPARE(deal.numberOfWonTrickByOtherTeam(), 8);

        deal.setClaimed(false);
        QCOMPARE(deal.trickNumberFordeclatingTeamAtTurn(-1), 0);
        // The turn is a zero-based trick index and is itself included: tricks 0 and 1 both went to
        // North and South. A turn before the start gives 0, and one past the end counts every
        // finished trick.
        QCOMPARE(deal.trickNumberFordeclatingTeamAtTurn(1), 2);
        QCOMPARE(deal.trickNumberForOtherTeamAtTurn(2), 1);
        QCOMPARE(deal.trickNumberFordeclatingTeamAtTurn(20), 5);

        // The lone card of the open trick has to go first, because tricks are groups of four and
        // it would shift the new one.
        cards.removeLast();
        cards << trickWonBy(0);
        deal.setPlayedCards(cards);
        QCOMPARE(deal.numberOfWonTrickBydeclaringTeamAsString(), QStringLiteral("6/10"));
        // West won trick 4, counted from zero, so the card found there is the ace. Nine tricks end
        // at index 8, so index 9 finds nothing.
        QCOMPARE(deal.getCardForPlayer(3, 4)->value(), 12);
        QVERIFY(!deal.getCardForPlayer(3, 9));
    }

    void trickCountReadsServerWinnerLetters() {
        Deal deal;
        // One letter per trick gives the winner without any cards being present. An unknown letter
        // and an index past the end both give -1.
        deal.setTricksWinner(QStringLiteral("NWx"));
        QCOMPARE(deal.trickWinner(0), 0);
        QCOMPARE(deal.trickWinner(1), 3);
        QCOMPARE(deal.trickWinner(2), -1);
        QCOMPARE(deal.trickWinner(3), -1);
    }

    void auctionTexts() {
        const DealPtr deal = auction(u'N', QStringLiteral("1C PA 1H"));
        // With true, calls are joined without seats or hyphens. With false, each played call is
        // followed by its seat letter and a hyphen, and the added text is used as it stands, so
        // the caller supplies its seat.
        QCOMPARE(deal->bidSequenceWithBid(QStringLiteral("2C"), true), QStringLiteral("1CPA1H2C"));
        QCOMPARE(deal->bidSequenceWithBid(QStringLiteral("2CW"), false), QStringLiteral("1CN-PAE-1HS-2CW"));
        // The given call replaces the one at the index, and later calls are left out: index 0
        // keeps nothing, while index 2 keeps 1C and the pass.
        QCOMPARE(deal->bidSequenceForBidPlayedAtIndex(0, QStringLiteral("1D"), true), QStringLiteral("1D"));
        QCOMPARE(deal->bidSequenceForBidPlayedAtIndex(2, QStringLiteral("X1"), false),
                 QStringLiteral("1CN-PAE-X1"));
        // Three calls have indexes 0 to 2; an index outside that range gives no text.
        QCOMPARE(deal->bidSequenceForBidPlayedAtIndex(3, QStringLiteral("X1"), false), std::nullopt);
        QCOMPARE(deal->bidSequenceForBidPlayedAtIndex(-1, QStringLiteral("X1"), true), std::nullopt);
        QCOMPARE(deal->bidSequence(false), QStringLiteral("1CN-PAE-1HS"));
        QCOMPARE(deal->bidSequence(true), QStringLiteral("1CPA1H"));
        // This form keeps the hyphens but leaves out the seats.
        QCOMPARE(deal->ulvaneBidSequenceForBidPlayedAtIndex(2, QStringLiteral("2C"), false),
                 QStringLiteral("1C-PA-2C"));
        QCOMPARE(deal->numBidsForPlayer(0), 1);
        QCOMPARE(deal->numBidsFromNorth(), 1);
        bid(*deal, QStringLiteral("?"));
        // The hyphen is written before the added call even if that is empty, which leaves one at
        // the end.
        QCOMPARE(deal->bidSequenceWithBid(QString(), false), QStringLiteral("1CN-PAE-1HS-?W-"));
    }

    void notationHelpers() {
        // Converts a card colour to a strain: spades 0 becomes 3 and diamonds 3 becomes 1. A value
        // that is no suit falls back to 0, which is also clubs, so the result does not reveal bad
        // input.
        QCOMPARE(Deal::convertColorIndex(0), 3);
        QCOMPARE(Deal::convertColorIndex(3), 1);
        QCOMPARE(Deal::convertColorIndex(7), 0);
        // Values start at 0 for a two, so 8 is the ten. 13 is past the ace and gives a blank.
        QCOMPARE(Deal::letterForCard(8), QChar(u'T'));
        QCOMPARE(Deal::letterForCard(13), QChar(u' '));
        // Lower-case letters are accepted as well.
        QCOMPARE(Deal::bidColorFromPBN(u'n'), 4);
        QCOMPARE(Deal::cardValueFromPBN(u'q'), 10);
        QCOMPARE(Deal::cardColorFromPBN(u'x'), -1);
        // Bids stop at level seven.
        QCOMPARE(Deal::bidValueFromPBN(u'8'), -1);
        QCOMPARE(Deal::tuyauConvertVulnerabilite(u'A'), 3);
        // Each run of blanks, tabs and line ends shrinks to one blank, and the ends are trimmed.
        QCOMPARE(Deal::trimUselessWhiteSpacesAndNewline(QStringLiteral("  1S\r\n Pass\t X  ")),
                 QStringLiteral("1S Pass X"));
        // The text holds two characters per card. KH is the fifth card and so falls in the second
        // trick, which is counted from 1, because 0 means not found.
        QCOMPARE(Deal::getTricksIndexForCard(QStringLiteral("AS2S3S4SKH"), 0, {QStringLiteral("KH")}), 2);
        QCOMPARE(Deal::getTricksIndexForCard(QStringLiteral("AS"), 3, {QStringLiteral("KH")}), 0);
    }

    void compareAndReset() {
        Deal a;
        Deal b;
        a.setIndex(1);
        b.setIndex(2);
        // Deals are ordered by index.
        QCOMPARE(a.compare(b), -1);
        QCOMPARE(b.compare(a), 1);
        QCOMPARE(a.compare(a), 0);

        // Calls, a hand, a contract and the started mark are filled in first, so that reset() has
        // something to clear in each.
        const DealPtr deal = auction(u'N', QStringLiteral("1C PA PA PA"));
        deal->playerCards(0)->addCardWithValue(1, 1);
        deal->setContract(deal->getContractFromBids());
        deal->setStarted(true);
        deal->reset();
        QVERIFY(deal->playedBids().isEmpty());
        QVERIFY(deal->playerCards(0)->cards().isEmpty());
        QVERIFY(!deal->contract());
        // After the reset these fields hold the same values as in a fresh deal.
        QCOMPARE(deal->dealer(), QChar(u' '));
        QCOMPARE(deal->currentPlayer(), -1);
        QVERIFY(!deal->started());
    }
};

QTEST_GUILESS_MAIN(TestDeal)
#include "tst_deal.moc"
