/*
 * Checks the rules behind a duel's detail view without creating any widget: what the main button
 * does, which row is scrolled to, and how a robot's half of a deal reads. The helpers build duels
 * and histories from JSON, the static rule functions work on them, and their return values are
 * compared with the data rows. Language, settings store and server time offset are shared by the
 * whole process, so they are set before the calls that read them, and the offset is cleared after
 * each test.
 */
#include "ManualClock.h"

#include "duels/DuelDealLook.h"
#include "duels/DuelDetailRules.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Action = DuelDetailRules::Action;

namespace {

// A duel of `count` deals; the first `mine` played by the user, the first `theirs` by the opponent.
DuelPtr duel(const char* tournament, int count, int mine, int theirs, qint64 opponent = 7) {
    QJsonArray deals;
    // Both players fill the deals from the front: with count 4, mine 2 and theirs 0, d0 and d1 are
    // played by the user and d2 and d3 are still open.
    for (int i = 0; i < count; ++i)
        deals.append(QJsonObject{{"dealIDstr", QStringLiteral("d%1").arg(i)},
                                 {"playedPlayer1", i < mine},
                                 {"playedPlayer2", i < theirs}});
    return Duel::fromDictionary(QJsonObject{{"tourIDstr", tournament},
                                            {"nbDeal", count},
                                            {"player2", QJsonObject{{"playerID", opponent}}},
                                            {"listDeal", deals}});
}

DuelHistoryPtr history(const char* tournament, qint64 status, std::optional<QDateTime> expiry = {}) {
    QJsonObject o{{"tourIDstr", tournament}, {"status", status}};
    // With no expiry the key is left out rather than written as 0, which would be a date in 1970.
    if (expiry)
        o.insert("expirationDate", double(expiry->toMSecsSinceEpoch()));
    return DuelHistory::fromDictionnary(o);
}

} // namespace

class TestDuelDetail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }
    // Qt Test runs this after each data row, even one that stopped at a failed check, so the 60 s
    // offset set in mainButton() can't reach a later test.
    void cleanup() { Clock::setServerTimeOffsetProvider({}); }

    // The main button as the duel stands; "current" when the history runs this duel. The expiry is
    // read on a manual clock with the server 60 s ahead.
    void mainButton_data() {
        QTest::addColumn<DuelPtr>("shown");
        QTest::addColumn<DuelHistoryPtr>("record");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("red");
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        const auto row = [](const char* name, DuelPtr d, DuelHistoryPtr h, Action a, const char* title,
                            bool red) {
            QTest::newRow(name) << d << h << int(a) << QString::fromLatin1(title) << red;
        };
        // "T" against "T" makes the duel the current one. Once it is finished the history's status
        // decides: 0 offers a new challenge, 1 still gives Close.
        row("current, all finished, no duel", duel("T", 4, 4, 4), history("T", 0), Action::challengeAgain,
            "challengeAgain", false);
        row("current, all finished, status 1", duel("T", 4, 4, 4), history("T", 1), Action::close, "Close",
            true);
        // The opponent has three deals left, but the user has none, so there is nothing to play.
        row("current, mine played", duel("T", 4, 4, 1), history("T", 1), Action::close, "Close", true);
        row("current, none played", duel("T", 4, 0, 2), history("T", 1), Action::play, "Play", false);
        row("current, some played", duel("T", 4, 2, 0), history("T", 1), Action::play, "Next Deal", false);
        row("other, all finished", duel("T", 4, 4, 4), history("U", 1), Action::challengeAgain,
            "challengeAgain", false);
        // The two expiries lie on either side of the 60 s server offset: now + 30 s has already
        // passed in server time, now + 90 s has 30 s to go.
        row("other, expired in server time", duel("T", 4, 1, 1), history("U", 1, now.addSecs(30)),
            Action::challengeAgain, "challengeAgain", false);
        row("other, not expired", duel("T", 4, 1, 1), history("U", 1, now.addSecs(90)), Action::close,
            "Close", true);
        row("no history", duel("T", 4, 1, 1), nullptr, Action::close, "Close", true);
    }
    void mainButton() {
        QFETCH(DuelPtr, shown);
        QFETCH(DuelHistoryPtr, record);
        ManualClock clock;
        Clock::setServerTimeOffsetProvider([] { return 60.0; });
        // In the "no history" row this passes a null pointer, which the rule has to accept.
        const DuelDetailRules::MainButton b = DuelDetailRules::mainButton(*shown, record.get());
        QTEST(int(b.action), "action");
        QTEST(b.title, "title");
        QTEST(b.red, "red");
    }

    // The row scrolled to, and the replay button beside Play once a deal is played.
    void scroll_data() {
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("replayHidden");
        QTest::addColumn<int>("offset");
        // With five deals the expected row is min(played + 1, 4): 0 gives 1, 2 gives 3, and both 4
        // and 5 stop at 4.
        QTest::newRow("none") << 0 << 1 << true << 0;
        QTest::newRow("2 of 5") << 2 << 3 << false << 147;
        QTest::newRow("4 of 5") << 4 << 4 << false << 147;
        QTest::newRow("all") << 5 << 4 << false << 147;
    }
    void scroll() {
        QFETCH(int, played);
        const auto s = DuelDetailRules::scroll(*duel("T", 5, played, 0), 5);
        QVERIFY(s);
        QTEST(s->row, "row");
        QTEST(s->replayHidden, "replayHidden");
        QTEST(s->playCentreOffset, "offset");
        // A duel with no deals has no row to scroll to, so the result is empty.
        QVERIFY(!DuelDetailRules::scroll(*duel("T", 0, 0, 0), 0));
    }

    // Against the robot its half of the user's next deal reads as played, the later ones not
    // unless it played them; another opponent's never.
    void robotsNextDeal() {
        // The user has played d0, which makes index 1 the next deal and index 2 a later one.
        const DuelPtr robot = duel("T", 4, 1, 0, -2);
        const DuelPtr other = duel("T", 4, 1, 0, 7);
        const auto half = [](const DuelPtr& d, int index) {
            return DuelDealHalf::of(*d, *d->deals().at(index), index, 2, true);
        };
        QVERIFY(half(robot, 1).badgeGreen);
        QCOMPARE(half(robot, 1).badge, L(QStringLiteral("dealPlayed")));
        QVERIFY(!half(robot, 2).badgeGreen);
        QCOMPARE(half(robot, 2).badge, L(QStringLiteral("unplayed")));
        QVERIFY(!half(other, 1).badgeGreen);
        // Same robot and same deal as the first check, but without the last argument: the badge is
        // then not green, so the caller has to ask for this reading.
        QVERIFY(!DuelDealHalf::of(*robot, *robot->deals().at(1), 1, 2).badgeGreen);
    }
};

QTEST_MAIN(TestDuelDetail)
#include "tst_dueldetail.moc"
