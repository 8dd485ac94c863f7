/*
 * Plays a whole series tournament and joins a team on the local server, then checks that the
 * profile's ranking and series blocks agree with the server. Expected figures are mostly not
 * fixed: they are fetched through the same session or computed from the server's state, then
 * compared with the label texts. The deals and the membership must be in place before the page is
 * opened, because the page is loaded only once here. The run ends by opening the series history
 * from its button and closing it.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "services/LocalTeamStore.h"

#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/community/ProfileRankingViewController.h"
#include "ui/community/ProfileSeriesViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/community/QVXSeriesHistoryViewController.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace qv;
using namespace qv::test;

using Page = QVXPlayerProfileViewController;

// Alice's own profile on the local server after she has played a series deal and joined a team: the
// ranking and series blocks show what her games give and the main rankings say, and the history
// button opens her series history.
class TestProfileStandingRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    // The player's own row of a main ranking, as the server answers it.
    QJsonObject ownPage(const char* type) {
        // A failed call gives an empty object instead of stopping, so the checks on the number of
        // players and on the rank are what reveal it.
        return LocalServerFixture::call(
                   QVCore::sharedCore().coreServer(), APIService::result, "getMainRanking",
                   QJsonObject{
                       {"type", type}, {"options", "CURRENT_PERIOD"}, {"offset", -1}, {"nbMaxResult", 20}})
            .first.value_or(QJsonObject());
    }
    // Without a "rankingPlayer" entry this is an empty object, whose rank reads as 0; the test
    // therefore demands a rank above 0.
    QJsonObject ownRow(const char* type) { return ownPage(type).value("rankingPlayer").toObject(); }

private Q_SLOTS:
    void init() {
        // The ordinals in the expected texts, such as "12th", depend on the default locale. It is
        // process-wide, so cleanup sets it back to C.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        QLocale::setDefault(QLocale::c());
    }

    void blocksAfterAPlayedDeal() {
        CoreServer& server = QVCore::sharedCore().coreServer();
        // A whole series tournament: the series counts it once its last deal is played.
        for (qint64 deal = 1; deal <= local::LocalGameRoutes::kDealCount; ++deal) {
            // Each pass asks for the tournament's table again and takes the game id from it, then
            // plays that deal to the end before asking for the next. A missing field at any level
            // ends in an empty string, which the check below catches.
            const QString gameID =
                LocalServerFixture::call(server, APIService::tournament, "playTournamentSerie2")
                    .first.value_or(QJsonObject())
                    .value("tableTournament")
                    .toObject()
                    .value("gameIDstr")
                    .toString();
            QVERIFY(!gameID.isEmpty());
            QVERIFY(LocalServerFixture::playDeal(*f->local, server, gameID));
        }
        // Written straight into the team store, with no invitation to go through; it accounts for
        // "Team 12" and the "12th / 40" below.
        QVERIFY(f->local->teams().setMembership(
            f->playerID, local::LocalTeamStore::Membership{local::LocalTeamStore::teamID(12), false, false}));

        mainView()->showCDV(f->playerID);
        Page* page = content<Page>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 5000);
        // The casts give null if a block is absent or of another class, so the check below also
        // proves that the real blocks are in place.
        auto* ranking = qobject_cast<ProfileRankingViewController*>(page->block(Page::ranking));
        auto* series = qobject_cast<ProfileSeriesViewController*>(page->block(Page::series));
        QVERIFY(ranking && series);

        // The block says what the rankings screen says: the generated players and the player.
        const QJsonObject points = ownRow("PTS_QV");
        const qint64 ranked = ownPage("PTS_QV").value("nbRankedPlayers").toInteger();
        // The one added to the generated players is the signed-in player, who is ranked after
        // playing.
        QCOMPARE(ranked, local::kLocalRankedPlayers + 1);
        // The conversion cuts off any decimals, so 12.9 would be expected on the label as 12.
        const qint64 value = qint64(points.value("value").toDouble());
        QVERIFY(points.value("rank").toInteger() > 0);
        QCOMPARE(ranking->pqLabel2()->text(),
                 QStringLiteral("%1  -  %2")
                     .arg(LN(value, QStringLiteral("point"), QStringLiteral("pointsMin")),
                          Page::rankText(points.value("rank").toInteger(), ranked)));
        QVERIFY(ranking->perfLabel2()->text().contains(QStringLiteral("%")));
        QVERIFY(ranking->perfLabel2()->text().endsWith(QStringLiteral(" / %1").arg(ranked)));
        QCOMPARE(ranking->teamLabel1()->text(),
                 Localization::shared().labelled(L(QStringLiteral("team")), QStringLiteral("Team 12")));
        QVERIFY(ranking->teamLabel2()->text().endsWith(QStringLiteral("12th / 40")));

        QVERIFY(series->currentResultLabel2()->text().contains(QStringLiteral("  -  ")));
        // Among the series' players, as its ranking counts them.
        const qint64 members =
            local::LocalSeriesRanking(f->local->state(), local::LocalAccount::kSerie).size();
        QVERIFY(series->currentResultLabel2()->text().endsWith(QStringLiteral(" / %1").arg(members)));
        QVERIFY(series->historyBtn()->isVisible());
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            // Lets the resize and the new layout take effect before the picture is taken.
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(),
                           QStringLiteral("profile_standing_%1x%2").arg(size.width()).arg(size.height()));
        }
        f->window->resize(1280, 800);

        // The button is clicked only after the window is back at its larger size and was checked
        // to be visible above.
        QTest::mouseClick(series->historyBtn(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QVXSeriesHistoryViewController*>(wc().currentPopup()));
        auto* history = qobject_cast<QVXSeriesHistoryViewController*>(wc().currentPopup());
        QCOMPARE(history->history().value_or(QString()), QStringLiteral("S07-1"));
        QTest::mouseClick(history->closeBtn(), Qt::LeftButton);
        // Waits until the history has really closed, so that cleanup does not begin with a screen
        // still open.
        QTRY_VERIFY(!wc().currentPopup());
    }
};

QTEST_MAIN(TestProfileStandingRoad)
#include "tst_profilestandingroad.moc"
