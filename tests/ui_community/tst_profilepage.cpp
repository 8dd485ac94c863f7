/*
 * Drives player profile pages through real widgets and checks both ends of each action: the
 * relation mask the local server keeps, and the texts, icons and popups on screen. Before a test
 * function or data row, init builds a new server, signs in one session with a window and two
 * further clients, and cleanup takes them down again. Answers and notifications arrive through the
 * event loop, so expected changes are polled with the QTRY macros, while "nothing happens" is
 * checked after a short fixed wait. The table of block makers is static and outlives a test, so
 * names registered by one test have to be removed before the next.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "state/LocalGameStore.h"

#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "records/PlayerNotifications.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/community/AttributedTextLabel.h"
#include "ui/community/ProfileBlockViewController.h"
#include "ui/community/ProfileHeaderView.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <QtTest>

using namespace qv;
using namespace qv::test;

using Page = QVXPlayerProfileViewController;

namespace {

// A block that records what the page hands it.
class RecordingBlock : public ProfileBlockViewController {
public:
    // Shared by all recording blocks, so it gives the order of updates across blocks and not just
    // within one. It keeps growing until someone clears it: a test that cares only about later
    // updates clears it first, and cleanup empties it between tests.
    static inline QStringList updates;
    explicit RecordingBlock(QString name)
        : m_name(std::move(name)) {}
    QSize sizeHint() const override { return {200, 60}; }
    // The base implementation still runs, so a recording block goes through the same update as a
    // plain one. The name is noted only after it returns.
    void updateBlock(const QVQuaPlayerPtr& player) override {
        ProfileBlockViewController::updateBlock(player);
        updates << m_name;
    }

private:
    QString m_name;
};

// Searches the static buttons first, then the others, and clicks the first whose title matches
// exactly, so callers pass the localized text. It returns straight after the click because the
// click may close the box that owns the buttons. A failed check leaves only this helper: the test
// is marked as failed, but the caller runs on.
void clickTitled(QVXPopupBasic* box, const QString& title) {
    QVERIFY(box);
    for (QVXRoundedButton* b : box->btnStaticArray() + box->btnArray())
        if (b->title() == title) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(title)));
}

} // namespace

// Alice's profile pages of other players, of herself and of the robot, on her signed-in session
// against the local server with real widgets; bob and carl act through clients of their own.
class TestProfilePage : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // These two act from outside the tested session. They are created from the server that f owns,
    // so cleanup drops them before f.
    std::unique_ptr<LocalClient> bob;
    std::unique_ptr<LocalClient> carl;
    // Given out by the server when init creates the accounts, so they hold no usable value before
    // that.
    qint64 bobID = 0;
    qint64 carlID = 0;

    // Bubbles are removed first so that none left over from an earlier step covers the page in the
    // picture.
    void shot(const QString& name) {
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        saveScreenshotsAtSizes(f->window.get(), name, 60);
    }

    // The filter names only the service and method, not the player or the client, and nothing
    // resets the count here. Tests therefore take a reading first and compare against it instead
    // of expecting an absolute number.
    int loads() const { return int(f->local->server().requestsTo("player", "getPlayer").size()); }

    // The page of the player, once its first record is shown.
    Page* open(qint64 playerID) {
        mainView()->showCDV(playerID);
        Page* page = content<Page>();
        if (!page)
            return nullptr;
        // On failure the macro executes a plain return, which does not compile in a function
        // returning a pointer. The lambda gives it a void function to return from, and the next
        // line then checks the state again.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 5000); }();
        // After a timeout the failure is already recorded; the null makes the caller's own QVERIFY
        // stop the test before it uses a page without a record.
        return page->initialLoadDone() ? page : nullptr;
    }

    // The mask has a direction: this is what the signed-in player holds towards the other, and the
    // reverse can differ. The tests read 0 with no link, 1 after following, 2 after accepting a
    // request, 8 after blocking and 20 after sending a request with a message.
    qint64 maskTo(qint64 other) const { return f->local->state().relations().mask(f->playerID, other); }

    // The icon's name stands for the state of the friendship in these tests: icon-ajouter with no
    // link, icon-attente while her own request waits, icon-repondre when the other has asked,
    // icon-ami once they are friends.
    QString friendImage(Page* page) const {
        return page->profileHeader()->imageNameOf(page->profileHeader()->friendButton());
    }

private Q_SLOTS:
    // The accounts must exist before the clients sign in to them, and the window is opened only
    // after the main session is signed in, because the main screen is shown for that session.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QString error;
        auto bobAccount = f->local->state().accounts().create(
            QStringLiteral("bob@mail.localhost"), QStringLiteral("bobby"), QStringLiteral("pw"), &error);
        // Only bob gets a name and a place; the header checks read them back as "Robert Brown",
        // "Lyon" and, from the code FR, "France".
        bobAccount->profile = QJsonObject{
            {"firstName", "Robert"}, {"lastName", "Brown"}, {"town", "Lyon"}, {"countryCode", "FR"}};
        bobID = bobAccount->playerID;
        // Markup and a "%1" in the pseudo expose two mistakes at once: a label that treats it as
        // rich text would swallow the tags, and a text built by repeated arg() calls would replace
        // the marker.
        carlID = f->local->state()
                     .accounts()
                     .create(QStringLiteral("carl@mail.localhost"), QStringLiteral("<b>Carl</b> %1"),
                             QStringLiteral("pw"), &error)
                     ->playerID;
        QVERIFY(f->signIn(5000));
        // A client of its own gives each player a separate session on the server, so his calls
        // reach the tested page only by way of the server.
        bob = LocalServerFixture::clientOf(f->local->server());
        carl = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, "bobby", "pw"));
        QVERIFY(LocalServerFixture::signIn(*carl, "<b>Carl</b> %1", "pw"));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        // Goes through all block names, whether or not the test registered them. A recording maker
        // left in the table would otherwise supply the blocks of the next test's pages.
        for (int b = 0; b < Page::blockCount; ++b)
            ProfileBlockViewController::unregisterBlock(Page::blockClassName(Page::Block(b)));
        RecordingBlock::updates.clear();
        ScreenFactory::unregisterScreen(Page::kScreenClass);
        QVXPopupManager::resetShared();
        // The clients go first, then the session is stopped, and only then is the fixture with the
        // server destroyed.
        bob.reset();
        carl.reset();
        f->stopSession();
        f.reset();
    }

    // Opening by id: the same page again and −1 open nothing; another player's page shows his
    // record with the four buttons and every block the maker table knows, in the page's order.
    void openingAnotherPlayer() {
        // Makes federation the one block without a maker. The loop below gives the others a
        // recorder, so both outcomes can be seen on the same page.
        ProfileBlockViewController::unregisterBlock(Page::blockClassName(Page::federation));
        for (int b = 0; b < Page::blockCount; ++b) {
            const QString name = Page::blockClassName(Page::Block(b));
            if (b != Page::federation)
                ProfileBlockViewController::registerBlock(name, [name] { return new RecordingBlock(name); });
        }
        Page* page = open(bobID);
        QVERIFY(page);
        QCOMPARE(page->playerID(), bobID);
        QVERIFY(!page->isMe() && !page->isUlvane());
        mainView()->showCDV(bobID);
        mainView()->showCDV(-1);
        // Comparing pointers shows that the very same page object is still up, not merely another
        // page for the same player.
        QCOMPARE(content<Page>(), page);

        QCOMPARE(page->titleLabel()->text(), QStringLiteral("bobby"));
        ProfileHeaderView* header = page->profileHeader();
        QCOMPARE(header->nameLabel()->text(), QStringLiteral("Robert Brown"));
        // Only the start and the country's name are checked, so whatever stands between the town
        // and the country is left open.
        QVERIFY(header->locationLabel()->text().startsWith(QStringLiteral("Lyon ")));
        QVERIFY(header->locationLabel()->text().contains(QStringLiteral("France")));
        // His deals: his own games alone, and he has played none.
        QVERIFY(f->local->state().games().gamesOf(bobID).isEmpty());
        QCOMPARE(header->playedDealsLabel()->text(), QStringLiteral("0 deals played"));
        QVERIFY(header->friendButton() && header->followButton() && header->messageButton() &&
                header->blockButton());
        QCOMPARE(header->imageNameOf(header->messageButton()), QStringLiteral("icon-bulle-grey"));
        QCOMPARE(header->messageButton()->roundWidth(), 45.0);
        QCOMPARE(friendImage(page), QStringLiteral("icon-ajouter"));

        // Federation has no maker: its container stays, empty.
        QVERIFY(!page->block(Page::federation));
        QVERIFY(page->container(Page::federation));
        QVERIFY(page->block(Page::pairTraining));
        QCOMPARE(page->block(Page::ranking)->parentVC(), page);
        QCOMPARE(page->block(Page::ranking)->player(), page->player());
        // The page may update its blocks more than once while it loads. Cutting at the last
        // ranking entry keeps the final round only: with two full rounds of six names, the first
        // six are dropped. Federation is absent because it has no maker.
        QCOMPARE(
            RecordingBlock::updates.mid(RecordingBlock::updates.lastIndexOf("ProfileRankingViewController")),
            (QStringList{"ProfileRankingViewController", "ProfileSeriesViewController",
                         "ProfileChallengesViewController", "ProfileConventionViewController",
                         "ProfileInformationsViewController", "ProfilePairTrainingViewController"}));
        shot(QStringLiteral("profile_other"));
    }

    // The own page has no buttons and no partner training; the robot's shows the duels and the
    // conventions only, in a centred column.
    void ownAndRobotPages() {
        // Here all blocks have a maker, federation included, so a block absent below is one the
        // page left out by itself.
        for (int b = 0; b < Page::blockCount; ++b) {
            const QString name = Page::blockClassName(Page::Block(b));
            ProfileBlockViewController::registerBlock(name, [name] { return new RecordingBlock(name); });
        }
        Page* own = open(f->playerID);
        QVERIFY(own && own->isMe());
        QVERIFY(!own->profileHeader()->friendButton() && !own->profileHeader()->messageButton());
        // The container is missing as well, unlike a block that merely has no maker, whose empty
        // container stays on the page.
        QVERIFY(!own->container(Page::pairTraining) && !own->block(Page::pairTraining));
        QCOMPARE(own->titleLabel()->text(), QStringLiteral("alice"));
        // Information reaches the bottom of the content.
        const QWidget* info = own->container(Page::informations);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height.
        // With a content height of 1000 and the margin of 20, the expected bottom is 1000 - 20 - 1
        // = 979.
        QCOMPARE(info->geometry().bottom(), own->contentView()->height() - 20 - 1);
        shot(QStringLiteral("profile_own"));

        // Opening the own page has already filled the list; without this, its blocks would be
        // counted as the robot's.
        RecordingBlock::updates.clear();
        // The id -2 opens the robot's page, whereas -1 opens nothing.
        Page* robot = open(-2);
        QVERIFY(robot && robot->isUlvane());
        QCOMPARE(robot->titleLabel()->text(), QStringLiteral("Ulvane"));
        QVERIFY(!robot->profileHeader()->friendButton());
        QCOMPARE(robot->profileHeader()->nameLabel()->text(), L(QStringLiteral("ulvanePresentation")));
        QVERIFY(robot->profileHeader()->playedDealsLabel()->text().isEmpty());
        for (Page::Block b :
             {Page::ranking, Page::series, Page::federation, Page::informations, Page::pairTraining})
            QVERIFY(!robot->container(b) && !robot->block(b));
        // Compared as sets because only which blocks were updated matters here, not their order or
        // how many times it happened.
        QCOMPARE(QSet<QString>(RecordingBlock::updates.begin(), RecordingBlock::updates.end()),
                 (QSet<QString>{"ProfileChallengesViewController", "ProfileConventionViewController"}));
        const QRect duels = robot->container(Page::challenges)->geometry();
        const QRect conventions = robot->container(Page::conventions)->geometry();
        QCOMPARE(duels.width(), 450);
        QCOMPARE(conventions.size(), QSize(450, 200));
        // bottom() + 1 is the first row below the duels, so the gap is exactly 10 pixels. If the
        // duels ended at row 119, the conventions would start at 130.
        QCOMPARE(conventions.top(), duels.bottom() + 1 + 10);
        // QRect::center() rounds down, and a width of 450 has no middle pixel. For a content width
        // of 1000 the column spans 275 to 724 and its centre is 499, which is 500 - 1. For 1001 it
        // spans 276 to 725 and its centre is 500, which is 1001 / 2 without the correction.
        QCOMPARE(duels.center().x(),
                 robot->contentView()->width() / 2 - (robot->contentView()->width() % 2 ? 0 : 1));
        QCOMPARE(conventions.left(), duels.left());
        shot(QStringLiteral("profile_robot"));
    }

    // Alice asks bob with a message: bob's channel gets the change and her page waits; carl's request
    // reaches her page of carl by the event alone, with his message as he typed it; she accepts.
    void friendRequests() {
        Page* page = open(bobID);
        QVERIFY(page);
        QTest::mouseClick(page->profileHeader()->friendButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("invitation_message_tips")));
        // Typed without a click into the message first.
        QTRY_COMPARE(popup()->window()->focusWidget(), static_cast<QWidget*>(popup()->txtView()));
        // The keys go to whatever has the focus, not to the text view by name, so the test also
        // proves that the popup put the focus there.
        QTest::keyClicks(popup()->window()->focusWidget(), QStringLiteral("Play with me?"));
        clickTitled(popup(), L(QStringLiteral("Send")));
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 20, 5000);
        QCOMPARE(f->local->state().relations().requestMessage(f->playerID, bobID),
                 QStringLiteral("Play with me?"));
        // Reads the server's own list of events for bob's session, from the start, so the check
        // does not depend on his client having fetched them.
        const QByteArray bobEvents =
            QJsonDocument(f->local->state().eventsAfter(bob->sessionID(), 0)).toJson(QJsonDocument::Compact);
        QVERIFY(bobEvents.contains("CHANGE_LINK"));
        // The server's mask changes before the page has heard of it, so the icon needs a wait of
        // its own.
        QTRY_COMPARE_WITH_TIMEOUT(friendImage(page), QStringLiteral("icon-attente"), 5000);
        // The holds have to come back to 0: a leftover one would mean that the activity overlay is
        // still claimed after the request has finished.
        QTRY_COMPARE(wc().activityHolds(), 0);

        // Cancelling her own request asks first.
        QTest::mouseClick(page->profileHeader()->friendButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("CancelRequest")) + QStringLiteral(" ?"));
        clickTitled(popup(), L(QStringLiteral("Yes")));
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(friendImage(page), QStringLiteral("icon-ajouter"), 5000);

        Page* carlPage = open(carlID);
        QVERIFY(carlPage);
        // Plain text: the brackets and the "%1" stay.
        QCOMPARE(carlPage->titleLabel()->text(), QStringLiteral("<b>Carl</b> %1"));
        QCOMPARE(carlPage->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(carlPage->profileHeader()->pseudoLabel()->text(), QStringLiteral("<b>Carl</b> %1"));
        // Taken before carl acts, so that a higher count afterwards shows that his event made the
        // page load the record again.
        const int before = loads();
        // Sent by carl's client alone. Nothing in the tested session is called, so the icon can
        // change only through what the server passes on.
        LocalServerFixture::call(
            *carl, APIService::player, "setLink",
            QJsonObject{{"playerID", f->playerID}, {"mask", 4}, {"message", "<i>%1</i> hi"}});
        QTRY_COMPARE_WITH_TIMEOUT(friendImage(carlPage), QStringLiteral("icon-repondre"), 8000);
        QVERIFY(loads() > before);
        QTest::mouseClick(carlPage->profileHeader()->friendButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        // The message is expected letter for letter: neither the tags nor the "%1" may be
        // interpreted on the way from carl's call to the popup.
        QCOMPARE(popup()->explLabel()->text(), QStringLiteral("<i>%1</i> hi"));
        shot(QStringLiteral("profile_request_received"));
        clickTitled(popup(), L(QStringLiteral("accept")));
        // Accepting must settle both directions: her mask towards carl becomes 2, and the next
        // line checks his towards her.
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(carlID), 2, 5000);
        QCOMPARE(f->local->state().relations().mask(carlID, f->playerID), 2);
        QTRY_COMPARE_WITH_TIMEOUT(friendImage(carlPage), QStringLiteral("icon-ami"), 5000);
        QVERIFY(!carlPage->profileHeader()->followButton()->isEnabled());

        // Removing asks with his pseudo as he wrote it; cancelling keeps the friendship.
        QTRY_VERIFY(!popup());
        // The previous popup had to be gone before this click, or the wait below would be
        // satisfied by the old one and the explanation text would be read from it.
        QTest::mouseClick(carlPage->profileHeader()->friendButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QVERIFY(popup()->explLabel()->text().contains(QStringLiteral("<b>Carl</b> %1")));
        clickTitled(popup(), L(QStringLiteral("Cancel")));
        QTRY_VERIFY(!popup());
        QCOMPARE(maskTo(carlID), 2);
    }

    // Follow toggles at once; block asks first and greys the friend and follow buttons; unblock
    // does not ask.
    void followAndBlock() {
        Page* page = open(bobID);
        QVERIFY(page);
        ProfileHeaderView* header = page->profileHeader();
        // No popup is expected or handled for following, so the mask is awaited directly after the
        // click.
        QTest::mouseClick(header->followButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 1, 5000);
        QTRY_COMPARE(header->imageNameOf(header->followButton()), QStringLiteral("icon-suivi"));
        QTest::mouseClick(header->followButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 0, 5000);
        QTRY_COMPARE(header->imageNameOf(header->followButton()), QStringLiteral("icon-suivre"));

        QTest::mouseClick(header->blockButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("blockTitle")));
        clickTitled(popup(), L(QStringLiteral("block")));
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 8, 5000);
        QTRY_COMPARE(header->imageNameOf(header->blockButton()), QStringLiteral("icon-bloque"));
        QVERIFY(!header->friendButton()->isEnabled() && !header->followButton()->isEnabled());
        // Blocking's popup must have gone before the next click. Otherwise the check that
        // unblocking asks nothing would find the old box still there.
        QTRY_VERIFY(!popup());
        QTest::mouseClick(header->blockButton(), Qt::LeftButton);
        QVERIFY(!popup());
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 0, 5000);
        QTRY_COMPARE(header->imageNameOf(header->blockButton()), QStringLiteral("icon-bloquer"));
        QTRY_COMPARE(wc().activityHolds(), 0);
    }

    // The request's message stops at the service's limit with the count under it; a request the
    // server refuses keeps its message for the next try.
    void friendRequestMessage() {
        Page* page = open(bobID);
        QVERIFY(page);
        // Used for the first try and for the one after the refusal. A failed wait inside returns
        // from the lambda only.
        const auto openRequest = [&] {
            QTest::mouseClick(page->profileHeader()->friendButton(), Qt::LeftButton);
            QTRY_VERIFY(popup());
        };
        // Yields an empty string if the label is missing or hidden, so a counter that is not on
        // screen fails the comparison with "0/500" and is not mistaken for a correct one.
        const auto count = [] {
            const QLabel* label = popup()->txtViewBg()->findChild<QLabel*>();
            return label && label->isVisible() ? label->text() : QString();
        };
        openRequest();
        QCOMPARE(count(), QStringLiteral("0/500"));
        // 495 letters "a" and ten different ones make 505 characters, five over the limit. The
        // kept text must end in "bcdef", and the distinct letters show that it was the end that
        // got dropped.
        const QString typed = QString(495, QLatin1Char('a')) + QStringLiteral("bcdefghijk");
        QTest::keyClicks(popup()->txtView(), typed);
        const QString kept = typed.left(500);
        QCOMPARE(popup()->txtView()->toPlainText(), kept);
        QCOMPARE(count(), QStringLiteral("500/500"));
        shot(QStringLiteral("profile_request_message"));
        // With a limit of 0 the server refuses the request, which is how the failure is brought
        // about without breaking the connection.
        f->local->state().relations().setLinkLimit(0);
        clickTitled(popup(), L(QStringLiteral("Send")));
        // Waits for a popup with another title to replace the request. The test for null comes
        // first because there may be a moment between the two with no popup at all.
        QTRY_VERIFY_WITH_TIMEOUT(popup() && popup()->titleLabel()->text() != L("invitation_message_tips"),
                                 5000);
        QCOMPARE(maskTo(bobID), 0);
        QTRY_COMPARE(wc().activityHolds(), 0);
        wc().closePopup(true);
        QTRY_VERIFY(!popup());

        openRequest();
        QCOMPARE(popup()->txtView()->toPlainText(), kept);
        QCOMPARE(count(), QStringLiteral("500/500"));
        // With room for links again, the kept message is sent without being typed a second time,
        // and the server must store all 500 characters.
        f->local->state().relations().setLinkLimit(500);
        clickTitled(popup(), L(QStringLiteral("Send")));
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(bobID), 20, 5000);
        QCOMPARE(f->local->state().relations().requestMessage(f->playerID, bobID), kept);
        QTRY_COMPARE(wc().activityHolds(), 0);
    }

    // Blocking a friend takes him out of her friends and their count at once, without a new
    // sign-in.
    void blockingAFriend() {
        auto& relations = f->local->state().relations();
        // The friendship is made directly in the server's relations, in the order a real one
        // takes: carl asks with mask 4, then the other side answers with 2.
        relations.change(carlID, f->playerID, 4, QStringLiteral("hi"));
        relations.change(f->playerID, carlID, 2, QString());
        QCOMPARE(maskTo(carlID), 2);
        SessionPlayers& players = QVCore::sharedCore().players();
        // Sign-in took place in init, before this friendship existed, so the session has to fetch
        // its friends again.
        players.updateFriends(false);
        const auto friends = [&players] { return players.getPlayersWithType(0).size(); };
        // The comparison macro needs the same type on both sides, hence the cast to the type that
        // size() returns.
        QTRY_COMPARE_WITH_TIMEOUT(friends(), qsizetype(1), 5000);
        int changes = 0;
        // Ties the observer to this function. Being declared after the counter, it is destroyed
        // before it, so the lambda cannot write to a counter that no longer exists.
        QObject context;
        NotificationCenter::defaultCenter().addObserver(kNotifFriendsListChanged, &context,
                                                        [&](const Notification&) { ++changes; });
        Page* page = open(carlID);
        QVERIFY(page);
        ProfileHeaderView* header = page->profileHeader();
        QTest::mouseClick(header->blockButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        clickTitled(popup(), L(QStringLiteral("block")));
        QTRY_COMPARE_WITH_TIMEOUT(maskTo(carlID), 8, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(friends(), qsizetype(0), 5000);
        // Once blocked, carl is no longer found by id either, so he has left the session's players
        // and not just the friends' list.
        QVERIFY(!players.getPlayerWithID(carlID));
        QVERIFY(changes > 0);
        QTRY_COMPARE(wc().activityHolds(), 0);
    }

    // A player who takes messages from friends only gets no chat; otherwise the conversation
    // opens over the page, for the player. The unread count goes to 0 either way.
    void messageButton() {
        // Set on the server's account before the page is opened, so the record that the page loads
        // already carries it.
        f->local->state().accounts().byPlayerID(bobID)->profile.insert(QStringLiteral("messageOnlyFriend"),
                                                                       true);
        Page* page = open(bobID);
        QVERIFY(page);
        // The count is put into the page's record by hand and the header redrawn, which gives the
        // click something to reset.
        page->player()->setNumUnreadMessage(3);
        page->profileHeader()->updateHeader(page->player());
        QCOMPARE(page->profileHeader()->messageButton()->rightBadge()->number(), 3);
        QTest::mouseClick(page->profileHeader()->messageButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("errorPlayerDoesNotAcceptMessages")));
        QCOMPARE(page->player()->numUnreadMessage(), 0);
        QCOMPARE(page->profileHeader()->messageButton()->rightBadge()->number(), 0);
        clickTitled(popup(), L(QStringLiteral("Close")));
        QTRY_VERIFY(!popup());

        Page* carlPage = open(carlID);
        QVERIFY(carlPage);
        QTest::mouseClick(carlPage->profileHeader()->messageButton(), Qt::LeftButton);
        // The conversation is a screen shown as a popup, so it is looked for with currentPopup(),
        // not with popup(), which finds the message boxes.
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentPopup(), 5000);
        QCOMPARE(wc().currentPopup()->screenClass(), QStringLiteral("QVXMultiChatViewController"));
        const ChatConversationSetup* setup = wc().currentPopup()->screenSetup<ChatConversationSetup>();
        QVERIFY(setup && setup->isPopup);
        // Comparing the two booleans for inequality means exactly one is set: the conversation
        // starts either from a chatroom or from a player. Only in the second case is there a
        // player's id to check.
        QVERIFY((setup->chatroom != nullptr) != (setup->player != nullptr));
        if (setup->player)
            QCOMPARE(setup->player->playerID(), carlID);
        QTRY_COMPARE(wc().activityHolds(), 0);
    }

    // A caption wrapping to two lines ("Pending request") moves nothing in the header, with the
    // buttons beside the texts or under them.
    void wrappedCaptionMovesNothing_data() {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<int>("headerHeight");
        // Each row runs with its own init and cleanup, so both start with no request pending and a
        // caption on one line.
        QTest::newRow("beside") << QSize(1280, 800) << ProfileHeaderView::kWideHeight;
        QTest::newRow("under") << QSize(800, 600) << ProfileHeaderView::kNarrowHeight;
    }
    void wrappedCaptionMovesNothing() {
        QFETCH(QSize, windowSize);
        QFETCH(int, headerHeight);
        Page* page = open(bobID);
        QVERIFY(page);
        ProfileHeaderView* header = page->profileHeader();
        f->window->resize(windowSize);
        // The notification is posted here by hand, so the page is told of the new size without
        // relying on the window's own events.
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QTRY_COMPARE(header->height(), headerHeight);
        // Delivers the pending layout requests now, so the positions noted below are final and
        // cannot shift later for a reason other than the caption.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVXHomeRoundButton* friendButton = header->friendButton();
        const int line = friendButton->label()->fontMetrics().lineSpacing();
        // Makes sure that the caption starts on a single line; otherwise the later wrap would
        // prove nothing. With a line spacing of 14 the height must be under 28 now and at least 28
        // once the request is pending.
        QVERIFY(friendButton->label()->height() < 2 * line);
        // Maps each widget's corner into the header, so the positions are comparable even if the
        // widgets sit in different parents.
        const auto places = [&] {
            QList<QPoint> at;
            for (QWidget* w : std::initializer_list<QWidget*>{header->avatarView(), header->pseudoLabel(),
                                                              friendButton, header->blockButton()})
                at << w->mapTo(header, QPoint());
            return at;
        };
        const QList<QPoint> before = places();

        QTest::mouseClick(friendButton, Qt::LeftButton);
        QTRY_VERIFY(popup());
        clickTitled(popup(), L(QStringLiteral("Send")));
        QTRY_COMPARE_WITH_TIMEOUT(friendImage(page), QStringLiteral("icon-attente"), 5000);
        QTRY_VERIFY(friendButton->label()->height() >= 2 * line);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(places(), before);
        shot(QStringLiteral("profile_pending_request"));
    }

    // A page shown again shows its record at once, without overlay, and still reloads it; a
    // notice about the player before the first answer changes nothing, one after it does.
    void appearancesAndNotices() {
        // Does not go through open(), which would wait for the record: the state before the first
        // answer is what is tested here.
        mainView()->showCDV(bobID);
        Page* page = content<Page>();
        QVERIFY(page);
        QCOMPARE(wc().activityHolds(), 1);
        QVERIFY(!page->playerContainerView()->isVisible());
        QVERIFY(page->titleLabel()->text().isEmpty());
        // Same id as bob but another pseudo, so the title tells at once which of the two records
        // the page is showing.
        QVQuaPlayerPtr early = QVQuaPlayer::create();
        early->setPlayerID(bobID);
        early->setPseudo(QStringLiteral("impostor"));
        NotificationCenter::defaultCenter().post(
            kNotifPlayerChanged, nullptr, {{"playerID", bobID}, {"player", QVariant::fromValue(early)}});
        QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 5000);
        // Gives a notice that was wrongly kept back the time to be applied; the title is read only
        // after that.
        QTest::qWait(20);
        QTRY_COMPARE(page->titleLabel()->text(), QStringLiteral("bobby"));
        QTRY_COMPARE(wc().activityHolds(), 0);

        // A text id is not a number: dropped.
        NotificationCenter::defaultCenter().post(
            kNotifPlayerChanged, nullptr,
            {{"playerID", QString::number(bobID)}, {"player", QVariant::fromValue(early)}});
        QTest::qWait(20);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("bobby"));
        // The same notice that was ignored twice now takes effect: the first record is loaded and
        // the id is a number.
        NotificationCenter::defaultCenter().post(
            kNotifPlayerChanged, nullptr, {{"playerID", bobID}, {"player", QVariant::fromValue(early)}});
        QTRY_COMPARE(page->titleLabel()->text(), QStringLiteral("impostor"));

        const int before = loads();
        // Calls the two steps of leaving and returning directly, which keeps the same page object
        // with the record it already has.
        page->viewWillDisappear();
        page->viewWillAppear();
        QCOMPARE(wc().activityHolds(), 0);
        // The record from before is still shown at this point. The next two lines wait for exactly
        // one new request and for the server's record to replace it.
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("impostor"));
        QTRY_COMPARE_WITH_TIMEOUT(loads(), before + 1, 5000);
        QTRY_COMPARE(page->titleLabel()->text(), QStringLiteral("bobby"));
    }

    // While the page shows: a chat message from the player raises the badge, his conversation read
    // clears it, and a duel with him reaches the duels block alone; others' notices change nothing.
    void sessionNotices() {
        // Only these two are recorded. Ranking serves as the witness: if a duel's notice reached
        // more than the duels block, its name would turn up in the list.
        for (Page::Block b : {Page::ranking, Page::challenges}) {
            const QString name = Page::blockClassName(b);
            ProfileBlockViewController::registerBlock(name, [name] { return new RecordingBlock(name); });
        }
        Page* page = open(bobID);
        QVERIFY(page);
        QVXBadgeView* badge = page->profileHeader()->messageButton()->rightBadge();
        const auto chatFrom = [](qint64 authorID) {
            auto message = std::make_shared<ChatMessage>();
            QVPlayerLightPtr author = QVPlayerLight::create();
            author->setPlayerID(authorID);
            message->setAuthor(author);
            NotificationCenter::defaultCenter().post(kNotifMessageReceivedChat, nullptr,
                                                     {{"message", QVariant::fromValue(message)}});
        };
        // One message from carl and two from bob must give 2; a result of 3 would mean that the
        // author is not being checked.
        chatFrom(carlID);
        chatFrom(bobID);
        chatFrom(bobID);
        QTRY_COMPARE(page->player()->numUnreadMessage(), 2);
        QCOMPARE(badge->number(), 2);
        NotificationCenter::defaultCenter().post(kNotifMessageReadForPlayer, nullptr, {{"playerID", carlID}});
        QTest::qWait(20);
        QCOMPARE(badge->number(), 2);
        NotificationCenter::defaultCenter().post(kNotifMessageReadForPlayer, nullptr, {{"playerID", bobID}});
        QTRY_COMPARE(badge->number(), 0);

        RecordingBlock::updates.clear();
        // Builds a notice with the opponent in "player2" and the number of draws as a recognisable
        // value, nested as "duel" and then "duelHistory".
        const auto duelWith = [](qint64 playerID, qint64 draws) {
            const QJsonObject history{{"player2", QJsonObject{{"playerID", playerID}, {"pseudo", "x"}}},
                                      {"nbDraw", draws}};
            NotificationCenter::defaultCenter().post(kDuelHistoryUpdated, nullptr,
                                                     {{"duel", QJsonObject{{"duelHistory", history}}}});
        };
        // The server's record may already carry a history with bob; carl's must not replace it.
        const auto draws = [&] {
            // Gives -1 if the record has no history, so having none can be told apart from a
            // history with 0 draws.
            return page->player()->duelHistory() ? page->player()->duelHistory()->nbDraw() : -1;
        };
        const auto drawsBefore = draws();
        duelWith(carlID, 5);
        QTest::qWait(20);
        QCOMPARE(draws(), drawsBefore);
        QVERIFY2(RecordingBlock::updates.isEmpty(), qPrintable(RecordingBlock::updates.join(",")));
        duelWith(bobID, 7);
        QTRY_VERIFY(page->player()->duelHistory() && page->player()->duelHistory()->nbDraw() == 7);
        // Leaves time for a second update, so the exact comparison below also catches a block that
        // is updated twice.
        QTest::qWait(20);
        QCOMPARE(RecordingBlock::updates, QStringList{QStringLiteral("ProfileChallengesViewController")});

        // Gone from the screen: no more notices.
        page->viewWillDisappear();
        // The count was cleared earlier, so a page that still listened after disappearing would
        // show 1 instead of 0.
        chatFrom(bobID);
        QTest::qWait(20);
        QCOMPARE(page->player()->numUnreadMessage(), 0);
    }

    // A block made alone has no page, no record and the two row fonts; it never keeps its page.
    void blockBase() {
        ProfileBlockViewController alone;
        QVERIFY(!alone.parentVC() && !alone.player());
        QCOMPARE(alone.blockLineTitleFont(), UIDefs::boldFontOfSize(16));
        QCOMPARE(alone.blockLineFont(), UIDefs::fontOfSize(14));
        auto* heading = new QLabel(&alone);
        alone.setTitleLabel(heading);
        QCOMPARE(heading->font(), UIDefs::boldFontOfSize(16));

        const QString name = Page::blockClassName(Page::series);
        ProfileBlockViewController::registerBlock(name, [name] { return new RecordingBlock(name); });
        // Built directly, without the main view or a window; loading the view is what creates the
        // blocks.
        auto page = std::make_unique<Page>(PlayerProfileSetup{bobID});
        page->loadViewIfNeeded();
        // A QPointer turns null when its object is destroyed, so the check after the page is gone
        // tells a surviving block from a deleted one.
        QPointer<ProfileBlockViewController> block = page->block(Page::series);
        QVERIFY(block && block->parentVC() == page.get());
        // Takes the block out of the page's ownership; as its child it would be deleted with the
        // page. From here on the test must delete it itself.
        block->setParent(nullptr);
        page.reset();
        QVERIFY(block && !block->parentVC());
        delete block;
    }

    // The content follows the window's right edge only beyond 1300 wide, its bottom from 800 high.
    void contentFit() {
        Page* page = open(bobID);
        QVERIFY(page);
        // The sizes sit on the edges: 1301 is the first width that pins the right side and 800 the
        // first height that pins the bottom. The next step, 1300 by 799, is one less in each
        // direction and pins neither.
        f->window->resize(1301, 800);
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QTRY_VERIFY(page->contentFit().pinRight);
        QVERIFY(page->contentFit().pinBottom);
        QTRY_COMPARE(page->contentView()->width(), page->scrollview()->viewport()->width());
        f->window->resize(1300, 799);
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QTRY_VERIFY(!page->contentFit().pinRight);
        QVERIFY(!page->contentFit().pinBottom);
        QCOMPARE(page->contentView()->width(), 1000);
        f->window->resize(800, 600);
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        // Narrower than its own width, the content fits beside the vertical bar: no sideways bar.
        QTRY_VERIFY(page->contentView()->width() < 1000);
        // A maximum of 0 means there is nothing to scroll sideways.
        QTRY_COMPARE(page->scrollview()->horizontalScrollBar()->maximum(), 0);
    }

    // A rank of -1 gives the text for an unranked player. For other ranks the ordinal follows the
    // default locale, so 3 becomes "3rd" in English and "3e" in French. That default belongs to
    // the whole process, so the last line puts the C locale back for the tests that follow.
    void rankText() {
        QCOMPARE(Page::rankText(-1, 1254), L(QStringLiteral("not ranked")) + QStringLiteral(" / 1254)"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(Page::rankText(3, 1254), QStringLiteral("3rd / 1254"));
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(Page::rankText(3, 1254), QStringLiteral("3e / 1254"));
        QLocale::setDefault(QLocale::c());
    }
};

// Provides main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestProfilePage)
#include "tst_profilepage.moc"
