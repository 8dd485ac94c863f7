/*
 * Drives the community page in a real window and checks it from two sides: what the widgets show
 * and what the local server was asked. Before a test, init signs alice in, makes bob her friend,
 * connects him and opens the main screen; cleanup takes this down again, the window's shared parts
 * first and the fixture last. The page tests take the page from openCommunity, click a menu row
 * through choose, wait in loaded for the fetch to end, and then read rows or recorded requests.
 * seriesPopup and tableWidth build their widgets directly, without the page.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "TestGameServer.h"

#include "community/PlayerListRules.h"
#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "records/ConnectedPlayer.h"
#include "server/ContextInfo.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/community/QVXCommunityMenuCell.h"
#include "ui/community/QVXCommunityViewController.h"
#include "ui/community/QVXConnectedPlayerViewController.h"
#include "ui/community/QVXCountriesViewController.h"
#include "ui/community/QVXCountryCell.h"
#include "ui/community/QVXPopupSeriesBids.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The key under which the players table files its rows; listed and loaded both ask the table by
// it.
const QString kConnected = QStringLiteral("connected");

// Reads the values the table holds rather than the cells it draws, so rows scrolled out of view
// count too. The order is the table's own, which the comparisons rely on.
QStringList listed(QVXConnectedPlayerViewController* list) {
    QStringList out;
    for (const QVariant& item : list->tableView()->valuesForKey(kConnected))
        out << item.value<ConnectedPlayerPtr>()->pseudo();
    return out;
}

// Takes the names from the cells' labels, top to bottom, so a comparison covers both the sort
// order and the text the player sees.
QStringList countryNames(QVXCountriesViewController* screen) {
    QStringList out;
    for (int row = 0; row < screen->tableView()->rowCount(); ++row)
        out << screen->cellAt(row)->nameLabel()->text();
    return out;
}

// The series popup as its own type, which popover() cannot give. Null means that no popover is
// open or that it holds something else, so waiting for null is how a test sees the popup close.
QVXPopupSeriesBids* seriesPopover() {
    PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
    return frame ? qobject_cast<QVXPopupSeriesBids*>(frame->content()) : nullptr;
}

} // namespace

// The community page on alice's signed-in session against the local server, with real widgets; bob
// is connected through a client of his own and is alice's friend.
class TestCommunityPage : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // Held for the whole test because bob has to count as connected while the lists are read.
    // cleanup drops it while the server inside f still exists.
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = 0;

    void shot(const QString& name) { saveScreenshotsAtSizes(f->window.get(), name, 40); }

    // Looks at what the server recorded, so call it once loaded has returned true; earlier it may
    // give the request before. With no request recorded the object is empty, and a check on a
    // field fails as an ordinary comparison.
    QJsonObject lastRequest(const char* endPoint) const {
        const auto requests =
            f->local->server().requestsTo(QStringLiteral("player"), QLatin1String(endPoint));
        return requests.isEmpty() ? QJsonObject() : requests.last().json();
    }

    int requests(const char* endPoint) const {
        return int(f->local->server().requestsTo(QStringLiteral("player"), QLatin1String(endPoint)).size());
    }

    // Null when the window shows another kind of screen. After leaving the page, call this again
    // and drop the old pointers, as connectedLists and countries do.
    QVXCommunityViewController* openCommunity() {
        mainView()->showCommunity();
        return content<QVXCommunityViewController>();
    }

    // The click is delivered before the next line runs, so the current screen can be read at once.
    // A row that is no choice leaves the earlier screen in place, and a screen of another type
    // comes back as null.
    template <typename T> T* choose(QVXCommunityViewController* page, int row) {
        QTest::mouseClick(page->menuCell(row), Qt::LeftButton);
        return qobject_cast<T*>(page->currentViewController());
    }

    // Waits for the list's first page and the title that comes with it.
    bool loaded(QVXConnectedPlayerViewController* list, int count) {
        // A failed cast in choose ends up here as null and becomes a plain test failure.
        if (!list)
            return false;
        QVXTableView* table = list->tableView();
        return qv::test::waitFor(
            [&] {
                // The total is part of the condition because a table that changes its filter may
                // still hold the previous answer. Going from alice's series to SNC, the old total
                // of 2 does not match the wanted 0, so the wait goes on until the new answer is
                // in.
                return table->loadedForKey(kConnected) && !table->isLoadingForKey(kConnected) &&
                       table->totalForKey(kConnected) == count;
            },
            5000);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        // Alice lives in the United Kingdom, which then has the most players.
        f->account->profile.insert(QStringLiteral("countryCode"), QStringLiteral("GB"));
        QString error;
        bobID = f->local->state()
                    .accounts()
                    .create(QStringLiteral("bob@mail.localhost"), QStringLiteral("bob"), QStringLiteral("pw"),
                            &error)
                    ->playerID;
        QVERIFY(f->signIn(5000));
        auto& relations = f->local->state().relations();
        // Friendship takes two steps: bob's side asks, then alice's side accepts. The mask
        // compared below must equal friends exactly, so a pending bit left over from the first
        // step would fail init.
        relations.change(bobID, f->playerID, LocalRelationStore::pending, {});
        relations.change(f->playerID, bobID, LocalRelationStore::friends, {});
        QCOMPARE(relations.mask(f->playerID, bobID), qint64(LocalRelationStore::friends));
        bob = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, "bob", "pw"));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        // showMainScreen registers the community screens again for the next test. The shared
        // popups go before the session and the window they were shown in.
        ScreenFactory::unregisterScreen(QVXCommunityViewController::kScreenClass);
        QVXPopupManager::resetShared();
        bob.reset();
        f->stopSession();
        f.reset();
    }

    // All players, then alice's series and a pick in the series popup, her country and her friends.
    void connectedLists() {
        QVXCommunityViewController* page = openCommunity();
        QVERIFY(page);
        QCOMPARE(page->titleLabel()->text(), L(QStringLiteral("Community")));
        // Row 1 is all players, the choice a newly opened page starts with.
        QCOMPARE(page->selectedRowIndex(), 1);
        auto* all = qobject_cast<QVXConnectedPlayerViewController*>(page->currentViewController());
        QVERIFY(loaded(all, 2));
        QCOMPARE(listed(all), (QStringList{"alice", "bob"}));
        QCOMPARE(all->pageTitle()->text(), QStringLiteral("2 players online"));
        QVERIFY(all->comboBoxView()->isHidden() && all->comboBidView()->isHidden());
        QVERIFY(all->tableView()->selectionModel()->selectedIndexes().isEmpty());
        // The menu read the counters of the server's context when it was made.
        const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
        QVERIFY(context);
        // Alice at least; bob signed in after her.
        QVERIFY(context->nbPlayerConnected() >= 1);
        QCOMPARE(context->nbCountryCode(), 3);
        QVERIFY(page->menuCell(0)->text().text().endsWith(
            QStringLiteral("(%1)").arg(context->nbPlayerConnected())));
        // Row 6 carries the country counter, 3 here, and opens the countries; row 7 has no arrow
        // and opens nothing.
        QVERIFY(page->menuCell(6)->text().text().startsWith(QStringLiteral("3 ")));
        QVERIFY(page->menuCell(1)->hasArrow() && !page->menuCell(7)->hasArrow());
        shot(QStringLiteral("community_all"));

        // A counter row is no choice.
        QCOMPARE(choose<QVXConnectedPlayerViewController>(page, 7), all);
        QCOMPARE(page->selectedRowIndex(), 1);

        auto* serie = choose<QVXConnectedPlayerViewController>(page, 3);
        QVERIFY(serie && serie != all);
        QVERIFY(loaded(serie, 2));
        // The first request already carries alice's own series, before she picks one in the popup.
        QCOMPARE(lastRequest("getConnectedPlayers").value("serie").toString(), QStringLiteral("S07"));
        QCOMPARE(listed(serie), (QStringList{"alice", "bob"}));
        QVERIFY(serie->comboBidView()->isVisible());
        shot(QStringLiteral("community_serie"));
        QTest::mouseClick(serie->comboBidButton(), Qt::LeftButton);
        QTRY_VERIFY(seriesPopover());
        QTest::mouseClick(seriesPopover()->buttons().last(), Qt::LeftButton);
        QTRY_VERIFY(!seriesPopover());
        QCOMPARE(serie->serie(), std::optional<QString>(QStringLiteral("SNC")));
        // Nobody connected plays in SNC, so the list empties and the view for no results has to
        // appear.
        QVERIFY(loaded(serie, 0));
        QCOMPARE(lastRequest("getConnectedPlayers").value("serie").toString(), QStringLiteral("SNC"));
        QVERIFY(!serie->tableView()->noResultView()->isHidden());

        auto* country = choose<QVXConnectedPlayerViewController>(page, 2);
        // The screen starts on the country of the machine's environment, put through the same
        // filter rule the screen uses, so the expected code is computed here and not written down.
        const QString code = *PlayerListRules::countryFilter(EnvInfo::getCountryCode());
        QVERIFY(country);
        QCOMPARE(country->countryCode(), std::optional<QString>(code));
        QVERIFY(country->comboBoxView()->isVisible() && country->comboBox()->isEnabled());
        QCOMPARE(country->comboBox()->currentText(), LocaleText::countryName(code).value_or(QString()));
        QVERIFY(loaded(country, 0));
        QCOMPARE(lastRequest("getConnectedPlayers").value("countryCode").toString(), code);
        shot(QStringLiteral("community_country"));
        // Another country from the list filters on it.
        const qsizetype gb = country->sortedCountryCodes().indexOf(QStringLiteral("GB"));
        QVERIFY(gb >= 0);
        // Changing the index stands for a pick in the box. The total goes from 0 to 1, which is
        // what loaded waits for: alice has GB in her profile, bob does not show up under it.
        country->comboBox()->setCurrentIndex(int(gb));
        QVERIFY(loaded(country, 1));
        QCOMPARE(listed(country), QStringList{QStringLiteral("alice")});

        auto* friends = choose<QVXConnectedPlayerViewController>(page, 4);
        QVERIFY(loaded(friends, 1));
        QVERIFY(lastRequest("getConnectedPlayers").value("myFriends").toBool());
        QCOMPARE(listed(friends), QStringList{QStringLiteral("bob")});
        shot(QStringLiteral("community_friends"));

        // Leaving and coming back shows all players again.
        mainView()->showHome(false);
        // The page pointer is taken afresh here, and the choice is back on row 1 although friends
        // was chosen before leaving.
        page = openCommunity();
        QVERIFY(page);
        QCOMPARE(page->selectedRowIndex(), 1);
        QVERIFY(loaded(qobject_cast<QVXConnectedPlayerViewController*>(page->currentViewController()), 2));
    }

    // The countries sorted by players stay so after leaving the page; a failed fetch shows the
    // error and an empty table.
    void countries() {
        QVXCommunityViewController* page = openCommunity();
        QVERIFY(page);
        auto* screen = choose<QVXCountriesViewController>(page, 6);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->tableView()->rowCount() > 0, 5000);
        // No "00", no three-letter code; the names in order, ignoring case.
        QStringList byName = countryNames(screen);
        QStringList expected = byName;
        // The same three names sorted by the rule the screen should follow; if the screen sorted
        // with case, the two lists could differ.
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(byName, expected);
        QCOMPARE(byName.size(), 3);
        QVERIFY(screen->lgdCountry()->text().endsWith(QStringLiteral("\u25BC")));
        // With three rows, index 2 is the last one, and the last row draws no separator.
        QVERIFY(!screen->cellAt(2)->drawSeparator() && screen->cellAt(0)->drawSeparator());
        QCOMPARE(screen->tableViewWidth(), 400);
        shot(QStringLiteral("community_countries"));

        const int reloads = screen->reloadCount();
        QTest::mouseClick(screen->lgdCountry(), Qt::LeftButton);
        // The list is already sorted by name, so a click on that heading must not reload the
        // table.
        QCOMPARE(screen->reloadCount(), reloads);
        QTest::mouseClick(screen->lgdNumber(), Qt::LeftButton);
        QCOMPARE(QVCore::sharedCore().players().playersByCountrySortType(), PlayerListRules::kByPlayers);
        QVERIFY(screen->lgdNumber()->text().endsWith(QStringLiteral("\u25BC")));
        const QStringList byPlayers = countryNames(screen);
        QCOMPARE(byPlayers.size(), 3);
        // Only the first place is checked, since the order among the other two countries is not
        // what this test is about.
        QCOMPARE(byPlayers.first(), LocaleText::countryName(QStringLiteral("GB")).value_or(QString()));
        QCOMPARE(screen->cellAt(0)->numberLabel()->text(), QStringLiteral("2"));

        const int fetches = requests("getListCountryPlayer");
        mainView()->showHome(false);
        page = openCommunity();
        screen = choose<QVXCountriesViewController>(page, 6);
        QVERIFY(screen);
        QCOMPARE(countryNames(screen), byPlayers);
        QVERIFY(screen->lgdNumber()->text().endsWith(QStringLiteral("\u25BC")));
        // An unchanged request count shows that the list came from the one kept in the session's
        // players, with its sort order, and not from a second fetch that happened to give the same
        // rows.
        QCOMPARE(requests("getListCountryPlayer"), fetches);

        // Without a kept list the fetch runs again, and fails.
        QVCore::sharedCore().players().setPlayersByCountry(std::nullopt);
        // Has to be in place before the countries are opened again, as opening them starts the
        // fetch.
        f->local->server().setAnswer(
            QStringLiteral("player"), QStringLiteral("getListCountryPlayer"),
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), "x"));
        // The countries are on show already, so going by way of row 1 makes the next click on row
        // 6 a real change of screen.
        choose<QVXConnectedPlayerViewController>(page, 1);
        screen = choose<QVXCountriesViewController>(page, 6);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentPopup(), 5000);
        QCOMPARE(screen->tableView()->rowCount(), 0);
        // After the failure the screen has no list at all, which is different from a list with no
        // countries in it.
        QVERIFY(!screen->countries());
    }

    // A pick is recorded with or without a handler, and each click calls the handler.
    void seriesPopup() {
        QVXPopupSeriesBids popup;
        popup.loadViewIfNeeded();
        QCOMPARE(popup.buttons().size(), 13);
        // The last button's object name ends in SNO while the series it picks is SNC, as the calls
        // below show. Look buttons up by one or the other, not by a name built from the series.
        QCOMPARE(popup.buttons().last()->objectName(), QStringLiteral("btnSNO"));
        QTest::mouseClick(popup.buttons().at(5), Qt::LeftButton);
        QCOMPARE(popup.currentSerie(), std::optional<QString>(QStringLiteral("S05")));
        QStringList calls;
        popup.setBtnHandler(
            [&calls](QVXPopupSeriesBids* p) { calls << p->currentSerie().value_or(QString()); });
        QTest::mouseClick(popup.buttons().last(), Qt::LeftButton);
        QTest::mouseClick(popup.buttons().last(), Qt::LeftButton);
        // Two clicks on the same button give two calls: the handler runs per click, not per change
        // of series.
        QCOMPARE(calls, (QStringList{"SNC", "SNC"}));
        QTest::mouseClick(popup.buttons().first(), Qt::LeftButton);
        QCOMPARE(calls.last(), QStringLiteral("TOP"));
    }

    // The tables keep 400 points and shrink in a narrower view.
    void tableWidth_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("table");
        // The table gets the smaller of the view's width and 400: a view of 300 gives 300, one of
        // 900 gives 400.
        QTest::newRow("narrow") << 300 << 300;
        QTest::newRow("wide") << 900 << 400;
    }
    void tableWidth() {
        QFETCH(int, view);
        QFETCH(int, table);
        QVXConnectedPlayerViewController list;
        QVXCountriesViewController countries;
        // The two screens have different types, so the casts give the list a common one; without
        // them the loop does not compile.
        for (QVXViewController* screen :
             {static_cast<QVXViewController*>(&list), static_cast<QVXViewController*>(&countries)}) {
            screen->loadViewIfNeeded();
            screen->resize(view, 500);
        }
        // These screens are never put in a window, so the test asks for the layout itself after
        // the resize.
        list.updateTableViewFrame(false);
        countries.updateTableViewFrame(false);
        QCOMPARE(list.tableViewWidth(), table);
        QCOMPARE(countries.tableViewWidth(), table);
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc output is included
// after it because the test class is declared in a source file, not in a header.
QTEST_MAIN(TestCommunityPage)
#include "tst_communitypage.moc"
