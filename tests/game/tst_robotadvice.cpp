/*
 * Checks which robot advice is accepted for a deal, and how a request for advice ends. The table
 * tests pass a text and a prepared deal to AdviceRules and expect a null pointer for unusable
 * advice. The request tests drive RobotAdvice through an answer returned inside start() or through
 * receivedAdvice(), then compare its state, signals and the usage event it left behind. Those
 * events live in a shared UsageTracker, so each test starts by clearing it.
 */
#include "OptionalStringMetaType.h"
#include "game/AdviceRules.h"
#include "game/RobotAdvice.h"
#include "model/BridgeHelper.h"
#include "model/Hand.h"
#include "platform/UsageTracker.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {

// North deals; the calls are server bid texts.
DealPtr auction(const QString& calls) {
    auto deal = std::make_shared<Deal>();
    deal->setDealer(u'N');
    deal->setCurrentPlayer(0);
    // Nothing else in the loop moves the turn, so it relies on bidPlayedWithValue() doing so: in
    // "1H PA" North bids, East passes and South is next.
    for (const QString& call : calls.split(u' ', Qt::SkipEmptyParts))
        deal->bidPlayedWithValue(QVBid::valueFromWebBid(call), QVBid::colorFromWebBid(call),
                                 deal->currentPlayer(), false);
    return deal;
}

// 1NT by North, East on lead holding the ace and two of spades and the king of hearts; South holds
// the queen of spades.
DealPtr cardPlay() {
    DealPtr deal = auction(QStringLiteral("1N PA PA PA"));
    // The contract is set by hand: value 0 is level one and colour 4 is no-trump.
    deal->setContract(Contract(0, 4, 0, 0));
    deal->setDeclarant(0);
    // Card values run from 0 for a two to 12 for an ace, and card colour 0 is spades, 1 hearts.
    deal->playerCards(1)->addCardWithValue(12, 0);
    deal->playerCards(1)->addCardWithValue(0, 0);
    deal->playerCards(1)->addCardWithValue(11, 1);
    deal->playerCards(2)->addCardWithValue(10, 0);
    deal->setCurrentPlayer(1);
    return deal;
}

// Returns an empty map both when no event was recorded and when the last one has no attributes, so
// a row expecting an empty map does not tell the two apart.
QVariantMap lastUsage() {
    const auto events = UsageTracker::shared().events();
    return events.isEmpty() ? QVariantMap() : events.last().attributes;
}

} // namespace

