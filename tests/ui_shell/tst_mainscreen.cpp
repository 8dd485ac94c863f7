/*
 * Drives the main screen's content area through its public calls and checks which screen ends up
 * current and which ones wait beneath it on the back stack. Most tests build a fresh
 * MainScreenFixture, open lettered dummy screens or real ones, and compare the outcome, often as
 * the one-line text that describe() makes. Several tests activate the window first, because they
 * follow keyboard focus across a screen change. The tournament tests swap in DealResultStub while
 * a screen is opened and then read what it was given. Settings shared by the whole run, such as
 * the language and the first-use tips, are fixed once in initTestCase().
 */
#include "DealResultStub.h"
#include "MainScreenFixture.h"

#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "records/Tournament.h"
#include "shell/QVTooltipManager.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/FocusRingView.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXNavigationViewController.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SettingsSetup.h"
#include "ui/shell/WindowActivityOverlay.h"

#include <QHash>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>

using namespace qv;
using namespace qv::test;

namespace {

// Gives a screen its short label. A null screen yields an empty string, which is how the "clean"
// row of contentStack_data() sees that nothing is current. Home carries its class name as object
// name and is shortened so that the expected texts stay readable.
QString name(const QVXViewController* s) {
    if (!s)
        return QString();
    return s->objectName() == QLatin1String("QVXHomeViewController") ? QStringLiteral("Home")
                                                                     : s->objectName();
}

// Writes the state as "current|stack", with the stack listed from the bottom up. Opening A and
// then B from Home gives "B|Home A"; Home with nothing beneath it gives "Home|".
QString describe(QVXMainViewController* main) {
    QStringList names;
    for (QVXViewController* s : main->stack())
        names << name(s);
    return name(main->getCurrentViewController()) + QLatin1Char('|') + names.join(QLatin1Char(' '));
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and calls the test
// once per row. The fixtures are locals of the test slots, so each row starts from a new main
// screen and no stack carries over from one row to the next.
class TestMainScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test. The temporary store comes first, so the later
    // calls already work on it and not on the user's own settings.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        // Home's first-use tips have their own tests; seen here, they raise no popup over the
        // screens of a test, whichever tests ran before it.
        using TM = QVTooltipManager;
        // The call is made for its effect and not for an answer: afterwards each of these tips
        // counts as shown.
        for (const QString& key : {TM::kTooltip3Buttons, TM::kTooltipChat, TM::kTooltipNotif,
                                   TM::kTooltipFriends, TM::kTooltipLive})
            TM::sharedInstance().hasShownWithTooltip(key);
    }

