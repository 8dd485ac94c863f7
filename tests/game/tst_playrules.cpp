/*
 * Checks the decisions made around the game table, from the bidding box and clicks on cards to the
 * prompts, counters and next screen after a deal. Most tests come in pairs: a _data function fills
 * a table of inputs and expected results, and QTest hands its rows one by one to the function of
 * the same name, which calls the rule and compares. The rules get everything they need as
 * arguments, so a row is a complete case and does not depend on those before it. Columns and the
 * QFETCH lines that read them are matched by name and type, so the two functions of a pair must
 * change together.
 */
#include "game/BiddingRules.h"
#include "game/CardPlayRules.h"
#include "game/DealEndRules.h"
#include "game/GameTableRules.h"
#include "game/TableGeometry.h"

#include <QtTest>

using namespace qv;

namespace {
using B = QVBid;
// Calls without a level carry kSpecialColor in place of a strain, and their value alone tells them
// apart.
const B kPass(B::kPass, B::kSpecialColor, -1, false);
const B kDouble(B::kDouble, B::kSpecialColor, -1, false);
const B kRedouble(B::kRedouble, B::kSpecialColor, -1, false);
// Takes the level as players say it, 1 to 7, while the bid stores it from 0: bid(7, 4) holds value
// 6. Strains run from 0 for clubs to 4 for no trump, so bid(1, 4) is 1NT.
B bid(qint64 level, qint64 strain) {
    return B(level - 1, strain, -1, false);
}
} // namespace

// QTest keeps column values as meta-types, so these types are declared before a column or a QFETCH
// uses them.
Q_DECLARE_METATYPE(qv::QVBid)
Q_DECLARE_METATYPE(qv::BiddingRules::Click)
Q_DECLARE_METATYPE(qv::CardPlayRules::Click)
Q_DECLARE_METATYPE(qv::CardPlayRules::Forced)
Q_DECLARE_METATYPE(qv::DealEndRules::Prompt)
Q_DECLARE_METATYPE(qv::DealEndRules::NextScreen)

class TestPlayRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which box bids stay clickable: (locked, alpha) for a row of the box.
    void boxLocks_data() {
        // A column holds a value, not a pointer that may be null, so this flag tells whether there
        // is a highest bid yet. When it is false, the bid in the next column is only a filler.
        QTest::addColumn<bool>("hasHigher");
        QTest::addColumn<QVBid>("higher");
        QTest::addColumn<bool>("usersTurn");
        QTest::addColumn<bool>("xEnabled");
        QTest::addColumn<bool>("xxEnabled");
        QTest::addColumn<QVBid>("box");
        QTest::addColumn<bool>("wasLocked");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<double>("alpha");
        const B none;
        QTest::newRow("first bid, 1C open")
            << false << none << true << false << false << bid(1, 0) << false << false << 1.0;
        QTest::newRow("first bid, pass open")
            << false << none << true << false << false << kPass << false << false << 1.0;
        // Double is locked because xEnabled is false, not because of a higher bid. Alpha stays at
        // 1.0: locking and dimming are separate results.
        QTest::newRow("first bid, double locked")
            << false << none << true << false << false << kDouble << false << true << 1.0;
        QTest::newRow("first bid, redouble locked")
            << false << none << true << false << false << kRedouble << false << true << 1.0;
        // When another seat is to call, the box fades to 0.25 but nothing becomes locked.
        QTest::newRow("first bid, other seat dims")
            << false << none << false << false << false << bid(3, 2) << false << false << 0.25;
        // The highest bid itself is locked too, since a new bid has to beat it. Level counts
        // before strain: 1C and 1NT go, while 2C stays although its strain is the lowest.
        QTest::newRow("after 1NT, 1NT hidden")
            << true << bid(1, 4) << true << true << false << bid(1, 4) << false << true << 1.0;
        QTest::newRow("after 1NT, 1C hidden")
            << true << bid(1, 4) << true << true << false << bid(1, 0) << false << true << 1.0;
        QTest::newRow("after 1NT, 2C shown")
            << true << bid(1, 4) << true << true << false << bid(2, 0) << false << false << 1.0;
        // A double that was locked opens again as soon as xEnabled allows it: its lock is worked
        // out afresh, unlike that of an ordinary bid.
        QTest::newRow("after 1NT, double open")
            << true << bid(1, 4) << true << true << false << kDouble << true << false << 1.0;
        QTest::newRow("after 1NT, redouble locked")
            << true << bid(1, 4) << true << true << false << kRedouble << false << true << 1.0;
        // Redouble follows its own flag: it opens here with xEnabled false.
        QTest::newRow("redouble open")
            << true << bid(1, 4) << true << false << true << kRedouble << true << false << 1.0;
        // The box bid outranks 1C and would be open by rank, but an ordinary bid that was locked
        // stays so. This is what sets it apart from the double above.
        QTest::newRow("hidden stays hidden")
            << true << bid(1, 0) << true << false << false << bid(3, 3) << true << true << 1.0;
        // 1C lies below the highest bid and would be locked on the user's turn. On another seat's
        // turn the rank is not applied, and only the alpha changes.
        QTest::newRow("other seat only dims")
            << true << bid(4, 4) << false << false << false << bid(1, 0) << false << false << 0.25;
    }
    void boxLocks() {
        QFETCH(bool, hasHigher);
        QFETCH(QVBid, higher);
        QFETCH(bool, usersTurn);
        QFETCH(bool, xEnabled);
        QFETCH(bool, xxEnabled);
        QFETCH(QVBid, box);
        QFETCH(bool, wasLocked);
        QFETCH(bool, locked);
        QFETCH(double, alpha);
        // The null pointer stands for an auction without a bid so far. The address of the local is
        // enough, as the result is compared before it goes out of scope.
        const auto state = BiddingRules::boxBidState(box, wasLocked, hasHigher ? &higher : nullptr, usersTurn,
                                                     xEnabled, xxEnabled);
        QCOMPARE(state.locked, locked);
        QCOMPARE(state.alpha, alpha);
    }

    void stop_data() {
        QTest::addColumn<bool>("hasHigher");
        QTest::addColumn<QVBid>("higher");
        QTest::addColumn<QVBid>("played");
        QTest::addColumn<bool>("stop");
        // A stop is a jump, a bid one level or more above the lowest possible one in its strain.
        // Over 1C, 1D would do, so 2D jumps; 2C is the lowest club bid left and does not.
        QTest::newRow("1C then 2D") << true << bid(1, 0) << bid(2, 1) << true;
        QTest::newRow("1C then 2C") << true << bid(1, 0) << bid(2, 0) << false;
        // With no bid before it, the lowest level is 1, so an opening at level 2 is already a
        // jump.
        QTest::newRow("opening 2C") << false << B() << bid(2, 0) << true;
        QTest::newRow("opening 1NT") << false << B() << bid(1, 4) << false;
        // Pass, double and redouble have no level to jump, so none of them is a stop.
        QTest::newRow("pass") << true << bid(1, 0) << kPass << false;
        QTest::newRow("double") << true << bid(1, 0) << kDouble << false;
        QTest::newRow("redouble") << true << bid(1, 0) << kRedouble << false;
    }
    void stop() {
        QFETCH(bool, hasHigher);
        QFETCH(QVBid, higher);
        QFETCH(QVBid, played);
        QFETCH(bool, stop);
        QCOMPARE(BiddingRules::isStop(hasHigher ? &higher : nullptr, played), stop);
    }

    void flight() {
        // The three values lie on one falling line, 0.375 - 0.25 * x: for 0.5 that gives 0.375 -
        // 0.125 = 0.25.
        QCOMPARE(TableGeometry::playedBidsAnimationDuration(0), 0.375);
        QCOMPARE(TableGeometry::playedBidsAnimationDuration(0.5), 0.25);
        QCOMPARE(TableGeometry::playedBidsAnimationDuration(1), 0.125);
        // The frame's origin around the target (10, 20) for a side of 4, per screen position.
        QCOMPARE(BiddingRules::flightOrigin(1, {10, 20}, 4), QPointF(8, 22));
        // Half the side is 2. Position 3 moves the origin by +2 in x and -2 in y, and position 1
        // above does the reverse.
        QCOMPARE(BiddingRules::flightOrigin(3, {10, 20}, 4), QPointF(12, 18));
        // Positions 0 and 2 share the origin that centres the frame on its target: 10 - 2 and 20 -
        // 2.
        QCOMPARE(BiddingRules::flightOrigin(0, {10, 20}, 4), QPointF(8, 18));
        QCOMPARE(BiddingRules::flightOrigin(2, {10, 20}, 4), QPointF(8, 18));
        QCOMPARE(BiddingRules::bidTag(kPass), 642);
        QCOMPARE(BiddingRules::bidTag(kRedouble), 644);
        QCOMPARE(BiddingRules::bidTag(bid(7, 4)), 634);
    }

    void bidClicks_data() {
        QTest::addColumn<BiddingRules::ClickState>("state");
        QTest::addColumn<BiddingRules::Click>("click");
        using C = BiddingRules::Click;
        // The base is a click that is allowed on a bid of the box. Each row below alters only the
        // fields that its name is about.
        BiddingRules::ClickState on;
        on.touchesEnabled = true;
        on.isBoxBid = true;
        // Changes a copy, so that one row's change does not leak into the next. The base is
        // captured by reference, which holds as long as the helper is used inside this function.
        auto with = [&on](auto change) {
            BiddingRules::ClickState s = on;
            change(s);
            return s;
        };
        QTest::newRow("first click selects") << on << C::Select;
        QTest::newRow("second click plays") << with([](auto& s) { s.isSelected = true; }) << C::Play;
        // Value 6 is level 7, as values count from 0. The second click, which would otherwise play
        // the bid, asks for confirmation first.
        QTest::newRow("seven level asks") << with([](auto& s) {
            s.isSelected = true;
            s.value = 6;
        }) << C::ConfirmSeven;
        // A click on a locked bid is not ignored: it clears the selection.
        QTest::newRow("locked unselects") << with([](auto& s) { s.locked = true; }) << C::Unselect;
        // Outside the box the second click does not play: a bid already on the table is only
        // selected again.
        QTest::newRow("played bid selects") << with([](auto& s) {
            s.isBoxBid = false;
            s.isSelected = true;
        }) << C::Select;
        QTest::newRow("clicks off") << with([](auto& s) { s.touchesEnabled = false; }) << C::Ignore;
        QTest::newRow("trick waits") << with([](auto& s) { s.waitingForTrickCollection = true; })
                                     << C::Ignore;
        // Being a viewer has to be looked at before touchesEnabled: with clicks off a player's
        // click is ignored, while a viewer still gets the meaning of the bid.
        QTest::newRow("viewer") << with([](auto& s) {
            s.isViewer = true;
            s.touchesEnabled = false;
        }) << C::ShowMeaning;
    }
    void bidClicks() {
        QFETCH(BiddingRules::ClickState, state);
        QFETCH(BiddingRules::Click, click);
        QCOMPARE(BiddingRules::click(state), click);
    }

    void sendFailures_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("failure");
        // The code is part of the row's name, so that a failure tells which code of the group
        // broke.
        for (qint64 code : {10142, 10144, 10145, 10156})
            QTest::addRow("close %lld", code) << code << int(BiddingRules::Failure::Close);
        for (qint64 code : {10137, 10138, 10217})
            QTest::addRow("expiry %lld", code) << code << int(BiddingRules::Failure::Expiry);
        // 99 is in neither group and stands for every other code: the answer to an unlisted error
        // is to retry.
        QTest::newRow("network") << qint64(99) << int(BiddingRules::Failure::Retry);
    }
    void sendFailures() {
        QFETCH(qint64, code);
        QFETCH(int, failure);
        QCOMPARE(int(BiddingRules::afterSendError(code)), failure);
    }

    void forcedPlays_data() {
        QTest::addColumn<bool>("autoPlay");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("led");
        QTest::addColumn<qint64>("ledInHand");
        QTest::addColumn<CardPlayRules::Forced>("forced");
        using F = CardPlayRules::Forced;
        // Five cards played means one full trick and the lead of the next. With a single card of
        // the led suit in hand there is no choice left.
        QTest::newRow("singleton of led") << true << 5ll << 1ll << 1ll << F::SingleOfLed;
        QTest::newRow("two of led") << true << 5ll << 1ll << 2ll << F::None;
        // No card of the led suit is held, but -1 says that nothing has been led, so the count of
        // 0 must not force a card.
        QTest::newRow("void, nothing led") << true << 4ll << -1ll << 0ll << F::None;
        // 48 cards are 12 tricks of 4, so each hand is down to one card. It is forced even on
        // lead, with no led suit to follow.
        QTest::newRow("last trick") << true << 48ll << -1ll << 0ll << F::LastCard;
        // Both reasons to force a card hold here, the last trick and the singleton, so only the
        // setting can give None.
        QTest::newRow("setting off") << false << 49ll << 1ll << 1ll << F::None;
    }
    void forcedPlays() {
        QFETCH(bool, autoPlay);
        QFETCH(qint64, played);
        QFETCH(qint64, led);
        QFETCH(qint64, ledInHand);
        QFETCH(CardPlayRules::Forced, forced);
        QCOMPARE(CardPlayRules::forcedPlay(autoPlay, played, led, ledInHand), forced);
    }

    void preselection_data() {
        QTest::addColumn<qint64>("led");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<bool>("holdsLed");
        QTest::addColumn<qint64>("finished");
        QTest::addColumn<bool>("southDeclares");
        QTest::addColumn<bool>("preselect");
        // The base case for the rows below: a suit is led, the hand holds it, the mode is 0 and
        // two cards have been played.
        QTest::newRow("defender, third card") << 0ll << 2ll << 0ll << true << 0ll << false << true;
        // One card less on the table than above, and nothing is preselected: right after the
        // opening lead the rule holds back.
        QTest::newRow("second card of the deal") << 0ll << 1ll << 0ll << true << 0ll << false << false;
        // Differs from the first row only in southDeclares, which switches preselection off while
        // no trick is finished. In the next row one trick is finished, and it is on again.
        QTest::newRow("declarer, first trick") << 0ll << 2ll << 0ll << true << 0ll << true << false;
        QTest::newRow("declarer, later trick") << 0ll << 6ll << 0ll << true << 1ll << true << true;
        QTest::newRow("mode 1") << 0ll << 6ll << 1ll << true << 1ll << false << false;
        QTest::newRow("void in led") << 0ll << 6ll << 0ll << false << 1ll << false << false;
        // With 8 cards played two tricks are complete and the next has no lead yet, so there is no
        // suit to preselect, whatever the hand holds.
        QTest::newRow("lead") << -1ll << 8ll << 0ll << true << 2ll << false << false;
    }
    void preselection() {
        QFETCH(qint64, led);
        QFETCH(qint64, played);
        QFETCH(qint64, mode);
        QFETCH(bool, holdsLed);
        QFETCH(qint64, finished);
        QFETCH(bool, southDeclares);
        QFETCH(bool, preselect);
        QCOMPARE(CardPlayRules::preselectLedSuit(led, played, mode, holdsLed, finished, southDeclares),
                 preselect);
    }

    void cardClicks_data() {
        QTest::addColumn<CardPlayRules::ClickState>("state");
        QTest::addColumn<CardPlayRules::Click>("click");
        using C = CardPlayRules::Click;
        // The base is a card that may be played: clicks are on, it belongs to the current player
        // and its suit is allowed. Rows change a copy, as for the bids above.
        CardPlayRules::ClickState on;
        on.touchesEnabled = true;
        on.ofCurrentPlayer = true;
        on.suitPlayable = true;
        auto with = [&on](auto change) {
            CardPlayRules::ClickState s = on;
            change(s);
            return s;
        };
        QTest::newRow("off") << with([](auto& s) { s.touchesEnabled = false; }) << C::Ignore;
        // While a trick waits to be collected, only a click on the cards in the centre collects
        // it. The next row shows the same state with a card in hand, where the click does nothing.
        QTest::newRow("collect on a played card") << with([](auto& s) {
            s.waitingForTrickCollection = true;
            s.onTableCenter = true;
        }) << C::Collect;
        QTest::newRow("hand card while a trick waits")
            << with([](auto& s) { s.waitingForTrickCollection = true; }) << C::Ignore;
        QTest::newRow("after claim") << with([](auto& s) { s.needTouchToContinue = true; }) << C::Ignore;
        QTest::newRow("auction") << with([](auto& s) { s.isBidsPhase = true; }) << C::MustBid;
        // Some card is waiting for confirmation, but not the clicked one, so the click takes the
        // pending play back and does not play the new card.
        QTest::newRow("other card cancels pending")
            << with([](auto& s) { s.somePending = true; }) << C::CancelPending;
        QTest::newRow("pending confirmed") << with([](auto& s) {
            s.somePending = true;
            s.isPending = true;
        }) << C::ConfirmPending;
        // The base state leaves cardPlayMode at its default, which this row relies on being mode
        // 0. A first click then selects the suit and plays nothing.
        QTest::newRow("mode 0 pulls the suit") << on << C::SelectSuit;
        QTest::newRow("mode 2 plays") << with([](auto& s) { s.cardPlayMode = 2; }) << C::Play;
        // Once a hand is selected, a click on one of its cards goes on to play, or to wait for
        // confirmation.
        QTest::newRow("selected hand plays") << with([](auto& s) {
            s.handSelected = true;
            s.ofSelectedHand = true;
        }) << C::PlayOrPend;
        // ofSelectedHand stays false, so the card lies in another hand than the selected one. The
        // click drops that selection, although the card itself would be playable.
        QTest::newRow("other hand selected")
            << with([](auto& s) { s.handSelected = true; }) << C::UnselectOther;
        QTest::newRow("wrong suit") << with([](auto& s) { s.suitPlayable = false; }) << C::WrongSuit;
        QTest::newRow("wrong player") << with([](auto& s) { s.ofCurrentPlayer = false; }) << C::WrongPlayer;
        // Another seat's card would give WrongPlayer, as in the row above, but one already played
        // is no attempt to play out of turn and is ignored.
        QTest::newRow("played card of another seat") << with([](auto& s) {
            s.ofCurrentPlayer = false;
            s.alreadyPlayed = true;
        }) << C::Ignore;
    }
    void cardClicks() {
        QFETCH(CardPlayRules::ClickState, state);
        QFETCH(CardPlayRules::Click, click);
        QCOMPARE(CardPlayRules::click(state), click);
    }

    void collection_data() {
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("dummy");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("timer");
        // Without a delay no timer runs, so the prompt has to be there to ask for the click that
        // collects the trick.
        QTest::newRow("0: click only") << 0.0 << false << true << false;
        // A short delay gets no prompt, as the timer collects the trick soon enough. The longer
        // one of the next row shows both.
        QTest::newRow("0.5: timer, no prompt") << 0.5 << false << false << true;
        QTest::newRow("2: prompt and timer") << 2.0 << false << true << true;
        // The dummy flag starts the timer even with a delay of 0, where the first row has none.
        // The prompt still follows the delay alone.
        QTest::newRow("multiplayer dummy at 0") << 0.0 << true << true << true;
        QTest::newRow("multiplayer dummy at 0.5") << 0.5 << true << false << true;
    }
    void collection() {
        QFETCH(double, delay);
        QFETCH(bool, dummy);
        QFETCH(bool, prompt);
        QFETCH(bool, timer);
        const auto c = CardPlayRules::collection(delay, dummy);
        QCOMPARE(c.prompt, prompt);
        QCOMPARE(c.timer, timer);
    }

    void claimButton_data() {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("canPlay");
        QTest::addColumn<qint64>("finished");
        QTest::addColumn<qint64>("onTable");
        QTest::addColumn<bool>("enabled");
        // With no card on the table the claim is open from the very first trick.
        QTest::newRow("lead of trick 1") << true << true << true << 0ll << 0ll << true;
        // Four tricks are finished and a card is down: in the middle of an early trick the claim
        // is closed. With five finished, the next row allows it even with two cards on the table.
        QTest::newRow("inside trick 5") << true << true << true << 4ll << 1ll << false;
        QTest::newRow("inside trick 6") << true << true << true << 5ll << 2ll << true;
        // Five tricks done and an empty table would allow a claim, so in each of these three rows
        // the one false flag is what closes it.
        QTest::newRow("not the user's turn") << true << true << false << 5ll << 0ll << false;
        QTest::newRow("setting off") << false << true << true << 5ll << 0ll << false;
        QTest::newRow("server off") << true << false << true << 5ll << 0ll << false;
        // After 13 tricks nothing is left to claim, though every other condition holds.
        QTest::newRow("all tricks done") << true << true << true << 13ll << 0ll << false;
    }
    void claimButton() {
        QFETCH(bool, setting);
        QFETCH(bool, server);
        QFETCH(bool, canPlay);
        QFETCH(qint64, finished);
        QFETCH(qint64, onTable);
        QFETCH(bool, enabled);
        QCOMPARE(CardPlayRules::claimIsEnabled(setting, server, canPlay, finished, onTable), enabled);
    }

    void timings() {
        QCOMPARE(CardPlayRules::cardMoveSeconds(true, false, 1.0), 0.25);
        // This call and the next differ only in the first argument, which cuts the time from 0.7
        // to 0.4. QCOMPARE allows doubles a tiny relative difference, so sums need not match to
        // the last bit.
        QCOMPARE(CardPlayRules::cardMoveSeconds(false, true, 0.5), 0.7);
        QCOMPARE(CardPlayRules::cardMoveSeconds(true, true, 0.5), 0.4);
        // Suit 2 is clubs here, while clubs are strain 0 in a bid: do not pass one numbering for
        // the other. The second character is the variation selector that asks for the emoji form
        // of the symbol.
        QCOMPARE(CardPlayRules::suitSymbol(2), QString::fromUtf8("\u2663\uFE0F"));
        QVERIFY(CardPlayRules::suitSymbol(-1).isEmpty());
    }

    void facesAfterTheLead() {
        // User declares: the partner (dummy) at the top is face down until the opening lead.
        QVERIFY(GameTableRules::showBackForPlayerPosition(0, false, false, 2, 0, false, 0, 0));
        // Only the last argument changes, from 0 to 1 card played: that is enough to turn the
        // dummy up.
        QVERIFY(!GameTableRules::showBackForPlayerPosition(0, false, false, 2, 0, false, 0, 1));
        // The lead shows the dummy alone: the hand at position 1 stays face down under the same
        // arguments.
        QVERIFY(GameTableRules::showBackForPlayerPosition(1, false, false, 2, 0, false, 0, 1));
        QVERIFY(!GameTableRules::showBackForPlayerPosition(2, false, false, 0, 2, true, 2, 0));
    }

    void contractPanel_data() {
        QTest::addColumn<bool>("passedOut");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("leader");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<bool>("b3");
        using A = DealEndRules::PanelAction;
        // Actions travel as ints. In this table the third button appears exactly where the first
        // one offers a restart.
        QTest::newRow("passed out, replay")
            << true << true << 1ll << true << int(A::Restart) << int(A::Continue) << true;
        QTest::newRow("passed out") << true << false << 1ll << true << int(A::Hidden) << int(A::Close)
                                    << false;
        // This is a replay too, but in category 4 a player who is not the leader gets neither the
        // restart nor the third button.
        QTest::newRow("partner training, not leader")
            << false << true << 4ll << false << int(A::Hidden) << int(A::Play) << false;
        QTest::newRow("replay") << false << true << 1ll << true << int(A::Restart) << int(A::Play) << true;
        QTest::newRow("contract") << false << false << 1ll << true << int(A::Hidden) << int(A::Play) << false;
    }
    void contractPanel() {
        QFETCH(bool, passedOut);
        QFETCH(bool, replay);
        QFETCH(qint64, category);
        QFETCH(bool, leader);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(bool, b3);
        const auto buttons = DealEndRules::contractPanel(passedOut, replay, category, leader);
        QCOMPARE(int(buttons.button1), b1);
        QCOMPARE(int(buttons.button2), b2);
        QCOMPARE(buttons.button3, b3);
    }

    void promptPoints_data() {
        QTest::addColumn<qint64>("f2");
        QTest::addColumn<QList<qint64>>("points");
        // The first point is 5 and the following ones come every f2 deals: 5, 5 + 10, 5 + 20.
        QTest::newRow("f1 5, f2 10") << 10ll << QList<qint64>{5, 15, 25};
        // Without a positive step there is no repetition, only the first point. Zero must not
        // reach a division, and a negative step must not yield points before or after 5.
        QTest::newRow("f1 5, f2 0") << 0ll << QList<qint64>{5};
        QTest::newRow("f1 5, f2 -3") << -3ll << QList<qint64>{5};
    }
    void promptPoints() {
        QFETCH(qint64, f2);
        QFETCH(QList<qint64>, points);
        QList<qint64> found;
        // Trying every count from 0 to 30 finds points that should not be there as well as missing
        // ones.
        for (qint64 n = 0; n <= 30; ++n)
            if (DealEndRules::isPromptPoint(n, 5, f2))
                found << n;
        QCOMPARE(found, points);
    }

    void prompts_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("pseudo");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("password");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<DealEndRules::Prompt>("prompt");
        using P = DealEndRules::Prompt;
        // A missing nickname is asked for at once: 4 is not a prompt point for the schedule 5, 10
        // used here.
        QTest::newRow("no nickname, any deal") << 1ll << false << false << false << 4ll << P::Nickname;
        // The category outweighs everything: no nickname, and 5 is a prompt point, yet a lesson
        // asks nothing.
        QTest::newRow("lesson never") << 22ll << false << false << false << 5ll << P::None;
        // Both the e-mail and the password are missing, but one prompt is shown at a time and the
        // e-mail has priority.
        QTest::newRow("e-mail first") << 1ll << true << false << false << 5ll << P::Email;
        // 15 is the second prompt point, 5 + 10.
        QTest::newRow("then password") << 1ll << true << true << false << 15ll << P::Password;
        QTest::newRow("not a prompt point") << 1ll << true << false << false << 6ll << P::None;
        QTest::newRow("all there") << 1ll << true << true << true << 5ll << P::None;
    }
    void prompts() {
        QFETCH(qint64, category);
        QFETCH(bool, pseudo);
        QFETCH(bool, email);
        QFETCH(bool, password);
        QFETCH(qint64, n);
        QFETCH(DealEndRules::Prompt, prompt);
        QCOMPARE(DealEndRules::prompt(category, pseudo, email, password, n, 5, 10), prompt);
    }

    void nextScreens_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<DealEndRules::NextScreen>("screen");
        using N = DealEndRules::NextScreen;
        // Category 22 has to be tested before the replay flag, or a replayed lesson would end on
        // the replay result.
        QTest::newRow("lesson, even replayed") << 22ll << true << N::LessonComment;
        QTest::newRow("replay") << 1ll << true << N::ReplayResult;
        QTest::newRow("partner") << 4ll << false << N::PartnerEndOfDeal;
        QTest::newRow("duel") << 5ll << false << N::Duel;
        QTest::newRow("commented") << 9ll << false << N::DealComment;
        QTest::newRow("training") << 1ll << false << N::DealResult;
        QTest::newRow("series") << 8ll << false << N::DealResult;
    }
    void nextScreens() {
        QFETCH(qint64, category);
        QFETCH(bool, replay);
        QFETCH(DealEndRules::NextScreen, screen);
        QCOMPARE(DealEndRules::nextScreen(category, replay), screen);
    }

    // The session's counters after a finished deal, by category and place in the tournament.
    void finishedDealCounters_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("duel");
        QTest::addColumn<int>("summary");
        // series, author, elites dirty, elites played, easy dirty, easy played
        QTest::addColumn<QList<bool>>("marks");
        using S = DealEndRules::Summary;
        // Six marks, all off, in the order given above the column. The expected lists below and
        // the list built in the test must keep that order.
        const QList<bool> none(6, false);
        QTest::newRow("training") << 1ll << false << true << false << false << int(S::None) << none;
        // The duel flag comes before the category: the last deal in category 8 would otherwise
        // mark the series as played, as it does four rows further down.
        QTest::newRow("duel wins over category")
            << 8ll << false << false << true << true << int(S::Duel) << none;
        QTest::newRow("partner") << 4ll << false << false << true << false << int(S::PerPair) << none;
        QTest::newRow("series mid") << 8ll << false << false << false << false << int(S::Series) << none;
        QTest::newRow("series last") << 8ll << false << false << true << false << int(S::Series)
                                     << QList<bool>{true, false, false, false, false, false};
        // A replay keeps the summary of its category but marks nothing, since the deal was already
        // counted.
        QTest::newRow("series last replay")
            << 8ll << true << false << true << false << int(S::Series) << none;
        QTest::newRow("author last") << 9ll << false << false << true << false << int(S::None)
                                     << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("author last replay") << 9ll << true << false << true << false << int(S::None) << none;
        // Elites become dirty on the first deal as well as on the last, but not in between. Only
        // the last deal also marks them as played.
        QTest::newRow("elite first") << 10ll << false << true << false << false << int(S::None)
                                     << QList<bool>{false, false, true, false, false, false};
        QTest::newRow("elite mid") << 10ll << false << false << false << false << int(S::None) << none;
        QTest::newRow("elite last") << 10ll << false << false << true << false << int(S::None)
                                    << QList<bool>{false, false, true, true, false, false};
        // Category 29 sets the easy pair of marks on its last deal, as category 10 sets the elite
        // pair.
        QTest::newRow("easy last") << 29ll << false << false << true << false << int(S::None)
                                   << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("easy first replay") << 29ll << true << true << false << false << int(S::None) << none;
    }
    void finishedDealCounters() {
        QFETCH(qint64, category);
        QFETCH(bool, replay);
        QFETCH(bool, first);
        QFETCH(bool, last);
        QFETCH(bool, duel);
        QFETCH(int, summary);
        QFETCH(QList<bool>, marks);
        const DealEndRules::Counters c = DealEndRules::counters(category, replay, first, last, duel, true);
        QCOMPARE(int(c.summary), summary);
        const QList<bool> got{c.seriesPlayed, c.authorPlayed, c.elitesDirty,
                              c.elitesPlayed, c.easyDirty,    c.easyPlayed};
        QCOMPARE(got, marks);
        // The same case as the row for the author's last deal, except that the final argument is
        // false: then the author mark stays off. The table always passes true.
        QVERIFY(!DealEndRules::counters(9, false, false, true, false, false).authorPlayed);
    }

    void resultDeal() {
        const QStringList ids{QStringLiteral("D1"), QStringLiteral("D2"), QString()};
        // With true the answer is D2, neither the current D1 nor the empty id at the end of the
        // list. With false, the next line gets the current deal back.
        QCOMPARE(DealEndRules::resultDealID(true, ids, QStringLiteral("D1")), std::optional<QString>("D2"));
        QCOMPARE(DealEndRules::resultDealID(false, ids, QStringLiteral("D1")), std::optional<QString>("D1"));
        // When the list has only empty ids there is no deal to show: the result has no value and
        // does not fall back on D1.
        QCOMPARE(DealEndRules::resultDealID(true, {QString(), QString()}, QStringLiteral("D1")),
                 std::optional<QString>());
    }
};

QTEST_MAIN(TestPlayRules)
#include "tst_playrules.moc"
