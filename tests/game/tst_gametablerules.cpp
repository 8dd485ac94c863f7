/*
 * Checks the table rules of GameTableRules: what happens when a deal is opened, when the hands are
 * turned round, which hands lie face down and how many cards of the current trick are out. The
 * rules are called without an object and get their inputs as plain values, so a test is a row of
 * inputs and one comparison. Seats and screen positions both run from 0 to 3 but are different
 * things: seats go from North clockwise, positions from the top of the screen clockwise.
 */
#include "game/GameTableRules.h"

#include <QTest>

using namespace qv;

using Start = GameTableRules::StartAction;
// Lets the enum be used as a column of the test table and fetched by type.
Q_DECLARE_METATYPE(GameTableRules::StartAction)

class TestGameTableRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The choice of conventions is settled first: it needs the flag, at least one deal played, a
    // pseudo and a fitting category, and is then offered even if the profile is unchanged.
    // Otherwise a started profile other than 3 gives a warning, except in categories 4, 9 and 22,
    // which start straight away.
    void startAction_data() {
        QTest::addColumn<bool>("needsChoice");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<bool>("pseudo");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("started");
        QTest::addColumn<Start>("action");
        // The current profile is 3 throughout.
        QTest::newRow("choice") << true << 1ll << true << 1ll << 5ll << Start::ChooseConventions;
        QTest::newRow("choice, same profile")
            << true << 4ll << true << 1ll << 3ll << Start::ChooseConventions;
        QTest::newRow("no choice before the first deal")
            << true << 0ll << true << 1ll << 5ll << Start::WarnThenStart;
        // Profile 3 is the current one, so with the choice ruled out there is nothing to warn
        // about either.
        QTest::newRow("no choice without pseudo") << true << 3ll << false << 1ll << 3ll << Start::Start;
        QTest::newRow("no choice in a lesson") << true << 3ll << true << 22ll << 5ll << Start::Start;
        QTest::newRow("choice in partner training")
            << true << 3ll << true << 4ll << 5ll << Start::ChooseConventions;
        QTest::newRow("warning") << false << 3ll << true << 1ll << 5ll << Start::WarnThenStart;
        QTest::newRow("unchanged profile") << false << 3ll << true << 1ll << 3ll << Start::Start;
        QTest::newRow("partner training") << false << 3ll << true << 4ll << 5ll << Start::Start;
        QTest::newRow("commented") << false << 3ll << true << 9ll << 5ll << Start::Start;
        QTest::newRow("lesson") << false << 3ll << true << 22ll << 5ll << Start::Start;
        // A started profile of 0 also counts as different from 3.
        QTest::newRow("series warns") << false << 3ll << true << 8ll << 0ll << Start::WarnThenStart;
    }
    void startAction() {
        QFETCH(bool, needsChoice);
        QFETCH(qint64, played);
        QFETCH(bool, pseudo);
        QFETCH(qint64, category);
        QFETCH(qint64, started);
        QFETCH(Start, action);
        QCOMPARE(GameTableRules::startAction(needsChoice, played, pseudo, category, started, 3), action);
    }

    // The rows that invert all have the partner, seat 0, as declarer; own side, opponents and no
    // declarer leave the table as it is. Bidding and multiplayer also prevent it, even with the
    // setting on.
    void invertDead_data() {
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("other");
        QTest::addColumn<bool>("bids");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<bool>("invert");
        // The point of view is South (2); North (0) is the partner.
        QTest::newRow("bidding") << false << false << true << false << true << 0ll << false;
        QTest::newRow("play, partner declares") << false << false << false << false << true << 0ll << true;
        QTest::newRow("play, setting off") << false << false << false << false << false << 0ll << false;
        QTest::newRow("play, own declarer") << false << false << false << false << true << 2ll << false;
        QTest::newRow("play, opponents") << false << false << false << false << true << 1ll << false;
        QTest::newRow("multiplayer") << false << false << false << true << true << 0ll << false;
        QTest::newRow("viewer, own deal") << true << false << false << false << true << 0ll << true;
        QTest::newRow("viewer, own deal, off") << true << false << false << false << false << 0ll << false;
        // For a viewer watching another player the setting does not count: it is off here and the
        // table is still inverted. In the viewer's own deal, the row above, it does count.
        QTest::newRow("viewer, other player, off") << true << true << false << false << false << 0ll << true;
        QTest::newRow("viewer, other player, own side")
            << true << true << false << false << true << 2ll << false;
        QTest::newRow("no declarer") << false << false << false << false << true << -1ll << false;
    }
    void invertDead() {
        QFETCH(bool, viewer);
        QFETCH(bool, other);
        QFETCH(bool, bids);
        QFETCH(bool, multi);
        QFETCH(bool, setting);
        QFETCH(qint64, declarer);
        QFETCH(bool, invert);
        QCOMPARE(GameTableRules::invertDead(viewer, other, bids, multi, setting, declarer, 2), invert);
    }

    // Outside the viewer row the sides, positions 1 and 3, are face down and the bottom is open,
    // so what varies is the top hand. It opens when the partner declares, but not once own and
    // partner seats are swapped.
    void showBack_data() {
        QTest::addColumn<bool>("bids");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<qint64>("own");
        QTest::addColumn<qint64>("partner");
        QTest::addColumn<bool>("partnerDeclares");
        // Face down per screen position 0 top, 1 right, 2 bottom, 3 left.
        QTest::addColumn<QList<bool>>("backs");
        QTest::newRow("bidding") << true << false << 2ll << 0ll << false
                                 << QList<bool>{true, true, false, true};
        QTest::newRow("play, own side declares")
            << false << false << 2ll << 0ll << false << QList<bool>{true, true, false, true};
        QTest::newRow("play, partner declares")
            << false << false << 2ll << 0ll << true << QList<bool>{false, true, false, true};
        QTest::newRow("play, inverted, partner declares")
            << false << false << 0ll << 2ll << true << QList<bool>{true, true, false, true};
        // A viewer sees all four hands, whatever the other inputs say.
        QTest::newRow("viewer") << false << true << 2ll << 0ll << true
                                << QList<bool>{false, false, false, false};
    }
    void showBack() {
        QFETCH(bool, bids);
        QFETCH(bool, viewer);
        QFETCH(qint64, own);
        QFETCH(qint64, partner);
        QFETCH(bool, partnerDeclares);
        QFETCH(QList<bool>, backs);
        for (qint64 position = 0; position < 4; ++position)
            QCOMPARE(GameTableRules::showBack(position, bids, viewer, own, partner, partnerDeclares),
                     backs.at(position));
    }

    // The result is what remains after whole tricks of four: 51 cards are 12 tricks and 3 cards,
    // so 3. A full trick is no longer in progress, so 4, 8 and 52 give 0.
    void trickInProgress_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("drawn");
        // The first pair is spelled out because the list takes its element type from it; the ll
        // suffix fits both the qint64 columns and the %lld in the row name.
        for (auto [played, drawn] : {std::pair{0ll, 0ll},
                                     {1ll, 1ll},
                                     {3ll, 3ll},
                                     {4ll, 0ll},
                                     {5ll, 1ll},
                                     {7ll, 3ll},
                                     {8ll, 0ll},
                                     {51ll, 3ll},
                                     {52ll, 0ll}})
            QTest::addRow("%lld", played) << played << drawn;
    }
    void trickInProgress() {
        QFETCH(qint64, played);
        QFETCH(qint64, drawn);
        QCOMPARE(GameTableRules::cardsOfTrickInProgress(played), drawn);
    }

    void southDisplayType() {
        QCOMPARE(GameTableRules::southDisplayType(true), 6);
        QCOMPARE(GameTableRules::southDisplayType(false), 1);
    }
};

// Creates no application object. That will do for plain functions, but a test that needs timers or
// an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestGameTableRules)
#include "tst_gametablerules.moc"
