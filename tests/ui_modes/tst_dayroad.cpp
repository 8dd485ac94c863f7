#include "ModeScreenFixture.h"

#include "records/DealResultSummary.h"
#include "records/Tournament.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/CarouselView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/results/QVXDealViewController.h"

using namespace qv;
using namespace qv::test;

// The day tournaments on the local server as a user meets them: the real screen, session and
// result screen. Every zone the player has entered and every archive opens its result, read from
// the games the server holds; a zone not entered sits the player at a table.
class TestDayRoad : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    QVXTimezoneViewController* openDays() {
        f.main()->showTimezone();
        auto* screen = f.shown<QVXTimezoneViewController>();
        if (!screen)
            return nullptr;
        screen->carousel()->setScrollDuration(20);
        screen->setFadeDuration(10);
        const bool loaded = qv::test::waitFor(
            [&] { return f.core().timezone().has_value() && screen->archives().has_value(); }, 10000);
        return loaded ? screen : nullptr;
    }
    static void chooseZone(QVXTimezoneViewController* s, qint64 zone) {
        auto* segments = s->findChild<QVXTintedSegmentedControl*>(QStringLiteral("segmentedControl"));
        QTest::mouseClick(segments->buttonWithIndex(zone), Qt::LeftButton);
        QVERIFY(qv::test::waitFor([&] { return !s->carousel()->isScrolling() && !s->isFading(); }, 3000));
    }
    // The result screen shown with its answer, and no error on the way.
    QVXDealViewController* loadedResult() {
        QVXDealViewController* result = nullptr;
        const bool shown = qv::test::waitFor(
            [&] {
                result = f.shown<QVXDealViewController>();
                return (result && result->data().has_value()) || f.wc().popupShown();
            },
            10000);
        return shown && !f.wc().popupShown() ? result : nullptr;
    }