    // Operations: X shows screen X (made once) pushing, X- without pushing, < back, H home,
    // c/C clear keeping home or not, k clean.
    void contentStack_data() {
        // Each row holds operations separated by single spaces and the describe() text expected
        // after the last one. The letters c, C, H and k are taken by operations, so they cannot
        // name a screen in this table.
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("expected");
        QTest::newRow("push") << "A B"
                              << "B|Home A";
        QTest::newRow("back") << "A B <"
                              << "A|Home";
        QTest::newRow("back home") << "A <"
                                   << "Home|";
        // Going back with an empty stack is allowed and leaves Home in place.
        QTest::newRow("back on empty") << "<"
                                       << "Home|";
        // Showing the screen that is already current does not push it onto its own stack.
        QTest::newRow("same screen") << "A A"
                                     << "A|Home";
        // Before the back step the stack is Home A B A with B current. A comes back from the top,
        // and its other entry further down is removed too, leaving Home B. Without that, a later
        // back step could lead from A to A.
        QTest::newRow("every occurrence goes") << "A B A B <"
                                               << "A|Home B";
        // B is shown without pushing, so A is not kept and a back step from B would reach Home.
        QTest::newRow("replace") << "A B-"
                                 << "B|Home";
        QTest::newRow("home empties") << "A B H"
                                      << "Home|";
        // Clearing touches only the stack: B stays current, and just the Home entry survives
        // beneath it.
        QTest::newRow("clear to home") << "A B c"
                                       << "B|Home";
        // The C here is the clear operation and not a third screen. Even Home leaves the stack, so
        // B has nothing to go back to.
        QTest::newRow("clear all") << "A B C"
                                   << "B|";
        // After clean() no screen is current, while Home is still on the stack, hence the empty
        // text before the bar.
        QTest::newRow("clean") << "A B k"
                               << "|Home";
    }
    // Runs the operations of one row in order and then checks three views of the result: the stack
    // itself, the last "has previous" value the fixture recorded, and the back button. All three
    // have to agree.
    void contentStack() {
        QFETCH(QString, ops);
        QFETCH(QString, expected);
        MainScreenFixture f;
        QVERIFY(f.main);
        // The fixed starting point that the expected texts build on: Home is current and nothing
        // is stacked.
        QCOMPARE(describe(f.main), QStringLiteral("Home|"));
        QHash<QString, QVXViewController*> screens;
        for (const QString& op : ops.split(QLatin1Char(' '))) {
            if (op == QLatin1String("<"))
                f.main->showPrevious();
            else if (op == QLatin1String("H"))
                f.main->showHome(false);
            else if (op == QLatin1String("c"))
                f.main->clearStack(true);
            else if (op == QLatin1String("C"))
                f.main->clearStack(false);
            else if (op == QLatin1String("k"))
                f.main->clean();
            else {
                const QString key = op.left(1);
                // A screen is made at the first use of its letter and reused afterwards. The "same
                // screen" and "every occurrence goes" rows depend on this, since they need the
                // very same object to be shown again.
                if (!screens.contains(key))
                    screens.insert(key, f.screen(key));
                // A trailing minus turns into false for the push argument, so "B-" shows B and
                // drops the screen it replaces.
                f.main->showViewController(screens.value(key), !op.endsWith(QLatin1Char('-')));
            }
        }
        QCOMPARE(describe(f.main), expected);
        QCOMPARE(f.lastPrevious, !f.main->stack().isEmpty());
        f.flush();
        // The button's visibility is read only after f.flush(), whereas the stack and the recorded
        // value are already right before it.
        QCOMPARE(f.main->backButton()->isVisible(), !f.main->stack().isEmpty());
    }

    // A screen on the stack stays alive, and one replaced without pushing is destroyed. QPointer
    // makes this visible, because it turns null when its object is deleted.
    void pushedScreensLiveDroppedOnesGo() {
        MainScreenFixture f;
        QPointer<QVXViewController> a = f.screen("A");
        QPointer<QVXViewController> b = f.screen("B");
        f.main->showViewController(a);
        f.main->showViewController(b);
        // While B is shown, A still exists but is hidden and no longer a child of the content
        // area.
        QVERIFY(a && a->parentWidget() != f.main->rightView() && !a->isVisible());
        QCOMPARE(b->parentWidget(), f.main->rightView());
        f.main->showViewController(f.screen("C"), false);
        f.flush();
        // The stack is now Home A with C current. B was neither pushed nor shown, so it is gone
        // once f.flush() has run, while A is still held by the stack.
        QVERIFY(a);
        QVERIFY(!b);
        // Showing the current screen posts nothing.
        const int posts = f.navPosts;
        f.main->showViewController(f.main->getCurrentViewController());
        QCOMPARE(f.navPosts, posts);
    }

    // A screen that goes takes its keyboard focus along: the back button, next in the chain, does
    // not pick it up and show its focus frame over the new screen's title.
    void leavingScreenTakesItsFocus() {
        MainScreenFixture f;
        // A widget reports hasFocus() only while its window is active, so the focus checks would
        // mean nothing without this activation and the wait after it.
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXViewController* a = f.screen("A");
        auto* typed = new QLineEdit(a);
        f.main->showViewController(a);
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        f.main->showViewController(f.screen("B"));
        f.flush();
        // The button has to be visible here, since a hidden one could not take the focus and the
        // next check would pass for the wrong reason.
        QVERIFY(f.main->backButton()->isVisible());
        QVERIFY(!f.main->backButton()->hasFocus());
        f.main->showPrevious();
        QVERIFY(typed->isVisible());
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        // The second way of leaving: this time A is not pushed and so does not survive, whereas
        // the first time it was kept on the stack. The focus must stay off the back button in both
        // cases.
        f.main->showViewController(f.screen("C"), false);
        f.flush();
        QVERIFY(!f.main->backButton()->hasFocus());
        // Nor when the window comes back to the front.
        QApplication::setActiveWindow(nullptr);
        // The window was deactivated just before, so this is a real activation, the moment at
        // which Qt gives the focus back to some widget of the window.
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(!f.main->backButton()->hasFocus());
    }

