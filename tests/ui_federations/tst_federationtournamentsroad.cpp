#include "../ui_modes/ModeScreenFixture.h"

#include "services/LocalFederationRoutes.h"
#include "state/LocalGameStore.h"
#include "state/LocalServerState.h"

#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"
#include "session/ConnectionWatch.h"
#include "ui/federations/QVXMPLicenseEditorViewController.h"
#include "ui/federations/QVXMPTournamentCell.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/TournamentRankingScreen.h"
#include "ui/shell/WebPageSetup.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace qv;
using namespace qv::test;

namespace {

// Stands for the tournament ranking screen: what it was opened with.
class RankingStub : public QVXViewController {
public:
    // Copies the two values out of the setup, so the stub can be questioned after the setup it was
    // built from is gone.
    explicit RankingStub(const TournamentRankingSetup& setup)
        : tournament(setup.tournament)
        , category(setup.categoryID) {}
    // Gives the same class name that init registers the stub under, so the stub passes for the
    // real ranking screen.
    QString screenClass() const override { return TournamentRankingScreen::kScreenClass; }
    TournamentPtr tournament;
    qint64 category = -1;
};

// Stands for the web popup: the page it was asked to show.
class WebStub : public QVXViewController {
public:
    explicit WebStub(WebPageSetup s)
        : setup(std::move(s)) {}
    QString screenClass() const override { return QStringLiteral("QVXWebViewController"); }
    // The stub has no content to take a size from, so it states a fixed one.
    QSize sizeHint() const override { return {400, 300}; }
    WebPageSetup setup;
};

} // namespace

// A federation's tournaments on the local server as the player meets them: the real screen and
// session, registration and play through the rows with the prompt for a missing membership number,
// the played deals, the last ranking, the endowment's page, the number's editor, and a refusal for
// an outdated client.
class TestFederationTournamentsRoad : public QObject {
    Q_OBJECT

    ModeScreenFixture f;
    // Addresses handed to the desktop, appended by browse, which QDesktopServices calls by its
    // slot name. The test object outlives a single test function, so init has to empty the list.
    QList<QUrl> m_browsed;