private Q_SLOTS:
    void init() {
        QVXTimezoneViewController::registerScreen();
        QVERIFY(f.start());
        QVXMainViewController::registerScreens();
        QVXDealViewController::registerScreen();
        f.store().setOldDayArchives(2);
        f.playHistory();
        f.window->resize(1280, 800);
        f.window->show();
        f.wc().showMain();
        QVERIFY(f.main());
    }
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass);
    }

    // See, Resume and an archive row: each result is the player's own, its totals those of the list.
    void resultsOfPlayedZones_data() {
        QTest::addColumn<qint64>("zone");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("archiveRow"); // -1: the zone's button
        QTest::addColumn<QString>("dealID");
        QTest::addColumn<qint64>("played");
        QTest::newRow("see, all played") << qint64(2) << "playIMPButton" << -1 << "TZ-IMP-2-D4" << qint64(4);
        QTest::newRow("resume, two played")
            << qint64(1) << "playPairButton" << -1 << "TZ-MP-1-D2" << qint64(2);
        QTest::newRow("archive of an earlier day")
            << qint64(0) << QString() << 4 << "TZ-OLD-1-D4" << qint64(4);
    }
    void resultsOfPlayedZones() {
        QFETCH(qint64, zone);
        QFETCH(QString, buttonName);
        QFETCH(int, archiveRow);
        QFETCH(QString, dealID);
        QFETCH(qint64, played);
        QVXTimezoneViewController* days = openDays();
        QVERIFY(days);
        chooseZone(days, zone);
        if (archiveRow < 0) {
            auto* button = days->findChild<QVXRoundedButton*>(buttonName);
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            auto* list = days->findChild<ArchiveListView*>(QStringLiteral("archivesTableView"));
            QVERIFY(list && list->rowCount() > archiveRow);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(archiveRow, 0)).center());
        }
        QVXDealViewController* result = loadedResult();
        QVERIFY2(result, "no result, or an error");
        QCOMPARE(result->dealID().value_or(QString()), dealID);
        QCOMPARE(result->categoryID(), qint64(6));
        QVERIFY(f.local->server().requestsTo("tournament", "playTournamentTimezone").isEmpty());
        // The deal's field and the tournament's standing agree with the day list's counts.
        const TournamentPtr tournament = result->data()->result()->tournament();
        QVERIFY(tournament && tournament->result());
        QCOMPARE(tournament->result()->nbDealPlayed(), played);
        QVERIFY(tournament->result()->rank() >= 1);
        QVERIFY(tournament->result()->rank() <= tournament->result()->nbTotalPlayer());
        f.screenshot(QStringLiteral("day_road_result_%1").arg(QTest::currentDataTag()).replace(' ', '_'),
                     {1280, 800});
    }

    // A zone not entered sits the player at the table of its first deal; once played, the zone
    // shows the deal and its result opens.
    void playedAtTheTableThenSeen() {
        QVXTimezoneViewController* days = openDays();
        QVERIFY(days);
        chooseZone(days, 3);
        QTest::mouseClick(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        const GameTableSetup setup = dynamic_cast<TableStub*>(f.wc().currentViewController())->setup;
        QVERIFY(setup.deal && setup.gameID);
        QCOMPARE(setup.deal->dealID().value_or(QString()), QStringLiteral("TZ-IMP-3-D1"));
        QVERIFY(f.playToTheEnd(*setup.gameID, QStringLiteral("PA")));

        f.wc().showMain();
        days = openDays();
        QVERIFY(days);
        chooseZone(days, 3);
        QTRY_COMPARE(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton"))->title(),
                     QStringLiteral("Resume (IMP)"));
        QTest::mouseClick(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton")),
                          Qt::LeftButton);
        QVXDealViewController* result = loadedResult();
        QVERIFY2(result, "no result, or an error");
        QCOMPARE(result->dealID().value_or(QString()), QStringLiteral("TZ-IMP-3-D1"));
    }

    // The client quits with a deal of a zone under way and starts again: Resume goes back to that
    // deal's table, its auction and cards as they stood, and the deal plays on to its end; so too
    // when it is the first, no deal finished yet. Quit between deals, Resume shows the result the
    // player continues from.
    void resumedAfterRestart_data() {
        QTest::addColumn<int>("stage"); // 0: one call made, 1: a card played, 2: the deal over
        QTest::addColumn<int>("deal");  // the deal left
        QTest::newRow("mid-bidding") << 0 << 2;
        QTest::newRow("mid-play") << 1 << 2;
        QTest::newRow("at the result") << 2 << 2;
        QTest::newRow("first deal mid-play") << 1 << 1;
    }
    void resumedAfterRestart() {
        QFETCH(int, stage);
        QFETCH(int, deal);
        const QString dealID = QStringLiteral("TZ-IMP-3-D%1").arg(deal);
        QVXTimezoneViewController* days = openDays();
        QVERIFY(days);
        chooseZone(days, 3);
        QTest::mouseClick(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        QString gameID =
            dynamic_cast<TableStub*>(f.wc().currentViewController())->setup.gameID.value_or(QString());
        if (deal == 2) {
            QVERIFY(f.playToTheEnd(gameID, QStringLiteral("PA")));
            // Deal 2 begun as its table begins it.
            std::optional<TableTournament> second;
            f.core().starters().playDayTournament(
                QStringLiteral("TZ-IMP-3"),
                [&](const std::optional<TableTournament>& answer, const ErrorPtr&) { second = answer; });
            QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), 5000);
            gameID = second->gameID().value_or(QString());
        }
        // Left where the stage says.
        int moves = 0;
        QVERIFY(f.playOn(gameID, stage == 0 ? QStringLiteral("PA") : QStringLiteral("1N"),
                         [&](const LocalGame& game) {
                             if (stage == 0)
                                 return moves++ == 1;
                             return stage == 1 && game.phase() != LocalGame::Phase::Auction &&
                                    !game.deal().playedCards().isEmpty();
                         }));
        const LocalGame* game = f.local->gameRoutes().game(gameID);
        QCOMPARE(game != nullptr, stage != 2);
        const qsizetype bids = game ? game->deal().playedBidsNumber() : 0;
        const qsizetype cards = game ? game->deal().playedCards().size() : 0;
        if (stage == 0)
            QVERIFY(game->phase() == LocalGame::Phase::Auction && bids > 0);

        QVERIFY(f.restartClient());
        f.window->resize(800, 600);
        f.window->show();
        f.wc().showMain();
        QVERIFY(f.main());
        days = openDays();
        QVERIFY(days);
        chooseZone(days, 3);
        auto* resume = days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton"));
        QTRY_COMPARE(resume->title(), QStringLiteral("Resume (IMP)"));
        QTest::mouseClick(resume, Qt::LeftButton);
        if (stage == 2) {
            QVXDealViewController* result = loadedResult();
            QVERIFY2(result, "no result, or an error");
            QCOMPARE(result->dealID().value_or(QString()), dealID);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        const GameTableSetup setup = dynamic_cast<TableStub*>(f.wc().currentViewController())->setup;
        QVERIFY(setup.deal && setup.tournament);
        QCOMPARE(setup.gameID.value_or(QString()), gameID);
        QCOMPARE(setup.deal->dealID().value_or(QString()), dealID);
        QCOMPARE(setup.deal->playedBidsNumber(), bids);
        QCOMPARE(setup.deal->playedCards().size(), cards);
        QCOMPARE(setup.tournament->currentDealIndex(), qint64(deal));
        QVERIFY(f.playToTheEnd(gameID, QStringLiteral("PA")));

        // Over, the deal is no longer under way: Resume shows its result.
        f.wc().showMain();
        days = openDays();
        QVERIFY(days);
        chooseZone(days, 3);
        QTest::mouseClick(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton")),
                          Qt::LeftButton);
        QVXDealViewController* result = loadedResult();
        QVERIFY2(result, "no result, or an error");
        QCOMPARE(result->dealID().value_or(QString()), dealID);
    }
};

QTEST_MAIN(TestDayRoad)
#include "tst_dayroad.moc"
