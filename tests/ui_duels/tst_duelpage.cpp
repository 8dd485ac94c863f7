#include "DuelSessionFixture.h"
#include "canned/SessionRoutes.h"
#include "services/LocalDuelRoutes.h"
#include "state/LocalRelationStore.h"

#include "events/EventManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelScreens.h"
#include "ui/duels/DuelsSummaryCell.h"
#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/duels/QVXPlayerDuelsCell.h"
#include "ui/duels/QVXPlayerDuelsViewController.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/PlayerDuelsSetup.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalDuelRoutes;

namespace {

constexpr int kPageWait = 5000;
constexpr int kStatus = 5;

} // namespace

// alice's real session, channel and widgets on the local server; bob and carol are second clients
// of the same server that challenge, answer and search as the other side of alice's duels.
class TestDuelPage : public DuelSessionFixture {
    Q_OBJECT

    static QVXDuelPageViewController* page() { return qobject_cast<QVXDuelPageViewController*>(content()); }
    LocalDuelRoutes& duels() { return f->local->duels(); }

    bool start(QSize size = {1280, 800}) {
        if (!startSession(size))
            return false;
        main()->showDuelPage();
        return page() != nullptr;
    }

    // One call of bob's; its error, none on success.
    ErrorPtr bobCalls(const QString& endPoint, const QJsonObject& body,
                      APIService service = APIService::tournament) {
        return LocalServerFixture::call(*bob, service, endPoint, body).second;
    }