    // Opens the screen for a category and waits up to 10 s for its summary to arrive. Returns null
    // when the screen is not shown or the data never comes, so callers must check the result
    // before using it.
    QVXMasterPointsViewController* open(qint64 category) {
        f.main()->showMastersPoints(category);
        auto* screen = f.shown<QVXMasterPointsViewController>();
        if (!screen || !qv::test::waitFor([&] { return screen->data() != nullptr; }, 10000))
            return nullptr;
        return screen;
    }
    // Clicks the real tab button: 0 is ongoing, 1 is coming, 2 is the archives. It does not wait
    // for the tab's content, so a caller that needs loaded archives has to poll for them.
    static void chooseTab(QVXMasterPointsViewController* s, int tab) {
        QTest::mouseClick(s->segmentedControl()->buttonWithIndex(tab), Qt::LeftButton);
    }
    // The row of the tab whose tournament has that id.
    static QVXMPTournamentCell* row(QVXMasterPointsViewController* s, const QString& id) {
        // Any tab but the first falls to the coming list, so row has a meaning on tabs 0 and 1
        // only, not on the archives.
        const auto& list =
            s->segmentedControl()->selectedIndex() == 0 ? s->onGoingTournaments() : s->upComingTournaments();
        if (!list)
            return nullptr;
        // The instant tournament takes cell 0 of the ongoing tab but is not in the list, so list
        // positions shift by one there: entry 2 of the list is cell 3. The coming tab has no such
        // row and no shift.
        const int offset =
            s->segmentedControl()->selectedIndex() == 0 && s->data()->instantTournament() ? 1 : 0;
        for (int i = 0; i < list->size(); ++i)
            if (list->at(i)->tourID() == id)
                return qobject_cast<QVXMPTournamentCell*>(s->tableView()->cell(i + offset));
        return nullptr;
    }
    // Takes the first cell as it is, so it means the instant tournament only on the ongoing tab
    // and only when the category has one.
    static QVXMPTournamentCell* instantRow(QVXMasterPointsViewController* s) {
        return qobject_cast<QVXMPTournamentCell*>(s->tableView()->cell(0));
    }
    // Null when no popup is up and also when another kind of popup is, so a non-null result proves
    // that the editor itself is in front.
    static QVXMPLicenseEditorViewController* editorShown() {
        return qobject_cast<QVXMPLicenseEditorViewController*>(
            QVXMainWindowController::wController().currentPopup());
    }
    static QVXPopupBasic* popupShown() {
        return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
    }
    // Finds a button of the current popup by its translated title, looking through both of the
    // popup's button lists. Returns null when there is no basic popup or no such title, so a click
    // on the result needs the popup to be up first.
    static QVXRoundedButton* popupButton(const QString& key) {
        if (QVXPopupBasic* popup = popupShown())
            for (const auto* list : {&popup->btnArray(), &popup->btnStaticArray()})
                for (QVXRoundedButton* b : *list)
                    if (b->title() == L(key))
                        return b;
        return nullptr;
    }
    // The membership prompt is up: its title and its four buttons.
    static bool membershipPromptShown() {
        // Comparing the explanation as well as the title matters, because other popups share the
        // "Warning" title, such as the one for a number already taken.
        QVXPopupBasic* popup = popupShown();
        return popup && popup->titleLabel()->text() == L(QStringLiteral("Warning")) &&
               popup->explLabel()->text() == L(QStringLiteral("noLicenceWarning")) &&
               popup->btnStaticArray().size() == 4 && popupButton(QStringLiteral("register")) &&
               popupButton(QStringLiteral("becomeMember")) && popupButton(QStringLiteral("enterLicence")) &&
               popupButton(QStringLiteral("Cancel"));
    }
    GameTableSetup tableShown() {
        if (!qv::test::waitFor([&] { return dynamic_cast<TableStub*>(f.wc().currentViewController()); },
                               5000))
            return {};
        return dynamic_cast<TableStub*>(f.wc().currentViewController())->setup;
    }
    // Reads the number from the latest settings request. At least one such request must have been
    // sent, since last() needs a non-empty list. A missing field reads as an empty string, just
    // like an empty number.
    QString licenceOnServer() const {
        return f.local->server()
            .requestsTo("tournament", "setFederationSettings")
            .last()
            .json()
            .value("licence")
            .toString();
    }
    // Goes through the header's button as a player would. Null means that the button is absent or
    // hidden, or that the editor did not come up within 5 s.
    QVXMPLicenseEditorViewController* openEditorFromHeader(QVXMasterPointsViewController* s) {
        auto* button = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        if (!button || !button->isVisible())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        QVXMPLicenseEditorViewController* editor = nullptr;
        // The lambda assigns the editor while it polls, so the pointer that ended the wait is the
        // one returned.
        if (!qv::test::waitFor([&] { return (editor = editorShown()) != nullptr; }, 5000))
            return nullptr;
        return editor;
    }

public Q_SLOTS:
    // Stands for the desktop's browser.
    void browse(const QUrl& url) { m_browsed.append(url); }

private Q_SLOTS:
    void init() {
        // A failed check returns from init, and QtTest then does not run the test function, so the
        // tests can count on a started fixture.
        QVERIFY(f.startOnMain());
        // A history of the federation's past tournaments, played by the robots in the player's seat.
        f.local->federations().playPast(f.playerID, QStringLiteral("FFB"));
        // The tournaments screen is the real one under test; the two registrations after it put
        // stubs where its clicks lead, so a test can read what was passed on.
        QVXMasterPointsViewController::registerScreen();
        ScreenFactory::registerScreen<TournamentRankingSetup>(
            TournamentRankingScreen::kScreenClass,
            [](const TournamentRankingSetup& setup) { return new RankingStub(setup); });
        ScreenFactory::registerScreen<WebPageSetup>(
            QStringLiteral("QVXWebViewController"),
            [](const WebPageSetup& setup) { return new WebStub(setup); });
        // Without this, the address recorded by membershipPromptWays would still be here when
        // endowmentPage expects an empty list.
        m_browsed.clear();
        // No browser is ever launched from here.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "browse");
    }
    void cleanup() {
        // The handlers point at this object, so they are removed for both schemes set in init.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        // The fixture stops before the screen classes are unregistered, so it does not run with
        // factories already taken away.
        f.stop();
        ScreenFactory::unregisterScreen(QVXMasterPointsViewController::kScreenClass);
        ScreenFactory::unregisterScreen(TournamentRankingScreen::kScreenClass);
        ScreenFactory::unregisterScreen(QStringLiteral("QVXWebViewController"));
    }