class TestRobotAdvice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so lastUsage() can't pick up
    // an event from an earlier row.
    void init() { UsageTracker::shared().clear(); }

    void bids_data() {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<bool>("usable");
        QTest::newRow("opening") << "" << qint64(0) << "1C" << true;
        QTest::newRow("pass") << "1H" << qint64(1) << "PA" << true;
        QTest::newRow("higher bid") << "1H" << qint64(1) << "1S" << true;
        QTest::newRow("lower bid") << "1H" << qint64(1) << "1D" << false;
        // A bid has to outrank the last one strictly, so repeating it is refused as well.
        QTest::newRow("same bid") << "1H" << qint64(1) << "1H" << false;
        QTest::newRow("double an opponent") << "1H" << qint64(1) << "X1" << true;
        // After "1H PA" it is South's turn and the heart bid is North's, his partner's, so there
        // is no opposing bid to double.
        QTest::newRow("double the partner") << "1H PA" << qint64(2) << "X1" << false;
        QTest::newRow("redouble without double") << "1H" << qint64(1) << "X2" << false;
        QTest::newRow("redouble") << "1H X1" << qint64(2) << "X2" << true;
        QTest::newRow("level eight") << "" << qint64(0) << "8C" << false;
        QTest::newRow("strain letter") << "" << qint64(0) << "1Z" << false;
        QTest::newRow("one character") << "" << qint64(0) << "1" << false;
        QTest::newRow("trailing text") << "" << qint64(0) << "1CN" << false;
        QTest::newRow("a card") << "" << qint64(0) << "AS" << false;
        // Three passes after 1C close the auction, so even a pass is refused, although North would
        // be next in turn.
        QTest::newRow("auction over") << "1C PA PA PA" << qint64(0) << "PA" << false;
    }
    void bids() {
        QFETCH(QString, calls);
        QFETCH(qint64, seat);
        QFETCH(QString, advice);
        QFETCH(bool, usable);
        // The deal made by auction() is released at the end of this statement, so the bid has to
        // remain valid without it.
        const QVBidPtr bid = AdviceRules::adviceBid(advice, *auction(calls), seat);
        QCOMPARE(bool(bid), usable);
        if (bid)
            QCOMPARE(bid->player(), seat);
    }

    void cards_data() {
        QTest::addColumn<QString>("lead");
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<bool>("usable");
        QTest::newRow("held") << "" << qint64(1) << "AS" << true;
        QTest::newRow("not held") << "" << qint64(1) << "KS" << false;
        // The queen is in the deal, but South holds it: the card must be in the hand of the seat
        // asked.
        QTest::newRow("another seat's card") << "" << qint64(1) << "QS" << false;
        QTest::newRow("lower-case") << "" << qint64(1) << "as" << false;
        QTest::newRow("ten as 10") << "" << qint64(1) << "10S" << false;
        QTest::newRow("a bid") << "" << qint64(1) << "1N" << false;
        QTest::newRow("follows suit") << "QS" << qint64(1) << "2S" << true;
        // East does hold the king of hearts, but also two spades, so a spade lead rules the king
        // out.
        QTest::newRow("must follow suit") << "QS" << qint64(1) << "KH" << false;
    }
    void cards() {
        QFETCH(QString, lead);
        QFETCH(qint64, seat);
        QFETCH(QString, advice);
        QFETCH(bool, usable);
        DealPtr deal = cardPlay();
        // Only whether the lead is empty matters; the card led is fixed as South's queen of
        // spades. The turn goes to South first because cardPlay() leaves it with East.
        if (!lead.isEmpty()) {
            deal->setCurrentPlayer(2);
            QVERIFY(deal->cardPlayedWithValue(10, 0, 2));
        }
        const CardPtr card = AdviceRules::adviceCard(advice, *deal, seat);
        QCOMPARE(bool(card), usable);
        if (card)
            QCOMPARE(card->player(), seat);
    }

    // The server's answer: text shows it, empty text waits, none fails with the error in the usage.
    void serverAnswer_data() {
        // The optional keeps an empty text apart from no answer at all; the two must end in
        // different states.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("withError");
        QTest::addColumn<int>("state");
        QTest::addColumn<QVariantMap>("usage");
        using S = RobotAdvice::State;
        QTest::newRow("bid") << std::optional<QString>("2C") << false << int(S::Shown)
                             << QVariantMap{{"success", true}};
        QTest::newRow("empty waits") << std::optional<QString>("") << false << int(S::Waiting)
                                     << QVariantMap{};
        QTest::newRow("error") << std::optional<QString>() << true << int(S::Failed)
                               << QVariantMap{{"success", false}, {"error", "boom"}};
        QTest::newRow("nothing, no error")
            << std::optional<QString>() << false << int(S::Failed) << QVariantMap{};
        // 1C is well formed but ranks below the 1D already bid, so it fails, and the usage records
        // the refused text.
        QTest::newRow("rejected") << std::optional<QString>("1C") << false << int(S::Failed)
                                  << QVariantMap{{"success", false}, {"wrong answer", "1C"}};
    }
    void serverAnswer() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, withError);
        QFETCH(int, state);
        QFETCH(QVariantMap, usage);
        RobotAdvice advice(true, 2, auction(QStringLiteral("1D PA")), nullptr);
        // The spy must be connected before start(), because the lambda answers at once and
        // failed() can fire inside that call.
        QSignalSpy failed(&advice, &RobotAdvice::failed);
        advice.start([&](const RobotAdvice::Answer& done) {
            done(answer,
                 withError ? Error::make(QStringLiteral("test"), 1, QStringLiteral("boom")) : ErrorPtr());
        });
        QCOMPARE(int(advice.state()), state);
        QCOMPARE(advice.watchdogRunning(), state == int(RobotAdvice::State::Waiting));
        QCOMPARE(failed.count(), state == int(RobotAdvice::State::Failed) ? 1 : 0);
        QCOMPARE(lastUsage(), usage);
        // Just the "2C" row leaves a bid: level two is value 1, and clubs are colour 0.
        if (advice.bid()) {
            QCOMPARE(advice.bid()->player(), qint64(2));
            QCOMPARE(advice.bid()->value(), qint64(1));
            QCOMPARE(advice.bid()->color(), qint64(0));
        }
    }

    void emptyAnswerThenEvent() {
        RobotAdvice advice(false, 1, cardPlay(), nullptr);
        QSignalSpy shown(&advice, &RobotAdvice::shown);
        // QString() converts to an optional that holds an empty text, not to an empty optional, so
        // the request goes on waiting for an event.
        advice.start([](const RobotAdvice::Answer& done) { done(QString(), nullptr); });
        advice.receivedAdvice(QStringLiteral("KH"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(advice.card()->toString(), QStringLiteral("KH"));
        QCOMPARE(advice.card()->player(), qint64(1));
        QVERIFY(!advice.watchdogRunning());
        // A late answer changes nothing once shown.
        advice.receivedAdvice(QStringLiteral("AS"));
        QCOMPARE(advice.card()->toString(), QStringLiteral("KH"));
        QCOMPARE(shown.count(), 1);
    }

    // An empty text is treated differently by route: as the direct answer it means wait, but as
    // the event it is a wrong answer and ends the request.
    void emptyEventFails() {
        RobotAdvice advice(false, 1, cardPlay(), nullptr);
        advice.start({});
        advice.receivedAdvice(QString());
        QCOMPARE(advice.state(), RobotAdvice::State::Failed);
        QCOMPARE(lastUsage(), (QVariantMap{{"success", false}, {"wrong answer", ""}}));
    }

    void watchdog() {
        RobotAdvice advice(true, 0, auction({}), nullptr);
        QCOMPARE(advice.state(), RobotAdvice::State::Idle);
        advice.setWatchdogInterval(5);
        QSignalSpy failed(&advice, &RobotAdvice::failed);
        advice.start([](const RobotAdvice::Answer&) {}); // the server stays silent
        // wait() runs the event loop, which the watchdog needs in order to fire, and returns false
        // if failed() does not come in time.
        QVERIFY(failed.wait(qv::test::stretchedWait(2000)));
        QCOMPARE(lastUsage(), (QVariantMap{{"success", false}, {"error", "watchdog expired"}}));
        // An answer after the watchdog is dropped.
        advice.receivedAdvice(QStringLiteral("1C"));
        QCOMPARE(advice.state(), RobotAdvice::State::Failed);
        QVERIFY(!advice.bid());
    }

    void answerAfterGoneIsDropped() {
        // Declared outside the inner block so that the callback outlives the request it belongs
        // to.
        RobotAdvice::Answer kept;
        {
            RobotAdvice advice(true, 0, auction({}), nullptr);
            advice.start([&kept](const RobotAdvice::Answer& done) { kept = done; });
        }
        kept(QStringLiteral("1C"), nullptr); // must not touch the destroyed request
        // The tracker stays empty, so neither destroying an unanswered request nor the late answer
        // counts as a result.
        QVERIFY(UsageTracker::shared().events().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRobotAdvice)
#include "tst_robotadvice.moc"