    // The row of the opponent on the page, -1 when not listed.
    static int rowOf(qint64 playerID) {
        const QList<DuelHistoryPtr> rows = page()->rows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows.at(r)->player2()->playerID() == playerID)
                return r;
        return -1;
    }
    static DuelsSummaryCell* statusCell(qint64 playerID) {
        const int row = rowOf(playerID);
        return row < 0 ? nullptr : page()->cell(row, kStatus);
    }
    static qint64 shownStatus(qint64 playerID) {
        DuelsSummaryCell* cell = statusCell(playerID);
        return cell ? cell->look().status : -1;
    }
    static void click(QWidget* button) {
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void screenshot(const QString& name, QSize size) {
        DuelSessionFixture::screenshot(name, size);
        QCOMPARE(f->window->size(), size);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { stopSession(); }

    // Challenges both ways, answers, a reset, the robot, removal and the delete mode, through the
    // session, its channel and the page's own widgets.
    void duelsRoad() {
        QVERIFY(start());
        QVERIFY(f->shell.screenIsDuels());
        QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("NEW_CHALLENGE_ULVANE")));
        // The robot is everyone's first opponent.
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
        QCOMPARE(statusCell(-2)->button3()->title(), L("challengeUlvane"));
        QVERIFY(
            !page()->cell(0, QVXDuelPageViewController::kTrashColumn)->trashButton()->isVisibleTo(page()));

        // bob challenges alice: the DUEL event brings his row in state 3.
        QVERIFY(!bobCalls(QStringLiteral("requestDuel"), {{"playerID", f->playerID}}));
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(3), kPageWait);
        QCOMPARE(statusCell(bobID)->duelText()->text(), QStringLiteral("bob ") + L("isRequestingDuel"));
        screenshot(QStringLiteral("duels_page_1280"), {1280, 800});
        // The smallest window still shows the answers whole.
        screenshot(QStringLiteral("duels_page_800"), {800, 600});
        for (QVXRoundedButton* answer : {statusCell(bobID)->button1(), statusCell(bobID)->button2()})
            QVERIFY2(answer->width() >= answer->sizeHint().width(), qPrintable(answer->title()));
        f->window->resize(1280, 800);
        click(statusCell(bobID)->button1());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(1), kPageWait);
        QVERIFY(statusCell(bobID)->duelText()->isRunning());
        QCOMPARE(statusCell(bobID)->button3()->title(), L("Play"));
        const QJsonObject bobsList =
            LocalServerFixture::call(*bob, APIService::tournament, QStringLiteral("getDuels"),
                                     QJsonObject{{"friends", false}, {"offset", 0}, {"nbMax", 0}})
                .first.value_or(QJsonObject());
        QCOMPARE(bobsList.value("results").toArray().at(1).toObject().value("status").toInteger(), 1);

        // bob asks to reset their record; alice accepts.
        const QString duelID = page()->rows().at(rowOf(bobID))->duelID();
        QVERIFY(!bobCalls(QStringLiteral("resetDuelHistory"), {{"duelID", duelID}}));
        QTRY_VERIFY_WITH_TIMEOUT(statusCell(bobID) && statusCell(bobID)->look().resetRequest, kPageWait);
        QCOMPARE(statusCell(bobID)->button1()->title(), L("accept"));
        click(statusCell(bobID)->button1());
        QTRY_VERIFY_WITH_TIMEOUT(statusCell(bobID) && !statusCell(bobID)->look().resetRequest, kPageWait);
        // Only the player asked answers.
        QVERIFY(bobCalls(QStringLiteral("answerDuelReset"), {{"playerDuelIDstr", duelID}, {"answer", true}}));

        // A counter leads to the duel history only once a duel was finished.
        const int counterColumn = 2;
        QTest::mouseClick(page()->cell(rowOf(bobID), counterColumn)->counterArea(), Qt::LeftButton);
        QCOMPARE(content()->screenClass(), QStringLiteral("QVXDuelPageViewController"));
        duels().addResult(f->playerID, bobID, 1);
        page()->refreshDuelsList();
        QTRY_COMPARE_WITH_TIMEOUT(page()->cell(rowOf(bobID), counterColumn)->counter()->text(),
                                  QStringLiteral("1"), kPageWait);
        QTest::mouseClick(page()->cell(rowOf(bobID), counterColumn)->counterArea(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(content()->screenClass(), QStringLiteral("QVXDuelViewController"),
                                  kPageWait);
        QCOMPARE(content()->screenSetup<DuelSetup>()->duelHistory->player2()->playerID(), bobID);
        main()->showDuelPage();
        QTRY_VERIFY_WITH_TIMEOUT(page() && rowOf(bobID) > 0, kPageWait);

        // "Play" opens the duel screen by its name.
        click(statusCell(bobID)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(content()->screenClass(), QStringLiteral("QVXPopupDuelViewController"),
                                  kPageWait);
        QVERIFY(!f->shell.screenIsDuels());
        main()->showDuelPage();
        QTRY_VERIFY_WITH_TIMEOUT(page() && rowOf(-2) == 0, kPageWait);

        // The robot takes the challenge at once.
        click(statusCell(-2)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(-2), qint64(1), kPageWait);

        // carol challenges, alice refuses: a row in state 0 that alice challenges back.
        const qint64 carolID = f->local->state()
                                   .accounts()
                                   .createOrReset(QStringLiteral("carol"), QStringLiteral("pw-c"))
                                   ->playerID;
        auto carol = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*carol, QStringLiteral("carol"), QStringLiteral("pw-c")));
        QVERIFY(!LocalServerFixture::call(*carol, APIService::tournament, QStringLiteral("requestDuel"),
                                          QJsonObject{{"playerID", f->playerID}})
                     .second);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(carolID), qint64(3), kPageWait);
        click(statusCell(carolID)->button2());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(carolID), qint64(0), kPageWait);
        QCOMPARE(statusCell(carolID)->button3()->title(), L("Defier"));
        duels().setRequestDuration(2);
        click(statusCell(carolID)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(carolID), qint64(2), kPageWait);
        QCOMPARE(statusCell(carolID)->button3Height(), 0);
        QVERIFY(statusCell(carolID)->duelText()->isRunning());
        QVERIFY(statusCell(carolID)->duelText()->text().startsWith(L("pendingChallenge")));
        // A pending challenge is not removed.
        QVERIFY(LocalServerFixture::call(*carol, APIService::tournament,
                                         QStringLiteral("removePlayerFromDuelList"),
                                         QJsonObject{{"playerID", f->playerID}})
                    .second);
        // Unanswered, the challenge runs out: the row's count-down ends and the row is free again.
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(carolID), qint64(0), kPageWait);
        QVERIFY(!statusCell(carolID)->duelText()->isRunning());
        QCOMPARE(statusCell(carolID)->button3()->title(), L("Defier"));

        // Delete mode: the trash column, scrolled into view, and carol removed after the warning.
        f->window->resize(800, 600);
        QCoreApplication::processEvents();
        page()->onErase();
        QVERIFY(page()->deleteMode());
        QVERIFY(!page()->tableView()->isColumnHidden(QVXDuelPageViewController::kTrashColumn));
        DuelsSummaryCell* trash = page()->cell(rowOf(carolID), QVXDuelPageViewController::kTrashColumn);
        QVERIFY(trash->trashButton()->isEnabled());
        QVERIFY(
            !page()->cell(rowOf(-2), QVXDuelPageViewController::kTrashColumn)->trashButton()->isEnabled());
        QVERIFY(
            !page()->cell(rowOf(bobID), QVXDuelPageViewController::kTrashColumn)->trashButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page()->tableView()->horizontalScrollBar()->maximum() > 0 &&
                                     page()->tableView()->horizontalScrollBar()->value() ==
                                         page()->tableView()->horizontalScrollBar()->maximum(),
                                 kPageWait);
        screenshot(QStringLiteral("duels_page_delete_800"), {800, 600});
        click(trash->trashButton());
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kPageWait);
        QCOMPARE(popup()->titleLabel()->text(), L("Warning"));
        QVERIFY(clickPopupButton(L("Yes")));
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(carolID), -1, kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), kPageWait);

        // The friends' segment ends the delete mode and hides the trash.
        QVERIFY(page()->deleteMode());
        page()->segmentedControl()->setSelectedIndex(1);
        page()->segmentedValueChanged(page()->segmentedControl());
        QVERIFY(!page()->deleteMode());
        QVERIFY(page()->tableView()->isColumnHidden(QVXDuelPageViewController::kTrashColumn));
        QVERIFY(!page()->trashBtn()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kPageWait);
        QVERIFY(page()->noResult()->isVisible());
        QCOMPARE(page()->noResult()->message()->text(), L("No friends..."));
        screenshot(QStringLiteral("duels_page_friends_1280"), {1280, 800});
        carol->events->stop();
    }

    // "My friends" lists a friend the player never challenged, with the challenge; challenged from
    // there, he is in the player's own list too.
    // Home on screen counts what bob's answer or challenge brings, though alice's held list did
    // not have him yet.
    void homeBadgeFollowsBob_data() {
        QTest::addColumn<bool>("bobChallenges");
        QTest::newRow("bob challenges") << true;
        QTest::newRow("bob accepts alice's challenge") << false;
    }
    void homeBadgeFollowsBob() {
        QFETCH(bool, bobChallenges);
        QVERIFY(startSession({1280, 800}));
        QVXHomeViewController* home = main()->home();
        QVERIFY(home && content() == home);
        SessionSummaries& summaries = QVCore::sharedCore().summaries();
        QTRY_VERIFY_WITH_TIMEOUT(summaries.duels() && !summaries.duels()->dirty(), kPageWait);
        QCOMPARE(home->badgeDuels()->number(), 0);
        if (bobChallenges) {
            QVERIFY(!bobCalls(QStringLiteral("requestDuel"), {{"playerID", f->playerID}}));
        } else {
            int answers = 0;
            DuelHistoryPtr mine;
            summaries.requestDuel(bobID, [&](const DuelHistoryPtr& history, const ErrorPtr&) {
                mine = history;
                ++answers;
            });
            QTRY_COMPARE_WITH_TIMEOUT(answers, 1, kPageWait);
            QVERIFY(mine);
            const DuelHistoryPtr bobs = historyWith(*bob->server, f->playerID);
            QVERIFY(bobs);
            QVERIFY(!bobCalls(QStringLiteral("answerDuelRequest"),
                              {{"playerDuelIDstr", bobs->duelID()}, {"answer", true}}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(home->badgeDuels()->number(), 1, kPageWait);
        QVERIFY(home->badgeDuels()->isVisible());
    }

    void friendsListed() {
        QVERIFY(start());
        local::LocalRelationStore& relations = f->local->state().relations();
        relations.change(bobID, f->playerID, local::LocalRelationStore::pending, {});
        relations.change(f->playerID, bobID, local::LocalRelationStore::friends, {});
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
        QCOMPARE(rowOf(bobID), -1);
        QTest::mouseClick(page()->segmentedControl()->buttonWithIndex(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(bobID), 0, kPageWait);
        QCOMPARE(rowOf(-2), -1);
        QVERIFY(!page()->noResult()->isVisible());
        QCOMPARE(shownStatus(bobID), qint64(DuelHistory::noDuel));
        QCOMPARE(statusCell(bobID)->button3()->title(), L("Defier"));
        click(statusCell(bobID)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(DuelHistory::challengeSent), kPageWait);
        QTest::mouseClick(page()->segmentedControl()->buttonWithIndex(0), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(bobID) >= 0, kPageWait);
        QCOMPARE(shownStatus(bobID), qint64(DuelHistory::challengeSent));
    }

    // The list reloads whenever the session says the duels changed: a reload between the user's
    // press and release on a row's button still leaves him his click.
    void clickThroughReload() {
        QVERIFY(start());
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading() && rowOf(-2) == 0, kPageWait);
        const auto pointOf = [this](QWidget* w) { return w->mapTo(f->window.get(), w->rect().center()); };
        QTRY_VERIFY_WITH_TIMEOUT(
            f->window->childAt(pointOf(statusCell(-2)->button3())) == statusCell(-2)->button3(), kPageWait);
        const QPoint at = pointOf(statusCell(-2)->button3());
        QTest::mousePress(f->window->windowHandle(), Qt::LeftButton, {}, at);
        NotificationCenter::defaultCenter().post(kMatchMakingStatusChanged);
        QTest::mouseRelease(f->window->windowHandle(), Qt::LeftButton, {}, at);
        // The robot takes the challenge at once.
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(-2), qint64(1), kPageWait);
    }

    // A long pseudo shows whole where the row has room for it; the smallest window still keeps the
    // status and its answers whole.
    void longPseudo() {
        QVERIFY(start());
        const QString name = QStringLiteral("Mira Solberg-Lindqvist");
        const qint64 miraID =
            f->local->state().accounts().createOrReset(name, QStringLiteral("pw-m"))->playerID;
        auto mira = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*mira, name, QStringLiteral("pw-m")));
        QVERIFY(!LocalServerFixture::call(*mira, APIService::tournament, QStringLiteral("requestDuel"),
                                          QJsonObject{{"playerID", f->playerID}})
                     .second);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(miraID), qint64(3), kPageWait);
        const auto pseudo = [&] { return page()->cell(rowOf(miraID), 1)->pseudo(); };
        screenshot(QStringLiteral("duels_page_long_pseudo_1280"), {1280, 800});
        QTRY_COMPARE_WITH_TIMEOUT(pseudo()->shownText(), name, kPageWait);
        screenshot(QStringLiteral("duels_page_long_pseudo_800"), {800, 600});
        for (QVXRoundedButton* answer : {statusCell(miraID)->button1(), statusCell(miraID)->button2()})
            QVERIFY2(answer->width() >= answer->sizeHint().width(), qPrintable(answer->title()));
        QVERIFY(page()->tableView()->horizontalHeader()->sectionSize(kStatus) >= 180);
        QVERIFY(!pseudo()->shownText().isEmpty());
    }

    // A search nobody answers ends with one message; two searchers get their duel and the page
    // offers to play it.
    void matchMaking() {
        QVERIFY(start({800, 600}));
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
        UsageTracker::shared().activate();
        UsageTracker::shared().clear();
        duels().setMatchMakingDuration(2);
        page()->setSearchCheckInterval(100);
        click(page()->matchMakingBtn());
        QTRY_VERIFY_WITH_TIMEOUT(page()->isSearchTimerRunning(), kPageWait);
        QVERIFY(page()->matchMakingBtn()->hasPressed());
        QCOMPARE(page()->matchMakingBtn()->textPattern(),
                 L("CancelSearch").replace(QStringLiteral(" -"), QStringLiteral("\n")));
        QCOMPARE(UsageTracker::shared().events().last().attributes.value("enabled").toString(),
                 QStringLiteral("YES"));
        screenshot(QStringLiteral("duels_page_searching_800"), {800, 600});
        screenshot(QStringLiteral("duels_page_searching_1280"), {1280, 800});
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 6000);
        QCOMPARE(popup()->titleLabel()->text(), L("noPartnerFound"));
        QVERIFY(!page()->matchMakingBtn()->hasPressed());
        QCOMPARE(page()->matchMakingBtn()->title(), L("FindRandomPlayer"));
        QVERIFY(!page()->isSearchTimerRunning());
        QVXPopupManager::sharedManager().closePopup();
        QTest::qWait(300);
        QVERIFY(!popup());

        // bob searches first; alice's search finds him.
        duels().setMatchMakingDuration(120);
        QVERIFY(!bobCalls(QStringLiteral("setMatchMakingEnabled"), {{"enabled", true}}));
        click(page()->matchMakingBtn());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(1), kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kPageWait);
        QCOMPARE(popup()->titleLabel()->text(), L("newDuel"));
        QTRY_VERIFY_WITH_TIMEOUT(!page()->matchMakingBtn()->hasPressed(), kPageWait);
        const QJsonObject bobsList =
            LocalServerFixture::call(*bob, APIService::tournament, QStringLiteral("getDuels"),
                                     QJsonObject{{"friends", false}, {"offset", 0}, {"nbMax", 0}})
                .first.value_or(QJsonObject());
        QCOMPARE(bobsList.value("results").toArray().at(1).toObject().value("status").toInteger(), 1);
        QVXPopupManager::sharedManager().closePopup();

        // A search that ended while the page was away ends without a word.
        QVCore::sharedCore().summaries().setMatchMakingExpirationDate(
            QDateTime::currentDateTimeUtc().addSecs(-5));
        page()->viewWillAppear();
        QVERIFY(!QVCore::sharedCore().summaries().matchMakingExpirationDate());
        QVERIFY(!page()->matchMakingBtn()->hasPressed());
        QTest::qWait(300);
        QVERIFY(!popup());

        // The rankings open on the duels of the current period.
        click(page()->rankingsBtn());
        QTRY_COMPARE_WITH_TIMEOUT(content()->screenClass(), QStringLiteral("QVXRankingsViewController"),
                                  kPageWait);
        QCOMPARE(content()->screenSetup<RankingsSetup>()->initialType, QStringLiteral("DUEL"));
        QCOMPARE(content()->screenSetup<RankingsSetup>()->initialOptions, QStringLiteral("CURRENT_PERIOD"));
    }

    // The trash offers a delete mode only when a row can be removed, and always lets the player out
    // of one: with the robot alone the mode would show nothing to remove and only push the rows aside.
    void trashOnlyForRemovableRows() {
        QVERIFY(start());
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kPageWait);
        QCOMPARE(page()->rows().size(), 1);
        QVERIFY(page()->trashBtn()->isVisible());
        QVERIFY(!page()->trashBtn()->isEnabled());

        // bob challenges and alice refuses: his row, free again, can be removed.
        QVERIFY(!bobCalls(QStringLiteral("requestDuel"), {{"playerID", f->playerID}}));
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(3), kPageWait);
        QVERIFY(!page()->trashBtn()->isEnabled());
        click(statusCell(bobID)->button2());
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(bobID), qint64(0), kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(page()->trashBtn()->isEnabled(), kPageWait);

        click(page()->trashBtn());
        QVERIFY(page()->deleteMode());
        QVXRoundedButton* trash =
            page()->cell(rowOf(bobID), QVXDuelPageViewController::kTrashColumn)->trashButton();
        QTRY_VERIFY_WITH_TIMEOUT(trash->isVisible() && trash->isEnabled(), kPageWait);
        click(trash);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kPageWait);
        QVERIFY(clickPopupButton(L("Yes")));
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(bobID), -1, kPageWait);
        // Nothing left to remove, the way out stays open, then closes behind the player.
        QVERIFY(page()->deleteMode());
        click(page()->trashBtn());
        QVERIFY(!page()->deleteMode());
        QVERIFY(!page()->trashBtn()->isEnabled());
        QVERIFY(page()->tableView()->isColumnHidden(QVXDuelPageViewController::kTrashColumn));
    }

    // A list that fails to load says so and keeps what was on show: the rows, the session's list
    // that the badges count; a list never loaded is not shown as an empty one.
    void failedLoadKeepsTheList() {
        QVERIFY(start());
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kPageWait);
        const auto refusal = [] {
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("refused"));
        };
        const auto loads = [this] { return f->local->server().requestsTo("tournament", "getDuels").size(); };

        // bob's challenge makes the list reload, and the reload fails.
        const qsizetype before = loads();
        f->local->server().enqueueAnswer("tournament", "getDuels", refusal());
        QVERIFY(!bobCalls(QStringLiteral("requestDuel"), {{"playerID", f->playerID}}));
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(loads() > before && !page()->isLoading(), kPageWait);
        QCOMPARE(rowOf(-2), 0);
        QVERIFY(!page()->noResult()->isVisible());
        // As the held rows make it: the robot and a challenge to answer, neither to remove.
        QVERIFY(!page()->trashBtn()->isEnabled());
        const DuelSummaryPtr held = QVCore::sharedCore().summaries().duels();
        QVERIFY(held && !held->duelHistories().isEmpty());
        QVERIFY(clickPopupButton(L("Ok")));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), kPageWait);

        // The friends' list fails on its first load: an error, no "no friends".
        f->local->server().enqueueAnswer("tournament", "getDuels", refusal());
        QTest::mouseClick(page()->segmentedControl()->buttonWithIndex(1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kPageWait);
        QVERIFY(!page()->noResult()->isVisible());
        QVERIFY(!QVCore::sharedCore().summaries().duelsFriends());
        QVERIFY(clickPopupButton(L("Ok")));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), kPageWait);
        // Asked again, it loads: now it truly has nobody.
        QTest::mouseClick(page()->segmentedControl()->buttonWithIndex(1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page()->noResult()->isVisible(), kPageWait);
        QCOMPARE(page()->noResult()->message()->text(), L("No friends..."));
        // Back on the player's own list, the held rows.
        QTest::mouseClick(page()->segmentedControl()->buttonWithIndex(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(-2), 0, kPageWait);
    }

    // The first 50 of 60 opponents under the totals row; totals grouped, counts not.
    void playerDuelsList() {
        QVERIFY(start());
        for (int i = 0; i < 60; ++i) {
            const qint64 id = f->local->state()
                                  .accounts()
                                  .createOrReset(QStringLiteral("opp%1").arg(i), QStringLiteral("pw"))
                                  ->playerID;
            duels().addResult(bobID, id, i % 3 - 1);
        }
        for (int i = 0; i < 1234; ++i)
            duels().addResult(bobID, f->playerID, 1);
        auto player = QVQuaPlayer::create();
        player->setPlayerID(bobID);
        player->setPseudo(QStringLiteral("bob"));
        player->setNbDuelWin(1234);
        player->setNbDuelDraw(20);
        player->setNbDuelLost(20);
        main()->showViewController(
            ScreenFactory::create(QStringLiteral("QVXPlayerDuelsViewController"), PlayerDuelsSetup{player}));
        auto* screen = qobject_cast<QVXPlayerDuelsViewController*>(content());
        QVERIFY(screen);
        QCOMPARE(screen->titleLabel()->text(), LF(QStringLiteral("playerDuels"), QStringLiteral("bob")));
        QTRY_COMPARE_WITH_TIMEOUT(screen->tableView()->rowCount(), 51, kPageWait);
        QCOMPARE(screen->cell(0, 1)->textField()->text(), L("All"));
        QCOMPARE(screen->cell(0, 2)->value()->text(), QStringLiteral("1,234"));
        QCOMPARE(screen->cell(1, 1)->pseudo()->text(), QStringLiteral("opp0"));
        // The 1,234 duels against alice come last, beyond the first page.
        QCOMPARE(screen->duelsResult().size(), 50);
        screenshot(QStringLiteral("player_duels_1280"), {1280, 800});
        screenshot(QStringLiteral("player_duels_800"), {800, 600});

        // A player without opponents: no rows at all.
        auto lonely = QVQuaPlayer::create();
        lonely->setPlayerID(f->playerID + 1000);
        QVXPlayerDuelsViewController empty(lonely);
        QTest::qWait(300);
        QCOMPARE(empty.tableView()->rowCount(), 0);
    }
};

QTEST_MAIN(TestDuelPage)
#include "tst_duelpage.moc"