    // The tabs split the book by start; the one ending too soon is left out, the instant one leads.
    void tabsAndScreenshots() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        QCOMPARE(s->segmentedControl()->selectedIndex(), qint64(0));
        // Three listed tournaments plus the instant one make the four rows checked below, and the
        // tab's title counts the instant one too: "Ongoing (4)".
        QCOMPARE(s->onGoingTournaments()->size(), 3);
        QCOMPARE(s->upComingTournaments()->size(), 5);
        QCOMPARE(s->tableView()->rowCount(), 4);
        QCOMPARE(s->tableView()->rowHeight(0), 130);
        QCOMPARE(s->segmentedControl()->buttonWithIndex(0)->text(), QStringLiteral("Ongoing (4)"));
        QVERIFY(s->timerRunning());
        f.screenshot("federation_ongoing_1280", {1280, 800});
        f.screenshot("federation_ongoing_800", {800, 600});
        chooseTab(s, 1);
        // No instant row here, so the five coming tournaments give exactly five rows.
        QCOMPARE(s->tableView()->rowCount(), 5);
        QCOMPARE(s->tableView()->objectName(), QStringLiteral("tableView"));
        QCOMPARE(row(s, "FFB-status4")->objectName(), QStringLiteral("MPTournamentCancelledCell"));
        QCOMPARE(s->tableView()->rowHeight(1), 85);
        QVERIFY(row(s, "FFB-special")->band()->isVisible());
        f.screenshot("federation_coming_1280", {1280, 800});
        f.screenshot("federation_coming_800", {800, 600});
        chooseTab(s, 2);
        // The local book holds more than ten: ten rows and the see-more row.
        QTRY_COMPARE(s->tableView()->rowCount(), 11);
        // Rows 0 to 9 are tournaments, 40 high; index 10 is the see-more row, with a height of its
        // own.
        QCOMPARE(s->tableView()->rowHeight(10), 54);
        QCOMPARE(s->tableView()->rowHeight(0), 40);
        f.screenshot("federation_archives_1280", {1280, 800});
        f.screenshot("federation_archives_800", {800, 600});
        // Leaving the screen stops its second-by-second check.
        f.main()->showHome(false);
        QTRY_VERIFY(!s || !s->timerRunning());
    }

    // Without a membership number the prompt comes first; registering anyway registers, and leaving
    // asks for nothing.
    void registerThenUnregister() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 1);
        QVXMPTournamentCell* cell = row(s, "FFB-coming");
        QVERIFY(cell && !cell->badge()->isVisible());
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        QTRY_VERIFY(membershipPromptShown());
        // The prompt must hold the request back: nothing may reach the server until the player has
        // chosen.
        QVERIFY(f.local->server().requestsTo("tournament", "registerTournamentFederation").isEmpty());
        f.screenshot("federation_membership_prompt_1280", {1280, 800});
        f.screenshot("federation_membership_prompt_800", {800, 600});
        QTest::mouseClick(popupButton(QStringLiteral("register")), Qt::LeftButton);
        // The row is looked up again on each poll, because the pointer from before the click need
        // not be the row shown after the server's answer. The assignment leaves the current row in
        // cell for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT((cell = row(s, "FFB-coming")) && cell->badge()->isVisible(), 5000);
        QVERIFY(!f.wc().popupShown());
        QCOMPARE(cell->button()->title(), QStringLiteral("Unregister"));
        // The count includes the player: 9 here, and 8 again once the registration is withdrawn.
        QVERIFY(cell->countLabel()->text().startsWith(QStringLiteral("9 registered")));
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        QVERIFY(!f.wc().popupShown());
        QTRY_VERIFY_WITH_TIMEOUT((cell = row(s, "FFB-coming")) && !cell->badge()->isVisible(), 5000);
        QVERIFY(cell->countLabel()->text().startsWith(QStringLiteral("8 registered")));
        // Checked a second time after the answer has arrived, since the check right after the
        // click could not catch a popup that comes later.
        QVERIFY(!f.wc().popupShown());
    }

    // The prompt's other ways: cancel does nothing, the federation's site opens in the browser, the
    // number's editor takes the prompt's place.
    void membershipPromptWays() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 1);
        // Clicks the row and reports whether the prompt came. It uses waitFor and returns a bool
        // because the return inside QTRY_VERIFY would leave only the lambda, not the test.
        const auto ask = [&] {
            QTest::mouseClick(row(s, "FFB-coming")->button(), Qt::LeftButton);
            return qv::test::waitFor([] { return membershipPromptShown(); }, 5000);
        };
        QVERIFY(ask());
        QTest::mouseClick(popupButton(QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!f.wc().popupShown());
        // The prompt coming up again also shows that cancelling did not register the player or
        // silence the question.
        QVERIFY(ask());
        QTest::mouseClick(popupButton(QStringLiteral("becomeMember")), Qt::LeftButton);
        QTRY_VERIFY(!f.wc().popupShown());
        // Exactly one address: cancelling opened none, and the click on becomeMember opened one.
        QCOMPARE(m_browsed.size(), 1);
        QCOMPARE(m_browsed.first().host(), QStringLiteral("127.0.0.1"));
        QVERIFY(m_browsed.first().path().endsWith(QStringLiteral("/federation/FFB")));
        QVERIFY(ask());
        QTest::mouseClick(popupButton(QStringLiteral("enterLicence")), Qt::LeftButton);
        // The editor has to be the current popup, so this also proves that the prompt no longer
        // is.
        QTRY_VERIFY(editorShown());
        // Covers all three ways at once: neither cancelling, nor visiting the site, nor going to
        // the editor registers the player.
        QVERIFY(f.local->server().requestsTo("tournament", "registerTournamentFederation").isEmpty());
    }

    // Registering into a running tournament, or the instant one's Play, sits the player at the table
    // in the federation's own category; the service's own points ask for no number.
    void playRoads_data() {
        QTest::addColumn<qint64>("category");
        // An empty id selects the instant tournament's row instead of a listed one.
        QTest::addColumn<QString>("tourID");
        QTest::addColumn<bool>("prompt");
        // The casts are needed: QtTest checks each value against its column's type, and a plain 11
        // would be an int, not a qint64. The id literal is stored as a QString.
        QTest::newRow("register into a running one") << qint64(11) << "FFB-late" << true;
        QTest::newRow("instant") << qint64(11) << QString() << true;
        QTest::newRow("instant, own points") << qint64(20) << QString() << false;
    }
    void playRoads() {
        QFETCH(qint64, category);
        QFETCH(QString, tourID);
        QFETCH(bool, prompt);
        QVXMasterPointsViewController* s = open(category);
        QVERIFY(s);
        // No tab is chosen first, so both lookups work on the ongoing tab that the screen opens
        // with.
        QVXMPTournamentCell* cell = tourID.isEmpty() ? instantRow(s) : row(s, tourID);
        QVERIFY(cell);
        if (tourID.isEmpty())
            QCOMPARE(cell->button()->title(), QStringLiteral("Play"));
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        if (prompt) {
            QTRY_VERIFY(membershipPromptShown());
            QTest::mouseClick(popupButton(QStringLiteral("register")), Qt::LeftButton);
        } else {
            // This road gets no click on a popup, so the table awaited next has to come from Play
            // alone.
            QVERIFY(!membershipPromptShown());
        }
        const GameTableSetup setup = tableShown();
        QVERIFY(setup.deal && setup.tournament);
        // The table must carry the category the screen was opened for, which differs between the
        // data rows (11 and 20).
        QCOMPARE(setup.tournament->categoryID(), category);
        QVERIFY(!f.local->server().requestsTo("tournament", "playTournamentFederation").isEmpty());
        if (tourID.isEmpty())
            QVERIFY(!f.local->server().requestsTo("tournament", "getInstantTournament").isEmpty());
    }

    // A tournament over for the player shows "See", which opens the result of its last played deal.
    void seePlayedDeals() {
        // Adds two finished games, on deals D1 and D2 of the same tournament, before the screen is
        // opened, so that its summary can take them into account. Two are needed to tell the last
        // deal from the first.
        for (int i = 1; i <= 2; ++i) {
            auto game = std::make_shared<local::LocalGameRecord>();
            game->gameID = QStringLiteral("FFB-over-%1").arg(i);
            game->tournamentID = QStringLiteral("FFB-status3");
            game->playerID = f.playerID;
            game->finished = true;
            game->record = QJsonObject{{"dealIDstr", QStringLiteral("FFB-status3-D%1").arg(i)}};
            f.local->state().games().add(game);
        }
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        QVXMPTournamentCell* cell = row(s, "FFB-status3");
        QVERIFY(cell);
        QCOMPARE(cell->button()->title(), QStringLiteral("See"));
        QTest::mouseClick(cell->button(), Qt::LeftButton);
        QTRY_VERIFY(f.shown<DealResultStub>());
        DealResultStub* result = f.shown<DealResultStub>();
        // D2 was added last, so it is the deal to open; D1 here would mean the first one was
        // taken.
        QCOMPARE(result->dealID, std::optional<QString>(QStringLiteral("FFB-status3-D2")));
        QCOMPARE(result->category, qint64(11));
        QCOMPARE(result->closedOrPlayed, std::optional<bool>(true));
        QCOMPARE(result->fromArchive, std::optional<bool>(true));
        QVERIFY(!result->author);
        // Looking at a result must not start play, so no play request may have been sent.
        QVERIFY(f.local->server().requestsTo("tournament", "playTournamentFederation").isEmpty());
    }

    // The strip names the newest finished tournament of the archives, with its field, and opens its
    // ranking in that tournament's category.
    void lastRanking() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 2);
        // The archives load after the tab is chosen. Both the holder and its list can still be
        // null during the wait, so each is tested before the list is read.
        QTRY_VERIFY(s->archives() && s->archives()->archives() && !s->archives()->archives()->isEmpty());
        const TournamentArchivePtr newest = s->archives()->archives()->first();
        QVERIFY(newest->isFinished());
        auto* strip = s->findChild<QWidget*>(QStringLiteral("lastRankingView"));
        QVERIFY(strip);
        QTRY_COMPARE(strip->height(), 44);
        // The spaces around the number make the match exact: a field of 12 gives " - 12 ", which "
        // - 120 " does not contain.
        QVERIFY(s->findChild<QLabel*>(QStringLiteral("lastRankingText"))
                    ->text()
                    .contains(QStringLiteral(" - %1 ").arg(newest->nbPlayers())));
        QTest::mouseClick(strip, Qt::LeftButton);
        QTRY_VERIFY(f.shown<RankingStub>());
        RankingStub* ranking = f.shown<RankingStub>();
        QVERIFY(ranking->tournament);
        // The ranking must open for the very tournament the strip names, so its id is compared
        // with that of the first archive.
        QCOMPARE(ranking->tournament->ID(), newest->tournamentID());
        QCOMPARE(ranking->category, qint64(11));
    }

    // A row of the archives opens the result of its last played deal on the real result screen,
    // loaded without an error.
    void archiveOpensItsDeal() {
        // This test needs the real result screen, while seePlayedDeals is content with
        // DealResultStub.
        QVXDealViewController::registerScreen();
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 2);
        // More than one archive is required because the second one is opened below.
        QTRY_VERIFY(s->archives() && s->archives()->archives() && s->archives()->archives()->size() > 1);
        // The newest one's points are still being computed: the next one opens.
        const TournamentArchivePtr archive = s->archives()->archives()->at(1);
        QVERIFY(archive->masterPoints() != -2 && archive->isFinished());
        ArchiveListView* list = s->tableView();
        // An item view receives its mouse events on the viewport, and visualRect is in the
        // viewport's coordinates, so the click goes there, at the centre of row 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        QTRY_VERIFY(f.shown<QVXDealViewController>());
        QVXDealViewController* result = f.shown<QVXDealViewController>();
        QCOMPARE(result->dealID(), std::optional<QString>(archive->listPlayedDeals()->last().toString()));
        // Either outcome ends the wait, so an error popup fails the test at once, with its text,
        // instead of after the full 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(result->data() || popupShown(), 10000);
        // The message has its own null check because it must also be valid when no popup is up,
        // which is the passing case.
        QVERIFY2(!popupShown(), qPrintable(popupShown() ? popupShown()->explLabel()->text() : QString()));
        QCOMPARE(result->tournament()->ID(), archive->tournamentID());
        // Over, so the field's contracts show.
        QVERIFY(result->tournament()->isClosed());
        f.screenshot("federation_archive_deal_1280", {1280, 800});
        f.screenshot("federation_archive_deal_800", {800, 600});
    }

    // The special tournament's band opens its page in the web popup.
    void endowmentPage() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        chooseTab(s, 1);
        QVXMPTournamentCell* cell = row(s, "FFB-special");
        QVERIFY(cell && cell->band()->isVisible());
        QVERIFY(cell->band()->text().endsWith(QStringLiteral(" \u2794")));
        QTest::mouseClick(cell->band(), Qt::LeftButton);
        // WebStub has no Q_OBJECT macro, so only dynamic_cast can recognise it; qobject_cast needs
        // the macro.
        QTRY_VERIFY(dynamic_cast<WebStub*>(f.wc().currentPopup()));
        const WebPageSetup setup = dynamic_cast<WebStub*>(f.wc().currentPopup())->setup;
        QCOMPARE(setup.url.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(setup.url.path().endsWith(QStringLiteral("/federation/FFB/info")));
        QVERIFY(setup.showCloseBtn);
        // The page belongs in the popup, so nothing may have gone to the desktop's browser.
        QVERIFY(m_browsed.isEmpty());
    }

    // From the header: a pasted number keeps its digits only; the server gets them, the header shows
    // eight, and the popup opens locked afterwards, offering the contact page instead.
    void membershipNumberSaved() {
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor);
        QVERIFY(!editor->isLocked());
        // Without the serverChange privilege there is no erase button at all;
        // membershipNumberErased covers the case with it.
        QVERIFY(!editor->eraseBtn());
        // Nothing has been typed yet, so there is nothing to validate; the button becomes enabled
        // once digits are in the field.
        QVERIFY(!editor->btnValidate()->isEnabled());
        editor->field()->setFocus();
        // Each character arrives as its own key press; the "a" is dropped and 1, 2 and 3 remain.
        QTest::keyClicks(editor->field(), QStringLiteral("12a3"));
        QCOMPARE(editor->field()->text(), QStringLiteral("123"));
        QVERIFY(editor->btnValidate()->isEnabled());
        f.screenshot("federation_editor_1280", {1280, 800});
        f.screenshot("federation_editor_800", {800, 600});
        QTest::keyClick(editor->field(), Qt::Key_Return);
        auto* button = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        // The three digits 123 are filled up with five zeros for display only; the request checked
        // next carries them bare.
        QTRY_COMPARE_WITH_TIMEOUT(button->title(), QStringLiteral("00000123"), 30000);
        QCOMPARE(licenceOnServer(), QStringLiteral("123"));
        QVERIFY(popupShown());
        QCOMPARE(popupShown()->explLabel()->text(), L(QStringLiteral("licenceSaved")));
        // The confirmation is closed first so that the clicks below reach the screen's own rows.
        f.wc().closePopup();

        // With a number on file the rows register without asking.
        chooseTab(s, 1);
        QTest::mouseClick(row(s, "FFB-coming")->button(), Qt::LeftButton);
        QVERIFY(!membershipPromptShown());
        QTRY_VERIFY_WITH_TIMEOUT(row(s, "FFB-coming") && row(s, "FFB-coming")->badge()->isVisible(), 5000);

        editor = openEditorFromHeader(s);
        QVERIFY(editor && editor->isLocked());
        QCOMPARE(editor->field()->text(), QStringLiteral("00000123"));
        QVERIFY(editor->field()->isReadOnly());
        // The same button changes its role in a locked editor, from saving the number to leading
        // to the contact page.
        QCOMPARE(editor->btnValidate()->title(), L(QStringLiteral("ContactUs")));
        QVERIFY(editor->labelContact()->isVisible());
        f.screenshot("federation_editor_locked_1280", {1280, 800});
        f.screenshot("federation_editor_locked_800", {800, 600});
        // The earlier save is already among the recorded requests, so the count is taken before
        // the click and compared after it: contacting us must not send the number again.
        const qsizetype sent = f.local->server().requestsTo("tournament", "setFederationSettings").size();
        QTest::mouseClick(editor->btnValidate(), Qt::LeftButton);
        QTRY_VERIFY(!editorShown());
        QTRY_COMPARE(f.content()->screenClass(), QStringLiteral("QVXContactUsViewController"));
        QCOMPARE(f.local->server().requestsTo("tournament", "setFederationSettings").size(), sent);
    }

    // The server keeps a number as it was sent: read back with the summary, it shows on eight digits
    // in the header and the locked editor, as right after saving it.
    void membershipNumberOnFileShownPadded() {
        auto alice = f.local->state().accounts().find(QStringLiteral("alice"));
        QVERIFY(alice);
        // Put straight into the account before the screen opens, so the number can only come from
        // the summary and not from a save in this session.
        alice->services.insert(QStringLiteral("federation"),
                               QJsonObject{{"FFB", QJsonObject{{"licence", QStringLiteral("123")}}}});
        QVXMasterPointsViewController* s = open(11);
        QVERIFY(s);
        // The data keep the number as stored, "123"; only the header and the editor's field pad
        // it.
        QCOMPARE(s->data()->licence(), std::optional<QString>(QStringLiteral("123")));
        QCOMPARE(s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"))->title(),
                 QStringLiteral("00000123"));
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor && editor->isLocked());
        QCOMPARE(editor->field()->text(), QStringLiteral("00000123"));
    }

    // A long number reads on one line in the header, its button kept inside the header beside
    // the other one: at the header's size where there is room, written smaller where there is not.
    void longMembershipNumberReadsWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("number");
        QTest::newRow("800x600 digits")
            << QSize(800, 600) << QStringLiteral("12345678901234567890123456789012");
        QTest::newRow("800x600 letters")
            << QSize(800, 600) << QStringLiteral("WWWWWWWWWW1234567890123456789012");
        QTest::newRow("1280x800 letters")
            << QSize(1280, 800) << QStringLiteral("WWWWWWWWWW1234567890123456789012");
    }
    void longMembershipNumberReadsWhole() {
        QFETCH(QSize, size);
        QFETCH(QString, number);
        auto alice = f.local->state().accounts().find(QStringLiteral("alice"));
        QVERIFY(alice);
        alice->services.insert(QStringLiteral("federation"),
                               QJsonObject{{"ACBL", QJsonObject{{"licence", number}}}});
        f.window->resize(size);
        QVXMasterPointsViewController* s = open(28);
        QVERIFY(s);
        auto* button = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        auto* other = s->findChild<QVXRoundedButton*>(QStringLiteral("registerLicenseBtn"));
        QTRY_COMPARE(button->title(), number);
        QTRY_VERIFY(button->isVisible());
        const auto fits = [&] {
            return QFontMetricsF(button->font()).horizontalAdvance(number) <= button->titleRoom() &&
                   button->width() == other->width();
        };
        QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("room %1 in a button %2 wide beside one %3 wide")
                                            .arg(button->titleRoom())
                                            .arg(button->width())
                                            .arg(other->width())));
        QVERIFY(button->font().pixelSize() >= 9);
        QVERIFY(button->mapTo(button->window(), button->rect().bottomRight()).x() <
                button->window()->width());
        f.screenshot(QStringLiteral("federation_long_number_%1").arg(QTest::currentDataTag()), size);
    }

    // Another account's number is refused with the way to contact us; nothing changes on screen.
    void membershipNumberTaken() {
        // Gives the number to a second account under the federation that category 18 stands for,
        // so the attempt below collides with it.
        auto bob = f.local->state().accounts().createOrReset(QStringLiteral("bob"), QStringLiteral("pw"));
        bob->services.insert(QStringLiteral("federation"),
                             QJsonObject{{"EBU", QJsonObject{{"licence", QStringLiteral("4242")}}}});
        QVXMasterPointsViewController* s = open(18);
        QVERIFY(s);
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor);
        editor->field()->setFocus();
        QTest::keyClicks(editor->field(), QStringLiteral("4242"));
        // Validates by a click, where the other tests press Return, so both ways of sending the
        // number are exercised.
        QTest::mouseClick(editor->btnValidate(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popupShown(), 5000);
        QCOMPARE(popupShown()->titleLabel()->text(), L(QStringLiteral("Warning")));
        QVERIFY(popupButton(QStringLiteral("ContactUs")));
        QVERIFY(popupButton(QStringLiteral("Cancel")));
        // Neither the screen's data nor its header may have taken over the refused number.
        QVERIFY(!s->data()->licence());
        QCOMPARE(s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"))->title(),
                 L(QStringLiteral("enterLicence")));
    }

    // A refused number: the warning takes the editor's place and its button brings the editor back
    // with the number as typed, in red; a second try sends it.
    void membershipNumberRefusedComesBack_data() {
        QTest::addColumn<QString>("exception");
        QTest::addColumn<QString>("button");
        QTest::newRow("other") << QStringLiteral("COMMON_INTERNAL_SERVER_ERROR") << QStringLiteral("Ok");
        QTest::newRow("taken") << QStringLiteral("TOURNAMENT_FEDERATION_LICENCE_ALREADY_USED")
                               << QStringLiteral("Cancel");
    }
    void membershipNumberRefusedComesBack() {
        QFETCH(QString, exception);
        QFETCH(QString, button);
        QVXMasterPointsViewController* s = open(13);
        QVERIFY(s);
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor);
        const QPointer<QVXMPLicenseEditorViewController> alive(editor);
        editor->field()->setFocus();
        QTest::keyClicks(editor->field(), QStringLiteral("5150"));
        f.local->server().enqueueAnswer("tournament", "setFederationSettings",
                                        ScriptedAnswer::exception(exception, "no"));
        QTest::mouseClick(editor->btnValidate(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popupButton(button), 5000);
        QTRY_COMPARE(f.wc().activityHolds(), 0);
        QTest::mouseClick(popupButton(button), Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE(editorShown(), editor);
        QCOMPARE(f.wc().countPopupStack(), 0);
        QCOMPARE(editor->field()->text(), QStringLiteral("5150"));
        QCOMPARE(editor->field()->palette().color(QPalette::Text), QVColors::red());
        QVERIFY(!s->data()->licence());

        QTest::keyClick(editor->field(), Qt::Key_Return);
        auto* header = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        QTRY_COMPARE_WITH_TIMEOUT(header->title(), QStringLiteral("5150"), 5000);
        QCOMPARE(licenceOnServer(), QStringLiteral("5150"));
    }

    // The server goes away while a number is typed: the screen's checks go on ticking under the
    // editor without reloading, so no error takes its place; sent meanwhile, the number is refused
    // in the words the user reads for an unreachable server and comes back; once the server is
    // back the number, finished, is saved, and the checks reload again after the editor is gone.
    void membershipNumberTypedThroughOutage() {
        QVXMasterPointsViewController* s = open(13);
        QVERIFY(s);
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor);
        const QPointer<QVXMPLicenseEditorViewController> alive(editor);
        // No reload under way: the checks run.
        QTRY_VERIFY_WITH_TIMEOUT(s->timerRunning(), 5000);
        QTimer* timer = nullptr;
        for (QTimer* t : s->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (t->interval() == 1000)
                timer = t;
        QVERIFY(timer);
        editor->field()->setFocus();
        QTest::keyClicks(editor->field(), QStringLiteral("51"));
        const quint16 port = f.local->server().port();
        f.local->server().close();
        QSignalSpy ticks(timer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2 || editorShown() != editor, 10000);
        QVERIFY(alive && editorShown() == editor);
        QCOMPARE(editor->field()->text(), QStringLiteral("51"));

        // Sent meanwhile: the error table's words, then the editor back with the number, in red.
        QTest::keyClick(editor->field(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(popupShown(), 10000);
        QCOMPARE(popupShown()->explLabel()->text(), QVErrors::stringForError(10007));
        QTRY_COMPARE(f.wc().activityHolds(), 0);
        QTest::mouseClick(popupButton(QStringLiteral("Ok")), Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE(editorShown(), editor);
        QCOMPARE(f.wc().countPopupStack(), 0);
        QCOMPARE(editor->field()->text(), QStringLiteral("51"));
        QCOMPARE(editor->field()->palette().color(QPalette::Text), QVColors::red());

        QVERIFY(f.local->server().listen(port));
        QTest::keyClicks(editor->field(), QStringLiteral("50"));
        QTest::keyClick(editor->field(), Qt::Key_Return);
        auto* header = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        QTRY_COMPARE_WITH_TIMEOUT(header->title(), QStringLiteral("5150"), 5000);
        QCOMPARE(licenceOnServer(), QStringLiteral("5150"));
        const qsizetype loads = f.local->server().requestsTo("tournament", "getFederationSummary").size();
        QVERIFY(popupButton(QStringLiteral("Ok")));
        QTest::mouseClick(popupButton(QStringLiteral("Ok")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            f.local->server().requestsTo("tournament", "getFederationSummary").size() > loads, 5000);
    }

    // A reload that failed while the server was away empties the lists; once the server is back
    // they are read again by themselves, and the checks run again, whether the outage was told or
    // too short to be.
    void listsBackAfterOutage_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("told") << true;
        QTest::newRow("too short to be told") << false;
    }
    void listsBackAfterOutage() {
        QFETCH(bool, told);
        ConnectionWatch& watch = f.core().connectionWatch();
        watch.setGrace(told ? std::chrono::milliseconds(200) : std::chrono::minutes(10));
        QVXMasterPointsViewController* s = open(13);
        QVERIFY(s);
        const qsizetype coming = s->upComingTournaments()->size();
        QVERIFY(coming > 0);
        const quint16 port = f.local->server().port();
        f.local->server().close();
        QTRY_VERIFY_WITH_TIMEOUT(s->upComingTournaments()->isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(watch.serverAway(), 10000);
        QCOMPARE(watch.isLost(), told);
        QVERIFY(f.local->server().listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(!watch.serverAway(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s->upComingTournaments()->size(), coming, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s->timerRunning(), 5000);
    }

    // With the serverChange privilege the number can be erased from the editor.
    void membershipNumberErased() {
        // Granted before the screen and its editor open. It changes two things against
        // membershipNumberSaved: the editor has an erase button, and it stays unlocked with a
        // number on file.
        QVPrivileges::sharedPrivileges().setServerChange(true);
        QVXMasterPointsViewController* s = open(13);
        QVERIFY(s);
        QVXMPLicenseEditorViewController* editor = openEditorFromHeader(s);
        QVERIFY(editor && editor->eraseBtn());
        // The button exists but is disabled, as there is no number to erase yet.
        QVERIFY(!editor->eraseBtn()->isEnabled());
        editor->field()->setFocus();
        QTest::keyClicks(editor->field(), QStringLiteral("777"));
        QTest::keyClick(editor->field(), Qt::Key_Return);
        auto* button = s->findChild<QVXRoundedButton*>(QStringLiteral("licenseBtn"));
        // In this category the number shows as typed, "777", without the zeros that category 11
        // puts in front.
        QTRY_COMPARE_WITH_TIMEOUT(button->title(), QStringLiteral("777"), 5000);
        f.wc().closePopup();
        editor = openEditorFromHeader(s);
        QVERIFY(editor && !editor->isLocked() && editor->eraseBtn()->isEnabled());
        f.screenshot("federation_editor_erase_800", {800, 600});
        QTest::mouseClick(editor->eraseBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(button->title(), L(QStringLiteral("enterLicence")), 5000);
        // Erasing goes out as a settings request too; its number reads back as empty.
        QCOMPARE(licenceOnServer(), QString());
        QVERIFY(!s->data()->licence());
        QCOMPARE(popupShown()->explLabel()->text(), L(QStringLiteral("licenceDeleted")));
    }

    // Calls showMastersPoints directly instead of open, because the summary is refused: open would
    // wait 10 s for data and return null.
    void outdatedClientGoesBack() {
        // Queued before the screen opens, so that its request for the summary meets this
        // exception.
        f.local->server().enqueueAnswer("tournament", "getFederationSummary",
                                        ScriptedAnswer::exception("COMMON_DEPRECATED", "update"));
        f.main()->showMastersPoints(11);
        QTRY_VERIFY_WITH_TIMEOUT(f.wc().popupShown(), 5000);
        auto* popup = qobject_cast<QVXPopupBasic*>(f.wc().currentPopup());
        QVERIFY(popup);
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("Warning"));
        // The refusal alone does not close the screen; it is still there under the popup, and
        // pressing the popup's button is what leaves it.
        QVERIFY(f.shown<QVXMasterPointsViewController>());
        QTest::mouseClick(popup->btnArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown<QVXMasterPointsViewController>(), 5000);
    }
};

// Supplies main with an application object and runs the private slots as tests. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFederationTournamentsRoad)
#include "tst_federationtournamentsroad.moc"
