#include "CommunityTestScreens.h"
#include "FakeFacebook.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "ManualClock.h"
#include "RecordingBrowser.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "TestGameServer.h"

#include "platform/Localization.h"
#include "platform/MemorySecretStore.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/community/CommunityScreens.h"
#include "ui/community/FriendRequestGridViewItem.h"
#include "ui/community/QVXFriendKitViewController.h"
#include "ui/community/QVXFriendsViewController.h"
#include "ui/community/QVXSearchKitSearchCell.h"
#include "ui/community/QVXSearchKitViewController.h"
#include "ui/community/QVXSearchPlayersViewController.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/Facebook.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// A player without a pseudo gives an empty string instead of being skipped, so the result keeps
// the length and order of the input and a comparison of whole lists also catches an extra player.
QStringList pseudos(const QList<QVPlayerLightPtr>& players) {
    QStringList out;
    for (const QVPlayerLightPtr& p : players)
        out << p->pseudo().value_or(QString());
    return out;
}

// Reads the labels of the cells and not the kit's persons(), so a comparison covers what the table
// displays, from the top row down. A row must have its cell by the time this is called.
QStringList rowPseudos(QVXSearchKitViewController* kit) {
    QStringList out;
    for (int row = 0; row < kit->searchTableView()->rowCount(); ++row)
        out << kit->cellAt(kit->searchTableView(), row)->pseudo()->text();
    return out;
}

} // namespace

