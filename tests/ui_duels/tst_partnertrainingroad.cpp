#include "DuelSessionFixture.h"

#include "duels/PartnerTrainingLook.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "services/LocalChallengeRoutes.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/chat/ChatScreens.h"
#include "ui/duels/ClockView.h"
#include "ui/duels/DealSettingsCell.h"
#include "ui/duels/QVXPerPairEndDealPopup.h"
#include "ui/duels/QVXPerPairSettingViewController.h"
#include "ui/duels/QVXWaitingForPlayerViewController.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScrollArea>

using namespace qv;
using namespace qv::test;

namespace {

// Upper limit in milliseconds for a wait, not a fixed delay: polling ends as soon as its condition
// holds. It must stay well above the challenge lifetimes of 2000 and 1500 set below, or the tests
// would give up before an invitation could expire.
constexpr int kTrainingWait = 8000;

} // namespace

// alice's real session, channel and widgets on the local server invite bob, a second client
// driven by raw calls, to partner training: his answers, the table, the end of the deal.
class TestPartnerTrainingRoad : public DuelSessionFixture {
    Q_OBJECT

    static QVXPerPairSettingViewController* invitation() {
        // The cast gives null as soon as another screen is on top, so the tests use a null result
        // as the sign that alice has left the invitation.
        return qobject_cast<QVXPerPairSettingViewController*>(content());
    }
    // Works only while the invitation is the current screen and the row exists; nothing is checked
    // here, so call it after openInvitation() has succeeded.
    static DealSettingsCell* cell(int row) {
        QListWidget* table = invitation()->tableView();
        return qobject_cast<DealSettingsCell*>(table->itemWidget(table->item(row)));
    }
    // Null while any other screen is on top, as with invitation().
    static QVXPerPairEndDealPopup* endOfDeal() { return qobject_cast<QVXPerPairEndDealPopup*>(content()); }
    GamePlayerPtr bobPlayer() const { return GamePlayer::initWithPseudo(QStringLiteral("bob"), bobID); }

    // The setup comes by value so that its player can be overwritten here: a caller may preset
    // other fields, but the partner is bob in every case. The result tells whether the invitation
    // really became the current screen.
    bool openInvitation(PerPairSettingSetup setup = {}) {
        setup.player = bobPlayer();
        main()->showViewController(
            ScreenFactory::create(QStringLiteral("QVXPerPairSettingViewController"), setup));
        return invitation() != nullptr;
    }
    // alice presses the invite button; the awaited challenge, or 0.
    qint64 invite() {
        QTest::mouseClick(invitation()->inviteButton(), Qt::LeftButton);
        // The lambda asks for invitation() again at each poll instead of keeping a pointer,
        // because the screen may be replaced while events are processed.
        if (!qv::test::waitFor([] { return invitation() && invitation()->isWaiting(); }, kTrainingWait))
            return 0;
        // Read only after isWaiting() holds, since the challenge ID comes from the server's answer
        // to the click.
        return invitation()->createChallengeResult()->challengeID();
    }
    // True means the server sent a non-empty reply, not that the invitation was accepted: a
    // refusal that gets through also returns true.
    bool answer(LocalClient& who, qint64 challengeID, bool accepted) {
        return !call(*who.server, QStringLiteral("setChallengeResponse"),
                     {{"challengeID", challengeID}, {"response", accepted}})
                    .isEmpty();
    }
    // A finished deal at alice's partner-training table with bob.
    bool playedTable(qint64 challengeID) {
        // The order matters: bob must accept before a table can appear, and the deal can be played
        // only once the table has a game. The wait looks for a non-empty list, so it means
        // something only if no table was opened earlier in the same test.
        if (!answer(*bob, challengeID, true) ||
            !qv::test::waitFor([this] { return !tables.isEmpty(); }, kTrainingWait))
            return false;
        return LocalServerFixture::playDeal(*f->local, server(), tables.first().gameID.value_or(QString()));
    }
    void openEndOfDeal(const PerPairEndDealSetup& setup) {
        // As the table does: home, the partner's profile, then the summary on top.
        main()->showHome(false);
        // The profile has to lie under the summary, because a later refusal is expected to lead
        // back past the summary to a screen below it.
        main()->showCDV(bobID);
        main()->showViewController(ScreenFactory::create(QStringLiteral("QVXPerPairEndDealPopup"), setup));
    }
    // The table pointer is shared with the source setup, not copied, so changing the result's
    // table changes the session's one too. The partner is looked up in that table instead of being
    // made anew by bobPlayer().
    PerPairEndDealSetup endSetup(const GameTableSetup& table) const {
        return {table.deal, table.tournament, table.table, table.gameID.value_or(QString()),
                table.table->getPlayerWithID(bobID)};
    }

private Q_SLOTS:
    // Set once before any session or widget exists, since a QLocale built by default takes the
    // locale in force at that moment.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test runs this after each test, failed ones included, so every test starts its own
    // session with startWithTables().
    void cleanup() { stopSession(); }

