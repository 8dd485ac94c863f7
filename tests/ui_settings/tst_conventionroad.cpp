/*
 * Plays a second deal's table against a local server and follows the popups that lead to the
 * deal's start, checking the requests recorded there and the settings stored for the account. A
 * test gets its table from a training answer, steps through the front popup with simulated clicks,
 * and ends either on a start request or on proof that none was sent. Steps of the same class are
 * told apart by pointer, so identity matters as much as type. The session, the shared convention
 * manager and the window are rebuilt before each test and data row, while the table pointer lives
 * in the test object across them.
 */
#include "../ui_game/TableOpening.h"
#include "../ui_game/TableSessionFixture.h"
#include "SettingsFixture.h"

#include "records/PlayerInfo.h"
#include "records/PlayerStats.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/ConventionValidateBar.h"
#include "ui/settings/QVXAccountConventionEditorViewController.h"
#include "ui/settings/QVXAccountConventionGroups.h"
#include "ui/settings/QVXAccountConventionMenuViewController.h"
#include "ui/settings/QVXAccountConventionSelectorViewController.h"
#include "ui/settings/QVXAccountConventionsViewController.h"
#include "ui/settings/QVXIntroConvCell.h"
#include "ui/settings/QVXIntroConventionViewController.h"
#include "ui/settings/QVXSettingsViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/WindowTableShell.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/web/QVXWKWebViewController.h"
#include "ui/web/QVXWebViewController.h"

#include <QLabel>

using namespace qv;
using namespace qv::test;

// A new account's second deal on the local server: the table asks for the bidding system before the
// deal starts, and the deal starts with the conventions chosen.
class TestConventionRoad : public QObject, public SettingsFixtureOn<TableSessionFixture> {
    Q_OBJECT

    QPointer<GameViewControllerX> table;

    // Null when the front popup is of another type, so one check covers both its presence and its
    // kind. Two steps of the same class both pass, hence the pointer comparisons in the tests.
    template <typename T> T* popup() const { return qobject_cast<T*>(windowController().currentPopup()); }

    // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test runs on to its next check.
    static void click(QVXRoundedButton* button) {
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Takes a table row, not a system or level index. In the systems step row 0 is "iDontKnow", so
    // system n sits in row n + 1; in the levels step the extra row comes last.
    static void mark(QVXIntroConventionViewController* step, int row) {
        step->tableView()->scrollToRow(row);
        click(qobject_cast<QVXIntroConvCell*>(step->tableView()->cell(row))->btn());
    }
    // The first system with at least that many levels.
    int systemWith(int levels) const {
        // The result indexes groupedBidsProfiles(), not table rows. With groups of 1, 2 and 2
        // levels, asking for 2 gives 1; -1 means that no group has enough levels.
        const auto& groups = conventions().groupedBidsProfiles();
        for (int i = 0; i < groups.size(); ++i)
            if (groups.at(i)->profiles().size() >= levels)
                return i;
        return -1;
    }
    // Queries the server's record anew at each call, which is what lets the QTRY macros poll it.
    QList<RecordedRequest> starts() const {
        return local->server().requestsTo(QStringLiteral("game"), QStringLiteral("startGame"));
    }

    // The table of a player who has played one deal.
    bool showSecondDeal() {
        const std::optional<TableTournament> answer = startTraining(10000);
        if (!answer)
            return false;
        table = tableFromAnswer(*answer);
        // The start's answer carries the count of the deals played; one is behind this player.
        if (!core().player()->stats())
            core().player()->setStats(std::make_shared<PlayerStats>());
        // Must come after startTraining(), whose answer brings a count of its own, and before the
        // table is shown, so that the table finds 1 when it decides whether to ask for the system.
        core().player()->stats()->setNbDealPlayed(1);
        windowController().showViewController(table);
        return true;
    }
    // The systems step, opened by that table.
    QVXIntroConventionViewController* openSecondDeal() {
        if (!showSecondDeal())
            return nullptr;
        // On failure the macro executes a bare return, which a function returning a pointer can't
        // contain; the lambda takes it. The timeout is then already recorded and the null returned
        // below stops the caller at its own QVERIFY.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(popup<QVXIntroConventionViewController>(), 10000); }();
        return popup<QVXIntroConventionViewController>();
    }

    // Expects the popups to have been answered already. The profile must agree in three places:
    // the start request, the digits sent with it and the settings on the server.
    void verifyDealStarted(qint64 profile) {
        QTRY_COMPARE_WITH_TIMEOUT(starts().size(), 1, 10000);
        const QJsonObject start = starts().first().json();
        QCOMPARE(start.value("conventionProfil").toInteger(), profile);
        // The digits go along only for the free profile.
        QCOMPARE(start.value("conventionValue").toString(), conventions().getBidsValuesForEngine(true));
        QVERIFY(!windowController().popupShown());
        QCOMPARE(windowController().countPopupStack(), 0);
        QVERIFY(!conventions().needsConventionSelection());
        // A missing key reads as true, as do settings not yet stored, so the wait ends only once
        // the server holds an explicit false. The profile on the next line is compared without a
        // wait of its own and so has to be there by then.
        QTRY_COMPARE_WITH_TIMEOUT(savedSettings().value("conventionAreDefault").toBool(true), false, 5000);
        QCOMPARE(savedSettings().value("convention").toInteger(), profile);
    }

public:
    // Before the application exists: the robots' page is a real web view.
    static void initMain() {
        // Qt WebEngine needs this attribute, and it has to be set before the application object is
        // constructed.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Chromium reads its flags from the environment when it starts, so they are set this early
        // too. Without the GPU, pages are rendered in software.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

private Q_SLOTS:
    // Runs before each test function and each data row. The steps are those of startSettings(),
    // with startSession() in place of installSession() and signIn(); the new manager is again
    // installed first, so no choice made in an earlier test is carried over.
    void init() {
        ConventionManager::setShared(std::make_unique<ConventionManager>());
        QVERIFY(startSession());
        openWindow();
        SettingsScreens::registerScreens();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A fresh account has no stored settings: the choice is asked.
        QVERIFY(conventions().needsConventionSelection());
    }
    // Also runs after a failed test, when the table may never have been made or is already
    // destroyed; the QPointer is null in both cases. The table is told to stop processing events
    // before the session ends.
    void cleanup() {
        if (table)
            table->setProcessEvent(false);
        // The shell is installed by pageOverTheTableSettings() alone and would otherwise stay in
        // place for the tests that follow.
        TableShell::install(nullptr);
        stopSession();
    }

    // A new player at his first deal has no main screen behind the table: the conventions' link to
    // the robots' page, and the settings' help, still open over the table; closing them gives back the
    // settings on the page they were at, and closing those leaves him at the table.
    void pageOverTheTableSettings_data() {
        // settingsRow is the row clicked in the settings list. The anchor is the fragment expected
        // in the robots' page address; an empty one selects the help branch instead.
        QTest::addColumn<int>("settingsRow");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("robots, bidding") << 1 << QStringLiteral("conf");
        QTest::newRow("robots, card play") << 2 << QStringLiteral("cards");
        QTest::newRow("help of the card table") << 3 << QString();
    }
    void pageOverTheTableSettings() {
        QFETCH(int, settingsRow);
        QFETCH(QString, anchor);
        // init() registers the settings screens only, so the two web screens opened here are added
        // by the test.
        QVXWKWebViewController::registerScreens();
        QVXWebViewController::registerScreens();
        TableShell::install(std::make_shared<WindowTableShell>());
        const std::optional<TableTournament> answer = startTraining(10000);
        QVERIFY(answer);
        table = tableFromAnswer(*answer);
        windowController().showViewController(table);
        QVERIFY(!windowController().mainViewController());
        QPointer<QVXRoundedButton> settingsTab;
        // Polled, because the side bar and its buttons may not be there yet when the table has
        // just been shown. The settings tab is recognised by its data value 1.
        const auto findTab = [&] {
            if (GameSideBarContainerViewController* bar = table->sideTabBarController())
                for (QVXRoundedButton* button : bar->tabButtons())
                    if (button->data() == QVariant(1))
                        settingsTab = button;
            return settingsTab && settingsTab->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(findTab(), 5000);
        click(settingsTab);
        // Held as a QPointer so that, after the web page closes, settings destroyed in the
        // meantime show up as null rather than as a dangling address.
        const QPointer<QVXSettingsViewController> settings(popup<QVXSettingsViewController>());
        QVERIFY(settings);
        clickRow(settings->tableView(), settingsRow);
        QVXViewController* page = settings->currentViewController();
        // Null when the page is not the conventions one, which skips the menu check near the end.
        // Within this test the name hides the fixture's conventions().
        auto* conventions = qobject_cast<QVXAccountConventionsViewController*>(page);
        QPointer<QVXRoundedButton> close;
        if (anchor.isEmpty()) {
            QVERIFY(settings->helpButton() && settings->helpButton()->isVisible());
            QTest::mouseClick(settings->helpButton(), Qt::LeftButton);
            auto* help = popup<QVXWebViewController>();
            QVERIFY(help);
            close = help->closeButton();
        } else {
            QVERIFY(conventions && conventions->menu());
            clickRow(conventions->menu()->tableView(), 2);
            auto* web = popup<QVXWKWebViewController>();
            QVERIFY(web);
            QCOMPARE(web->url().fragment(), anchor);
            QVERIFY(web->url().path().endsWith(QStringLiteral("/ulvaneSpecs.html")));
            // Resizes the window to 800x600 and back while the page is open, so the return to the
            // settings is also tested after a resize. For "conf" the names end in conf_1280x800
            // and conf_800x600.
            shoot(QStringLiteral("robots_page_at_table_") + anchor);
            close = web->closeButton();
        }
        QVERIFY(close && close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(settings && windowController().currentPopup() == settings.data());
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->currentItem(), settingsRow);
        // The same page object has to come back, not a new one opened on the same row.
        QCOMPARE(settings->currentViewController(), page);
        QVERIFY(page->isVisible());
        if (conventions)
            QCOMPARE(conventions->currentViewController(), conventions->menu());
        QTest::mouseClick(settings->closeBtn(), Qt::LeftButton);
        QTRY_VERIFY(!windowController().popupShown());
        QCOMPARE(windowController().currentViewController(), table.data());
        QVERIFY(table->isVisible());
    }

    // Systems → levels (its default level, the second of two, chosen at once) → "defineMyself" → groups →
    // editor → a value → back → validate: the deal starts with profile 14 and the digits the server keeps.
    void definingMyOwnConventions() {
        QVXIntroConventionViewController* systems = openSecondDeal();
        QVERIFY(systems);
        QVERIFY(systems->btnBack()->isHidden());
        QCOMPARE(systems->validateBg()->barHeight(), QVXIntroConventionViewController::kValidateHidden);
        QCOMPARE(systems->tableView()->rowHeight(0), QVXIntroConventionViewController::kRowHeight);
        QVERIFY(starts().isEmpty());
        shoot(QStringLiteral("intro_systems"));
        // The shipped systems have two levels at most.
        const int system = systemWith(2);
        QVERIFY(system >= 0);
        mark(systems, system + 1);
        QCOMPARE(systems->validateBg()->barHeight(), QVXIntroConventionViewController::kValidateShown);
        click(systems->validateBtn());

        auto* levels = popup<QVXIntroConventionViewController>();
        // Both steps have the same class, so only the different pointer proves that the levels
        // step has opened.
        QVERIFY(levels && levels != systems);
        const ProfileGroupPtr group = conventions().groupedBidsProfiles().at(system);
        // Validating the system has already set a profile, although no level is marked yet, as the
        // check of markedLevel() below shows.
        QCOMPARE(conventions().bidsProfile(), group->profiles().at(1)->ID());
        QCOMPARE(levels->tableView()->rowCount(), group->profiles().size() + 1);
        QVERIFY(!levels->markedLevel());
        shoot(QStringLiteral("intro_levels"));
        // The last row is "defineMyself": two levels give three rows, so row 2 is marked.
        mark(levels, levels->tableView()->rowCount() - 1);
        click(levels->validateBtn());

        auto* groups = popup<QVXAccountConventionGroups>();
        QVERIFY(groups);
        QCOMPARE(conventions().bidsProfile(), 14);
        QCOMPARE(groups->titleLabel()->text(), L(QStringLiteral("EditConventions")));
        shoot(QStringLiteral("intro_groups"));
        clickRow(groups->tableView(), 0);
        auto* editor = popup<QVXAccountConventionEditorViewController>();
        QVERIFY(editor);
        const qint64 id = editor->group()->conventions().at(0)->ID();
        // Value v sits in row v + 1. A current value of 0 leads to row 2 and value 1; any other
        // leads to row 1 and value 0, so the click changes the value in either case.
        const int target = conventions().selectedIntValueForConventionWithID(id, false) == 0 ? 2 : 1;
        clickRow(editor->tableView(), target);
        QCOMPARE(conventions().selectedIntValueForConventionWithID(id, false), target - 1);
        click(editor->validateBg()->validateBtn());
        // Validating the editor only returns to the same groups popup; the deal waits for the
        // validation of the groups themselves.
        QCOMPARE(popup<QVXAccountConventionGroups>(), groups);
        QVERIFY(starts().isEmpty());
        click(groups->validateBg()->validateBtn());
        verifyDealStarted(14);
        // Needs no wait, since verifyDealStarted() has already waited for the settings to be
        // stored.
        QCOMPARE(savedSettings().value("conventionBidsFreeProfile").toString(),
                 conventions().getBidsValuesForEngine(false));
    }

    // "iDontKnow" keeps the profile, names it, and the deal starts only after "Ok".
    void iDontKnowKeepsTheProfile() {
        QVXIntroConventionViewController* systems = openSecondDeal();
        QVERIFY(systems);
        // Read before anything is marked, so that the later comparisons prove the answer left it
        // unchanged.
        const qint64 profile = conventions().bidsProfile();
        mark(systems, 0);
        click(systems->validateBtn());
        auto* info = popup<QVXPopupBasic>();
        QVERIFY(info);
        QVERIFY(info->explStr.contains(conventions().getBidsConventionProfileNameWithId(profile)));
        // Lets the event loop run, so that a start sent too early would reach the server before
        // the next check.
        QTest::qWait(50);
        QVERIFY(starts().isEmpty());
        QVERIFY(!info->btnArray().isEmpty());
        click(info->btnArray().first());
        verifyDealStarted(profile);
    }

    // Back from the levels: the systems step as it was; the default level stays chosen.
    void backFromLevels() {
        QVXIntroConventionViewController* systems = openSecondDeal();
        QVERIFY(systems);
        const int system = systemWith(2);
        mark(systems, system + 1);
        click(systems->validateBtn());
        auto* levels = popup<QVXIntroConventionViewController>();
        QVERIFY(levels && levels != systems);
        // Read while the levels step is open, when validating the system has already set its
        // default level; going back must not undo it.
        const qint64 level = conventions().bidsProfile();
        click(levels->btnBack());
        QCOMPARE(popup<QVXIntroConventionViewController>(), systems);
        // markedSystem() counts systems, not rows: the mark on row system + 1 reads back as
        // system.
        QCOMPARE(systems->markedSystem(), std::optional<int>(system));
        QCOMPARE(conventions().bidsProfile(), level);
        QVERIFY(starts().isEmpty());
    }

    // A bidding system picked in the settings is the player's choice: the next deal starts with it
    // without asking again. A card-play profile alone says nothing of the bidding system.
    void systemPickedInSettings_data() {
        QTest::addColumn<bool>("cards");
        QTest::newRow("bidding") << false;
        QTest::newRow("card play") << true;
    }
    void systemPickedInSettings() {
        QFETCH(bool, cards);
        auto* selector = new QVXAccountConventionSelectorViewController;
        selector->setCardsMode(cards);
        // Messages go to an empty function, so no information popup covers the selector; the
        // callback in the last argument is never run.
        selector->setInfoPopup([](const QString&, const QString&, const QString&, std::function<void()>) {});
        windowController().showModalPopup(selector, true);
        const qint64 current = cards ? conventions().getCardsProfile() : conventions().bidsProfile();
        int row = -1;
        // Stops at the first profile row that differs from the current profile, because picking
        // the current one would not show that a choice was stored. Rows of other kinds carry no
        // choice and are passed over.
        for (int r = 0; r < selector->rows().size() && row < 0; ++r) {
            const ConventionSelectorRow& candidate = selector->rows().at(r);
            if (candidate.kind == ConventionSelectorRow::Kind::Profile && candidate.profile->ID() != current)
                row = r;
        }
        QVERIFY(row > 0);
        const qint64 picked = selector->rows().at(row).profile->ID();
        clickRow(selector->tableView(), row);
        const char* key = cards ? "conventionCards" : "convention";
        // The choice must have reached the server before the table is opened, as the second deal
        // is meant to start from it.
        QTRY_COMPARE_WITH_TIMEOUT(savedSettings().value(key).toInteger(), picked, 5000);
        windowController().clearPopupStack();
        windowController().closePopup();

        // Not openSecondDeal(), which would record a failure in the bidding case, where no popup
        // is expected.
        QVERIFY(showSecondDeal());
        if (cards) {
            QTRY_VERIFY_WITH_TIMEOUT(popup<QVXIntroConventionViewController>(), 10000);
            QVERIFY(starts().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(starts().size(), 1, 10000);
            QVERIFY(!popup<QVXIntroConventionViewController>());
            // The training request sent when the table was obtained must already carry the picked
            // profile, not just the later start of the deal.
            const auto plays = local->server().requestsTo(QStringLiteral("tournament"),
                                                          QStringLiteral("playTournamentTraining"));
            QCOMPARE(plays.size(), 1);
            QCOMPARE(plays.first().json().value("conventionProfil").toInteger(), picked);
            QCOMPARE(savedSettings().value("conventionAreDefault").toBool(true), false);
        }
    }
};

// Calls initMain() before it constructs the application, then runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestConventionRoad)
#include "tst_conventionroad.moc"
