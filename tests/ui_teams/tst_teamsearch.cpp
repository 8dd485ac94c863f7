/*
 * Drives the team screens through real clicks and key strokes, then checks both what the widgets
 * show and which request bodies the local server recorded. A new fixture is built before each test
 * function and data row and dropped afterwards, so request counts and memberships do not carry
 * over. Tests change the server's store directly to set a scene, wait until the session has caught
 * up, then open a screen. The QTRY checks wait for things that arrive through the event loop,
 * while plain checks state what must hold at that very moment. Waiting for activityHolds to reach
 * 0 separates one step's request from the next step's input.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "LocalServerFixture.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamSearchRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalRelationStore.h"

#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamLight.h"
#include "session/SessionPlayers.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/QVXTableView.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/QVXCreateTeamViewController.h"
#include "ui/teams/QVXEditTeamDescriptionViewController.h"
#include "ui/teams/QVXTCTeamSearchCell.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamSearchPlayerCell.h"
#include "ui/teams/QVXTeamSearchPlayerViewController.h"
#include "ui/teams/QVXTeamSearchViewController.h"
#include "ui/teams/QVXTeamViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamCountryFilter.h"
#include "ui/teams/TeamDescriptionEdit.h"
#include "ui/teams/TeamEditTitleTextField.h"
#include "ui/teams/TeamScreens.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

using namespace qv;
using namespace qv::test;
using local::LocalTeamStore;

namespace {

// Looks the popup up afresh on every call, so a QTRY check around it can see one come or go. The
// cast gives null when there is no popup and also when the current one is of another class, so a
// null here does not by itself mean that nothing is shown.
QVXPopupBasic* searchPopup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

} // namespace

// The team and player searches, founding a team and the description popup, on a signed-in
// session against the local server with real widgets.
class TestTeamSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeScreenFixture> f;

    // The server's side of the data. A change made here bypasses the client, whose session learns
    // of it later, which is why tests wait on sessionTeamIs after setMembership.
    LocalTeamStore& teams() { return f->local->teams(); }
    // Parses the recorded requests again on every call, so the size can be polled as a counter and
    // last() is the newest body. Check the size before calling first() or last(), which must not
    // be used on an empty list.
    QList<QJsonObject> bodies(const QString& endPoint) {
        QList<QJsonObject> out;
        for (const auto& r : f->local->server().requestsTo("team", endPoint))
            out << r.json();
        return out;
    }
    // Takes one picture per window size, named for example team_search_1280x800. A failed wait in
    // here returns from this helper alone by default: the test is marked failed, but its body
    // carries on after the call.
    void shots(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            f->screenshot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), size);
        }
    }
    // The session holds the team before a screen opens, so the reload that the change brings does
    // not rebuild a list under a check.
    static bool sessionTeamIs(const QString& teamID) {
        // False while the session has no team data or no team yet, so it can be polled from the
        // moment the store is changed.
        const TeamChampionshipDataPtr d = QVCore::sharedCore().teamData();
        return d && d->team() && d->team()->ID() == teamID;
    }
    // The teamless view is a child of the teams home and not a screen of its own, hence the two
    // steps. Null while another screen is shown or while the home shows a different child.
    QVXTeamlessViewController* teamless() {
        auto* home = f->shown<QVXTeamsHomeViewController>();
        return home ? dynamic_cast<QVXTeamlessViewController*>(home->currentViewController()) : nullptr;
    }
    // The counterpart of teamless() for a player who has a team: the home is the same screen, and
    // the type of its current child tells which of the two states it is in.
    QVXTeamMemberViewController* member() {
        auto* home = f->shown<QVXTeamsHomeViewController>();
        return home ? dynamic_cast<QVXTeamMemberViewController*>(home->currentViewController()) : nullptr;
    }
    // Finds an entry by its localised text, so the order of the entries does not matter. The
    // search starts at row 2, and the wait for more than two rows makes sure that there is an
    // entry to look at.
    void clickTeamlessEntry(const QString& key) {
        QTRY_VERIFY(teamless() && teamless()->tableview()->rowCount() > 2);
        QTableWidget* table = teamless()->tableview();
        for (int r = 2; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key)) {
                // Selecting the row is what opens the entry. The table may go away with the screen
                // change, so nothing touches it afterwards.
                table->selectRow(r);
                return;
            }
        QFAIL("no such entry");
    }

private Q_SLOTS:
    // Numbers and names formatted through the default locale then read the same whatever the
    // machine's own settings are.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        f = std::make_unique<ModeScreenFixture>();
        // The window size is chosen from the name of the data row, so a row meant for the small
        // window must be called exactly "800x600". Tests without data have a null tag, which
        // qstrcmp treats as different, and they start at 1280x800.
        const bool small = qstrcmp(QTest::currentDataTag(), "800x600") == 0;
        QVERIFY(f->startOnMain(small ? QSize(800, 600) : QSize(1280, 800)));
        // Must come before a test body runs, because the tests ask ScreenFactory for team screens
        // by their constants.
        TeamScreens::registerScreens();
    }
    void cleanup() {
        // Runs after a failed test as well, so the next one still starts from a new fixture. The
        // fixture is stopped while it is whole and destroyed after that.
        f->stop();
        f.reset();
    }

    // The running count of listTeams requests is the thread of this test: 1 on opening, 2 after
    // typing, 3 by the button, 4 on clearing, 5 and 6 for a country set and removed, 7 on coming
    // back. A request too many at one step puts the later counts off.
    void teamSearchTyping() {
        f->main()->showTeamChampionship();
        clickTeamlessEntry(QStringLiteral("joinTeam"));
        QTRY_VERIFY(f->shown<QVXTeamSearchViewController>());
        auto* s = f->shown<QVXTeamSearchViewController>();
        QCOMPARE(s->titleLabel()->text(), L(QStringLiteral("joinTeam")));
        // The waits further down rest on this delay of one second; the last one, of 1300 ms, has
        // to stay longer than it.
        QCOMPARE(s->timer()->interval(), 1000);
        QTRY_COMPARE(bodies("listTeams").size(), 1);
        QVERIFY(bodies("listTeams").last().value("searchMode").toBool());
        QTRY_VERIFY(s->tableView()->numberOfRows() > 0);
        shots(QStringLiteral("team_search"));

        // Four letters send nothing; the fifth arms the delay, a sixth restarts it.
        s->searchBar()->setFocus();
        QTest::keyClicks(s->searchBar(), QStringLiteral("Team"));
        QVERIFY(!s->searchBtn()->isEnabled());
        QVERIFY(!s->timer()->isActive());
        // A blank counts towards the length here: "Team " is five characters and enables the
        // button, although trimmed it would still be four.
        QTest::keyClicks(s->searchBar(), QStringLiteral(" "));
        QVERIFY(s->searchBtn()->isEnabled() && s->timer()->isActive());
        QTest::keyClicks(s->searchBar(), QStringLiteral("1"));
        // Checked without waiting: the last key has just restarted the second, so the list from
        // the opening is still the one request. That the next body holds "Team 1" shows that "Team
        // " was not sent on its own.
        QCOMPARE(bodies("listTeams").size(), 1);
        QTRY_COMPARE(bodies("listTeams").size(), 2);
        QCOMPARE(bodies("listTeams").last().value("search").toString(), QStringLiteral("Team 1"));

        // The button sends at once and nothing follows.
        QTest::keyClicks(s->searchBar(), QStringLiteral("2"));
        // The "2" has restarted the delay, so the click must both send and stop it. A delay left
        // running would send "Team 12" a second time and upset the count of 4 expected next.
        QTest::mouseClick(s->searchBtn(), Qt::LeftButton);
        QVERIFY(!s->timer()->isActive());
        QTRY_COMPARE(bodies("listTeams").size(), 3);
        QCOMPARE(bodies("listTeams").last().value("search").toString(), QStringLiteral("Team 12"));

        // Emptied: the whole list at once; a country with two letters lists them.
        s->searchBar()->clear();
        QTRY_COMPARE(bodies("listTeams").size(), 4);
        QCOMPARE(bodies("listTeams").last().value("search").toString(), QString());
        // Two letters are too few to send anything by themselves. The fifth request comes from the
        // choice of a country, and it takes the short text along.
        QTest::keyClicks(s->searchBar(), QStringLiteral("Te"));
        QComboBox* box = s->countryFilter()->countryBox();
        // Entry 0 of the box stands for no country, so a code at position n of the sorted list is
        // entry n + 1. A code that is not found gives -1 + 1 = 0, which the check below catches
        // before the wrong entry is chosen.
        const int france =
            int(s->countryFilter()->list().sortedCountryCodes().indexOf(QStringLiteral("FR"))) + 1;
        QVERIFY(france > 0);
        box->setCurrentIndex(france);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is sent by hand to set the filter going.
        Q_EMIT box->activated(france);
        QTRY_COMPARE(bodies("listTeams").size(), 5);
        QCOMPARE(bodies("listTeams").last().value("search").toString(), QStringLiteral("Te"));
        QCOMPARE(bodies("listTeams").last().value("countryCode").toString(), QStringLiteral("FR"));
        QVERIFY(s->countryFilter()->countryFlag()->isVisible());
        box->setCurrentIndex(0);
        Q_EMIT box->activated(0);
        // Entry 0 does not stay selected: the box goes back to no selection at all, the state in
        // which QComboBox shows its placeholder.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->placeholderText(), L(QStringLiteral("filterByCountry")));
        QVERIFY(!s->countryFilter()->countryFlag()->isVisible());
        QTRY_COMPARE(bodies("listTeams").size(), 6);
        QCOMPARE(bodies("listTeams").last().value("countryCode").toString(), QString());

        // A team opens its page with the session's summary.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The request without a country replaces the rows, so the list has to be complete again
        // before a team is read from it.
        QTRY_VERIFY(s->tableView()->numberOfRows() > 0);
        // Read before the row is selected, since the selection leaves this screen. The ID is
        // compared with the page's afterwards to show that the page belongs to the chosen row.
        const auto first =
            s->tableView()->objectAtIndex(0, QVXTeamSearchViewController::kKey).value<TeamLightPtr>();
        QVERIFY(first);
        s->tableView()->selectRow(0);
        QTRY_COMPARE(f->content()->screenClass(), TeamScreens::kTeamPage);
        const auto* page = f->content()->screenSetup<TeamPageSetup>();
        QVERIFY(page && page->teamData);
        QCOMPARE(page->teamID, first->ID());

        // Back: the first page again; leaving within the second sends nothing.
        f->main()->showPrevious();
        // Coming back asks for the list again instead of reusing the old rows, which makes the
        // seventh request.
        QTRY_COMPARE(bodies("listTeams").size(), 7);
        // Fetched anew, because the screen shown after going back need not be the object that s
        // pointed to before.
        s = f->shown<QVXTeamSearchViewController>();
        QTest::keyClicks(s->searchBar(), QStringLiteral("Team 3"));
        QVERIFY(s->timer()->isActive());
        f->main()->showPrevious();
        QVERIFY(!s->timer()->isActive());
        // Outlasts the delay of 1000 ms. If leaving had not stopped the timer, "Team 3" would have
        // gone out by now and the count would be 8.
        QTest::qWait(1300);
        QCOMPARE(bodies("listTeams").size(), 7);
    }

    // The title shares the centre line of the main screen's back button beside it, as the
    // championship's own title does.
    void titleOnTheBackButtonsLine_data() {
        // The row names serve init, which picks the starting size from them; the size column lets
        // the test confirm that the window really has it. Keep the two in step.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void titleOnTheBackButtonsLine() {
        QFETCH(QSize, size);
        // Positions are compared further down, so the window must have reached its size first.
        QTRY_COMPARE(f->window->size(), size);
        f->main()->showTeamChampionship();
        clickTeamlessEntry(QStringLiteral("joinTeam"));
        QTRY_VERIFY(f->shown<QVXTeamSearchViewController>());
        auto* s = f->shown<QVXTeamSearchViewController>();
        QWidget* back = f->main()->backButton();
        QTRY_VERIFY(back->isVisible() && s->titleLabel()->isVisible());
        // Twice the centre, which keeps it a whole number: a button at y 20 with height 41 gives
        // 81, standing for 40.5. A title at y 31 with height 18 gives 80, which is one off and
        // passes.
        const int line = back->y() * 2 + back->height();
        // Doubled, within a pixel: an odd text height has no whole centre.
        const auto doubled = [back](const QWidget* w) {
            // The button's y is relative to its parent, so the title's top is mapped to that same
            // parent. The parent must be an ancestor of the title for mapTo to work.
            return w->mapTo(back->parentWidget(), QPoint(0, 0)).y() * 2 + w->height();
        };
        QTRY_VERIFY2(qAbs(doubled(s->titleLabel()) - line) <= 1,
                     qPrintable(QStringLiteral("title %1, back %2").arg(doubled(s->titleLabel())).arg(line)));
    }

    // Goes through three attempts on one screen: a character that is refused while typing, a name
    // that is too short on validation, and a good name. The third is the one that reaches the
    // server.
    void createFromTeamless() {
        f->main()->showTeamChampionship();
        clickTeamlessEntry(QStringLiteral("createTeam"));
        QTRY_VERIFY(f->shown<QVXCreateTeamViewController>());
        auto* c = f->shown<QVXCreateTeamViewController>();
        // Asks the window for its focus widget instead of asking the field whether it has focus,
        // because the former also holds when the window is not the active one.
        QTRY_COMPARE(c->window()->focusWidget(), c->textfield());
        QCOMPARE(c->textview()->toPlainText(), QString());
        QCOMPARE(c->textview()->placeholderText(), L(QStringLiteral("teamDescription")));
        shots(QStringLiteral("team_create_empty"));

        // A refused character: its popup empties the name.
        QTest::keyClicks(c->textfield(), QStringLiteral("Aces!"));
        QTRY_VERIFY(searchPopup());
        QCOMPARE(searchPopup()->explLabel()->text(), L(QStringLiteral("character not allowed")));
        QTest::mouseClick(searchPopup()->validationButton(), Qt::LeftButton);
        QTRY_VERIFY(!searchPopup());
        QCOMPARE(c->textfield()->text(), QString());

        // Four letters with blanks: refused on validation, nothing sent.
        QTest::keyClicks(c->textfield(), QStringLiteral("  Aces "));
        // The seven typed characters trim to the four of "Aces", so the length is judged without
        // the outer blanks, unlike in the team search, where a blank counts.
        QTest::mouseClick(c->btn(), Qt::LeftButton);
        QTRY_VERIFY(searchPopup());
        QCOMPARE(searchPopup()->explLabel()->text(), L(QStringLiteral("teamName5CharMin")));
        QTest::mouseClick(searchPopup()->validationButton(), Qt::LeftButton);
        QTRY_VERIFY(!searchPopup());
        QVERIFY(bodies("createTeam").isEmpty());

        // Through the untouched description and back by keyboard: the hint is never content.
        c->textfield()->clear();
        c->textfield()->setFocus();
        QTest::keyClicks(c->textfield(), QStringLiteral("  Aces high "));
        // Tab has to move the focus on and not put a tab into the description. The empty text
        // checked after the way back confirms that neither key left anything behind.
        QTest::keyClick(c->textfield(), Qt::Key_Tab);
        QTRY_COMPARE(c->window()->focusWidget(), c->textview());
        QTest::keyClick(c->textview(), Qt::Key_Backtab);
        QTRY_COMPARE(c->window()->focusWidget(), c->textfield());
        QCOMPARE(c->textview()->toPlainText(), QString());
        shots(QStringLiteral("team_create_filled"));
        QTest::mouseClick(c->btn(), Qt::LeftButton);
        QTRY_COMPARE(bodies("createTeam").size(), 1);
        // The name goes out trimmed, while the blank inside it stays.
        QCOMPARE(bodies("createTeam").first().value("name").toString(), QStringLiteral("Aces high"));
        QCOMPARE(bodies("createTeam").first().value("description").toString(), QString());
        // Back on the home, which shows the new team's member view.
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QCOMPARE(QVCore::sharedCore().teamData()->team()->name(), QStringLiteral("Aces high"));
    }

    // The store makes the player a member of another team, so the server turns the founding down.
    // The create screen is opened directly, since the entry that leads to it belongs to the
    // teamless view.
    void creationRefusedKeepsInputs() {
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(5), false, false}));
        f->main()->showViewController(ScreenFactory::create(TeamScreens::kCreateTeam));
        QTRY_VERIFY(f->shown<QVXCreateTeamViewController>());
        auto* c = f->shown<QVXCreateTeamViewController>();
        c->textfield()->setText(QStringLiteral("Second team"));
        c->textview()->setText(QStringLiteral("ours"));
        QTest::mouseClick(c->btn(), Qt::LeftButton);
        QTRY_VERIFY(searchPopup());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Compares the pointer and not just the type: the same screen must have stayed, not a new
        // one filled in again.
        QCOMPARE(f->shown<QVXCreateTeamViewController>(), c);
        QCOMPARE(c->textfield()->text(), QStringLiteral("Second team"));
        QCOMPARE(c->textview()->text(), QStringLiteral("ours"));
    }

    // Follows the count of searchPlayer requests: 1 for the friends, 2 for the empty search, 3 for
    // typed text, then 5 at once for the button and the delay together.
    void inviteFriendsAndSearch() {
        // A captain with one friend.
        const QString teamID = LocalTeamStore::teamID(3);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 4}));
        QTRY_VERIFY(sessionTeamIs(teamID));
        auto bob = f->local->state().accounts().createOrReset(QStringLiteral("bob"), QStringLiteral("pw-2"));
        auto& relations = f->local->state().relations();
        // A friendship takes a step from each side: the player's request is pending until the
        // other answers with friends. The mask is then tested bitwise.
        relations.change(f->playerID, bob->playerID, local::LocalRelationStore::pending, {});
        relations.change(bob->playerID, f->playerID, local::LocalRelationStore::friends, {});
        QVERIFY(relations.mask(f->playerID, bob->playerID) & local::LocalRelationStore::friends);
        // The friendship was made in the server's store, so the session is told to fetch it. It
        // must have arrived before the screen opens: with a friend the screen starts on segment 0,
        // without one on segment 1, as in requestMadeBehindTheList.
        QVCore::sharedCore().players().updateFriends();
        QTRY_VERIFY(!QVCore::sharedCore().players().getPlayersWithType(0).isEmpty());
        QTRY_COMPARE(f->wc().activityHolds(), 0);

        f->main()->showViewController(ScreenFactory::create(TeamScreens::kSearchPlayer));
        QTRY_VERIFY(f->shown<QVXTeamSearchPlayerViewController>());
        auto* s = f->shown<QVXTeamSearchPlayerViewController>();
        QCOMPARE(s->segmentedControl()->selectedIndex(), 0);
        QVERIFY(!s->searchView()->isVisible());
        QTRY_COMPARE(bodies("searchPlayer").size(), 1);
        // The whole body is compared, so a field too many fails just as a missing one does.
        QCOMPARE(bodies("searchPlayer").first(),
                 QJsonObject({{"search", ""}, {"friend", true}, {"countryCode", ""}}));
        QTRY_COMPARE(s->tableView()->rowCount(), 1);
        QCOMPARE(s->tableView()->rowHeight(0), 60);
        shots(QStringLiteral("team_player_search_friends"));

        // Invite: confirmation with the pseudo, then the button gives way to a note that says so.
        auto* cell = qobject_cast<QVXTeamSearchPlayerCell*>(s->tableView()->cellWidget(0, 3));
        QVERIFY(cell && cell->btn()->isVisible());
        QTest::mouseClick(cell->btn(), Qt::LeftButton);
        QTRY_VERIFY(searchPopup());
        QCOMPARE(searchPopup()->explLabel()->text(),
                 LF(QStringLiteral("inviteConfirmation"), QStringLiteral("bob")));
        QTest::mouseClick(searchPopup()->validationButton(), Qt::LeftButton);
        QTRY_COMPARE(bodies("sendRequestToPlayer").size(), 1);
        QTRY_VERIFY(!cell->btn()->isVisible());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // A successful invitation is told by the note alone. A popup at this point would mean that
        // the server had refused.
        QVERIFY(!searchPopup());
        QVERIFY(cell->sentNote()->isVisible());
        QCOMPARE(cell->sentNote()->text(), QStringLiteral("Invitation sent"));
        shots(QStringLiteral("team_player_search_invited"));

        // The search segment: empty search at once; three letters empty the list; the fourth waits.
        s->segmentedControl()->setSelectedIndex(1);
        // The index is set from code, so the handler is called by hand for the segment change to
        // take effect.
        s->segmentedValueChanged(s->segmentedControl());
        QVERIFY(s->searchView()->isVisible());
        QCOMPARE(s->searchView()->height(), 80);
        QTRY_COMPARE(bodies("searchPlayer").size(), 2);
        QCOMPARE(bodies("searchPlayer").last().value("friend").toBool(), false);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(s->tableView()->rowCount() > 1);
        s->searchBar()->setFocus();
        QTest::keyClicks(s->searchBar(), QStringLiteral("bo"));
        // No waiting: the rows must go with the key stroke itself and not with a later answer, so
        // that old results do not stand beside a new text.
        QCOMPARE(s->tableView()->rowCount(), 0);
        // Asks whether the label would show if the screen does, which leaves the state of the
        // window out of the check.
        QVERIFY(s->noResultLabel()->isVisibleTo(s));
        // Its text stands in the middle of the list, where it can be read, in the screen's green.
        QVERIFY(s->tableView()->viewport()->rect().contains(s->noResultLabel()->geometry().center()));
        // Pixels at the edge of a letter blend with the background, so the loops look for a single
        // one in the exact colour and stop at the first hit.
        const QImage drawn = s->noResultLabel()->grab().toImage();
        bool green = false;
        for (int y = 0; y < drawn.height() && !green; ++y)
            for (int x = 0; x < drawn.width() && !green; ++x)
                green = drawn.pixelColor(x, y) == QVColors::green();
        QVERIFY(green);
        // Makes "bobb", four letters, which arms the delay. Three backspaces leave "b", which is
        // too short and must disarm it; "ob_" then makes "bob_" and arms it again. The count of 3
        // shows that "bobb" was not sent.
        QTest::keyClicks(s->searchBar(), QStringLiteral("bb"));
        QVERIFY(s->timer()->isActive() && s->searchBtn()->isEnabled());
        QTest::keyClick(s->searchBar(), Qt::Key_Backspace);
        QTest::keyClick(s->searchBar(), Qt::Key_Backspace);
        QTest::keyClick(s->searchBar(), Qt::Key_Backspace);
        QVERIFY(!s->timer()->isActive());
        QTest::keyClicks(s->searchBar(), QStringLiteral("ob_"));
        QTRY_COMPARE(bodies("searchPlayer").size(), 3);
        QCOMPARE(bodies("searchPlayer").last().value("search").toString(), QStringLiteral("bob_"));
        // The button searches without stopping the delay, which searches once more.
        QTest::keyClick(s->searchBar(), Qt::Key_Backspace);
        QTest::keyClicks(s->searchBar(), QStringLiteral("x"));
        QTest::mouseClick(s->searchBtn(), Qt::LeftButton);
        // "bobx" goes out twice, once for the click and once when the delay ends, so the count
        // moves from 3 to 5. In the team search the button stops the delay instead.
        QTRY_COMPARE(bodies("searchPlayer").size(), 5);
        QCOMPARE(bodies("searchPlayer").last().value("search").toString(), QStringLiteral("bobx"));
    }

    // The list follows the team while it is shown: the invited player who joins is no longer
    // offered, once he leaves he is offered afresh, and a player still invited keeps his note.
    void listFollowsTheTeam() {
        const QString teamID = LocalTeamStore::teamID(3);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 4}));
        QTRY_VERIFY(sessionTeamIs(teamID));
        auto& accounts = f->local->state().accounts();
        const qint64 bobID = accounts.createOrReset(QStringLiteral("bob"), QStringLiteral("pw-2"))->playerID;
        const qint64 carolID =
            accounts.createOrReset(QStringLiteral("carol"), QStringLiteral("pw-3"))->playerID;
        auto& relations = f->local->state().relations();
        for (const qint64 id : {bobID, carolID}) {
            relations.change(f->playerID, id, local::LocalRelationStore::pending, {});
            relations.change(id, f->playerID, local::LocalRelationStore::friends, {});
        }
        auto* requestRoutes = f->local->findChild<local::LocalTeamRequestRoutes*>();
        // Carol is invited on the server before the screen opens, so her row has to start with the
        // note. Bob is invited through the screen, which covers the other way to the same state.
        QVERIFY(requestRoutes && !requestRoutes->invite(teamID, carolID).isEmpty());
        // A second client with its own sign-in. What Bob does reaches the captain's session
        // through the server, as it would from another device.
        auto bob = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-2")));
        // Gives the answer and the error as a pair, so .second tells whether the call failed. An
        // empty body is passed as a null JSON value and not as an empty object.
        const auto bobCalls = [&bob](const QString& endPoint, const QJsonObject& body = {}) {
            return LocalServerFixture::call(*bob, APIService::team, endPoint,
                                            body.isEmpty() ? QJsonValue() : QJsonValue(body));
        };
        QVCore::sharedCore().players().updateFriends();
        // Both friends must be known to the session before the screen opens, or the row counts
        // below would start from a shorter list.
        QTRY_COMPARE(QVCore::sharedCore().players().getPlayersWithType(0).size(), 2);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        f->main()->showViewController(ScreenFactory::create(TeamScreens::kSearchPlayer));
        QTRY_VERIFY(f->shown<QVXTeamSearchPlayerViewController>());
        auto* s = f->shown<QVXTeamSearchPlayerViewController>();
        // Searches the table on every call, because the rows change with the team and a kept cell
        // pointer could go stale. Null means that the player is not listed, which the checks use
        // as a result of its own.
        const auto rowOf = [s](qint64 id) -> QVXTeamSearchPlayerCell* {
            for (int r = 0; r < s->tableView()->rowCount(); ++r)
                if (auto* c = qobject_cast<QVXTeamSearchPlayerCell*>(s->tableView()->cellWidget(r, 3));
                    c && c->player() && c->player()->playerID() == id)
                    return c;
            return nullptr;
        };
        QTRY_COMPARE(s->tableView()->rowCount(), 2);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(rowOf(carolID) && !rowOf(carolID)->btn()->isVisible());
        QVERIFY(rowOf(carolID)->sentNote()->isVisible());
        QVERIFY(rowOf(bobID) && rowOf(bobID)->btn()->isVisible());
        QTest::mouseClick(rowOf(bobID)->btn(), Qt::LeftButton);
        QTRY_VERIFY(searchPopup());
        QTest::mouseClick(searchPopup()->validationButton(), Qt::LeftButton);
        QTRY_VERIFY(rowOf(bobID)->sentNote()->isVisible());
        QTRY_COMPARE(f->wc().activityHolds(), 0);

        // Bob accepts from his own session.
        const auto [listed, listError] = bobCalls(QStringLiteral("listRequestsForPlayer"));
        QVERIFY(!listError && listed);
        const QJsonArray requests = listed->value("requests").toArray();
        // The captain's invitation is the one request waiting for Bob, so first() below is sure to
        // be the right one to answer.
        QCOMPARE(requests.size(), 1);
        QVERIFY(!bobCalls(QStringLiteral("answerRequest"),
                          {{"requestID", requests.first().toObject().value("ID")}, {"accept", true}})
                     .second);
        // Nothing is clicked on the captain's side: the list has to drop from two rows to one
        // because the team changed.
        QTRY_COMPARE(s->tableView()->rowCount(), 1);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(!rowOf(bobID));
        QVERIFY(rowOf(carolID) && rowOf(carolID)->sentNote()->isVisible());

        // He leaves: offered again, to be invited again.
        QVERIFY(!bobCalls(QStringLiteral("leaveTeam")).second);
        QTRY_COMPARE(s->tableView()->rowCount(), 2);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(rowOf(bobID) && rowOf(bobID)->btn()->isVisible());
        // The invitation was used up when he accepted it, so the old note must not come back with
        // his row.
        QVERIFY(!rowOf(bobID)->sentNote()->isVisible());
        QVERIFY(rowOf(carolID) && rowOf(carolID)->sentNote()->isVisible());
    }

    // A team's name of the widest kind: its search row ends it in "…" before the division badge,
    // and the page's title keeps clear of the back button, where the window is narrow; both are
    // whole in their tooltips then.
    void longTeamNameInSearchAndPage_data() {
        QTest::addColumn<QSize>("size");
        // Says whether the name is expected to be shortened at that width. The checks compare
        // against it in both directions, so the wide window also proves that a name is not cut
        // without need.
        QTest::addColumn<bool>("cut");
        QTest::newRow("800x600") << QSize(800, 600) << true;
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
    }
    void longTeamNameInSearchAndPage() {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        // Five groups of five, five blanks and two more letters make 32 characters, nearly all of
        // them the widest letter.
        const QString name = QStringLiteral("WWWWW WWWWW WWWWW WWWWW WWWWW WW");
        // The team belongs to another account, so the signed-in player stays without one and is
        // still offered the joinTeam entry.
        const qint64 founder = f->local->state()
                                   .accounts()
                                   .createOrReset(QStringLiteral("founder"), QStringLiteral("pw-4"))
                                   ->playerID;
        const QString id = teams().addTeam(name, QString(), QString(), founder);
        QVERIFY(teams().setMembership(founder, LocalTeamStore::Membership{id, true, false}));
        f->main()->showTeamChampionship();
        clickTeamlessEntry(QStringLiteral("joinTeam"));
        QTRY_VERIFY(f->shown<QVXTeamSearchViewController>());
        auto* s = f->shown<QVXTeamSearchViewController>();
        QTRY_COMPARE(f->window->size(), size);
        s->searchBar()->setFocus();
        QTest::keyClicks(s->searchBar(), QStringLiteral("WWWWW"));
        QTest::mouseClick(s->searchBtn(), Qt::LeftButton);
        QTRY_COMPARE(s->tableView()->numberOfRows(), 1);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The row count can be right before the cell widget exists, so the cell is polled for
        // separately before it is used.
        QTRY_VERIFY(qobject_cast<QVXTCTeamSearchCell*>(s->tableView()->cellAt(0, 0)));
        auto* row = qobject_cast<QVXTCTeamSearchCell*>(s->tableView()->cellAt(0, 0));
        QTRY_VERIFY(row->isVisible());
        ElidedLabel* inRow = row->teamName();
        // text() remains the full name even when the label is short of room; shownText() is what
        // is drawn, with the ellipsis if there is one.
        QCOMPARE(inRow->text(), name);
        QVERIFY(inRow->geometry().right() < row->division()->geometry().left());
        QCOMPARE(inRow->shownText().endsWith(QChar(0x2026)), cut);
        QCOMPARE(inRow->toolTip(), cut ? name : QString());

        s->tableView()->selectRow(0);
        QTRY_VERIFY(f->shown<QVXTeamViewController>());
        auto* page = f->shown<QVXTeamViewController>();
        ElidedLabel* title = page->titleLabel();
        QTRY_COMPARE(title->text(), name);
        // The back button is not part of the page but sits beside it under the same parent.
        // Looking among direct children keeps out a button of that name deeper inside a page.
        const auto* back = page->parentWidget()->findChild<QWidget*>(QStringLiteral("backButton"),
                                                                     Qt::FindDirectChildrenOnly);
        QVERIFY(back && back->isVisible());
        // Where the text is drawn: centred in the room the label leaves it.
        const auto textArea = [&] {
            const QSize text(title->fontMetrics().horizontalAdvance(title->shownText()),
                             title->fontMetrics().height());
            const QRect r =
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, text, title->contentsRect());
            return QRect(title->mapTo(f->window.get(), r.topLeft()), r.size());
        };
        QTRY_VERIFY(!textArea().intersects(QRect(back->mapTo(f->window.get(), QPoint()), back->size())));
        QCOMPARE(title->shownText().endsWith(QChar(0x2026)), cut);
        QCOMPARE(title->toolTip(), cut ? name : QString());
    }

    void candidatesReadWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    // Names, figures and the invite button all read whole where the row has room for them.
    void candidatesReadWhole() {
        QFETCH(QSize, size);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(3), true,
                                                                              false, std::nullopt, 4}));
        QTRY_VERIFY(sessionTeamIs(LocalTeamStore::teamID(3)));
        // A long name among the candidates. The account is not made a friend, so it is to be found
        // on the search segment, where the screen opens for a player without friends.
        f->local->state().accounts().createOrReset(QStringLiteral("Robot Nightingale"),
                                                   QStringLiteral("pw-3"));
        f->main()->showViewController(ScreenFactory::create(TeamScreens::kSearchPlayer));
        QTRY_VERIFY(f->shown<QVXTeamSearchPlayerViewController>());
        auto* s = f->shown<QVXTeamSearchPlayerViewController>();
        QTRY_COMPARE(f->window->size(), size);
        QTRY_VERIFY(s->tableView()->rowCount() > 1);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QTableWidget* table = s->tableView();
        const auto cell = [table](int r, int c) {
            return qobject_cast<QVXTeamSearchPlayerCell*>(table->cellWidget(r, c));
        };
        // A row's layout settles on a later turn of the event loop than its text: wait for every row.
        const auto namesWhole = [&] {
            for (int r = 0; r < table->rowCount(); ++r) {
                if (!cell(r, 0) || cell(r, 0)->pseudo()->width() < cell(r, 0)->pseudo()->sizeHint().width())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(namesWhole());
        for (int r = 0; r < table->rowCount(); ++r) {
            QVERIFY(cell(r, 0) && cell(r, 2) && cell(r, 3));
            const QWidget* name = cell(r, 0)->pseudo();
            // Repeats the check for the sake of its message, which names the row and both widths
            // if a name is cut.
            QVERIFY2(name->width() >= name->sizeHint().width(),
                     qPrintable(QStringLiteral("row %1: %2 < %3")
                                    .arg(r)
                                    .arg(name->width())
                                    .arg(name->sizeHint().width())));
            QVERIFY(cell(r, 2)->perf()->width() >= cell(r, 2)->perf()->sizeHint().width());
            QCOMPARE(cell(r, 3)->btn()->width(), 110);
            // The right edge of the button column must lie inside the viewport, so that the button
            // can be reached without scrolling sideways: a column at 500 with width 130 needs a
            // viewport of at least 630.
            QVERIFY(table->columnViewportPosition(3) + table->columnWidth(3) <= table->viewport()->width());
        }
        // In the narrow window the column may give up some width; there the check above, that the
        // figures are not cut, is the one that counts.
        if (size.width() >= 1280)
            QCOMPARE(table->columnWidth(2), 170);
    }

    // The list still offers a player whom the server already counts as invited. The row must end
    // as after a successful invitation, with the refusal shown on top.
    void requestMadeBehindTheList() {
        const QString teamID = LocalTeamStore::teamID(3);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 4}));
        QTRY_VERIFY(sessionTeamIs(teamID));
        f->main()->showViewController(ScreenFactory::create(TeamScreens::kSearchPlayer));
        QTRY_VERIFY(f->shown<QVXTeamSearchPlayerViewController>());
        auto* s = f->shown<QVXTeamSearchPlayerViewController>();
        QCOMPARE(s->segmentedControl()->selectedIndex(), 1);
        // The results are null until an answer has come, and that is different from an answer with
        // no players in it.
        QTRY_VERIFY(s->results() && !s->results()->isEmpty());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        shots(QStringLiteral("team_player_search_search"));
        auto* cell = qobject_cast<QVXTeamSearchPlayerCell*>(s->tableView()->cellWidget(0, 3));
        QVERIFY(cell && cell->player() && cell->btn()->isVisible());
        const qint64 invited = *cell->player()->playerID();
        // Another device of the captain invites first: 10213 with the server's own wording.
        auto* routes = f->local->findChild<local::LocalTeamSearchRoutes*>();
        QVERIFY(routes);
        // Put straight into the server's routes, so the session hears nothing and the row keeps
        // its button until the click.
        routes->addInvitation(teamID, invited);
        QTest::mouseClick(cell->btn(), Qt::LeftButton);
        QTRY_VERIFY(searchPopup());
        QTest::mouseClick(searchPopup()->validationButton(), Qt::LeftButton);
        QTRY_VERIFY(!cell->btn()->isVisible());
        QTRY_VERIFY(searchPopup());
        QCOMPARE(searchPopup()->explLabel()->text(), QStringLiteral("This player was invited already."));
        QVERIFY(cell->sentNote()->isVisible());
    }

    void descriptionByKeyboard() {
        const QString teamID = LocalTeamStore::teamID(4);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, true, false}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Changes the session's copy of the team and not the server's, so the popup opens with no
        // text whatever description the store holds.
        QVCore::sharedCore().teamData()->team()->setTeamDescription(QString());

        // The cast is not checked at run time, so the screen constant and the class must go
        // together.
        auto* e = static_cast<QVXEditTeamDescriptionViewController*>(
            ScreenFactory::create(TeamScreens::kEditDescription));
        f->wc().showPopup(e);
        QTRY_VERIFY(e->isVisible());
        QCOMPARE(e->textView()->toPlainText(), QString());
        QVERIFY(!e->btnValidate()->isEnabled());
        shots(QStringLiteral("team_description_popup"));
        // Focus by keyboard, no click: the hint does not become content.
        e->textView()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e->textView(), QStringLiteral("  Tuesdays at nine  "));
        QVERIFY(e->btnValidate()->isEnabled());
        QTest::mouseClick(e->btnValidate(), Qt::LeftButton);
        QTRY_COMPARE(bodies("updateTeam").size(), 1);
        // Sent without the outer blanks, and the session's team below holds the same trimmed text.
        QCOMPARE(bodies("updateTeam").first().value("description").toString(),
                 QStringLiteral("Tuesdays at nine"));
        QTRY_VERIFY(!f->wc().currentPopup());
        QCOMPARE(QVCore::sharedCore().teamData()->team()->teamDescription(),
                 QStringLiteral("Tuesdays at nine"));
    }

    // A refused update: the error takes the popup's place and its button brings the popup back with
    // the text as typed, which a second try sends.
    void descriptionRefusedKeepsText() {
        const QString teamID = LocalTeamStore::teamID(4);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, true, false}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // A known text to start from: the typed words are added to it, and after the refusal it
        // shows whether the session's team was left alone.
        QVCore::sharedCore().teamData()->team()->setTeamDescription(QStringLiteral("Old words"));

        auto* e = static_cast<QVXEditTeamDescriptionViewController*>(
            ScreenFactory::create(TeamScreens::kEditDescription));
        // Turns null if the popup is deleted while the error stands in its place. It is checked
        // before the raw pointer is used again.
        const QPointer<QVXEditTeamDescriptionViewController> alive(e);
        f->wc().showPopup(e);
        QTRY_VERIFY(e->isVisible());
        e->textView()->setFocus(Qt::TabFocusReason);
        // Typing goes in at the cursor, so it is moved to the end for the new words to follow the
        // old ones.
        e->textView()->moveCursor(QTextCursor::End);
        QTest::keyClicks(e->textView(), QStringLiteral(" and new ones"));
        // Must be queued before the click. It answers the first update; the second try gets the
        // server's ordinary answer and succeeds.
        f->local->server().enqueueAnswer("team", "updateTeam",
                                         ScriptedAnswer::exception("COMMON_INTERNAL_SERVER_ERROR", "no"));
        QTest::mouseClick(e->btnValidate(), Qt::LeftButton);
        // Waits for a popup other than the edit popup, as that one could still be the current one
        // just after the click.
        QTRY_VERIFY(searchPopup() && searchPopup() != static_cast<QVXViewController*>(e));
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVXPopupBasic* error = searchPopup();
        // A popup keeps its buttons in one of two arrays, so the static one is used if it has any
        // and the other if not.
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE(f->wc().currentPopup(), static_cast<QVXViewController*>(e));
        // The edit popup is the current one again and nothing waits beneath it, so closing it
        // later brings no second popup up.
        QCOMPARE(f->wc().countPopupStack(), 0);
        QCOMPARE(e->textView()->text(), QStringLiteral("Old words and new ones"));
        // The refused text stays in the popup: the session's team takes a new description when the
        // server has accepted it, not before.
        QCOMPARE(QVCore::sharedCore().teamData()->team()->teamDescription(), QStringLiteral("Old words"));

        QVERIFY(e->btnValidate()->isEnabled());
        QTest::mouseClick(e->btnValidate(), Qt::LeftButton);
        QTRY_VERIFY(!f->wc().currentPopup());
        // The newest body is the one to check, since the refused try was a request to the same end
        // point.
        QCOMPARE(bodies("updateTeam").last().value("description").toString(),
                 QStringLiteral("Old words and new ones"));
        QCOMPARE(QVCore::sharedCore().teamData()->team()->teamDescription(),
                 QStringLiteral("Old words and new ones"));
    }

    // Works on the widget alone, without the server. The limit is 255 characters as a reader
    // counts them, not code units.
    void descriptionLimit() {
        TeamDescriptionEdit edit;
        // One such emoji is two code points and four UTF-16 units but a single visible character,
        // so 254 of them make 1016 units and still leave room for one more. The text is set before
        // the signal is connected and does not count as an attempt.
        edit.setText(QStringLiteral("👍🏽").repeated(254));
        int attempts = 0;
        connect(&edit, &TeamDescriptionEdit::changeAttempted, [&] { ++attempts; });
        edit.moveCursor(QTextCursor::End);
        // A letter with a combining accent: two code points, one visible character, which makes
        // 255 and just fits.
        edit.insertPlainText(QStringLiteral("e\u0301"));
        QCOMPARE(edit.text(), QStringLiteral("👍🏽").repeated(254) + QStringLiteral("e\u0301"));
        // The 256th is refused whole, and still counts as an attempt.
        edit.insertPlainText(QStringLiteral("ab"));
        QCOMPARE(edit.text(), QStringLiteral("👍🏽").repeated(254) + QStringLiteral("e\u0301"));
        QCOMPARE(attempts, 2);
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestTeamSearch)
#include "tst_teamsearch.moc"
