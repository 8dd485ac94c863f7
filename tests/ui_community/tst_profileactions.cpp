/*
 * Drives the duel and partner-training blocks of a player's page with mouse clicks against a local
 * server, then checks the labels, the buttons and the requests that reached the server. A fresh
 * fixture with one signed-in window and a second client for bob is built before each test and torn
 * down after it. Starting state is put in place before the page opens, through bob's client or
 * directly in the server's stores, because the page picks it up while loading. Opening a page
 * waits for that first load and hands back null on failure, which the block lookups pass on, so a
 * test needs only one check on the block.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "canned/PlayerRoutes.h"
#include "services/LocalChallengeRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "state/LocalDuelStore.h"

#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/community/ProfileChallengesViewController.h"
#include "ui/community/ProfilePairTrainingViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using namespace qv::local;

using Page = QVXPlayerProfileViewController;

// Alice's pages of bob (signed in on a client of his own) and carl (not connected): the duel
// challenge in each of its states through the real duel routes, and the partner-training block.
class TestProfileActions : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // A client of the server held by the fixture, so cleanup() drops it before the fixture goes.
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = 0;
    qint64 carlID = 0;

    // `shown` is scrolled into view first.
    void shot(const QString& name, QWidget* shown = nullptr) {
        // The callback looks the page up again instead of relying on the caller's pointer, and
        // does nothing when another kind of screen is showing or no widget was given.
        saveScreenshotsAtSizes(f->window.get(), name, 60, [&] {
            if (Page* page = content<Page>(); page && shown)
                page->scrollview()->ensureWidgetVisible(shown);
        });
    }

    // Returns null when no profile page comes up or its first load does not finish within 5
    // seconds, so callers must check before using the result.
    Page* open(qint64 playerID) {
        mainView()->showCDV(playerID);
        Page* page = content<Page>();
        if (!page)
            return nullptr;
        // On failure the QTRY macros run a bare `return;`, which would not compile in a function
        // returning a pointer. The void lambda takes that return, and the next line tests the
        // condition again to tell the caller.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 5000); }();
        return page->initialLoadDone() ? page : nullptr;
    }

    // Accepts null so it can be chained directly on open(). A non-null result also proves that the
    // page is non-null, which is why the tests check only the block.
    static ProfileChallengesViewController* duels(Page* page) {
        return page ? qobject_cast<ProfileChallengesViewController*>(page->block(Page::challenges)) : nullptr;
    }

    // Counts what the server received, not what the page tried to send, so a request still on its
    // way is not included. The cast lets QCOMPARE take plain int literals.
    int sent(const char* endPoint) const {
        return int(f->local->server().requestsTo("tournament", endPoint).size());
    }

private Q_SLOTS:
    // Runs before each test function and again before each data row. Both accounts must exist
    // before the sign-ins, and only bob gets a client, so he counts as connected while carl does
    // not.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QString error;
        // The pseudo contains "%1" on purpose: a text that used it as a format pattern, or filled
        // in arguments after inserting it, would alter it. Later tests compare it literally.
        bobID = f->local->state()
                    .accounts()
                    .create(QStringLiteral("bob@mail.localhost"), QStringLiteral("bob %1"),
                            QStringLiteral("pw"), &error)
                    ->playerID;
        carlID = f->local->state()
                     .accounts()
                     .create(QStringLiteral("carl@mail.localhost"), QStringLiteral("carl"),
                             QStringLiteral("pw"), &error)
                     ->playerID;
        QVERIFY(f->signIn(5000));
        bob = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, "bob %1", "pw"));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    // The order matters: popups go while the window still exists, bob's client goes while its
    // server still exists, and the session stops before the fixture that owns it is destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        bob.reset();
        f->stopSession();
        f.reset();
    }

    // Alice challenges bob: the pending state counts down with no button; his acceptance reaches her
    // block by the duel event alone, with the Play button.
    void challengeAccepted() {
        Page* page = open(bobID);
        ProfileChallengesViewController* block = duels(page);
        QVERIFY(block);
        // The page being loaded does not mean the button is already laid out and visible, so this
        // waits. The checks after it can then be immediate.
        QTRY_VERIFY(block->button1()->isVisible());
        QCOMPARE(block->button1()->title(), L(QStringLiteral("Defier")));
        QVERIFY(!block->button2()->isVisible());
        QVERIFY(!block->ourChallengesArrow()->isVisible());
        shot(QStringLiteral("profile_duels_none"));

        QTest::mouseClick(block->button1(), Qt::LeftButton);
        // Status types as these tests meet them: 0 is no duel under way, 2 is alice's challenge
        // waiting for an answer, and 3 is a challenge she received.
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->duelHistory()->statusType(), qint64(2), 5000);
        QCOMPARE(sent("requestDuel"), 1);
        QVERIFY(!block->button1()->isVisible() && !block->button2()->isVisible());
        QVERIFY(block->statusPinned());
        QVERIFY(block->statusLabel()->isRunning());
        QVERIFY(block->statusLabel()->text().startsWith(L(QStringLiteral("pendingChallenge"))));
        shot(QStringLiteral("profile_duels_pending"));

        // The ID comes from alice's loaded page and is answered through bob's client, so nothing
        // on her side triggers the change that follows.
        const QString duelID = page->player()->duelHistory()->duelID();
        const auto [answer, error] =
            LocalServerFixture::call(*bob, APIService::tournament, "answerDuelRequest",
                                     QJsonObject{{"playerDuelIDstr", duelID}, {"answer", true}});
        QVERIFY(!error);
        // The page is neither reopened nor refreshed here, hence the longer wait: the title can
        // change only once the server's event has arrived and been handled.
        QTRY_COMPARE_WITH_TIMEOUT(block->button1()->title(), L(QStringLiteral("Play")), 8000);
        QVERIFY(block->button1()->isVisible());
        QVERIFY(!block->statusPinned());
        QVERIFY(block->statusLabel()->text().startsWith(L(QStringLiteral("Un defi en cours"))));
        shot(QStringLiteral("profile_duels_play"));
    }

    // Bob's challenge shows his pseudo as written with accept and refuse; a refused answer
    // (10190) goes to the error handler and gives the buttons back; refusing then works.
    void challengeReceived() {
        // Sent before the page opens, so the received challenge is already part of the first load.
        const auto [answer, error] = LocalServerFixture::call(*bob, APIService::tournament, "requestDuel",
                                                              QJsonObject{{"playerID", f->playerID}});
        QVERIFY(!error);
        Page* page = open(bobID);
        ProfileChallengesViewController* block = duels(page);
        QVERIFY(block);
        QTRY_VERIFY(block->button2()->isVisible());
        QCOMPARE(block->button1()->title(), L(QStringLiteral("accept")));
        QCOMPARE(block->button2()->title(), L(QStringLiteral("Refuse")));
        // Only the beginning is compared, as the label goes on after this text.
        QVERIFY(block->statusLabel()->text().startsWith(QStringLiteral("bob %1 ") +
                                                        L(QStringLiteral("isRequestingDuel"))));
        QCOMPARE(block->button1()->width(), block->button2()->width());
        shot(QStringLiteral("profile_duels_received"));

        // Queued for the next answerDuelRequest alone. The click on accept uses it up, so the
        // later click on refuse gets the server's normal answer.
        f->local->server().enqueueAnswer(
            QStringLiteral("tournament"), QStringLiteral("answerDuelRequest"),
            ScriptedAnswer::exception(QStringLiteral("PLAYER_DUEL_STATUS_NOT_VALID"),
                                      QStringLiteral("not valid")));
        QTest::mouseClick(block->button1(), Qt::LeftButton);
        // Checked straight after the click with no waiting: both buttons must lock at once, or a
        // second answer could be sent while the first is under way.
        QVERIFY(!block->button1()->isEnabled() && !block->button2()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QVERIFY(block->button1()->isEnabled() && block->button2()->isEnabled());
        // The refused answer must leave the challenge as it was, still 3, or the buttons would
        // have nothing left to answer.
        QCOMPARE(page->player()->duelHistory()->statusType(), qint64(3));
        QVXPopupManager::sharedManager().closePopup();
        // The popup has to be gone before the next click, and the later state must not be confused
        // with this error.
        QTRY_VERIFY(!popup());

        QTest::mouseClick(block->button2(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->duelHistory()->statusType(), qint64(0), 5000);
        QTRY_COMPARE(block->button1()->title(), L(QStringLiteral("Defier")));
        QVERIFY(!block->button2()->isVisible());
    }

    // A player alice blocked cannot be challenged: a warning, nothing sent.
    void blockedPlayer() {
        // Relation value 8 is what the page reads back as isBlocked(). It is set on the server
        // before opening so that the first load carries it.
        f->local->state().relations().change(f->playerID, bobID, 8, QString());
        Page* page = open(bobID);
        ProfileChallengesViewController* block = duels(page);
        QVERIFY(block && page->player()->isBlocked());
        QTRY_VERIFY(block->button1()->isVisible());
        QTest::mouseClick(block->button1(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("messagePlayerBlocked")));
        // Gives a request sent by mistake time to reach the server. Without the pause the count
        // could be 0 simply because the request had not arrived yet.
        QTest::qWait(50);
        QCOMPARE(sent("requestDuel"), 0);
    }

    // The own page keeps the totals alone, right under the title; the robot's both sections at 100.
    void ownAndRobotFirstFill() {
        Page* own = open(f->playerID);
        ProfileChallengesViewController* mine = duels(own);
        QVERIFY(mine);
        QVERIFY(!mine->ourChallengesView()->isVisible() && !mine->buttonsView()->isVisible());
        // With the other section hidden this one is 120 high, against 100 for each of the two
        // sections on the robot's page below.
        QCOMPARE(mine->hisChallengesView()->height(), 120);
        QCOMPARE(mine->hisChallengesTitle()->text(), L(QStringLiteral("MyDuels")));
        QCOMPARE(mine->hisLineTitle(0)->text(), L(QStringLiteral("Mesvictoires")));
        // The layout settles after the hidden sections leave it, at the next event loop turn.
        QTRY_COMPARE(mine->hisChallengesView()->geometry().top(),
                     mine->titleLabel()->geometry().bottom() + 1 + 8);

        Page* robot = open(-2);
        ProfileChallengesViewController* ulvane = duels(robot);
        QVERIFY(ulvane);
        QCOMPARE(ulvane->ourChallengesView()->height(), 100);
        QCOMPARE(ulvane->hisChallengesView()->height(), 100);
        QCOMPARE(ulvane->hisChallengesTitle()->text(), L(QStringLiteral("hisChallenges")));
        shot(QStringLiteral("profile_duels_robot"));
    }

    // Nobody stands behind a robot the searches find nor a ranked player: the record offers no
    // challenge and no arrow, and a click on it opens nothing.
    void noChallengeForNobody_data() {
        // Qt Test calls a data function before init(), when no fixture exists for the row yet, so
        // the IDs come from free functions and not from the server's state.
        QTest::addColumn<qint64>("playerID");
        QTest::newRow("robot of the search") << localRoster().at(0).toObject().value("playerID").toInteger();
        QTest::newRow("ranked player") << localGeneratedRanking(QStringLiteral("PTS_QV"), 1)
                                              .at(0)
                                              .toObject()
                                              .value("playerID")
                                              .toInteger();
    }
    void noChallengeForNobody() {
        QFETCH(qint64, playerID);
        Page* page = open(playerID);
        ProfileChallengesViewController* block = duels(page);
        QVERIFY(block);
        QVERIFY(block->ourChallengesView()->isVisible());
        // With no duel history at all there is no status to act on. That differs from status 0,
        // where the challenge button is offered.
        QVERIFY(!page->player()->duelHistory());
        QVERIFY(!block->button1()->isVisible() && !block->button2()->isVisible());
        QVERIFY(!block->ourChallengesArrow()->isVisible());
        QTest::mouseClick(block->ourChallengesView(), Qt::LeftButton);
        // Comparing the pointers shows that the very same page is still in place, not merely
        // another profile page.
        QCOMPARE(content<Page>(), page);
        QCOMPARE(sent("requestDuel"), 0);
    }

    // The totals lead to the player's list of duels only when it holds one: without any the section
    // shows no arrow and a click on it opens nothing, on the own profile as on another's.
    void totalsArrowOnlyWithDuels_data() {
        // The rows hold flags, not player IDs, because bob's account is created only in init(),
        // after this function has run.
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("played");
        QTest::newRow("own profile, no duel") << true << false;
        QTest::newRow("bob, no duel") << false << false;
        QTest::newRow("bob, a duel won against carl") << false << true;
    }
    void totalsArrowOnlyWithDuels() {
        QFETCH(bool, own);
        QFETCH(bool, played);
        // Written directly to the store, since playing a whole duel is not needed for the totals.
        // The side is seen from the first player given to put(), so wins = 1 counts for bob. Alice
        // takes no part in it.
        if (played) {
            LocalDuelStore::Side side;
            side.exists = true;
            side.wins = 1;
            side.results.append(QJsonObject{{"tourIDstr", "duel-tour-1"}, {"outcome", 1}});
            side.duelID = LocalDuelStore::duelIDFor(bobID, carlID);
            LocalDuelStore(f->local->state().accounts()).put(bobID, carlID, side);
        }
        Page* page = open(own ? f->playerID : bobID);
        ProfileChallengesViewController* block = duels(page);
        QVERIFY(block);
        QCOMPARE(block->hisValue(0)->text(), played ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(block->hisChallengesArrow()->isVisible(), played);
        QTest::mouseClick(block->hisChallengesView(), Qt::LeftButton);
        // One line serves both outcomes: with a duel played the click must leave this page, and
        // without one the page must still be the same.
        QCOMPARE(content<Page>() == page, !played);
    }

    // Inviting a connected player opens the invitation with him as a table player; one who is not
    // connected gets the refusal before any screen opens. A pending invitation of alice's hides the
    // button; once under way it comes back as Resume.
    void partnerTraining() {
        Page* page = open(bobID);
        auto* block = qobject_cast<ProfilePairTrainingViewController*>(page->block(Page::pairTraining));
        QVERIFY(block);
        // Button tags met in this test: 1 invites the player, 3 joins an invitation he has made.
        QCOMPARE(block->btnTag(), 1);
        QCOMPARE(block->btn()->title(), L(QStringLiteral("trainWithPartner")));
        shot(QStringLiteral("profile_training_invite"), block);

        // These states are set on the client without the server. The page's player shares this
        // status object, so the later setters reach it too, but the block shows them only after
        // another updateBlock().
        auto status = std::make_shared<TrainingPartnerStatus>();
        status->setChallengeID(12);
        status->setChallengeCreatorID(f->playerID);
        page->player()->setTrainingPartnerStatus(status);
        block->updateBlock(page->player());
        QCOMPARE(block->label()->text(), L(QStringLiteral("pending")));
        QVERIFY(!block->btn()->isVisible());
        // Hidden is not enough: the button must also give up its height, and it takes back its 44
        // once it returns as Resume.
        QCOMPARE(block->btn()->height(), 0);
        status->setChallengeStatus(1);
        block->updateBlock(page->player());
        QCOMPARE(block->btn()->title(), L(QStringLiteral("Resume")));
        QCOMPARE(block->btn()->height(), 44);
        // A challenge ID of -1 means no challenge, which brings the block back to inviting so that
        // the click below opens the invitation screen.
        status->setChallengeID(-1);
        block->updateBlock(page->player());

        QVERIFY(page->player()->connected());
        QTest::mouseClick(block->btn(), Qt::LeftButton);
        QVXViewController* invitation = mainView()->getCurrentViewController();
        QVERIFY(invitation && invitation != page);
        QCOMPARE(invitation->screenClass(), QStringLiteral("QVXPerPairSettingViewController"));
        const PerPairSettingSetup* setup = invitation->screenSetup<PerPairSettingSetup>();
        QVERIFY(setup && setup->player);
        // The setup must carry bob himself, with his pseudo unaltered, so that the invitation
        // screen can seat him without asking again.
        QCOMPARE(setup->player->playerID(), bobID);
        QCOMPARE(setup->player->pseudo().value_or(QString()), QStringLiteral("bob %1"));

        // Bob's invitation, made on his own client: alice's page of him offers to join. A refused
        // answer (10140) reports, lets the overlay go and leaves the invitation standing; joining it
        // then plays that challenge's deal.
        const auto [created, createError] =
            LocalServerFixture::call(*bob, APIService::tournament, "createChallenge",
                                     QJsonObject{{"categoryID", 4},
                                                 {"partnerID", f->playerID},
                                                 {"settings", QStringLiteral("{\"theme\":\"all\"}")}});
        QVERIFY(!createError);
        const qint64 challengeID = created->value("challengeID").toInteger();
        // Opened anew so that its load brings in the invitation just made. The block is fetched
        // again because the earlier one belongs to the previous page.
        Page* bobAgain = open(bobID);
        block = qobject_cast<ProfilePairTrainingViewController*>(bobAgain->block(Page::pairTraining));
        QVERIFY(block);
        QCOMPARE(block->btnTag(), 3);
        QCOMPARE(block->label()->text(), L(QStringLiteral("invitationencours")));
        QCOMPARE(bobAgain->player()->trainingPartnerStatus()->challengeID(), challengeID);
        shot(QStringLiteral("profile_training_join"), block);
        const auto reloads = [&] { return f->local->server().requestsTo("player", "getPlayer").size(); };
        // Opening pages has already requested players, so only a rise above this count shows a
        // reload caused by the failed answer.
        const auto before = reloads();
        f->local->server().enqueueAnswer(
            QStringLiteral("tournament"), QStringLiteral("setChallengeResponse"),
            ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_CHALLENGE_EXPIRATION"),
                                      QStringLiteral("expired")));
        QTest::mouseClick(block->btn(), Qt::LeftButton);
        // The hold is taken within the click itself, and by the time the popup shows it must be
        // released. Both are checked without waiting, so a hold left behind by the error path
        // fails here.
        QCOMPARE(wc().activityHolds(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(wc().activityHolds(), 0);
        QVXPopupManager::sharedManager().closePopup();
        QTRY_VERIFY(!popup());
        // The failure makes the page load the player again. Waiting for that request, and then for
        // tag 3, ensures the next click meets a block that still offers to join.
        QTRY_VERIFY_WITH_TIMEOUT(reloads() > before, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(block->btnTag(), 3, 5000);
        // The scripted error was used up by the first click, so this answer is accepted and play
        // starts.
        QTest::mouseClick(block->btn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sent("playTournamentTrainingPartner"), 1, 5000);
        QCOMPARE(f->local->server()
                     .requestsTo("tournament", "playTournamentTrainingPartner")
                     .first()
                     .json()
                     .value(QLatin1String("challengeID"))
                     .toInteger(),
                 challengeID);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        // Read from the server's own record, not from the page: joining has moved the challenge to
        // status 2.
        QCOMPARE(f->local->challenges().statusBetween(bobID, f->playerID).value("challengeStatus").toInt(),
                 2);

        Page* carlPage = open(carlID);
        auto* carlBlock =
            qobject_cast<ProfilePairTrainingViewController*>(carlPage->block(Page::pairTraining));
        // Carl's account never signed in, which is what makes him unconnected here.
        QVERIFY(carlBlock && !carlPage->player()->connected());
        QTest::mouseClick(carlBlock->btn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("invitationImpossible")));
        // The refusal must leave alice on carl's page, with no invitation screen opened behind the
        // popup.
        QCOMPARE(content<Page>(), carlPage);
    }
};

// The test class is declared in this source file, so the moc output included below is needed for
// its meta-object, through which Qt Test finds the private slots to run.
QTEST_MAIN(TestProfileActions)
#include "tst_profileactions.moc"