    // A fresh invitation carries alice's conventions and random deals; bob refuses and she is
    // taken back; a third player's refusal or another challenge's answer changes nothing.
    void refusals() {
        QVERIFY(startWithTables({1280, 800}));
        // The account is created directly in the server's state, so carol can sign in below as a
        // third client without any sign-up step.
        const qint64 carolID = f->local->state()
                                   .accounts()
                                   .createOrReset(QStringLiteral("carol"), QStringLiteral("pw-c"))
                                   ->playerID;
        auto carol = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*carol, QStringLiteral("carol"), QStringLiteral("pw-c")));
        // alice also waits on carol, from elsewhere.
        const qint64 carolChallenge =
            call(server(), QStringLiteral("createChallenge"),
                 {{"categoryID", 4}, {"partnerID", carolID}, {"settings", QStringLiteral("{}")}})
                .value("challengeID")
                .toInteger();
        // A reply without a challenge ID converts to 0, so this check also catches a failed
        // creation.
        QVERIFY(carolChallenge > 0);

        QVERIFY(openInvitation());
        QVXPerPairSettingViewController* s = invitation();
        QCOMPARE(s->selectedIndex(), 0);
        QCOMPARE(s->settings()->selectedMode(), QStringLiteral("TrainingModeRandom"));
        QCOMPARE(s->settings()->selectedTrainingTheme(), QString());
        QCOMPARE(s->screenTitle()->text(), L(QStringLiteral("perPairInvite")) + QStringLiteral(" bob"));
        QCOMPARE(s->tableView()->count(), PartnerTrainingLook::kRowCount);
        QVERIFY(cell(0)->isChosen());
        QCOMPARE(cell(0)->label()->text(), L(QStringLiteral("TrainingModeRandom")));
        screenshot(QStringLiteral("partner-invitation-1280x800"), {1280, 800});
        screenshot(QStringLiteral("partner-invitation-800x600"), {800, 600});
        // Even at 800 x 600 the button keeps its whole title inside the screen, the chat with the
        // partner lies whole inside it too, and each criterion keeps its whole text.
        QVXRoundedButton* button = s->inviteButton();
        QVERIFY(button->width() >= button->sizeHint().width());
        // mapTo() turns the button's corner into the screen's coordinates, since the button may
        // sit inside nested widgets. Containing the rectangle is stricter than touching it: one
        // clipped edge fails.
        QVERIFY(s->rect().contains(QRect(button->mapTo(s, QPoint(0, 0)), button->size())));
        QVERIFY(s->rect().contains(QRect(s->chatView()->mapTo(s, QPoint(0, 0)), s->chatView()->size())));
        for (int row = 0; row < s->tableView()->count(); ++row) {
            const QLabel* label = cell(row)->label();
            // heightForWidth() gives the height the text needs at the label's present width. If a
            // criterion wraps to two lines but its row leaves room for one, the label is too low
            // and the failing text is printed.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }

        QList<QVariantMap> changed;
        // The lambda writes to a local list by reference, so the observer must be gone before this
        // function returns. It is removed right after the invitation, which also keeps later
        // announcements out of the list.
        NotificationCenter::defaultCenter().addObserver(
            kNotifPlayerChanged, this, [&](const Notification& n) { changed.append(n.userInfo); });
        const qint64 challenge = invite();
        QVERIFY(challenge > 0);
        NotificationCenter::defaultCenter().removeObserver(this);
        QVERIFY(!s->inviteButton()->isVisible());
        // value(0) gives an empty map if nothing was announced, so the comparison fails with
        // player 0 instead of reading past the end.
        QCOMPARE(changed.value(0).value("playerID").toLongLong(), bobID);
        screenshot(QStringLiteral("partner-waiting-1280x800"), {1280, 800});
        screenshot(QStringLiteral("partner-waiting-800x600"), {800, 600});

        // carol's refusal reaches alice's screen and is not about it.
        bool declined = false;
        // The flag proves that carol's refusal has reached alice's session. Without waiting for
        // it, the check that the screen is unchanged could pass before anything had arrived.
        NotificationCenter::defaultCenter().addObserver(k2PlayerGameResponseDeclined, this,
                                                        [&](const Notification&) { declined = true; });
        QVERIFY(answer(*carol, carolChallenge, false));
        QTRY_VERIFY_WITH_TIMEOUT(declined, kTrainingWait);
        NotificationCenter::defaultCenter().removeObserver(this);
        // Compares pointers: the very same screen must still be shown, not a new invitation that
        // looks alike.
        QCOMPARE(invitation(), s);
        // Nor is an answer about another challenge of bob's.
        NotificationCenter::defaultCenter().post(k2PlayerGameResponseDeclined, nullptr,
                                                 {{"partnerID", bobID}, {"challengeID", challenge + 100}});
        // The posted refusal names bob but another challenge: if 7 is awaited, 107 is refused. A
        // screen that matched on the partner alone would close here.
        QCOMPARE(invitation(), s);
        QVERIFY(tables.isEmpty());

        // Only now does the awaited challenge get its answer, and the same kind of refusal that
        // was ignored twice must close the screen.
        QVERIFY(answer(*bob, challenge, false));
        QTRY_VERIFY_WITH_TIMEOUT(invitation() == nullptr, kTrainingWait);
        QVERIFY(tables.isEmpty());
        carol->events->stop();
    }

    // The invite button and the chat's send button show without scrolling the screen, the list of
    // criteria scrolling its rows instead.
    void wholeWithoutScrolling_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void wholeWithoutScrolling() {
        QFETCH(QSize, size);
        QVERIFY(startWithTables(size));
        // The real chat with the partner, as tall as it is in the client.
        ChatScreens::registerScreens();
        QVERIFY(openInvitation());
        QVXPerPairSettingViewController* s = invitation();
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        QTRY_VERIFY_WITH_TIMEOUT(s->isVisible() && s->inviteButton()->isVisible(), kTrainingWait);
        QVXRoundedButton* send = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QVXRoundedButton* b : s->chatView()->findChildren<QVXRoundedButton*>())
                    if (b->isVisible())
                        send = b;
                return send != nullptr;
            }(),
            kTrainingWait);
        const QScrollArea* scroll = s->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const QWidget* viewport = scroll->viewport();
        const auto shown = [viewport](const QWidget* w) {
            return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(s->inviteButton()) && shown(send), kTrainingWait);
        // Nor in the window an 800 x 600 screen leaves under its title and menu bars.
        QVERIFY(scroll->widget()->heightForWidth(viewport->width()) <= viewport->height() - 40);
    }

    // Criteria chosen, bob accepts: the category-4 table with bob North and alice leading; the
    // deal's summary over bob's profile; the next deal waits again and bob's refusal goes back
    // past the summary.
    void acceptedAndNextDeal() {
        QVERIFY(startWithTables({1280, 800}));
        QVERIFY(openInvitation());
        QListWidget* criteria = invitation()->tableView();
        criteria->scrollToItem(criteria->item(11));
        QTest::mouseClick(cell(11), Qt::LeftButton);
        QCOMPARE(invitation()->selectedIndex(), 11);
        QVERIFY(cell(11)->isChosen() && !cell(0)->isChosen());
        QCOMPARE(invitation()->settings()->selectedTrainingTheme(), QStringLiteral("TrainingThemeLandy"));
        const qint64 challenge = invite();
        QVERIFY(challenge > 0);
        QVXWaitingForPlayerViewController* waiting = invitation()->waitingViewController();
        QVERIFY(waiting && waiting->isVisible());
        QCOMPARE(waiting->modeValue()->text(), L(QStringLiteral("TrainingThemeLandy")));
        // bob's record was never loaded: the invitation's partner names him.
        QVERIFY(!QVCore::sharedCore().players().getPlayerWithID(bobID));
        QCOMPARE(waiting->titleLabel()->text(), L(QStringLiteral("Waitingfor")) + QStringLiteral(" bob"));
        QVERIFY(waiting->countdown()->isRunning());
        // The clock reads as one: a round dial, not the bare frame drawn when it has no picture.
        const QImage clock = waiting->clock()->grab().toImage();
        const QPoint corner(2, 2);
        const QPoint twelve(clock.width() / 2, clock.height() * 8 / 100);
        QCOMPARE(clock.pixelColor(corner), clock.pixelColor(QPoint(clock.width() / 4, clock.height() / 2)));
        QVERIFY(clock.pixelColor(twelve) != clock.pixelColor(corner));
        QVERIFY(waiting->clock()->isRunning());

        QVERIFY(playedTable(challenge));
        const GameTableSetup& table = tables.first();
        QCOMPARE(table.tournament->categoryID(), 4);
        QVERIFY(table.table->playerIsAdmin());
        QCOMPARE(table.table->partnerID(), bobID);
        // Never looked up, bob is still the table's partner: the end of the deal's chat names him.
        QVERIFY(table.partnerPlayer);
        QCOMPARE(table.partnerPlayer->playerID(), bobID);
        QCOMPARE(table.partnerPlayer->pseudo().value_or(QString()), QStringLiteral("bob"));
        QCOMPARE(table.tournament->settings()->selectedTrainingTheme(), QStringLiteral("TrainingThemeLandy"));

        openEndOfDeal(endSetup(table));
        QVXPerPairEndDealPopup* end = endOfDeal();
        QVERIFY(end);
        QTRY_VERIFY_WITH_TIMEOUT(end->gameModeLabel()->text().endsWith(
                                     L(QStringLiteral("TrainingModeByTheme")) + QStringLiteral(" - ") +
                                     L(QStringLiteral("TrainingThemeLandy"))),
                                 kTrainingWait);
        QCOMPARE(end->dealerLabel()->text(),
                 L(QStringLiteral("Dealer:")) + QStringLiteral(" ") +
                     PartnerTrainingLook::seatName(QString(table.deal->dealer())));
        screenshot(QStringLiteral("partner-end-of-deal-1280x800"), {1280, 800});
        screenshot(QStringLiteral("partner-end-of-deal-800x600"), {800, 600});

        QTest::mouseClick(end->nextDealBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(invitation() && invitation()->isWaiting(), kTrainingWait);
        const qint64 next = invitation()->createChallengeResult()->challengeID();
        QVERIFY(next != challenge);
        QVERIFY(answer(*bob, next, false));
        QTRY_VERIFY_WITH_TIMEOUT(content() && !invitation() && !endOfDeal(), kTrainingWait);
    }

    // The partner who does not lead the table is warned and nothing is sent.
    void nextDealIsForTheLeader() {
        QVERIFY(startWithTables({1280, 800}));
        QVERIFY(openInvitation());
        const qint64 challenge = invite();
        QVERIFY(playedTable(challenge));
        PerPairEndDealSetup setup = endSetup(tables.first());
        // endSetup() shares the session's table, so it is copied before the leader is changed;
        // otherwise the table held by the fixture would change as well.
        setup.table = std::make_shared<Table>(*setup.table);
        setup.table->setLeaderID(bobID);
        openEndOfDeal(setup);
        QVERIFY(endOfDeal());
        QTest::mouseClick(endOfDeal()->nextDealBtn(), Qt::LeftButton);
        // Checked without waiting: the warning has to appear while the click is being handled,
        // before any server answer could play a part.
        QVERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("Warning")));
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        QVERIFY(endOfDeal());
    }

    // Unanswered, the invitation expires: alice is taken back and bob's record is announced.
    void expiry() {
        QVERIFY(startWithTables({1280, 800}));
        // Set before the invitation is sent, so that the challenge is created with the short
        // lifetime and runs out well inside the 8000 ms wait.
        f->local->challenges().setLifetime(2000);
        QVERIFY(openInvitation());
        QVERIFY(invite() > 0);
        QList<QVariantMap> changed;
        // Registered after invite() has returned, since inviting announces bob as well and that
        // earlier notice must not satisfy the check below.
        NotificationCenter::defaultCenter().addObserver(
            kNotifPlayerChanged, this, [&](const Notification& n) { changed.append(n.userInfo); });
        QTRY_VERIFY_WITH_TIMEOUT(invitation() == nullptr, kTrainingWait);
        NotificationCenter::defaultCenter().removeObserver(this);
        // Other announcements may be in the list, so one matching entry is enough, but the same
        // entry must both name bob and carry his record.
        QVERIFY(std::any_of(changed.begin(), changed.end(), [this](const QVariantMap& info) {
            return info.value("playerID").toLongLong() == bobID && info.contains("playerLight");
        }));
    }

    // Away from the invitation both count-downs stop, and nothing expires there.
    void leavingStopsTheCountDowns() {
        QVERIFY(startWithTables({1280, 800}));
        f->local->challenges().setLifetime(1500);
        QVERIFY(openInvitation());
        QVERIFY(invite() > 0);
        // A QPointer turns null when the screen is destroyed, so the checks below can accept
        // either outcome: the screen is gone, or it still exists with its count-downs stopped.
        QPointer<QVXWaitingForPlayerViewController> waiting = invitation()->waitingViewController();
        main()->showCDV(bobID);
        QTRY_VERIFY_WITH_TIMEOUT(!waiting || !waiting->countdown()->isRunning(), kTrainingWait);
        QVERIFY(!waiting || !waiting->clock()->isRunning());
        const QVXViewController* profile = content();
        // Longer than the lifetime of 1500, so an expiry still at work would have shown itself
        // about 1000 ms before the comparison.
        QTest::qWait(2500);
        QCOMPARE(content(), profile);
    }
};

// The macro supplies main() with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPartnerTrainingRoad)
#include "tst_partnertrainingroad.moc"