    // A row whose focus opens another screen (the profile's federation row): a click in its margin
    // leaves the focus with no control of either screen.
    void rowThatOpensAScreenLeavesNoFocus() {
        MainScreenFixture f;
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXViewController* a = f.screen("A");
        auto* row = new FocusRingView(a);
        row->setGeometry(40, 60, 300, 48);
        auto* field = new FocusRingTextfield(row);
        field->setGeometry(10, 10, 200, 28);
        f.main->showViewController(a);
        QVXViewController* b = f.screen("B");
        // The handler changes the screen from inside the focus change itself, so the field loses
        // its place on screen while it is still receiving the focus.
        field->setFirstResponderHandler([&](FocusRingTextfield*) { f.main->showViewController(b); });
        // The point (260, 24) lies inside the 300 by 48 row but to the right of the field, which
        // covers x from 10 to 209. The click goes to the window and not straight to the row, so Qt
        // finds the target widget as it does for a real click, which is why the point is mapped to
        // window coordinates.
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {},
                          row->mapTo(f.window.get(), QPoint(260, 24)));
        QCOMPARE(f.main->getCurrentViewController(), b);
        f.flush();
        QVERIFY(!field->hasFocus());
        QVERIFY(!f.main->backButton()->hasFocus());
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(!f.main->backButton()->hasFocus());
    }

    // The activity overlay takes the focus while a screen loads and gives it back: the back button,
    // next in the window's chain, is not left wearing its focus frame.
    void overlayGivesTheFocusBack() {
        MainScreenFixture f;
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXViewController* a = f.screen("A");
        auto* typed = new QLineEdit(a);
        // B is opened first so that A has a screen beneath it and the back button is visible, and
        // therefore able to take the focus.
        f.main->showViewController(f.screen("B"));
        f.main->showViewController(a);
        f.flush();
        QVERIFY(f.main->backButton()->isVisible());
        // One pass starts with the focus in the field and one with no field focused. The overlay
        // must restore whichever state it found, not simply focus something.
        for (const bool focused : {true, false}) {
            if (focused) {
                typed->setFocus();
                QTRY_VERIFY(typed->hasFocus());
            }
            {
                // The token lives only until the closing brace. The overlay has to be seen holding
                // the focus inside this block, and the checks after it look at the state once the
                // token is released.
                const ActivityToken loading = f.controller().holdActivity();
                QTRY_VERIFY(f.controller().activityWindow()->hasFocus());
            }
            f.flush();
            QCOMPARE(typed->hasFocus(), focused);
            QVERIFY(!f.main->backButton()->hasFocus());
            // Leaves the field without focus, which the second pass needs as its starting state.
            typed->clearFocus();
        }
    }

    // Going back marks the Home row of the menu only when Home is really reached. From Home A with
    // B current, the first back step lands on A and leaves the mark on type 9; the second lands on
    // Home and moves it to type 1.
    void backToHomeMarksHome() {
        MainScreenFixture f;
        QVXMainMenuViewController* menu = f.main->mainMenu();
        f.main->showViewController(f.screen("A"));
        f.main->showViewController(f.screen("B"));
        menu->updateWithType(9);
        f.main->showPrevious();
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(9));
        f.main->showPrevious();
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(1));
    }

    void fixedWidthIsCentred() {
        MainScreenFixture f;
        QVXViewController* s = f.screen("F");
        f.main->showViewController(s, true, true);
        // Lets pending layout events run before the geometry is read.
        QCoreApplication::processEvents();
        const QRect area = f.main->rightView()->rect();
        // A fixed-width screen is 600 wide whatever the area measures, takes the full height and
        // is centred sideways. In an area 900 wide it would start at x = 150.
        QCOMPARE(s->width(), 600);
        QCOMPARE(s->height(), area.height());
        QCOMPARE(s->geometry().center().x(), area.center().x());
    }

    // Each operation is run twice. The first run always stacks Home, so one entry means the second
    // run kept the current screen, and two mean that it opened another one on top.
    void reusedAndNew_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("screensAdded");
        QTest::newRow("friends reused") << "friends" << 1;
        QTest::newRow("chat reused") << "chat" << 1;
        QTest::newRow("timezone new") << "timezone" << 2;
        QTest::newRow("duel page new") << "duels" << 2;
    }
    void reusedAndNew() {
        QFETCH(QString, op);
        QFETCH(int, screensAdded);
        MainScreenFixture f;
        const auto run = [&] {
            if (op == QLatin1String("friends"))
                f.main->showFriends();
            else if (op == QLatin1String("chat"))
                f.main->showChat();
            else if (op == QLatin1String("timezone"))
                f.main->showTimezone();
            else
                f.main->showDuelPage();
        };
        run();
        run();
        QCOMPARE(int(f.main->stack().size()), screensAdded);
    }

    // Player 7's profile is open before the second call. The id -1 and a repeated 7 leave the
    // stack at its single Home entry, while 8 stacks the first profile under a new one.
    void profileOnlyForAnotherPlayer_data() {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<int>("stack");
        QTest::newRow("none") << qint64(-1) << 1;
        QTest::newRow("same player") << qint64(7) << 1;
        QTest::newRow("other player") << qint64(8) << 2;
    }
    void profileOnlyForAnotherPlayer() {
        QFETCH(qint64, second);
        QFETCH(int, stack);
        MainScreenFixture f;
        f.main->showCDV(7);
        f.main->showCDV(second);
        QCOMPARE(int(f.main->stack().size()), stack);
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXPlayerProfileViewController"));
    }

    void duelPopupReplacesItself() {
        MainScreenFixture f;
        f.main->showViewController(f.screen("A"));
        f.main->playDuel(nullptr);
        QVXViewController* first = f.main->getCurrentViewController();
        // The second popup is a new object but takes the place of the first without stacking it,
        // so a single back step returns to A.
        f.main->playDuel(nullptr);
        QVERIFY(f.main->getCurrentViewController() != first);
        QCOMPARE(describe(f.main), QStringLiteral("QVXPopupDuelViewController|Home A"));
        f.main->showPrevious();
        QCOMPARE(describe(f.main), QStringLiteral("A|Home"));
    }

    void settingsPageAndStackReduction() {
        MainScreenFixture f;
        f.main->showViewController(f.screen("A"));
        f.main->showViewController(f.screen("B"));
        // The stack was Home A with B current. It is cut to Home and then B is pushed, so A is
        // dropped while B can still be reached by going back.
        f.main->showSettings(2);
        QVXViewController* settings = f.main->getCurrentViewController();
        QCOMPARE(settings->screenClass(), QStringLiteral("QVXSettingsViewController"));
        QCOMPARE(settings->screenSetup<SettingsSetup>()->currentItem, 2);
        // Stack reduced to home, then the screen that was current pushed.
        QCOMPARE(describe(f.main), QStringLiteral("QVXSettingsViewController|Home B"));
        // Asking for settings while they are open keeps the same screen object and only changes
        // the item in its setup.
        f.main->showSettings(3);
        QCOMPARE(f.main->getCurrentViewController(), settings);
        QCOMPARE(settings->screenSetup<SettingsSetup>()->currentItem, 3);
        // The same reduction applies again: B is dropped and the settings screen, current until
        // now, is the one kept above Home.
        f.main->showAccount();
        QCOMPARE(describe(f.main),
                 QStringLiteral("QVXMyAccountViewController|Home QVXSettingsViewController"));
        QCOMPARE(f.main->mainMenu()->selectedRowIndex(), f.main->mainMenu()->rowOfType(6));
    }

    void unsavedTeamAsksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("current");
        QTest::newRow("no keeps the team") << "No" << false << "T";
        QTest::newRow("yes changes screen") << "Yes" << false << "B";
        QTest::newRow("no keeps the team on back") << "No" << true << "T";
        QTest::newRow("yes goes back") << "Yes" << true << "A";
    }
    // Leaving a team screen with unsaved changes raises a warning, both when going forward and
    // when going back. No stays on the team; Yes carries out the move that was held up.
    void unsavedTeamAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(bool, back);
        QFETCH(QString, current);
        MainScreenFixture f;
        f.main->showViewController(f.screen("A"));
        RecScreen* team = f.screen("T");
        // Only the screen class changes, which makes the dummy count as the team screen. Its
        // object name stays T, so name() still reports that.
        team->setScreenClass(QStringLiteral("QVXTeamManageViewController"));
        team->unsaved = true;
        f.main->showViewController(team);
        if (back)
            f.main->showPrevious();
        else
            f.main->showViewController(f.screen("B"));
        // The move is only pending at this stage: the team stays current until a button is
        // pressed.
        QCOMPARE(name(f.main->getCurrentViewController()), QStringLiteral("T"));
        QCOMPARE(f.popupTitle(), L(QStringLiteral("Warning")));
        QVERIFY(f.press(L(answer)));
        QVERIFY(!f.controller().popupShown());
        QCOMPARE(name(f.main->getCurrentViewController()), current);
        // Yes also clears the unsaved mark, and No leaves it set. This is read before any
        // f.flush(), since after Yes on a back step T is neither shown nor stacked, and such a
        // screen does not outlive the flush.
        QCOMPARE(!team->unsaved, answer == QLatin1String("Yes"));
    }

    // Screens that empty the stack on their way ask first too, and nothing moves before the answer;
    // Yes leaves the stack as without the warning.
    void unsavedTeamAsksBeforeTheStackEmpties_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home, no") << "home"
                                  << "No"
                                  << "T|Home A";
        QTest::newRow("home, yes") << "home"
                                   << "Yes"
                                   << "Home|";
        QTest::newRow("settings, no") << "settings"
                                      << "No"
                                      << "T|Home A";
        // With Yes the stack goes from Home A to Home, and then T is pushed, the same result that
        // settingsPageAndStackReduction() expects when no warning is involved.
        QTest::newRow("settings, yes") << "settings"
                                       << "Yes"
                                       << "QVXSettingsViewController|Home T";
        QTest::newRow("account, no") << "account"
                                     << "No"
                                     << "T|Home A";
        QTest::newRow("account, yes") << "account"
                                      << "Yes"
                                      << "QVXMyAccountViewController|Home T";
    }
    void unsavedTeamAsksBeforeTheStackEmpties() {
        QFETCH(QString, target);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        MainScreenFixture f;
        f.main->showViewController(f.screen("A"));
        RecScreen* team = f.screen("T");
        team->setScreenClass(QStringLiteral("QVXTeamManageViewController"));
        team->unsaved = true;
        f.main->showViewController(team);
        if (target == QLatin1String("home"))
            f.main->showHome(false);
        else if (target == QLatin1String("settings"))
            f.main->showSettings(1);
        else
            f.main->showAccount();
        QCOMPARE(f.popupTitle(), L(QStringLiteral("Warning")));
        // Cutting the stack has to wait for the answer as well. If A were removed before the
        // question, No could not bring back "T|Home A".
        QCOMPARE(describe(f.main), QStringLiteral("T|Home A"));
        QVERIFY(f.press(L(answer)));
        QVERIFY(!f.controller().popupShown());
        QCOMPARE(describe(f.main), expected);
    }

    // Maps a category to the ranking type that should open. An empty type means that the category
    // has no rankings and the call changes nothing.
    void rankingsByCategory_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("type");
        QTest::newRow("duel") << qint64(5) << "DUEL";
        QTest::newRow("series") << qint64(8) << "SERIE";
        QTest::newRow("points") << qint64(20) << "PTS_QV";
        QTest::newRow("FSB") << qint64(13) << "FSB";
        QTest::newRow("TBF") << qint64(19) << "TBF";
        QTest::newRow("FPB") << qint64(23) << "FPB";
        QTest::newRow("ACBL") << qint64(28) << "ACBL";
        QTest::newRow("DBF") << qint64(31) << "DBF";
        QTest::newRow("lesson practice") << qint64(22) << "";
        QTest::newRow("29") << qint64(29) << "";
        QTest::newRow("private") << qint64(15) << "";
    }
    void rankingsByCategory() {
        QFETCH(qint64, category);
        QFETCH(QString, type);
        MainScreenFixture f;
        f.main->showRankingsWithCategoryID(category, QStringLiteral("opts"));
        if (type.isEmpty()) {
            // For such a category Home must still be showing, and there is no rankings setup to
            // inspect, so the row ends here.
            QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
            return;
        }
        QVXViewController* rankings = f.main->getCurrentViewController();
        QCOMPARE(rankings->screenClass(), QStringLiteral("QVXRankingsViewController"));
        const auto* setup = rankings->screenSetup<RankingsSetup>();
        QVERIFY(setup);
        // Comparing with a filled optional also fails when the value was never set.
        QCOMPARE(setup->initialType, std::optional<QString>(type));
        QCOMPARE(setup->initialOptions, std::optional<QString>(QStringLiteral("opts")));
    }

    // A one-deal tournament shows its deal, and nothing before it is played; any other its last
    // deal, from the archives once finished.
    void tournamentArchive_data() {
        QTest::addColumn<quint64>("dealCount");
        QTest::addColumn<QJsonArray>("played");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("deal");
        QTest::addColumn<int>("fromArchive"); // -1: not told, so no
        QTest::newRow("one deal") << quint64(1) << QJsonArray{"T-1"} << true << true << "T-1" << -1;
        // With a single deal there is nothing to show until it is played, so no screen opens.
        // Compare "none played" below, where a longer tournament opens without a deal.
        QTest::newRow("one deal, unplayed") << quint64(1) << QJsonArray{} << true << false << "" << -1;
        // The last deal is taken from the played list and not from the deal count: three of four
        // were played, so T-3 is shown.
        QTest::newRow("finished") << quint64(4) << QJsonArray{"T-1", "T-2", "T-3"} << true << true << "T-3"
                                  << 1;
        QTest::newRow("running") << quint64(4) << QJsonArray{"T-1", "T-2"} << false << true << "T-2" << 0;
        // Ids may also arrive as JSON numbers; 8 has to come out as the text "8".
        QTest::newRow("numeric ids") << quint64(4) << QJsonArray{7, 8} << true << true << "8" << 1;
        QTest::newRow("none played") << quint64(4) << QJsonArray{} << false << true << "" << 0;
    }
    void tournamentArchive() {
        QFETCH(quint64, dealCount);
        QFETCH(QJsonArray, played);
        QFETCH(bool, finished);
        QFETCH(bool, opens);
        QFETCH(QString, deal);
        QFETCH(int, fromArchive);
        MainScreenFixture f;
        DealResultStub::install();
        auto archive = std::make_shared<TournamentArchive>();
        archive->setCategoryID(6);
        archive->setDealCount(dealCount);
        archive->setListPlayedDeals(played);
        archive->setIsFinished(finished);
        const AuthorCommentsPtr author = AuthorComments::fromDictionary({{"authorID", "A1"}});
        f.main->showTournamentArchive(archive, author);
        // The stub is removed straight after the call and before any check, because a failing
        // QCOMPARE returns from the function at once and would otherwise leave it installed for
        // later tests.
        DealResultStub::uninstall();
        DealResultStub* result = DealResultStub::last;
        // Whether a screen opened is read from the stub's last instance. It must therefore be null
        // in the unplayed row, even though the row before it did open one.
        QCOMPARE(result != nullptr, opens);
        if (!opens) {
            QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
            return;
        }
        QCOMPARE(f.main->getCurrentViewController(), result);
        QCOMPARE(result->category, qint64(6));
        QCOMPARE(result->closedOrPlayed, std::optional<bool>(true));
        // An absent id and an empty one count as equal here, which the "none played" row relies
        // on.
        QCOMPARE(result->dealID.value_or(QString()), deal);
        QCOMPARE(result->author, author);
        // Both 0 and -1 expect false, and an optional left unset would fail.
        QCOMPARE(result->fromArchive, std::optional<bool>(fromArchive == 1));
    }

    // A tournament opened from an archive says so to its result screen, which then offers no next
    // tournament; opened elsewhere it does not.
    void tournamentFromArchive_data() {
        QTest::addColumn<bool>("fromArchive");
        QTest::newRow("from an archive") << true;
        QTest::newRow("from a list") << false;
    }
    void tournamentFromArchive() {
        QFETCH(bool, fromArchive);
        MainScreenFixture f;
        DealResultStub::install();
        // A tournament of category 10 with one deal, read from the same kind of dictionary that
        // its parser accepts.
        auto t = std::make_shared<Tournament>(Tournament::fromDictionary(
            {{"tourIDstr", "E-1"}, {"categoryID", 10}, {"arrayDealIDstr", QJsonArray{"E-1-D1"}}}));
        f.main->showTournament(t, fromArchive);
        DealResultStub::uninstall();
        DealResultStub* result = DealResultStub::last;
        QVERIFY(result);
        QCOMPARE(result->category, qint64(10));
        QCOMPARE(result->fromArchive, std::optional<bool>(fromArchive));
    }

    void robotConventionsAddress() {
        // One day and 1.5 seconds after the start of 2001 in UTC. The address counts seconds from
        // that start, so ts is 86400 + 1.5, written with six decimals. The fragment has to follow
        // the query.
        const QDateTime at(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC);
        QCOMPARE(QVXMainViewController::ulvaneSpecsAddress(QStringLiteral("host.example/integration"),
                                                           QStringLiteral("fr/"), at,
                                                           QStringLiteral("#cards")),
                 QStringLiteral("https://host.example/integration/quavindel-server/conventions/fr/"
                                "ulvaneSpecs.html?ts=86401.500000#cards"));
    }

    // The navigation panel keeps a stack of its own by the same rules, but without a Home screen
    // at the bottom: the first screen shown pushes nothing.
    void panelStack() {
        ShellFixture shell;
        QVXNavigationViewController nav;
        nav.resize(700, 500);
        nav.show();
        RecScreen* a = shell.screen("A");
        RecScreen* b = shell.screen("B");
        RecScreen* c = shell.screen("C");
        c->setTitleString(QStringLiteral("Third"));
        nav.showViewController(a);
        nav.showViewController(b);
        nav.showViewController(c);
        QCOMPARE(nav.stack(), (QList<QVXViewController*>{a, b}));
        QCOMPARE(nav.titleLabel()->text(), QStringLiteral("Third"));
        // Being shown by the panel also ties the screen to it.
        QCOMPARE(c->navigationController(), &nav);
        nav.showPrevious();
        QCOMPARE(nav.getCurrentViewController(), b);
        QCoreApplication::processEvents();
        QVERIFY(nav.backButton()->isVisible());
        nav.showPrevious();
        QCOMPARE(nav.getCurrentViewController(), a);
        QVERIFY(nav.stack().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(!nav.backButton()->isVisible());
        // A screen pushed twice goes with one back.
        nav.showViewController(b);
        // B is current over a stack of A. This call pushes B by hand and showing D pushes it
        // again, giving A B B. One back step then shows B and removes both entries.
        nav.addCurrentViewControllerToStack();
        nav.showViewController(shell.screen("D"));
        QCOMPARE(nav.stack(), (QList<QVXViewController*>{a, b, b}));
        nav.showPrevious();
        QCOMPARE(nav.stack(), (QList<QVXViewController*>{a}));
    }
};

// Supplies main() with the application object and runs the test slots. The moc file has to be
// included after the class because a Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"