// The friends page and the player search on alice's signed-in session against the local server,
// with real widgets; bob and carl act through clients of their own.
class TestFriendsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // Both clients talk to the server that f owns, which is why cleanup resets them before f.
    std::unique_ptr<LocalClient> bob;
    std::unique_ptr<LocalClient> carl;
    // Set by init from the accounts it creates. The server's relation store is asked by these ids,
    // while the widgets are checked by pseudo.
    qint64 bobID = 0;
    qint64 carlID = 0;

    // Bubbles are cleared before the pictures are saved, so a test must not count on an open one
    // surviving this call.
    void shot(const QString& name) {
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        saveScreenshotsAtSizes(f->window.get(), name, 40);
    }

    // Counts the searches that reached the server since the fixture began. A search refused on the
    // client leaves the number as it was, so callers compare it with an earlier reading instead of
    // a fixed value.
    int searches() const { return int(f->local->server().requestsTo("player", "searchPlayer").size()); }

    // Gives null when the page on show is not the search page, so callers verify the result before
    // using it.
    QVXSearchKitViewController* openSearchPage() {
        mainView()->showSearchPlayers();
        auto* page = content<QVXSearchPlayersViewController>();
        return page ? page->kitSearch() : nullptr;
    }

    // Types the pattern and asks at once, as Return does, then waits for the rows.
    void searchNow(QVXSearchKitViewController* kit, const QString& pattern, int type) {
        kit->searchSegmentedControl()->setSelectedIndex(type);
        kit->searchTextfield()->setText(pattern);
        // Read after the field is filled and before Return, so the one new request must come from
        // the key press. A pattern the client refuses would time out below, which is why the tests
        // of refusals press Return themselves.
        const int before = searches();
        QTest::keyClick(kit->searchTextfield(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(searches(), before + 1, 5000);
        // The request is logged before its answer is back in the client, so the end of the spinner
        // is awaited as well. Rows read between the two waits could still belong to the search
        // before.
        QTRY_VERIFY_WITH_TIMEOUT(!kit->spinner(), 5000);
    }

private Q_SLOTS:
    void init() {
        // The order matters: the session is installed first, the two accounts must exist before
        // their clients sign in, and the window opens last, on a session that is already signed
        // in.
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QString error;
        bobID = f->local->state()
                    .accounts()
                    .create(QStringLiteral("bob@mail.localhost"), QStringLiteral("bobby"),
                            QStringLiteral("pw"), &error)
                    ->playerID;
        auto carlAccount = f->local->state().accounts().create(
            QStringLiteral("carl@mail.localhost"), QStringLiteral("carlos"), QStringLiteral("pw"), &error);
        carlID = carlAccount->playerID;
        // Alice alone signs in through the session behind the window. Bob and carl have bare
        // clients, and they sign in with their pseudos, not their addresses.
        QVERIFY(f->signIn(5000));
        bob = LocalServerFixture::clientOf(f->local->server());
        carl = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, "bobby", "pw"));
        QVERIFY(LocalServerFixture::signIn(*carl, "carlos", "pw"));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        // The registered screens, the popup manager and the Facebook instance are shared by the
        // whole process and would otherwise carry over into the next test.
        ScreenFactory::unregisterScreen(QVXFriendsViewController::kScreenClass);
        ScreenFactory::unregisterScreen(QVXSearchPlayersViewController::kScreenClass);
        QVXPopupManager::resetShared();
        Facebook::installShared(nullptr);
        bob.reset();
        carl.reset();
        // The session is stopped while the fixture and its server still exist; destroying the
        // fixture comes last.
        f->stopSession();
        f.reset();
    }

    // Alice finds bob by pseudo and asks him with a message; carl's request reaches her friends page
    // in place of the suggestions; she accepts it and carl joins her friends.
    void wholeRoad() {
        QVXSearchKitViewController* kit = openSearchPage();
        QVERIFY(kit);
        QVERIFY(kit->buttonsBar()->isHidden());
        QCOMPARE(kit->buttonsBar()->height(), 0);
        QTRY_VERIFY(kit->searchTextfield()->hasFocus());
        searchNow(kit, QStringLiteral("BOBB"), 2);
        QCOMPARE(rowPseudos(kit), QStringList{QStringLiteral("bobby")});
        QVERIFY(kit->noResult()->isHidden());
        QVXSearchKitSearchCell* row = kit->cellAt(kit->searchTableView(), 0);
        QVERIFY(row->button()->isVisible() && row->button()->isEnabled());
        QCOMPARE(row->pseudoCenterY(), 0);
        shot(QStringLiteral("search_page"));

        QTest::mouseClick(row->button(), Qt::LeftButton);
        QTRY_VERIFY(popover());
        QTRY_COMPARE(popover()->window()->focusWidget(), static_cast<QWidget*>(popover()->txtView()));
        QTest::keyClicks(popover()->window()->focusWidget(), QStringLiteral("Shall we play?"));
        QTest::mouseClick(popover()->btnStaticArray().first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->local->state().relations().mask(f->playerID, bobID), 20, 5000);
        QCOMPARE(f->local->state().relations().requestMessage(f->playerID, bobID),
                 QStringLiteral("Shall we play?"));
        // The answer repeats the search: the row now waits for bob.
        QTRY_VERIFY_WITH_TIMEOUT(kit->persons() && kit->persons()->value(0).relationMask == 20, 5000);
        QTRY_VERIFY(!kit->cellAt(kit->searchTableView(), 0)->button()->isEnabled());
        QVERIFY(!popover());

        // A row opens the player's profile and stays unselected.
        QTest::mouseClick(kit->cellAt(kit->searchTableView(), 0)->pseudo(), Qt::LeftButton);
        QTRY_COMPARE(mainView()->getCurrentViewController()->screenClass(),
                     QStringLiteral("QVXPlayerProfileViewController"));
        QVERIFY(kit->searchTableView()->selectionModel()->selectedIndexes().isEmpty());

        // Carl asks alice; her friends page shows his request with its message.
        LocalServerFixture::call(
            *carl, APIService::player, "setLink",
            QJsonObject{{"playerID", f->playerID}, {"mask", 4}, {"message", "Hello Alice"}});
        QTRY_VERIFY_WITH_TIMEOUT(!QVCore::sharedCore().players().getPlayersWithType(2).isEmpty(), 8000);
        mainView()->showFriends();
        auto* friends = content<QVXFriendsViewController>();
        QVERIFY(friends);
        QCOMPARE(friends->helpAnchor(), QStringLiteral("&q=friends"));
        QTRY_COMPARE(pseudos(friends->requestList()), QStringList{QStringLiteral("carlos")});
        QCOMPARE(friends->suggestionsTitle()->text(), L(QStringLiteral("pendingFriendRequests")));
        QVERIFY(friends->kitRequestList()->isVisible());
        QVERIFY(!friends->kitSuggestionList()->isVisible());
        auto* card =
            qobject_cast<FriendRequestGridViewItem*>(friends->kitRequestList()->gridView()->itemAt(0));
        QVERIFY(card);
        QCOMPARE(card->message()->text(), QStringLiteral("Hello Alice"));
        // Bob's request waits on alice's side and is not one she received.
        QVERIFY(!pseudos(friends->requestList()).contains(QStringLiteral("bobby")));
        shot(QStringLiteral("friends_requests"));

        QTest::mouseClick(card->btnAccept(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->local->state().relations().mask(f->playerID, carlID), 2, 5000);
        QTRY_VERIFY(friends->requestList().isEmpty());
        QTRY_COMPARE(pseudos(friends->kitFriendsList()->items()), QStringList{QStringLiteral("carlos")});
        QCOMPARE(friends->suggestionsTitle()->text(), L(QStringLiteral("YouMayknow")));
        QVERIFY(friends->kitSuggestionList()->isVisible());
        QVERIFY(!pseudos(friends->suggestedContacts()).contains(QStringLiteral("carlos")));
        shot(QStringLiteral("friends_suggestions"));
        // The session's word that suggestions may have changed asks for them again.
        const qsizetype asked = f->local->server().requestsTo("player", "getSuggestedPlayers").size();
        NotificationCenter::defaultCenter().post(kNotifSuggestionsMayHaveChanged);
        QTRY_COMPARE_WITH_TIMEOUT(f->local->server().requestsTo("player", "getSuggestedPlayers").size(),
                                  asked + 1, 5000);

        // "Followed" shows the players alice follows; a list change shows the friends again under it.
        int followed = 0;
        QVCore::sharedCore().players().requestRelationWithPlayer(
            900001, 1, std::nullopt, [&](qint64, const ErrorPtr&) { ++followed; });
        QTRY_COMPARE_WITH_TIMEOUT(followed, 1, 5000);
        // The session learns of the new link on its own road; the list must hold it before the segment shows
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(pseudos(QVCore::sharedCore().players().getPlayersWithType(1)),
                                  QStringList{QStringLiteral("Robot North")}, 5000);
        QTest::qWait(50);
        friends->filterSegmentedControl()->btnSelected(friends->filterSegmentedControl()->buttonWithIndex(1));
        QCOMPARE(friends->filter(), 1);
        QCOMPARE(pseudos(friends->kitFriendsList()->items()), QStringList{QStringLiteral("Robot North")});
        friends->friendsListChanged();
        QCOMPARE(pseudos(friends->kitFriendsList()->items()), QStringList{QStringLiteral("carlos")});
        QCOMPARE(friends->filterSegmentedControl()->selectedIndex(), 1);
    }

    // carlos is an account alice signed in with on this machine before (her earlier guest): the
    // server, which cannot know it, suggests him; "You may know" never shows him to her.
    void ownAccountsAreNeverSuggested() {
        // Set before the page opens, so the first suggestions it receives are already filtered by
        // these ids.
        f->accounts.own = {carlID, f->playerID};
        mainView()->showFriends();
        auto* friends = content<QVXFriendsViewController>();
        QVERIFY(friends);
        // Bobby's arrival proves that the suggestions have loaded. Without this wait, the absence
        // of carlos would also hold for a list that is still empty.
        QTRY_VERIFY_WITH_TIMEOUT(pseudos(friends->suggestedContacts()).contains(QStringLiteral("bobby")),
                                 5000);
        QVERIFY(!pseudos(friends->suggestedContacts()).contains(QStringLiteral("carlos")));
        // Equal sizes show that the grid holds what the page's filtered list holds, with no extra
        // card left in it.
        QCOMPARE(friends->kitSuggestionList()->items().size(), friends->suggestedContacts().size());
    }

    // "You may know" offers the players a friend request reaches: the other accounts, never the
    // robots the search finds.
    void youMayKnowOffersPeopleOnly() {
        mainView()->showFriends();
        auto* friends = content<QVXFriendsViewController>();
        QVERIFY(friends);
        QTRY_VERIFY_WITH_TIMEOUT(!friends->kitSuggestionList()->items().isEmpty(), 5000);
        QCOMPARE(pseudos(friends->kitSuggestionList()->items()),
                 (QStringList{QStringLiteral("bobby"), QStringLiteral("carlos")}));
    }

    // A friend who signs in after alice (as after a server restart, when she was back first) shows
    // online at once, and off again when her session ends, without alice opening her profile.
    void friendPresenceFollowsHerSessions() {
        QString error;
        // Dora's account is made after alice has signed in, so alice's session does not have her
        // until the friends are updated below.
        const qint64 doraID = f->local->state()
                                  .accounts()
                                  .create(QStringLiteral("dora@mail.localhost"), QStringLiteral("dora"),
                                          QStringLiteral("pw"), &error)
                                  ->playerID;
        // A friendship takes two changes: alice's side asks with pending, then dora's side answers
        // with friends. Both go straight into the server's store, and updateFriends makes the
        // session load the result.
        f->local->state().relations().change(f->playerID, doraID, local::LocalRelationStore::pending, {});
        f->local->state().relations().change(doraID, f->playerID, local::LocalRelationStore::friends, {});
        SessionPlayers& players = QVCore::sharedCore().players();
        players.updateFriends(false);
        QTRY_VERIFY_WITH_TIMEOUT(players.getPlayerWithID(doraID), 5000);
        QVERIFY(!players.getPlayerWithID(doraID)->connected());
        // Taken while dora is offline, so the count must rise by exactly one when she signs in and
        // return to this value when her session ends.
        const qint64 before = players.numConnectedFriends();

        auto dora = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*dora, "dora", "pw"));
        // The player is looked up again at every poll instead of being kept in a variable, so the
        // check holds even if the session replaces its object for her.
        QTRY_VERIFY_WITH_TIMEOUT(players.getPlayerWithID(doraID)->connected(), 8000);
        QCOMPARE(players.numConnectedFriends(), before + 1);
        // The session is ended on the server's side and dora's client does nothing, so the change
        // alice sees comes from the server alone.
        f->local->state().endSession(dora->sessionID());
        QTRY_VERIFY_WITH_TIMEOUT(!players.getPlayerWithID(doraID)->connected(), 8000);
        QCOMPARE(players.numConnectedFriends(), before);
    }

    // From the friends page, alice asks bob, whom "You may know" offers: he leaves the suggestions,
    // and his search row says the request is pending. Bob gets the request with its whole message,
    // its card showing that more follows than it holds.
    void requestFromTheFriendsPage() {
        mainView()->showFriends();
        auto* friends = content<QVXFriendsViewController>();
        QVERIFY(friends);
        // Bobby must first be among the suggestions, or his absence after the request would prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(pseudos(friends->suggestedContacts()).contains(QStringLiteral("bobby")),
                                 5000);
        QVXSearchKitViewController* kit = friends->kitSearch();
        searchNow(kit, QStringLiteral("BOBB"), 2);
        QTest::mouseClick(kit->cellAt(kit->searchTableView(), 0)->button(), Qt::LeftButton);
        QTRY_VERIFY(popover());
        // The sentence has 44 characters, so twelve copies make 528. The first 500 end just after
        // "Shall we play a ", and trimming that last space leaves 499. With no space at either
        // end, the text can be compared as a whole on bob's side even if it is trimmed on the way.
        const QString message = QString(QStringLiteral("Shall we play a few deals together tonight? "))
                                    .repeated(12)
                                    .left(500)
                                    .trimmed();
        popover()->txtView()->setPlainText(message);
        QTest::mouseClick(popover()->btnStaticArray().first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->local->state().relations().mask(f->playerID, bobID), 20, 5000);

        QTRY_VERIFY_WITH_TIMEOUT(!pseudos(friends->suggestedContacts()).contains(QStringLiteral("bobby")),
                                 5000);
        // The page's list and the grid's items are checked separately, since a correct list could
        // still leave an old card on display.
        QVERIFY(!pseudos(friends->kitSuggestionList()->items()).contains(QStringLiteral("bobby")));
        QTRY_VERIFY_WITH_TIMEOUT(kit->persons() && kit->persons()->value(0).relationMask == 20, 5000);
        QVXRoundedButton* pending = kit->cellAt(kit->searchTableView(), 0)->button();
        QVERIFY(pending->isVisible());
        QVERIFY(!pending->isEnabled());
        // Outer spaces around the button's text are ignored, so that padding does not affect the
        // comparison.
        QCOMPARE(pending->text().trimmed(), L(QStringLiteral("pending")));
        shot(QStringLiteral("friends_request_sent"));

        // Bob's side: the card of the request, its message cut with a mark.
        const QList<QVPlayerLightPtr> received = [&] {
            // Asks as bob through his own client and builds players from the raw answer. A call
            // that fails gives an empty object and so an empty list, which the size check below
            // reports.
            QList<QVPlayerLightPtr> list;
            const QJsonArray linked =
                LocalServerFixture::call(*bob, APIService::player, "getLinkedPlayersLight", QJsonObject())
                    .first.value_or(QJsonObject())
                    .value(QStringLiteral("results"))
                    .toArray();
            for (const QJsonValue& v : linked)
                list.append(QVPlayerLight::fromDictionary(v.toObject()));
            return list;
        }();
        QCOMPARE(received.size(), 1);
        // The message has reached bob complete, so the cut checked further down belongs to the
        // card's display and not to the data.
        QCOMPARE(received.first()->requestMessage().value_or(QString()), message);
        // A grid on its own, outside any page, with isRequest set so that it makes request cards.
        // Its fixed size limits the room the message has.
        QVXFriendKitViewController grid(QVXFriendKitViewController::Options{.isRequest = true});
        grid.resize(400, 260);
        grid.load(received);
        grid.show();
        auto* card = qobject_cast<FriendRequestGridViewItem*>(grid.gridView()->itemAt(0));
        QVERIFY(card);
        // Waits for the layout to give the message more than a single line's height; the shown
        // lines are read after that.
        QTRY_VERIFY(card->message()->height() > 20);
        const QStringList lines = card->message()->shownLines();
        QVERIFY(lines.size() >= 2);
        // U+2026 is the ellipsis. It must close the last shown line, and on failure the lines are
        // printed joined by bars.
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.join(u'|')));
        saveScreenshot(&grid, QStringLiteral("friends_request_card_long"));
    }

    // The search's tabs read whole on the search page and beside the suggestions on the friends
    // page, at the window's sizes: no title cut, every tab inside the window.
    void searchTabsReadWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("friendsPage");
        // Two sizes with two pages each give four rows, with the page and the size in the row's
        // name.
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("search page ") + name)) << size << false;
            QTest::newRow(qPrintable(QStringLiteral("friends page ") + name)) << size << true;
        }
    }
    void searchTabsReadWhole() {
        QFETCH(QSize, size);
        QFETCH(bool, friendsPage);
        QVXSearchKitViewController* kit = nullptr;
        if (friendsPage) {
            mainView()->showFriends();
            auto* friends = content<QVXFriendsViewController>();
            QVERIFY(friends);
            // Either way kit ends up as the same kind of controller, so the checks below serve
            // both pages.
            kit = friends->kitSearch();
        } else {
            kit = openSearchPage();
        }
        QVERIFY(kit);
        QVXTintedSegmentedControl* tabs = kit->searchSegmentedControl();
        QTRY_VERIFY(tabs->isVisible());
        // A loading screen holds the window's size until it is done.
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().isResizable(), 5000);
        f->window->resize(size);
        // A resize is only a request to the window system, so the size is awaited. The events
        // processed next let the layouts settle before any position is read.
        QTRY_COMPARE(f->window->size(), size);
        QCoreApplication::processEvents();
        const QRect window = f->window->rect();
        for (qint64 i = 0; i < tabs->numberOfSegments(); ++i) {
            QVXTintedSegmentButton* tab = tabs->buttonWithIndex(i);
            // Two independent checks: the button's own layout must report no cut, and the plain
            // width of the text must be less than the button's width.
            QVERIFY2(!tab->titleLayout(QSizeF(tab->size())).cut, qPrintable(tab->text()));
            QVERIFY2(QFontMetrics(tab->font()).horizontalAdvance(tab->text()) < tab->width(),
                     qPrintable(tab->text()));
            // The tab's corner is mapped into the window's coordinates, so that its whole
            // rectangle can be tested against the window's.
            QVERIFY(window.contains(QRect(tab->mapTo(f->window.get(), QPoint(0, 0)), tab->size())));
        }
    }

    // A search row beside the suggestions reads its player's whole name, whether it ends with a
    // button (a request pending) or without one (a friend).
    void searchRowReadsTheWholeName_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("friends");
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("friend ") + name)) << size << true;
            QTest::newRow(qPrintable(QStringLiteral("request pending ") + name)) << size << false;
        }
    }
    void searchRowReadsTheWholeName() {
        QFETCH(QSize, size);
        QFETCH(bool, friends);
        local::LocalRelationStore& relations = f->local->state().relations();
        // The relation is set before the page opens and the search runs, so the answer already
        // carries it. Pending alone leaves alice waiting for bob; his answer on top makes them
        // friends, and a friend's row has no button.
        relations.change(f->playerID, bobID, local::LocalRelationStore::pending, {});
        if (friends)
            relations.change(bobID, f->playerID, local::LocalRelationStore::friends, {});
        mainView()->showFriends();
        auto* page = content<QVXFriendsViewController>();
        QVERIFY(page);
        // As in the test of the tabs, the size can change only once the loading screen is done.
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QVXSearchKitViewController* kit = page->kitSearch();
        searchNow(kit, QStringLiteral("bobby"), 2);
        QTRY_COMPARE(rowPseudos(kit), QStringList{QStringLiteral("bobby")});
        QCoreApplication::processEvents();
        QVXSearchKitSearchCell* row = kit->cellAt(kit->searchTableView(), 0);
        QCOMPARE(row->button()->isVisible(), !friends);
        const QLabel* name = row->pseudo();
        QVERIFY2(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= name->width(),
                 qPrintable(QStringLiteral("%1 wide").arg(name->width())));
        // right() is the last pixel column inside the label, so a strict comparison with the
        // button's left edge means that the two share no column.
        if (!friends)
            QVERIFY(name->geometry().right() < row->button()->geometry().left());
    }

    // At 800 x 600 a name as long as a robot's or a series player's reads whole beside its button; a
    // longer one ends in an ellipsis, its whole text kept.
    void searchRowNameAt800x600_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        QTest::newRow("robot's length") << QStringLiteral("Robin North") << true;
        // As long as the series' own players, whom the search finds too; a prefix of its own.
        QTest::newRow("series player's length") << QStringLiteral("ZerieS07Player295") << true;
        QTest::newRow("longer") << QStringLiteral("maximiliandelacroixdupont") << false;
    }
    void searchRowNameAt800x600() {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        QString error;
        QVERIFY(f->local->state().accounts().create(QStringLiteral("other@mail.localhost"), name,
                                                    QStringLiteral("pw"), &error));
        mainView()->showFriends();
        auto* page = content<QVXFriendsViewController>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().isResizable(), 5000);
        f->window->resize(800, 600);
        QTRY_COMPARE(f->window->size(), QSize(800, 600));
        QVXSearchKitViewController* kit = page->kitSearch();
        searchNow(kit, name.left(4), 2);
        QTRY_COMPARE(rowPseudos(kit), QStringList{name});
        QCoreApplication::processEvents();
        QVXSearchKitSearchCell* row = kit->cellAt(kit->searchTableView(), 0);
        auto* label = qobject_cast<QVXPlayerPseudo*>(row->pseudo());
        QVERIFY(label);
        QVERIFY(label->geometry().right() < row->button()->geometry().left());
        const QFontMetrics metrics(label->font());
        QVERIFY(metrics.horizontalAdvance(label->shownText()) <= label->width());
        if (whole)
            QCOMPARE(label->shownText(), name);
        else
            QVERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
    }

    // A refused search shows the server's reason and empties the list; an address is found only whole.
    // The request's popover opens below the button at the row's end and stays inside the window,
    // even where the screen would have room beyond the window's edge.
    void requestPopoverInsideWindow() {
        QVXSearchKitViewController* kit = openSearchPage();
        QVERIFY(kit);
        searchNow(kit, QStringLiteral("BOBB"), 2);
        // The minimum size is lifted because the window could otherwise refuse to become 640 wide.
        f->window->setMinimumSize(0, 0);
        f->window->resize(640, 600);
        // With the window in the screen's corner, a wider screen has free room to its right. A
        // popover placed by the screen's limits alone could then run past the window's edge.
        f->window->move(0, 0);
        QTRY_COMPARE(f->window->width(), 640);
        QVXRoundedButton* add = kit->cellAt(kit->searchTableView(), 0)->button();
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(popover());
        const PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
        QTRY_VERIFY(frame->isVisible());
        // The window's rectangle is turned into screen coordinates, in which the popover's frame
        // is measured.
        const QRect window(f->window->mapToGlobal(QPoint(0, 0)), f->window->size());
        QVERIFY2(window.contains(frame->geometry()), qPrintable(QStringLiteral("popover at %1,%2 %3x%4")
                                                                    .arg(frame->x())
                                                                    .arg(frame->y())
                                                                    .arg(frame->width())
                                                                    .arg(frame->height())));
        // The button's last pixel row is at height - 1, so the frame has to begin strictly below
        // the button.
        QVERIFY(frame->geometry().top() > add->mapToGlobal(QPoint(0, add->height() - 1)).y());
    }

    // Takes in turn a pattern refused on the client, a friend request refused by the server, and
    // an address that matches nobody until it is given whole. It begins with a row found, so that
    // the emptied list can be told from one that was never filled.
    void refusedAndExactSearches() {
        QVXSearchKitViewController* kit = openSearchPage();
        QVERIFY(kit);
        searchNow(kit, QStringLiteral("bobby"), 2);
        QCOMPARE(kit->persons()->size(), 1);

        // The at sign is refused before anything is sent, for "All".
        kit->searchSegmentedControl()->setSelectedIndex(0);
        kit->searchTextfield()->setText(QStringLiteral("@bobby"));
        // Return is pressed here directly, since searchNow would wait for a request that is not
        // sent.
        const int before = searches();
        QTest::keyClick(kit->searchTextfield(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explStr, L(QStringLiteral("InvalidLoginFormat")));
        QCOMPARE(searches(), before);
        // A refusal leaves no list at all and no empty message. That differs from a search without
        // a match, further down, which gives a list of size 0 and shows the message.
        QVERIFY(!kit->persons());
        QCOMPARE(kit->searchTableView()->rowCount(), 0);
        QVERIFY(kit->noResult()->isHidden());
        // The popup is closed so that the next wait for one cannot be met by this one.
        wc().closePopup();

        // A request the server refuses reaches the central handler; the row stays as it was.
        LocalServerFixture::call(*bob, APIService::player, "setLink",
                                 QJsonObject{{"playerID", f->playerID}, {"mask", 8}});
        searchNow(kit, QStringLiteral("bobby"), 2);
        QVXRoundedButton* add = kit->cellAt(kit->searchTableView(), 0)->button();
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(popover());
        // Taken after bob's own setLink, which is in the same log, so the one more expected below
        // is alice's request.
        const int links = int(f->local->server().requestsTo("player", "setLink").size());
        QTest::mouseClick(popover()->btnStaticArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(int(f->local->server().requestsTo("player", "setLink").size()), links + 1);
        // The server kept nothing of the refused request: the mask from alice towards bob is 0,
        // and her button can still be pressed.
        QCOMPARE(f->local->state().relations().mask(f->playerID, bobID), 0);
        QVERIFY(kit->cellAt(kit->searchTableView(), 0)->button()->isEnabled());
        wc().closePopup();

        // Type 3 searches by address. "carl@mail" is only the start of one and finds nobody, while
        // the full address finds carlos whatever its case.
        searchNow(kit, QStringLiteral("carl@mail"), 3);
        QCOMPARE(kit->persons()->size(), 0);
        QVERIFY(kit->noResult()->isVisible());
        searchNow(kit, QStringLiteral("CARL@mail.localhost"), 3);
        QCOMPARE(rowPseudos(kit), QStringList{QStringLiteral("carlos")});
        QVERIFY(kit->noResult()->isHidden());
    }

    // Nobody stands behind a robot the search finds, so nobody could answer a friend request: the
    // player is told at once, instead of a request left pending for ever.
    void robotFoundIsNoFriend() {
        QVXSearchKitViewController* kit = openSearchPage();
        QVERIFY(kit);
        searchNow(kit, QStringLiteral("Robot North"), 2);
        QCOMPARE(rowPseudos(kit), QStringList{QStringLiteral("Robot North")});
        const qint64 robotID = kit->persons()->first().playerID;
        QTest::mouseClick(kit->cellAt(kit->searchTableView(), 0)->button(), Qt::LeftButton);
        QTRY_VERIFY(popover());
        QTest::mouseClick(popover()->btnStaticArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explStr, L(QStringLiteral("Player invalid link")));
        QCOMPARE(f->local->state().relations().mask(f->playerID, robotID), 0);
        QCOMPARE(kit->cellAt(kit->searchTableView(), 0)->button()->title().trimmed(),
                 L(QStringLiteral("add")));
        wc().closePopup();
    }

    // The wait after typing, on a clock the test moves: three characters start nothing, the fourth
    // two seconds, each keystroke or type change starts them again; Return with three characters
    // shows the popup and sends nothing.
    void typingWaits() {
        QVXSearchKitViewController* kit = openSearchPage();
        QVERIFY(kit);
        // The clock starts at the present time and moves on only by advance(), so the two seconds
        // can be crossed exactly, without real waiting.
        ManualClock clock(QDateTime::currentDateTimeUtc());
        QLineEdit* field = kit->searchTextfield();
        QTest::keyClicks(field, QStringLiteral("bob"));
        QVERIFY(!kit->searchPending());
        const int before = searches();
        QTest::keyClicks(field, QStringLiteral("b"));
        QVERIFY(kit->searchPending());
        // On the test's clock the fourth character is typed at 0, "y" at 1.5 and the type changes
        // at 3.0. At 4.5 only 1.5 seconds have passed since the last change and nothing may be
        // sent; at 5.1 it is 2.1, and the search goes out. Without the restarts it would have gone
        // at 2.0.
        clock.advance(1.5);
        // The short real pause runs the event loop, giving the kit a chance to notice the moved
        // clock before the count is checked.
        QTest::qWait(250);
        QTest::keyClicks(field, QStringLiteral("y"));
        clock.advance(1.5);
        QTest::qWait(250);
        QCOMPARE(searches(), before);
        kit->searchSegmentedControl()->btnSelected(kit->searchSegmentedControl()->buttonWithIndex(2));
        clock.advance(1.5);
        QTest::qWait(250);
        QCOMPARE(searches(), before);
        clock.advance(0.6);
        // One request for all the typing and the change of type, not one per change.
        QTRY_COMPARE_WITH_TIMEOUT(searches(), before + 1, 5000);
        QVERIFY(!kit->searchPending());
        // The request carries the type chosen during the wait, not the one in force when typing
        // began.
        QCOMPARE(f->local->server().requestsTo("player", "searchPlayer").last().json().value("type").toInt(),
                 2);
        QTRY_VERIFY_WITH_TIMEOUT(kit->persons() && kit->persons()->size() == 1, 5000);

        // Back to three characters: nothing waits; Return asks for more and empties the list.
        QTest::keyClick(field, Qt::Key_Backspace);
        // The second backspace brings "bobby" down to "bob", below the four characters a search
        // needs.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!kit->searchPending());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(popup());
        QCOMPARE(popup()->explStr, L(QStringLiteral("quatrecharacteresmini")));
        QVERIFY(!kit->persons());
        QCOMPARE(kit->searchTableView()->rowCount(), 0);
        // Five seconds are well past the wait of two, so a search still pending would be sent now
        // and raise the count.
        clock.advance(5);
        QTest::qWait(250);
        QCOMPARE(searches(), before + 1);
    }

    // The grid's spinner: one while the players list loads, whatever the number of loads, gone at
    // the first load after; the empty message shows with it.
    void gridSpinner() {
        QVXFriendKitViewController::Options options;
        options.noResultMessage = QStringLiteral("Nobody");
        QVXFriendKitViewController grid(options);
        grid.resize(400, 300);
        bool loading = true;
        // The probe reads loading by reference, so changing the variable later alters what the
        // next load is told.
        grid.setLoadingProbe([&] { return loading; });
        grid.load({});
        QVERIFY(grid.activity());
        QVXActivityIndicator* first = grid.activity();
        // The grid has not been shown yet, so isVisible() would be false for all its children.
        // isHidden() tells whether the message itself was hidden.
        QVERIFY(!grid.noResult()->isHidden());
        QCOMPARE(grid.activity()->size(), QSize(60, 60));
        grid.load({});
        // The second load must keep the same spinner object. The count of children below rules out
        // another one beside it.
        QCOMPARE(grid.activity(), first);
        QCOMPARE(grid.findChildren<QVXActivityIndicator*>().size(), 1);
        // Changing the flag does nothing by itself; the spinner goes when the next load asks the
        // probe.
        loading = false;
        const QVPlayerLightPtr ann = QVPlayerLight::playerWithDictionary(
            QJsonObject{{"playerID", 7}, {"pseudo", "ann"}, {"connected", false}});
        grid.load({ann});
        QVERIFY(!grid.activity());
        QVERIFY(grid.noResult()->isHidden());
        grid.show();
        QTRY_VERIFY(grid.gridView()->itemAt(0));
        auto* card = static_cast<FriendGridViewItem*>(grid.gridView()->itemAt(0));
        // A player who is not connected is drawn at half opacity. The test of the reused cards
        // checks the full 1.0 for one who is.
        QCOMPARE(card->pseudoOpacity(), 0.5);
    }

    // The friends band is dark blue: a card's name is drawn in the colour the page gives it, not in
    // the dark text of the grid's viewport.
    void gridNamesTakeThePageColour() {
        QVXFriendKitViewController grid({});
        grid.setLoadingProbe([] { return false; });
        grid.setTextColor(Qt::white);
        grid.resize(330, 260);
        grid.show();
        grid.load({QVPlayerLight::playerWithDictionary(
            QJsonObject{{"playerID", 7}, {"pseudo", "ann"}, {"connected", true}})});
        QTRY_VERIFY(grid.gridView()->itemAt(0));
        const QLabel* name = static_cast<FriendGridViewItem*>(grid.gridView()->itemAt(0))->texte();
        QCOMPARE(name->palette().color(name->foregroundRole()), QColor(Qt::white));
    }

    // A request's card keeps its avatar, name, message and answers one under the other whatever
    // the message's length: a long one is cut short with an ellipsis, never drawn over the name.
    void requestCardStacksItsParts_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << QStringLiteral("hi");
        QTest::newRow("long") << QStringLiteral(
            "Hello Player! We met at the Tuesday club last week, I sat North "
            "at table three. Would you like to be friends and play a duel?");
    }
    void requestCardStacksItsParts() {
        QFETCH(QString, message);
        FriendRequestGridViewItem card;
        card.resize(120, 220);
        card.fill(QVPlayerLight::playerWithDictionary(QJsonObject{
                      {"playerID", 7}, {"pseudo", "ann"}, {"connected", true}, {"requestMessage", message}}),
                  QVColors::textOnBackground(), false);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QRect avatar = card.avatar()->geometry();
        const QRect name = card.texte()->geometry();
        const QRect text = card.message()->geometry();
        const QRect accept = card.btnAccept()->geometry();
        // The name tucks 3 points under the avatar, as the card is drawn.
        QCOMPARE(name.top(), avatar.bottom() + 1 - 3);
        QVERIFY(text.top() >= name.bottom() && text.bottom() < accept.top());
        QVERIFY(card.rect().contains(accept));
        QCOMPARE(card.message()->text(), message);
    }

    // Many players: only the cards in view exist, and scrolling fills them again.
    void gridReusesCards() {
        QVXFriendKitViewController grid({});
        grid.setLoadingProbe([] { return false; });
        grid.resize(330, 260); // three cards to a row, two rows
        QList<QVPlayerLightPtr> players;
        // Ids run from 100 to 159, so item 30 has to carry player 130. That is how the check after
        // scrolling knows the card was filled for the right player.
        for (int i = 0; i < 60; ++i)
            players << QVPlayerLight::playerWithDictionary(QJsonObject{
                {"playerID", 100 + i}, {"pseudo", QStringLiteral("p%1").arg(i)}, {"connected", true}});
        grid.show();
        grid.load(players);
        QTRY_VERIFY(grid.gridView()->itemAt(0));
        QCOMPARE(grid.gridView()->columns(), 3);
        // Two rows of three make six cards, and nine leaves room for one further row. After
        // scrolling the limit is twelve, one row more, still far below the sixty players.
        QVERIFY(grid.gridView()->cardCount() <= 9);
        // Item 30 is in row 10 counted from 0, far below the view, so it has no card until the
        // grid scrolls there.
        QVERIFY(!grid.gridView()->itemAt(30));
        grid.gridView()->scrollToItem(30);
        auto* card = static_cast<FriendGridViewItem*>(grid.gridView()->itemAt(30));
        QVERIFY(card);
        QCOMPARE(card->player()->playerID(), 130);
        QVERIFY(grid.gridView()->cardCount() <= 12);
        QCOMPARE(card->pseudoOpacity(), 1.0);
    }

    // The Facebook tab with the stand-in: the contacts, friends first; "add" opens the feed dialog.
    void facebookTab() {
        FakeFacebook fb;
        QVERIFY(fb.listen());
        MemorySecretStore secrets;
        RecordingBrowser browser;
        auto manager =
            std::make_unique<FacebookManager>(QStringLiteral("1234"), &secrets, &UserDefaults::standard());
        // Both hosts are set to the local server, so the requests go there. Page loads go to the
        // recording browser, and the test itself plays the answers of the dialogs.
        manager->setHosts(fb.baseUrl(), fb.baseUrl());
        manager->setBrowser(&browser);
        Facebook::installShared(std::make_unique<Facebook>(std::move(manager)));
        Facebook& facebook = Facebook::sharedInstance();
        // The shared instance is in place and ready before the page opens, so the page finds it
        // when it is built.
        QTRY_VERIFY_WITH_TIMEOUT(facebook.manager().isReady(), 5000);

        mainView()->showFriends();
        auto* friends = content<QVXFriendsViewController>();
        QVERIFY(friends);
        QVXSearchKitViewController* kit = friends->kitSearch();
        QVERIFY(kit->btnFacebook()->isVisible());
        QTest::mouseClick(kit->btnFacebook(), Qt::LeftButton);
        QVERIFY(kit->fbSearch()->isVisible());
        QVERIFY(!kit->viewSearch()->isVisible());
        // The login has to ask the browser for a page before the test hands over a token in its
        // place.
        QTRY_VERIFY_WITH_TIMEOUT(!browser.loads.isEmpty(), 5000);
        facebook.manager().dialogDidReturnWithToken(fb.issueToken({"email", "user_friends"}), 3600,
                                                    std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(kit->facebookTableView()->rowCount() == 2, 5000);
        QVERIFY(kit->noResultFacebook()->isHidden());
        // The contact who has the app comes first and the one without it last, which is the order
        // the rows below rely on.
        QCOMPARE(kit->persons()->first().fbID, QStringLiteral("fb-2002"));
        QVERIFY(kit->persons()->first().fbInstalled);
        QVERIFY(!kit->persons()->last().fbInstalled);
        // The activity window must be gone before the picture is taken.
        QTRY_VERIFY(!wc().activityWindow());
        shot(QStringLiteral("friends_facebook"));

        // Inviting needs a further permission, so the click first loads one more page. Once the
        // test returns a token that includes publish_actions, the next load has to be the feed
        // dialog.
        const qsizetype loads = browser.loads.size();
        // Row 1 is the last of the two, the contact without the app, so its button invites.
        QVXSearchKitSearchCell* invitable = kit->cellAt(kit->facebookTableView(), 1);
        QVERIFY(invitable->button()->isVisible());
        QTest::mouseClick(invitable->button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(browser.loads.size(), loads + 1, 5000);
        facebook.manager().dialogDidReturnWithToken(
            fb.issueToken({"email", "user_friends", "publish_actions"}), 3600, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(browser.loads.last().path() == QLatin1String("/dialog/feed"), 5000);

        // Back to the service's search, which takes the focus.
        QTest::mouseClick(kit->btnQuavindel(), Qt::LeftButton);
        QVERIFY(kit->viewSearch()->isVisible());
        QTRY_VERIFY(kit->searchTextfield()->hasFocus());
    }
};

// Supplies main() with a QApplication, since QtWidgets is in use. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFriendsScreen)
#include "tst_friendsscreen.moc"
