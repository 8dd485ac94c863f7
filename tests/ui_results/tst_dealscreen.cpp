/*
 * Runs the deal result screen in a main window and checks what it shows, what it asks of the
 * server and which screen it opens next. In the usual case a Fixture becomes JSON and reaches the
 * screen through a loader that answers on a later turn of the event loop; a few tests first play
 * training deals on the local server. The screen's reactions land in recorders: popups, load
 * counts, spoken texts, server requests and TableStub screens. init() starts a session and empties
 * the popup, load and voice recorders before each run, and cleanup() undoes its registrations. As
 * answers come late, tests wait for dealResult() or a load count before reading widgets or
 * clicking.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "CallTestFixture.h"
#include "LocalServer.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "VisibleTexts.h"
#include "engine/LocalGame.h"
#include "services/LocalGameRoutes.h"
#include "state/DealIds.h"

#include "calls/GameService.h"
#include "model/ConventionManager.h"
#include "model/NumberFormat.h"
#include "records/AuthorComments.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "records/SerieRankingForPlayer2.h"
#include "session/ConnectionWatch.h"
#include "session/GameStarters.h"
#include "session/QVMessageManager.h"
#include "session/SessionSummaries.h"
#include "sound/SpeechVoice.h"
#include "ui/kit/BidFace.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/DealResultCellDelegate.h"
#include "ui/results/DealTextRenderer.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TournamentRankingScreen.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

using Cell = DealResultCellDelegate;

// The instant the fixtures count from: an open tournament ends 3600 s after it and a closed one 60
// s before it. screenFor() gives the screen the same instant as its clock, so open and closed do
// not depend on the date of the machine that runs the tests.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// The tournament ranking as the deal screen opens it by name.
class RankingStub : public QVXViewController {
public:
    // Keeps the two values of the setup after the factory call has returned, so that
    // rankingsByName() can read from the opened screen what it was asked to show.
    explicit RankingStub(const TournamentRankingSetup& setup)
        : tournament(setup.tournament)
        , categoryID(setup.categoryID) {}
    TournamentPtr tournament;
    qint64 categoryID = -1;
};

// Stands for the system's voice: what the screen said and how often it was silenced.
struct RecordingVoice : SpeechVoice {
    // Both records are static because the voice itself is made by the factory and handed away as a
    // unique_ptr: a test never holds the instance. They outlive it and carry over from one test to
    // the next, which is why init() clears them.
    static inline QStringList spoken;
    // Counts calls, not interrupted speech: a stop with nothing being spoken adds one too, and
    // spokenResult() relies on that in its silent rows.
    static inline int stops = 0;
    void speak(const QString& text) override { spoken << text; }
    void stop() override { ++stops; }
};

// One request of the screen for an information popup, recorded in place of showing it. Nothing
// appears in the window and the handler is stored without being run, so a test reads title and
// message straight from the list.
struct Popup {
    QString title;
    QString message;
    std::function<void()> handler;
};

// A deal summary as the server writes it. `state`: "running", "played" or "closed".
struct Fixture {
    qint64 category = 6;
    qint64 resultType = 1;
    // The value -32000 marks a forfeit in place of a score. json() then writes the shown deal's
    // result as 0.0, and the tests expect neither a tricks line nor speech for it.
    qint64 score = 420;
    QString contract = QStringLiteral("4S");
    QString declarer = QStringLiteral("S");
    qint64 nbTricks = 10;
    qint64 rank = 3;
    QString state = QStringLiteral("running");
    bool instant = false;
    qint64 dealCount = 6;
    // json() writes a played result for deals 1 to 3 alone, so a value above 3 would leave the
    // fixture's contract, score and rank on no deal.
    qint64 shown = 2;                     // 1-based
    // Optional because 0 is a meaningful value here: it says that no deal of the player counts
    // yet, while an unset value lets json() choose 3, or the whole deal count for "played".
    std::optional<qint64> ownDealsPlayed; // by `state` when unset
    qint64 tournamentPlayers = 1234;
    // Counts from 0 into the contract rows, unlike `shown`, and has to stay below contractRows for
    // the row to exist in the table.
    qint64 ownContract = 0; // the row of the player's own contract
    // How many of the five rows listed in json() are sent, taken from the top. Since it goes to
    // QList::first(), it has to lie between 0 and 5.
    int contractRows = 5;
    // The tags in braces are part of the data: the screen's text renderer turns them into suit or
    // contract pictures, so these three texts also exercise the text boxes with pictures in them.
    QString cardPlay = QStringLiteral("West led the K{H}; declarer drew trumps and lost two {D} tricks.");
    QString par = QStringLiteral("{4S} by North-South, +420");
    QString analysis = QStringLiteral("{3N} also makes: 9 tricks with the {C} finesse.");

    // Takes the deal's number from 1, so dealID(2) is "DT-2", the deal a default fixture shows.
    // Table rows count from 0: the same deal stands in row 1.
    QString dealID(qint64 i) const { return QStringLiteral("DT-%1").arg(i); }

    // Builds the complete summary anew from the current field values: the deal ids and results
    // first, then the tournament around them, then the contract rows, and last the object that
    // joins them. The result is a plain value, so a test may edit it before loading it, and
    // changing the fixture afterwards does not alter JSON already made.
    QJsonObject json() const {
        QJsonArray ids;
        QJsonArray details;
        // The loop starts at 1 because dealIndex and the ids count from 1. Each pass adds to both
        // arrays, which keeps position n of the ids and position n of the results on the same
        // deal.
        for (qint64 i = 1; i <= dealCount; ++i) {
            ids.append(dealID(i));
            QJsonObject d{{"dealIDstr", dealID(i)}, {"dealIndex", i}, {"resultType", resultType}};
            // With the default six deals, 1 to 3 carry a result and 4 to 6 just their id, index
            // and result type, which the deals table shows as unplayed. Among the first three, the
            // shown deal takes the fixture's values and the others a fixed 3N by N for 400, rank
            // 2, so a mix-up of deals changes the text on screen.
            if (i <= 3) {
                d.insert("played", true);
                d.insert("contract", i == shown ? contract : QStringLiteral("3N"));
                d.insert("declarer", i == shown ? declarer : QStringLiteral("N"));
                d.insert("nbTricks", i == shown ? nbTricks : 10);
                d.insert("score", i == shown ? score : 400);
                d.insert("rank", i == shown ? rank : 2);
                d.insert("nbTotalPlayer", 1234);
                // The && binds before the conditionals, so the line reads: 0.0 for the shown deal
                // when it is a forfeit, otherwise 0.62 for result type 1 and 4.0 for another type.
                // Type 1 is displayed in percent and type 2 in IMPs, hence the different scales.
                d.insert("result", i == shown && score == -32000 ? 0.0 : resultType == 1 ? 0.62 : 4.0);
            }
            details.append(d);
        }
        // The index -1 says the tournament has no current deal, which is one half of what makes
        // the screen load again in appearingAgain(). The player's own count of played deals sits
        // in resultPlayer: with six deals it is 6 for "played" and 3 for "running" and "closed",
        // unless ownDealsPlayed overrides it. The player total outside resultPlayer follows
        // tournamentPlayers, while the one inside stays 1234, so a test can tell which of the two
        // the screen used.
        QJsonObject t{
            {"tourIDstr", "T-book"},
            {"name", "Evening pairs"},
            {"categoryID", category},
            {"countDeal", dealCount},
            {"currentDealIndex", -1},
            {"arrayDealIDstr", ids},
            {"resultType", resultType},
            {"nbTotalPlayer", tournamentPlayers},
            {"resultPlayer",
             QJsonObject{{"nbDealPlayed", ownDealsPlayed.value_or(state == "played" ? dealCount : 3)},
                         {"rank", 12},
                         {"nbTotalPlayer", 1234},
                         {"result", resultType == 1 ? 0.5731 : 17.0},
                         {"masterPoints", 7},
                         {"qvPoints", 3}}}};
        // Only "closed" puts the end in the past. A "played" tournament is still open by date and
        // finished just for this player, through the deal count above, so the two states reach the
        // screen by different conditions.
        if (state == "closed")
            t.insert("endDate", kNow.addSecs(-60).toMSecsSinceEpoch());
        else
            t.insert("endDate", kNow.addSecs(3600).toMSecsSinceEpoch());
        // The key is left out for an ordinary tournament instead of being sent with another value.
        if (instant)
            t.insert("type", "instant");
        QJsonArray contracts;
        // Each row holds contract, declarer, score, number of players and result. The number of
        // players serves three times below: as the count, as the rank and in the game id. Row 1 is
        // therefore game "G301" and row 2 "G120", the ids the click tests look for in the
        // requests.
        const QList<std::tuple<QString, QString, qint64, qint64, double>> rows{{"4S", "S", 420, 412, 0.62},
                                                                               {"3N", "N", 400, 301, 0.41},
                                                                               {"4S", "N", 450, 120, 0.85},
                                                                               {"5D", "E", -100, 42, 0.18},
                                                                               {"PA", "", 0, 18, 0.3}};
        // first() cuts the list to contractRows before the loop. The passed-out row "PA" has an
        // empty declarer and gets 0 tricks, while the played contracts get 10.
        for (const auto& [c, decl, s, n, r] : rows.first(contractRows))
            contracts.append(QJsonObject{{"contract", c},
                                         {"declarer", decl},
                                         {"score", s},
                                         {"nbPlayerSameGame", n},
                                         {"nbTricks", c == "PA" ? 0 : 10},
                                         {"rank", n},
                                         {"result", r},
                                         {"resultType", resultType},
                                         {"gameIDstr", QString(QStringLiteral("G") + QString::number(n))}});
        // The player's own game is "G-own", an id that none of the contract rows has, so opening
        // the player's game and opening a contract row can be told apart by the id sent.
        return QJsonObject{{"result", QJsonObject{{"tournament", t}, {"listResultDeal", details}}},
                           {"mostPlayedContracts", contracts},
                           {"indexPlayerResult", ownContract},
                           {"nbPlayers", 1234},
                           {"nbContracts", 37},
                           {"cardPlay", cardPlay},
                           {"par", par},
                           {"analysis", analysis},
                           {"gameID", "G-own"}};
    }
};

} // namespace

// QObject stands first among the bases because moc requires it of a class with Q_OBJECT that
// inherits from more than one. The session, the window and the local server come with
// ModeScreenFixture and are usable between init() and cleanup(). Each private slot is a test
// function, and a slot ending in _data supplies the rows for the one it is named after.
class TestDealScreen : public QObject, public ModeScreenFixture {
    Q_OBJECT

    QList<Popup> popups;
    // Incremented by the loader that screenFor() installs, at the time of the request and before
    // its answer. A test that puts in a loader of its own with setLoader() no longer moves this
    // count.
    int loads = 0;

    // A screen answering from a fixture (or the failure when `fail` is set), shown in the window.
    QVXDealViewController* screenFor(const Fixture& f, QSize size = {1280, 800}, bool show = true,
                                     std::shared_ptr<bool> fail = nullptr) {
        // Created without a parent. Once shown, the screen belongs to the window, which destroys
        // it after another screen has taken its place. With `show` false the caller has to show it
        // or delete it, as figureSize() does.
        auto* screen = new QVXDealViewController;
        screen->setCategoryID(f.category);
        screen->setDealID(f.dealID(f.shown));
        // Taken once, here: a later change to the fixture does not reach this screen, so a test
        // that alters a field has to call screenFor() again. The same JSON also answers a request
        // for any deal id, and the id asked for decides which deal the screen then shows.
        const QJsonObject json = f.json();
        screen->setLoader([this, json, fail](const QString&, qint64, qint64 nbMax,
                                             QVXDealViewController::SummaryHandler handler) {
            ++loads;
            // A failed comparison returns from this lambda alone, not from the test. The test is
            // marked as failed, no answer is queued, and whatever waits for the result then runs
            // into its timeout.
            QCOMPARE(nbMax, qint64(5));
            // Read when the load is requested, not when the answer is delivered. Because the flag
            // is shared, a test can switch it between two loads; without a flag the loads succeed.
            const bool failed = fail && *fail;
            // Queued so that the answer arrives after the load call has returned, as an answer
            // from a server would; a direct call would run the handler while the screen is still
            // inside its own load. The receiver is qApp and not the screen, so the handler is also
            // called when the screen has gone meanwhile.
            QMetaObject::invokeMethod(
                qApp,
                [handler, json, failed] {
                    if (failed)
                        handler(std::nullopt,
                                Error::make(QStringLiteral("test"), 10100, QStringLiteral("failed")));
                    else
                        handler(DealResultSummary::fromDictionary(json), nullptr);
                },
                Qt::QueuedConnection);
        });
        // The third string is dropped, since no test compares it.
        screen->setInfoPopup(
            [this](const QString& t, const QString& m, const QString&, std::function<void()> h) {
                popups.append({t, m, h});
            });
        screen->setClock([] { return kNow; });
        // The size is set before the window is shown, so the first layout already happens at the
        // size under test.
        window->resize(size);
        // Showing the screen starts its first load. A test that has to set the author, the voice
        // or the game flag beforehand, or wants another loader for that first load, passes false
        // and shows the screen itself.
        if (show) {
            window->show();
            wc().showViewController(screen);
        }
        return screen;
    }

    // Finds a widget by object name at any depth below the screen. The result is null when the
    // name is unknown or belongs to a widget of another type, so renaming a widget of the screen
    // means changing the name here too; label() and figure() use the result without testing it.
    template <typename T> static T* child(QWidget* screen, const char* name) {
        return screen->findChild<T*>(QLatin1String(name));
    }
    static QString label(QWidget* s, const char* name) { return child<QLabel>(s, name)->text(); }
    static QString figure(QWidget* s, const char* name) { return child<DealFigureLabel>(s, name)->text(); }
    static QAbstractButton* button(QWidget* s, const char* name) { return child<QAbstractButton>(s, name); }
    // Asks the model and not the painted table, so a cell can be checked whether or not its row is
    // scrolled into view or its column is hidden.
    static QVariant cell(QTableView* table, int row, int column, int role) {
        return table->model()->index(row, column).data(role);
    }
    static QString cellText(QTableView* table, int row, int column) {
        return cell(table, row, column, Qt::DisplayRole).toString();
    }
    // How many rows the table shows whole in its viewport.
    static int shownRows(QTableView* table) {
        // visualRect() speaks in viewport coordinates, where a row scrolled off the top has a
        // negative top. QRect::bottom() is the last pixel inside the row, hence the strict
        // comparison: in a viewport 100 high, a row from 80 to 99 counts and one from 81 to 100
        // does not. Partly visible rows are left out.
        int shown = 0;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QRect r = table->visualRect(table->model()->index(row, 0));
            shown += r.isValid() && r.top() >= 0 && r.bottom() < table->viewport()->height();
        }
        return shown;
    }
    // The click goes to the viewport because that is the widget of an item view that receives the
    // mouse. It aims at the middle of column 0, so the row has to be in view, otherwise the point
    // lies outside the viewport.
    static void clickRow(QTableView* table, int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 0)).center());
    }

    // A training deal started by the session and played to its end through the game calls: the
    // user opens 3N, then passes and plays the first legal card each turn.
    std::optional<TableTournament> playTrainingDeal() {
        // The start of the tournament answers through a callback, which fills these two locals
        // while waitFor() runs the event loop. The count tells an answer with an error, where the
        // table stays empty, from no answer at all.
        std::optional<TableTournament> table;
        int calls = 0;
        core().starters().playTrainingTournamentWithType(
            1, [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
                table = t;
                ++calls;
            });
        // No answer within 5 s, an answer without a table and a table without a game id all end in
        // nullopt, tested in that order so that the id is read from an existing table. A deal that
        // does not reach its end gives nullopt as well, so callers need a single check before they
        // look up the game.
        if (!qv::test::waitFor([&] { return calls == 1; }, 5000) || !table || !table->gameID())
            return std::nullopt;
        return playToTheEnd(*table->gameID(), QStringLiteral("3N")) ? table : std::nullopt;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row, so no row inherits
    // popups, loads or speech from the one before. The session is started first, and if that fails
    // the test body is not run. Registering the screen lets tests create it by name through
    // ScreenFactory.
    void init() {
        QVERIFY(start());
        QVXDealViewController::registerScreen();
        popups.clear();
        loads = 0;
        RecordingVoice::spoken.clear();
        RecordingVoice::stops = 0;
        // From here on a voice made through SpeechVoice writes into the recorder, so nothing is
        // said aloud. This has to be in place before a screen speaks its first result.
        SpeechVoice::setFactory([] { return std::make_unique<RecordingVoice>(); });
    }
    // Runs after a failed test too. The factory and the screen registration are static and would
    // outlast the session, so both are taken back here; the empty function removes the recording
    // voice.
    void cleanup() {
        SpeechVoice::setFactory({});
        stop();
        ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass);
    }

    // The finished training deal of the local table opens here with the server's score and
    // totals; "Next Deal" starts the next deal of the training in place of the result.
    void trainingDealFromTheLocalTable() {
        // The event manager and the one socket to the local server have to be there before a deal
        // is played, so the test waits for the connection instead of racing it.
        QTRY_VERIFY_WITH_TIMEOUT(core().eventManager() && local->server().openSocketCount() == 1, 5000);
        const auto played = playTrainingDeal();
        QVERIFY(played);
        // The expected deal id and score are read from the server's own record of the game. The
        // contract and the tricks come out of the play, so the test compares the screen with what
        // the server stored and not with fixed figures.
        const auto stored = local->state().games().find(*played->gameID());
        QVERIFY(stored && stored->finished);
        const QString dealID = stored->record.value("dealIDstr").toString();
        const qint64 score = stored->record.value("score").toInteger();

        // This test goes through the factory with a setup object, the way another screen would
        // open the result, whereas screenFor() uses setters. No loader is installed, so the
        // summary comes from the local server.
        DealResultSetup setup;
        setup.categoryID = 1;
        setup.dealID = dealID;
        setup.fromGame = true;
        setup.playVoice = true;
        QVXViewController* made = ScreenFactory::create(DealResultScreen::kScreenClass, setup);
        auto* screen = qobject_cast<QVXDealViewController*>(made);
        QVERIFY(screen);
        // Set before the screen is shown: the result is spoken as soon as it has loaded, and the
        // setting is consulted then.
        core().player()->settings()->setPlayVoices(true);
        window->resize(1280, 800);
        window->show();
        wc().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QCOMPARE(screen->dealResult()->score(), score);
        QCOMPARE(screen->dealIndex(), 1);
        QCOMPARE(RecordingVoice::spoken.size(), 1);
        QVERIFY(RecordingVoice::spoken.first().startsWith(L(QStringLiteral("Result"))));
        QCOMPARE(label(screen, "titleLabel"), L(QStringLiteral("training")));
        QCOMPARE(label(screen, "generalDealTitle"), L(QStringLiteral("Result")));
        QVERIFY(label(screen, "dealNumLabel").isEmpty());
        auto* contracts = child<QTableView>(screen, "contractsTableView");
        // This index is a row of the contracts table, so its range is checked before it is used.
        // Column 4 of that row then has to show the score the server stored, with its sign.
        const qint64 mine = screen->data()->indexPlayerResult();
        QVERIFY(mine >= 0 && mine < contracts->model()->rowCount());
        QCOMPARE(cellText(contracts, int(mine), 4), formatIntWithSign(score));
        QVERIFY(contracts->model()->rowCount() >= 2 && contracts->model()->rowCount() <= 5);
        // The training totals come from the server after the load; its book holds earlier deals too.
        QTRY_VERIFY_WITH_TIMEOUT(core().summaries().trainingSummary() &&
                                     core().summaries().trainingSummary()->nbPlayedDealMP() >= 1,
                                 5000);
        QTRY_COMPARE_WITH_TIMEOUT(label(screen, "generalTournamentTitle"), L(QStringLiteral("Average")),
                                  5000);
        QTRY_VERIFY_WITH_TIMEOUT(figure(screen, "generalTournamentResult").contains(QLatin1Char('%')), 5000);
        QVERIFY(!child<QTextEdit>(screen, "cardPlay")->toPlainText().isEmpty());
        QCOMPARE(button(screen, "buttonJouer")->text(), L(QStringLiteral("Next Deal")));
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("deal_result_training_1280x800"));
        window->resize(800, 600);
        QCoreApplication::processEvents();
        QCOMPARE(screen->fontSize1(), 28.0);
        // The picture once the queued fit of the contracts' table has run: the deals' first row in view.
        auto* scroller = child<QScrollArea>(screen, "bodyScroller");
        auto* deals = child<QTableView>(screen, "dealsTableView");
        // The point measured is the lower edge of the first deal: header height plus one row,
        // mapped into the scroller's viewport. A y no larger than the viewport's height means that
        // row is in view without scrolling. It is polled because the contracts table changes its
        // height in a queued step, which moves the deals below it.
        QTRY_VERIFY_WITH_TIMEOUT(
            deals->mapTo(scroller->viewport(), QPoint(0, deals->horizontalHeader()->height() +
                                                             deals->verticalHeader()->defaultSectionSize()))
                    .y() <= scroller->viewport()->height(),
            5000);
        saveScreenshot(window.get(), QStringLiteral("deal_result_training_800x600"));

        // Emptied just before the click, so that the single request counted at the end of the test
        // is the one made by "Next Deal" and not one from the two deals' worth of set-up before
        // it.
        local->server().clearRequests();
        QTest::mouseClick(button(screen, "buttonJouer"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(wc().currentViewController()), 5000);
        QVERIFY(RecordingVoice::stops >= 1);
        const auto* table = dynamic_cast<TableStub*>(wc().currentViewController());
        QVERIFY(table->setup.deal && table->setup.gameID);
        // Deal ids are made of a tournament id and a number. The next deal has to be number 2 of
        // the same tournament, so the test splits the finished deal's id and builds the expected
        // one from its first part.
        QCOMPARE(table->setup.deal->dealID().value_or(QString()),
                 DealIds::of(DealIds::split(dealID)->tournamentID, 2));
        QCOMPARE(local->server().requestsTo("tournament", "playTournamentTraining").size(), 1);
    }

    // What the deal band, the boxes and the buttons show for each kind of result.
    void display_data() {
        // Each row describes one kind of result and what the screen may offer for it. The last two
        // rows differ in `state` alone: the same federation result hides the contracts and the par
        // while the tournament runs and shows them once it is closed.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<qint64>("rank");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("bandLines"); // declarer and tricks lines written
        QTest::addColumn<QString>("rankText");
        QTest::addColumn<bool>("reportEnabled");
        QTest::addColumn<bool>("resultsHidden");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("day tournament") << qint64(6) << qint64(420) << "4S" << qint64(3) << "running" << true
                                        << "3 / 1,234" << true << false << "deal_result_day";
        // A forfeit keeps its contract in the data but shows no lines for declarer and tricks, a
        // dash for the rank -1, and nothing that could be reported.
        QTest::newRow("forfeit") << qint64(6) << qint64(-32000) << "4S" << qint64(-1) << "running" << false
                                 << "-" << false << false << "deal_result_forfeit";
        // A passed-out deal lacks the declarer and tricks lines as a forfeit does, yet it has a
        // rank and can be reported, so the two conditions cannot be merged into one.
        QTest::newRow("pass") << qint64(6) << qint64(0) << "PA" << qint64(8) << "played" << false
                              << "8 / 1,234" << true << false << "";
        QTest::newRow("running federation")
            << qint64(11) << qint64(420) << "4S" << qint64(3) << "running" << true << "3 / 1,234" << true
            << true << "deal_result_federation";
        QTest::newRow("closed federation") << qint64(11) << qint64(420) << "4S" << qint64(3) << "closed"
                                           << true << "3 / 1,234" << true << false << "";
    }
    void display() {
        QFETCH(qint64, category);
        QFETCH(qint64, score);
        QFETCH(QString, contract);
        QFETCH(qint64, rank);
        QFETCH(QString, state);
        QFETCH(bool, bandLines);
        QFETCH(QString, rankText);
        QFETCH(bool, reportEnabled);
        QFETCH(bool, resultsHidden);
        QFETCH(QString, screenshot);
        ManualClock clock(kNow);
        Fixture f;
        f.category = category;
        f.score = score;
        f.contract = contract;
        // A deal nobody declared has no declarer, so the field is emptied to match what a summary
        // with "PA" contains.
        f.declarer = contract == "PA" ? QString() : QStringLiteral("S");
        f.rank = rank;
        f.state = state;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // The separator joins the number to the declarer's line, and is gone without one.
        QCOMPARE(label(screen, "dealNumLabel"),
                 bandLines ? QStringLiteral("Deal 2 / 6 - ") : QStringLiteral("Deal 2 / 6 "));
        QCOMPARE(label(screen, "generalDealTitle"), QStringLiteral("Deal 2"));
        QCOMPARE(!label(screen, "dealResultDeclLabel").isEmpty(), bandLines);
        QCOMPARE(!label(screen, "dealResultLabel").isEmpty(), bandLines);
        if (bandLines) {
            // The space after the dash is the number's own: the band adds no gap of its own there.
            const QPointer<QLabel> number = child<QLabel>(screen, "dealNumLabel");
            const QPointer<QLabel> declarer = child<QLabel>(screen, "dealResultDeclLabel");
            QTRY_VERIFY_WITH_TIMEOUT(number && declarer && number->isVisible() && number->width() > 0, 5000);
            // Delivers pending layout requests at once, so that both positions read next come from
            // the same finished layout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The declarer's line begins exactly where the number's label ends: with the number at
            // x = 20 and 90 wide, it has to start at 110. An extra spacing in the band's layout
            // would show up here.
            QCOMPARE(declarer->x(), number->x() + number->width());
        }
        QVERIFY(!child<QLabel>(screen, "dealResultContract")->pixmap().isNull());
        QCOMPARE(figure(screen, "generalDealRank"), rankText);
        QCOMPARE(button(screen, "buttonSignaler")->isEnabled(), reportEnabled);
        // Viewing the game again needs both conditions: there must be a game, so a forfeit has
        // none to view, and its results must not be withheld, as they are in a running federation
        // tournament. Reporting depends on the first alone.
        QCOMPARE(button(screen, "buttonRevoir")->isEnabled(), reportEnabled && !resultsHidden);
        QCOMPARE(child<QTableView>(screen, "contractsTableView")->isHidden(), resultsHidden);
        QCOMPARE(button(screen, "buttonSeeAllContracts")->isHidden(), resultsHidden);
        QCOMPARE(child<QLabel>(screen, "contractsInfoNotAvailable")->isHidden(), !resultsHidden);
        // Two truth values are compared, so the test fails both when the par is missing from an
        // open result and when it is visible in a withheld one.
        QCOMPARE(child<QTextEdit>(screen, "par")->toPlainText() ==
                     L(QStringLiteral("informationNotAvailable")),
                 resultsHidden);
        QCOMPARE(button(screen, "buttonSeeAllPlayers")->text(), QStringLiteral("All Players (1,234)"));
        QVERIFY(child<QWidget>(screen, "rankingButton"));
        // Rows without a picture name end here. The checks at 800x600 below run for the day
        // tournament, the forfeit and the running federation.
        if (!screenshot.isEmpty()) {
            QCoreApplication::processEvents();
            const QStringList faults = shownTextFaults(window.get());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            saveScreenshot(window.get(), screenshot + QStringLiteral("_1280x800"));
            window->resize(800, 600);
            QCoreApplication::processEvents();
            // The deals of the tournament show their title and first row above the buttons' bar.
            auto* scroller = child<QScrollArea>(screen, "bodyScroller");
            auto* deals = child<QTableView>(screen, "dealsTableView");
            // A function and not a value, because scrolling the body or fitting the contracts
            // table moves the deals; each call maps the point afresh.
            const auto dealsInView = [&] {
                const int firstRow =
                    deals->horizontalHeader()->height() + deals->verticalHeader()->defaultSectionSize();
                return deals->mapTo(scroller->viewport(), QPoint(0, firstRow)).y() <=
                       scroller->viewport()->height();
            };
            // With the results withheld the contracts table is hidden, so there are no rows to fit
            // and no list buttons to measure against it.
            if (!resultsHidden) {
                auto* contracts = child<QTableView>(screen, "contractsTableView");
                QTRY_COMPARE_WITH_TIMEOUT(shownRows(contracts), contracts->model()->rowCount(), 5000);
                // Each fit of the contracts' table lays the body out again; once those rounds are
                // over the list buttons still stand under the last row and the deals' first row is
                // reached by scrolling the screen.
                for (int round = 0; round < 20; ++round) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                // Positions are compared in the coordinates of the scrolled body, which stay the
                // same however far it is scrolled. In the viewport's coordinates the result would
                // depend on the scroll position.
                const QWidget* body = scroller->widget();
                const int rowsEnd = contracts->mapTo(body, QPoint(0, contracts->height())).y();
                // The upper edge of each list button must not lie above the lower edge of the
                // table. An overlap would mean the table grew after the buttons had been placed.
                for (const char* name : {"buttonSeeAllContracts", "buttonSeeAllPlayers"})
                    QVERIFY2(button(screen, name)->mapTo(body, QPoint(0, 0)).y() >= rowsEnd, name);
                QVERIFY(contracts->model()->rowCount() >= 3);
                QCOMPARE(shownRows(contracts), contracts->model()->rowCount());
                const QPoint dealsFirstRow =
                    deals->mapTo(body, QPoint(0, deals->horizontalHeader()->height() +
                                                     deals->verticalHeader()->defaultSectionSize()));
                // ensureVisible() expects a point of the scrolled body, which is why the row was
                // mapped to it above. The zero margins ask for no more scrolling than brings that
                // point in, and dealsInView() then confirms it against the viewport.
                scroller->ensureVisible(dealsFirstRow.x(), dealsFirstRow.y(), 0, 0);
                QVERIFY(dealsInView());
            }
            const QStringList narrow = shownTextFaults(window.get());
            QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(u'\n')));
            saveScreenshot(window.get(), screenshot + QStringLiteral("_800x600"));
        }
    }

    // The most played contracts show every row they hold, none behind a scroll bar of the table's
    // own: a short window scrolls the whole screen instead.
    void everyContractShown_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("rows");
        QTest::newRow("800x600, five") << QSize(800, 600) << 5;
        QTest::newRow("800x600, two") << QSize(800, 600) << 2;
        QTest::newRow("1280x800, five") << QSize(1280, 800) << 5;
    }
    void everyContractShown() {
        // This local hides the fixture's window member for the rest of the function, which is why
        // the screenshot below is taken of the screen. The other tests that fetch a size under
        // this name do the same.
        QFETCH(QSize, window);
        QFETCH(int, rows);
        Fixture f;
        f.contractRows = rows;
        // The own contract goes to the last row, the first one to be cut off if the table came out
        // too short.
        f.ownContract = rows - 1;
        QVXDealViewController* screen = screenFor(f, window);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        auto* contracts = child<QTableView>(screen, "contractsTableView");
        QCOMPARE(contracts->model()->rowCount(), rows);
        QTRY_COMPARE_WITH_TIMEOUT(shownRows(contracts), rows, 5000);
        // Still so once the fits that follow the layout are over.
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(shownRows(contracts), rows);
        // A maximum of 0 means the table's own scroll bar has nowhere to go: the rows fit without
        // it, and scrolling is left to the screen around the table.
        QCOMPARE(contracts->verticalScrollBar()->maximum(), 0);
        saveScreenshot(screen, QStringLiteral("deal_result_contracts_%1x%2_%3")
                                   .arg(window.width())
                                   .arg(window.height())
                                   .arg(rows));
    }

    // However few rows of the contracts' table the window leaves room for, the player's own contract
    // is among those shown.
    void ownContractInView_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qint64>("own");
        // Rows count from 0, so 4 is the last of the five rows that json() writes by default.
        QTest::newRow("800x600, last row") << QSize(800, 600) << qint64(4);
        QTest::newRow("800x600, second row") << QSize(800, 600) << qint64(1);
        QTest::newRow("1280x800, last row") << QSize(1280, 800) << qint64(4);
    }
    void ownContractInView() {
        QFETCH(QSize, window);
        QFETCH(qint64, own);
        Fixture f;
        f.ownContract = own;
        QVXDealViewController* screen = screenFor(f, window);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        auto* contracts = child<QTableView>(screen, "contractsTableView");
        QCOMPARE(contracts->model()->rowCount(), 5);
        // The coloured background marks the player's contract. Checking it first makes sure that
        // the row looked for in the viewport is the one the screen itself treats as the player's.
        QVERIFY(cell(contracts, int(own), 0, Cell::ColoredBackgroundRole).toBool());
        const auto ownShown = [&] {
            const QRect row = contracts->visualRect(contracts->model()->index(int(own), 0));
            return row.isValid() && row.top() >= 0 && row.bottom() <= contracts->viewport()->height();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ownShown(), 5000);
        // Still so once the fits that follow the layout are over.
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QVERIFY(ownShown());
    }

    // The small buttons keep their whole titles at both window sizes and where the screen is no
    // wider than a popup.
    void smallButtonTitles_data() {
        // A width of 430 or 460 narrows the screen inside the larger window, which brings the
        // three buttons much closer together than the window sizes alone would.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("screenWidth"); // 0: the screen fills the window
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("1280x800") << QSize(1280, 800) << 0 << QString();
        QTest::newRow("800x600") << QSize(800, 600) << 0 << QString();
        QTest::newRow("popup at 800x600") << QSize(800, 600) << 430 << "deal_result_popup_width_800x600";
        QTest::newRow("popup at 1280x800") << QSize(1280, 800) << 460 << QString();
    }
    void smallButtonTitles() {
        QFETCH(QSize, window);
        QFETCH(int, screenWidth);
        QFETCH(QString, screenshot);
        Fixture f;
        QVXDealViewController* screen = screenFor(f, window);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // Position and height are kept and just the width changes, after the result has loaded, so
        // the buttons have to fit their titles again on a resize and not merely on the first
        // layout.
        if (screenWidth > 0)
            screen->setGeometry(QRect(screen->pos(), QSize(screenWidth, screen->height())));
        // Lists the buttons whose title does not fit, each with its font size, the room and its
        // width, so a failure message shows how much is missing. Hidden buttons are passed over
        // because they need no room. It measures anew at each call, so the message describes the
        // same settled layout as the check.
        const auto cut = [screen] {
            QStringList names;
            for (const char* name : {"buttonRejouer", "buttonRevoir", "buttonSignaler"}) {
                auto* b = child<QVXRoundedButton>(screen, name);
                if (!b->isVisible())
                    continue;
                // The width the text needs in the button's present font is set against the room
                // the button leaves for its title. A button that reduces its font to fit passes,
                // as the font is read from the button itself.
                if (QFontMetricsF(b->font()).horizontalAdvance(b->text()) > b->titleRoom())
                    names << QStringLiteral("%1 %2px in %3 of %4")
                                 .arg(QString::fromLatin1(name))
                                 .arg(b->font().pixelSize())
                                 .arg(b->titleRoom())
                                 .arg(b->width());
            }
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(screen, "buttonRevoir")->width() > 0, 5000);
        QCoreApplication::processEvents();
        QVERIFY2(cut().isEmpty(), qPrintable(cut().join(u',')));
        // Guards the measure above: a title that had been shortened to fit would pass the width
        // check, so the text itself has to be the full one.
        QCOMPARE(child<QVXRoundedButton>(screen, "buttonRevoir")->text(), L(QStringLiteral("viewGame")));
        if (!screenshot.isEmpty())
            saveScreenshot(screen, screenshot);
    }

    // The big buttons keep their titles on one line at both window sizes beside the main menu, the
    // series' next tournament with its number too.
    void bigButtonTitles_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("screenWidth"); // the window less the main menu
        QTest::addColumn<qint64>("seriesPlayed");
        // The widths leave 230 for the main menu at both sizes: 800 - 230 = 570 and 1280 - 230 =
        // 1050. The number in the title is that of the next tournament, one more than those
        // played, so 22 played gives the twenty-third and a title one digit longer.
        QTest::newRow("800x600 second") << QSize(800, 600) << 570 << qint64(1);
        QTest::newRow("800x600 twenty-third") << QSize(800, 600) << 570 << qint64(22);
        QTest::newRow("1280x800 twenty-third") << QSize(1280, 800) << 1050 << qint64(22);
    }
    void bigButtonTitles() {
        QFETCH(QSize, window);
        QFETCH(int, screenWidth);
        QFETCH(qint64, seriesPlayed);
        SerieRankingForPlayer2 series;
        series.setNbTournamentPlayed(seriesPlayed);
        // The series lives in the session's summaries, not in the screen, and has to be there
        // before the screen words its button. The guard below takes it out again however the test
        // function is left, including at a failed check.
        core().summaries().setSeries(series);
        const auto forget = qScopeGuard([] { core().summaries().setSeries(std::nullopt); });
        Fixture f;
        f.category = 8;
        f.state = QStringLiteral("played");
        QVXDealViewController* screen = screenFor(f, window);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        screen->setGeometry(QRect(screen->pos(), QSize(screenWidth, screen->height())));
        auto* play = child<QVXRoundedButton>(screen, "buttonJouer");
        QTRY_VERIFY_WITH_TIMEOUT(play->isVisible() && play->width() > 0, 5000);
        QCoreApplication::processEvents();
        // Makes sure the long title is the one being measured: without the series the button might
        // carry a shorter text, and the width check would then prove little.
        QVERIFY(play->text().startsWith(L(QStringLiteral("Next Tournament")) + QStringLiteral(" (")));
        for (const char* name : {"buttonJouer", "buttonClose"}) {
            auto* b = child<QVXRoundedButton>(screen, name);
            const qreal advance = QFontMetricsF(b->font()).horizontalAdvance(b->text());
            QVERIFY2(advance <= b->titleRoom(), qPrintable(QStringLiteral("%1 %2px: %3 in %4 of %5")
                                                               .arg(QString::fromLatin1(name))
                                                               .arg(b->font().pixelSize())
                                                               .arg(advance)
                                                               .arg(b->titleRoom())
                                                               .arg(b->width())));
        }
    }

    // The tricks line writes the count with its own noun, or the result against the contract.
    void tricksLine_data() {
        QTest::addColumn<bool>("french");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<QString>("line");
        QTest::newRow("nine") << false << qint64(9) << "Result 9 tricks";
        QTest::newRow("one") << false << qint64(1) << "Result 1 trick";
        QTest::newRow("none") << false << qint64(0) << "Result 0 tricks";
        // A 4S contract needs 6 + 4 = 10 tricks, so 9 tricks read as -1 in this display. The other
        // rows give the same line as a plain count, with the singular noun for 1 and the plural
        // for 0.
        QTest::newRow("against the contract") << true << qint64(9) << "Result -1";
    }
    void tricksLine() {
        QFETCH(bool, french);
        QFETCH(qint64, tricks);
        // Set before the screen is made, since the line is worded when the result is shown.
        core().player()->settings()->setLevFrenchDisplay(french);
        Fixture f;
        f.nbTricks = tricks;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // The text is read first, the setting is put back to true, and the comparison comes last:
        // QTEST leaves the function on a mismatch, and the setting would otherwise stay changed.
        const QString line = label(screen, "dealResultLabel");
        core().player()->settings()->setLevFrenchDisplay(true);
        QTEST(line, "line");
    }

    // The standing reads rank and players, or only how many play while none of the player's deals
    // counts yet.
    void tournamentRank_data() {
        QTest::addColumn<qint64>("ownDealsPlayed");
        QTest::addColumn<qint64>("players");
        QTest::addColumn<QString>("rank");
        QTest::newRow("deals played") << qint64(3) << qint64(1234) << "12 / 1,234";
        // The 1,534 is the tournament's own player total. The player's entry still says rank 12 of
        // 1,234, so this text proves that the entry is set aside while its deal count is 0. The
        // next row asks for the singular noun with one player.
        QTest::newRow("no deal played") << qint64(0) << qint64(1534) << "1,534 " + L("playersMin");
        QTest::newRow("alone, no deal played") << qint64(0) << qint64(1) << "1 " + L("Player");
    }
    void tournamentRank() {
        QFETCH(qint64, ownDealsPlayed);
        QFETCH(qint64, players);
        QFETCH(QString, rank);
        Fixture f;
        f.ownDealsPlayed = ownDealsPlayed;
        f.tournamentPlayers = players;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QCOMPARE(figure(screen, "generalTournamentRank"), rank);
        // Pictures are taken for the row with 1,534 players alone, as both file names are fixed.
        if (ownDealsPlayed == 0 && players > 1) {
            QCoreApplication::processEvents();
            saveScreenshot(window.get(), QStringLiteral("deal_result_no_deal_played_1280x800"));
            window->resize(800, 600);
            QCoreApplication::processEvents();
            saveScreenshot(window.get(), QStringLiteral("deal_result_no_deal_played_800x600"));
        }
    }

    // Each load holds the overlay until its own answer: a superseded answer leaves it up for the
    // newer load, and a screen gone before its answer takes its hold with it.
    void overlayFollowsTheLoads() {
        Fixture f;
        // The loader below stores the handlers instead of answering, so the test decides when each
        // load is answered and in which order. The list index is the order of the loads.
        QList<QVXDealViewController::SummaryHandler> pending;
        QVXDealViewController* screen = screenFor(f, {1280, 800}, false);
        screen->setLoader([&pending](const QString&, qint64, qint64,
                                     QVXDealViewController::SummaryHandler h) { pending << h; });
        window->show();
        wc().showViewController(screen);
        // Showing the screen asks for the deal at once, without a turn of the event loop, and the
        // overlay is up by the time the call returns.
        QCOMPARE(pending.size(), 1);
        QVERIFY(wc().activityWindow());
        screen->loadDeal(f.dealID(1), f.category);
        QCOMPARE(pending.size(), 2);
        // One answer serves for the three loads: what matters is which handler it is given to,
        // since the screen recognises a superseded load by its handler and not by the content.
        const auto answer = DealResultSummary::fromDictionary(f.json());
        // Answers the first load after the second was started. The overlay has to stay, because
        // the deal the user is waiting for has not arrived; the next answer is the one that clears
        // it.
        pending[0](answer, nullptr);
        QVERIFY(wc().activityWindow());
        pending[1](answer, nullptr);
        QVERIFY(!wc().activityWindow());
        QCOMPARE(screen->dealID(), std::optional<QString>(f.dealID(1)));

        screen->loadDeal(f.dealID(3), f.category);
        QVERIFY(wc().activityWindow());
        // The replaced screen is destroyed in a later turn of the event loop, so the test watches
        // it through a QPointer and waits until it is gone.
        const QPointer<QVXDealViewController> guard(screen);
        wc().showViewController(new TableStub({}));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
        QVERIFY(!wc().activityWindow());
        // An answer for a screen that no longer exists has to be ignored: the handler must neither
        // touch the deleted screen nor bring the overlay back.
        pending[2](answer, nullptr);
        QVERIFY(!wc().activityWindow());
    }

    // A road that waits for the server and finds its screen closed still lets the overlay go.
    void overlayAfterTheScreenCloses_data() {
        // The last column names the request that each road waits for. The comments road appears
        // twice, because category 9 asks for the deal's comment and category 15 for the
        // tournament's chat rooms.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("endPoint");
        QTest::newRow("view game") << qint64(6) << "view"
                                   << "viewGame";
        QTest::newRow("report") << qint64(6) << "report"
                                << "viewGame";
        QTest::newRow("next deal") << qint64(6) << "next"
                                   << "playTournamentTimezone";
        QTest::newRow("comment") << qint64(9) << "comments"
                                 << "getDealCommented";
        QTest::newRow("chat rooms") << qint64(15) << "comments"
                                    << "getChatroomsForTournament";
    }
    void overlayAfterTheScreenCloses() {
        QFETCH(qint64, category);
        QFETCH(QString, road);
        QFETCH(QString, endPoint);
        Fixture f;
        f.category = category;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // With the overlay down beforehand, the check after the road is taken shows that the road
        // itself raised it.
        QVERIFY(!wc().activityWindow());
        local->server().clearRequests();
        // Used for the calls below and not after the screen is replaced, since the navigator is
        // reached through the screen.
        DealResultNavigator& roads = screen->navigator();
        if (road == "view")
            roads.onViewGame();
        else if (road == "report")
            roads.onReport();
        else if (road == "next")
            roads.onNext();
        else
            roads.onComments();
        QVERIFY(wc().activityWindow());
        const QPointer<QVXDealViewController> guard(screen);
        // The screen is replaced straight after the road was taken, before the test lets the event
        // loop run, so the server's answer finds it closed.
        wc().showViewController(new TableStub({}));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().activityWindow(), 5000);
        // Checked last, yet it gives the test its meaning: a road that gave up before asking the
        // server would release the overlay as well. The end point must appear among the requests
        // recorded since the clearing.
        bool asked = false;
        for (const RecordedRequest& r : local->server().requests())
            asked = asked || r.endPoint == endPoint;
        QVERIFY2(asked, qPrintable(endPoint));
    }

    // The viewed game reaches the table with the figures of the row it came from and, for the
    // player's own game or a row's game, the comment author.
    void viewedGameSetup_data() {
        QTest::addColumn<int>("row"); // -1: the player's own game
        QTest::addColumn<qint64>("score");
        QTest::addColumn<double>("result");
        QTest::newRow("own game") << -1 << qint64(420) << 0.62;
        // The figures are those of row 1 in json(): 3N by N, 400, result 0.41. The own game has
        // the fixture's 420 and 0.62, so swapping the two sources fails in one of the rows.
        QTest::newRow("contract row") << 1 << qint64(400) << 0.41;
    }
    void viewedGameSetup() {
        QFETCH(int, row);
        QFETCH(qint64, score);
        QFETCH(double, result);
        // The scripted answer describes the game but gives no score, trick count or result. The
        // figures checked on the table's setup can therefore come only from the summary the game
        // was opened from. The same answer is given for the own game and for the contract row.
        local->server().setAnswer("game", "viewGame",
                                  ScriptedAnswer::data(QJsonObject{
                                      {"gameView", QJsonObject{{"game", QJsonObject{{"dealIDstr", "DT-2"},
                                                                                    {"dealer", "N"},
                                                                                    {"vulnerability", "N"},
                                                                                    {"contract", "4S"},
                                                                                    {"declarer", "S"}}}}}}));
        Fixture f;
        f.category = 9;
        const AuthorCommentsPtr author = AuthorComments::fromDictionary({{"authorID", "A1"}});
        // Not shown yet, so that the author is in place before the screen loads and opens
        // anything.
        QVXDealViewController* screen = screenFor(f, {1280, 800}, false);
        screen->setAuthor(author);
        window->show();
        wc().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        if (row < 0)
            screen->navigator().onViewGame();
        else
            screen->navigator().openContractRow(row);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(wc().currentViewController()), 5000);
        const GameTableSetup& setup = dynamic_cast<TableStub*>(wc().currentViewController())->setup;
        QCOMPARE(setup.viewerScore, std::optional<qint64>(score));
        QCOMPARE(setup.viewerLev, std::optional<qint64>(10));
        QCOMPARE(setup.viewerResult, std::optional<double>(result));
        QCOMPARE(setup.author, author);
        QVERIFY(!wc().activityWindow());
    }

    // The comment answer and the chat rooms reach their screens through their set-ups.
    void commentScreens() {
        // The two factories registered below write the setup they receive into these locals and
        // return a TableStub as the screen to show. As they refer to locals of this function, they
        // are unregistered at its end.
        std::optional<DealCommentSetup> comment;
        std::optional<ChatRoomsSetup> chat;
        ScreenFactory::registerScreen<DealCommentSetup>(QStringLiteral("QVXDealCommentViewController"),
                                                        [&comment](const DealCommentSetup& s) {
                                                            comment = s;
                                                            return new TableStub({});
                                                        });
        ScreenFactory::registerScreen<ChatRoomsSetup>(QStringLiteral("QVXChatRoomContainerViewController"),
                                                      [&chat](const ChatRoomsSetup& s) {
                                                          chat = s;
                                                          return new TableStub({});
                                                      });
        local->server().setAnswer(
            "tournament", "getDealCommented",
            ScriptedAnswer::data(QJsonObject{{"dealCommented", QJsonObject{{"comment", "Lead a trump."}}}}));
        local->server().setAnswer(
            "message", "getChatroomsForTournament",
            ScriptedAnswer::data(
                QJsonObject{{"chatrooms", QJsonArray{QJsonObject{{"ID", "R1"}}, QJsonObject{{"ID", "R2"}}}},
                            {"canModerate", true}}));
        Fixture f;
        f.category = 9;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // Read before the road is taken: the comment screen replaces this one, which may be gone
        // by the time the setup is compared.
        const bool lastDeal = screen->tournament()->isClosedOrPlayed();
        screen->navigator().onComments();
        QTRY_VERIFY_WITH_TIMEOUT(comment.has_value(), 5000);
        QVERIFY(comment->comment);
        QVERIFY(!comment->showButtons);
        QCOMPARE(comment->dealID, f.dealID(2));
        QCOMPARE(comment->isLastDeal, lastDeal);

        // The first screen keeps the JSON it was built with, so the new category takes effect
        // through a second screenFor(), which puts a fresh screen into the window.
        f.category = 15;
        screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        const qint64 played = screen->tournament()->nbDealPlayed();
        screen->navigator().onComments();
        QTRY_VERIFY_WITH_TIMEOUT(chat.has_value(), 5000);
        QCOMPARE(chat->chatRooms.size(), 2);
        QCOMPARE(chat->chatName, QStringLiteral("Evening pairs"));
        QCOMPARE(chat->nbPlayedDeals, played);
        QCOMPARE(chat->categoryID, qint64(15));
        QCOMPARE(chat->tournamentID, QStringLiteral("T-book"));
        QVERIFY(chat->canModerate);
        ScreenFactory::unregisterScreen(QStringLiteral("QVXDealCommentViewController"));
        ScreenFactory::unregisterScreen(QStringLiteral("QVXChatRoomContainerViewController"));
    }

    // The large figures follow the screen's size on every resize.
    void figureSize() {
        QVXDealViewController* screen = screenFor(Fixture(), {1280, 800}, false);
        // Lets the screen count as shown, and so receive its resize events, without appearing on
        // the display. It is used by itself here, outside the main window.
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->show();
        // The two sizes differ by one pixel each way and lie on either side of the step: 800x665
        // still has the small figures of 28, 801x666 the large ones of 45. As both dimensions
        // change together, this does not tell which of them decides.
        screen->resize(800, 665);
        QCOMPARE(screen->fontSize1(), 28.0);
        screen->resize(801, 666);
        QCOMPARE(screen->fontSize1(), 45.0);
        // This screen was never handed to the window, so the test owns it.
        delete screen;
    }

    // Tags become pictures (contracts centred on the line), unknown ones text with suit symbols.
    void dealTexts_data() {
        // In the plain text a picture counts as one character, the object replacement character
        // U+FFFC. Tags are case-sensitive: {S} becomes a picture, {s} the spade symbol as text,
        // and the unknown {Z} merely loses its braces.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("plain");
        QTest::newRow("suit after a digit") << "made 4{S}"
                                            << "en" << 1 << "made 4\uFFFC";
        QTest::newRow("contract then text") << "{4H} is par"
                                            << "en" << 1 << "\uFFFC is par";
        QTest::newRow("no trump fr") << "{N}"
                                     << "fr" << 1 << "\uFFFC";
        QTest::newRow("lower-case suit as text") << "a {s} b"
                                                 << "en" << 0 << "a \u2660\uFE0F b";
        QTest::newRow("unknown tag as text") << "{Z}!"
                                             << "en" << 0 << "Z!";
        QTest::newRow("empty") << ""
                               << "en" << 0 << "";
    }
    void dealTexts() {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(int, pictures);
        QFETCH(QString, plain);
        const AttributedText rendered = DealTextRenderer::render(text, language);
        QCOMPARE(rendered.text(), plain);
        QCOMPARE(rendered.attachments().size(), pictures);
        // A whole contract is drawn taller than a suit sign, so its picture has to be marked as
        // centred on the line.
        if (text.startsWith("{4H}"))
            QVERIFY(rendered.attachments().first().centered);
        // The same text is then put into a real text box, to check that the characters match the
        // rendered form and that the pictures arrive in the document.
        QTextEdit view;
        DealTextRenderer::displayText(text, &view, language);
        QCOMPARE(view.document()->toPlainText(), plain);
        // An ordinary picture is written to HTML as an img element. The centred contract picture
        // is not, although its placeholder is in the plain text, so the {4H} row expects none. The
        // texts without pictures expect none either.
        QVERIFY(view.document()->toHtml().contains(QStringLiteral("<img")) ==
                (pictures > 0 && !text.startsWith("{4H}")));
    }
    void noTrumpPictureByLanguage() {
        const QPixmap fr = *DealTextRenderer::imageForBalise(QStringLiteral("{N}"), QStringLiteral("fr"));
        const QPixmap de = *DealTextRenderer::imageForBalise(QStringLiteral("{N}"), QStringLiteral("de"));
        QCOMPARE(fr.toImage(), DealTextRenderer::noTrumpImage(QStringLiteral("BID_SA")).toImage());
        QCOMPARE(de.toImage(), DealTextRenderer::noTrumpImage(QStringLiteral("BID_NT")).toImage());
        // Without this the two checks above could pass with one picture for both languages, and
        // the choice by language would go untested.
        QVERIFY(fr.toImage() != de.toImage());
    }

    // A failed reload keeps the shown result, also across the next redraw.
    void failureKeepsTheResult() {
        Fixture f;
        // Shared with the loader, so the first load can succeed and the second fail on the same
        // screen.
        auto fail = std::make_shared<bool>(false);
        QVXDealViewController* screen = screenFor(f, {1280, 800}, true, fail);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        const QString shown = figure(screen, "generalDealResult");
        *fail = true;
        screen->loadDeal(f.dealID(3), f.category);
        // The count rises when the load is requested, while its failure is still queued. The
        // processEvents() that follows delivers it, and the resize after that forces a redraw from
        // the data the screen has kept.
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 5000);
        QCoreApplication::processEvents();
        window->resize(1000, 700);
        QCoreApplication::processEvents();
        QVERIFY(screen->data().has_value());
        // The load asked for deal 3, but after its failure the screen has to name deal 2 again;
        // otherwise its buttons would act on a deal that is not the one displayed.
        QCOMPARE(screen->dealID().value_or(QString()), f.dealID(2));
        QCOMPARE(figure(screen, "generalDealResult"), shown);
        QVERIFY(button(screen, "buttonSignaler")->isEnabled());
    }

    // A result that could not be read while the server was away is read by itself once it is
    // back, instead of leaving the screen empty with its buttons off.
    void readAgainWhenTheServerIsBack() {
        Fixture f;
        auto fail = std::make_shared<bool>(true);
        QVXDealViewController* screen = screenFor(f, {1280, 800}, true, fail);
        // Waits for the request and then lets the queued failure through, so the checks below see
        // the screen after the failed answer and not merely before one.
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 5000);
        QCoreApplication::processEvents();
        QVERIFY(!screen->data().has_value());
        QVERIFY(!button(screen, "buttonSignaler")->isEnabled());
        *fail = false;
        // The connection does not count as lost at this point, and the signal is sent by hand. The
        // screen therefore has to act on the signal because its own result is missing, not because
        // it saw an outage.
        QVERIFY(!core().connectionWatch().isLost());
        Q_EMIT QVCore::sharedCore().connectionWatch().reachedAgain();
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // One failed load and one repeated load: a single signal must not start several.
        QCOMPARE(loads, 2);
        QVERIFY(button(screen, "buttonSignaler")->isEnabled());
        // Once shown, the server coming back again asks for nothing.
        Q_EMIT QVCore::sharedCore().connectionWatch().reachedAgain();
        QCoreApplication::processEvents();
        QCOMPARE(loads, 2);
        saveScreenshot(window.get(), QStringLiteral("deal_result_after_outage_1280x800"));
    }

    // Appearing again loads again only an unfinished tournament without a current deal.
    void appearingAgain_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("expected");
        // The numbers are total loads, with the first showing included: 1 means that appearing
        // again asked for nothing, 2 that it loaded once more. Both tournaments have no current
        // deal, so the difference lies in whether deals are left to play.
        QTest::newRow("played") << "played" << 1;
        QTest::newRow("running") << "running" << 2;
    }
    void appearingAgain() {
        QFETCH(QString, state);
        QFETCH(int, expected);
        Fixture f;
        f.state = state;
        QVXDealViewController* screen = screenFor(f);
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->data().has_value(), 5000);
        // Called directly on the screen already in the window, which stands for coming back to it
        // without leaving it first.
        screen->viewDidAppear();
        QTRY_COMPARE_WITH_TIMEOUT(loads, expected, 5000);
    }

    // After an instant federation tournament finished at the table, one congratulation.
    void congratulations_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<int>("lines");
        // The number of lines in the message is what tells the two federations' congratulations
        // apart.
        QTest::newRow("PQ") << qint64(20) << 1;
        QTest::newRow("FFB") << qint64(11) << 2;
    }
    void congratulations() {
        QFETCH(qint64, category);
        QFETCH(int, lines);
        ManualClock clock(kNow);
        Fixture f;
        f.category = category;
        // The three conditions are set one by one: the tournament is finished, it is an instant
        // one, and below the screen is told that it was opened from the table.
        f.state = QStringLiteral("played");
        f.instant = true;
        QVXDealViewController* screen = screenFor(f, {1280, 800}, false);
        screen->setFromGame(true);
        window->show();
        wc().showViewController(screen);
        QTRY_COMPARE_WITH_TIMEOUT(popups.size(), 1, 5000);
        QCOMPARE(popups.first().title, L(QStringLiteral("Felicitations")));
        QCOMPARE(popups.first().message.split(QLatin1Char('\n')).size(), lines);
        // The flag is used up by the first result. That is what keeps the later load of another
        // deal in the same finished tournament from congratulating a second time.
        QVERIFY(!screen->fromGame());
        screen->loadDeal(f.dealID(1), category);
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->dealIndex(), 1, 5000);
        QCOMPARE(popups.size(), 1);
        QCOMPARE(button(screen, "buttonJouer")->text(), L(QStringLiteral("Next Tournament")));
    }

    // The result is spoken once loaded, when asked and allowed; never for a forfeit.
    void spokenResult_data() {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<bool>("voices");
        QTest::addColumn<int>("spoken");
        // The two silent rows each fail one condition: the player's setting in the first, the
        // forfeit in the second. The screen is asked to speak in each of the three rows.
        QTest::newRow("spoken") << qint64(420) << true << 1;
        QTest::newRow("voices off") << qint64(420) << false << 0;
        QTest::newRow("forfeit") << qint64(-32000) << true << 0;
    }
    void spokenResult() {
        QFETCH(qint64, score);
        QFETCH(bool, voices);
        QFETCH(int, spoken);
        core().player()->settings()->setPlayVoices(voices);
        Fixture f;
        f.score = score;
        QVXDealViewController* screen = screenFor(f, {1280, 800}, false);
        screen->setPlayVoice(true);
        window->show();
        wc().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // Compared without waiting, so the speech has to be started in the same step that stores
        // the result.
        QCOMPARE(RecordingVoice::spoken.size(), spoken);
        if (spoken)
            QVERIFY(RecordingVoice::spoken.first().startsWith(L(QStringLiteral("Result"))));
        // Leaving the screen silences it.
        const int stops = RecordingVoice::stops;
        wc().showViewController(new TableStub({}));
        // One more stop and no more than that, also in the rows where nothing was spoken: leaving
        // the screen silences the voice without asking whether it was speaking.
        QCOMPARE(RecordingVoice::stops, stops + 1);
    }

    // A finished day tournament leaves only the close button, alone and 400 wide.
    void loneCloseButton() {
        Fixture f;
        f.state = QStringLiteral("played");
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        // Runs the layout that follows the hiding of the play button; the width of the remaining
        // one is meaningful only after it.
        QCoreApplication::processEvents();
        QVERIFY(button(screen, "buttonJouer")->isHidden());
        QVERIFY(button(screen, "buttonClose")->isVisible());
        QCOMPARE(button(screen, "buttonClose")->width(), 400);
    }

    // A click anywhere on the standing opens the tournament ranking by its screen name.
    void rankingsByName() {
        // The factory has to return the new screen to its caller, so the test keeps just this weak
        // pointer to it; it stays null if the click opens nothing.
        QPointer<RankingStub> opened;
        ScreenFactory::registerScreen<TournamentRankingSetup>(
            QStringLiteral("QVXTournamentRankingViewController"),
            [&opened](const TournamentRankingSetup& setup) {
                opened = new RankingStub(setup);
                return opened.data();
            });
        Fixture f;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QCoreApplication::processEvents();
        QAbstractButton* cover = button(screen, "rankingButton");
        // The button covers the whole box of the standing, which makes the box clickable as one.
        // Clicking near its corner, at (10, 10), checks that the cover reaches beyond the texts in
        // the middle.
        QCOMPARE(cover->size(), child<QWidget>(screen, "dealResultBg2")->size());
        QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(opened);
        QCOMPARE(wc().currentViewController(), opened.data());
        QVERIFY(opened->tournament);
        QCOMPARE(opened->tournament->ID().value_or(QString()), QStringLiteral("T-book"));
        QCOMPARE(opened->categoryID, qint64(6));
        // The factory refers to the local pointer above, so it must not stay registered after the
        // function has returned.
        ScreenFactory::unregisterScreen(QStringLiteral("QVXTournamentRankingViewController"));
    }

    // The cells of both tables: the own contract row coloured, a forfeit row with its picture and no
    // declarer, tricks or score, the result in the tournament's unit, unplayed deals.
    void resultTables_data() {
        QTest::addColumn<qint64>("resultType");
        QTest::addColumn<QString>("unit");
        QTest::newRow("match points") << qint64(1) << QStringLiteral("%");
        QTest::newRow("IMPs") << qint64(2) << QStringLiteral("IMP");
    }
    void resultTables() {
        QFETCH(qint64, resultType);
        QFETCH(QString, unit);
        Fixture f;
        f.resultType = resultType;
        QJsonObject json = f.json();
        QJsonArray contracts = json.value("mostPlayedContracts").toArray();
        // Replaces the row 5D by E with a forfeit as it is sent: a score of -32000, a rank and a
        // player count, but no contract, declarer, tricks or game id. The table has to cope with
        // the missing keys.
        contracts[3] = QJsonObject{{"score", -32000}, {"rank", 40}, {"nbPlayerSameGame", 3}, {"result", 0.0}};
        json.insert("mostPlayedContracts", contracts);
        json.insert("indexPlayerResult", 1);
        // Deal 2 withdrawn, as the server writes it: played, without contract, declarer or tricks.
        QJsonObject result = json.value("result").toObject();
        QJsonArray details = result.value("listResultDeal").toArray();
        details[1] = QJsonObject{{"dealIDstr", f.dealID(2)},
                                 {"dealIndex", 2},
                                 {"resultType", resultType},
                                 {"played", true},
                                 {"score", -32000},
                                 {"declarer", ""},
                                 {"rank", 5},
                                 {"nbTotalPlayer", 1234},
                                 {"result", 0.0}};
        // Qt's JSON arrays and objects are values: toArray() and toObject() gave copies, so each
        // changed part has to be put back into the one around it, the details into the result and
        // the result into the summary.
        result.insert("listResultDeal", details);
        json.insert("result", result);
        auto* screen = screenFor(f);
        // screenFor() has already started a load with the unchanged fixture. The new loader serves
        // the requests from here on, and loading deal 3 supersedes the first load. The test waits
        // for deal index 3, because a filled dealResult() could still be that of the first answer.
        screen->setLoader(
            [json](const QString&, qint64, qint64, QVXDealViewController::SummaryHandler handler) {
                QMetaObject::invokeMethod(
                    qApp, [handler, json] { handler(DealResultSummary::fromDictionary(json), nullptr); },
                    Qt::QueuedConnection);
            });
        screen->loadDeal(f.dealID(3), f.category);
        QTRY_COMPARE_WITH_TIMEOUT(screen->dealIndex(), 3, 5000);
        auto* table = child<QTableView>(screen, "contractsTableView");
        QCOMPARE(table->model()->rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(cell(table, row, 0, Cell::ColoredBackgroundRole).toBool(), row == 1);
        // The columns of the contracts table, from 0, are rank, contract picture, declarer,
        // tricks, score, result and number of players.
        QCOMPARE(cellText(table, 0, 2), L(QStringLiteral("S")));
        QVERIFY(!cellText(table, 0, 3).isEmpty());
        QCOMPARE(cellText(table, 0, 4), formatIntWithSign(qint64(420)));
        QVERIFY(cellText(table, 0, 5).endsWith(unit));
        QVERIFY(cellText(table, 0, 6).startsWith(QStringLiteral("412")));
        // The forfeit row.
        QCOMPARE(cellText(table, 3, 0), QStringLiteral("40"));
        for (int column : {2, 3, 4})
            QVERIFY2(cellText(table, 3, column).isEmpty(), qPrintable(QString::number(column)));
        QVERIFY(cell(table, 3, 1, Cell::BidFaceRole).isValid());

        auto* deals = child<QTableView>(screen, "dealsTableView");
        QCOMPARE(deals->model()->rowCount(), 6);
        // The last column, the number of players with the same game, has no meaning in the list of
        // deals and is hidden there.
        QVERIFY(deals->isColumnHidden(6));
        for (int row = 0; row < 6; ++row) {
            // Row 2 is deal 3, the one loaded above: rows count from 0 and deals from 1.
            QCOMPARE(cell(deals, row, 0, Cell::SelectedRole).toBool(), row == 2);
            QCOMPARE(cell(deals, row, 5, Cell::ArrowRole).toBool(), true);
        }
        QCOMPARE(cellText(deals, 0, 4), QStringLiteral("2 / %1").arg(formatInt(qint64(1234))));
        QVERIFY(cellText(deals, 0, 5).endsWith(unit));
        // Row 4 is deal 5, beyond the three played ones. It says so in the rank column and leaves
        // tricks, result and contract picture out.
        QCOMPARE(cellText(deals, 4, 4), L(QStringLiteral("unplayed")));
        QVERIFY(cellText(deals, 4, 5).isEmpty());
        QVERIFY(cellText(deals, 4, 3).isEmpty());
        QVERIFY(!cell(deals, 4, 1, Cell::BidFaceRole).isValid());
        const QString played = cell(deals, 0, 1, Cell::BidFaceRole).value<BidFace>().image();
        QVERIFY2(!played.isEmpty() && played != QStringLiteral("forfait"), qPrintable(played));
        // The withdrawn deal has no contract to draw and gets the forfeit picture, while its rank
        // of 5 is still written, unlike the tricks and the score.
        QCOMPARE(cell(deals, 1, 1, Cell::BidFaceRole).value<BidFace>().image(), QStringLiteral("forfait"));
        for (int column : {2, 3})
            QVERIFY2(cellText(deals, 1, column).isEmpty(), qPrintable(QString::number(column)));
        QCOMPARE(cellText(deals, 1, 4), QStringLiteral("5 / %1").arg(formatInt(qint64(1234))));
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            window->resize(size);
            QCoreApplication::processEvents();
            for (const QTableView* view : {static_cast<QTableView*>(table), static_cast<QTableView*>(deals)})
                QVERIFY2(clippedColumnTitles(view).isEmpty(),
                         qPrintable(clippedColumnTitles(view).join(u',')));
            // The last deal's page keeps Close alone, in the middle of its row.
            const QWidget* close = button(screen, "buttonClose");
            QVERIFY(close->isVisible() && !button(screen, "buttonJouer")->isVisible());
            const QRect row = close->parentWidget()->rect();
            // One pixel of difference is allowed, because the centre of an even width is rounded
            // to a whole pixel. The button must also lie completely within its row.
            QVERIFY2(qAbs(close->geometry().center().x() - row.center().x()) <= 1 &&
                         row.contains(close->geometry()),
                     qPrintable(QStringLiteral("%1 in %2").arg(close->geometry().x()).arg(row.width())));
            // Once laid out, the list buttons sit under the contracts' rows, not over them.
            const QWidget* seeAll = button(screen, "buttonSeeAllContracts");
            QTRY_VERIFY_WITH_TIMEOUT(seeAll->geometry().top() >= table->geometry().bottom(), 5000);
            // The file names carry the window's size but not the unit, so pictures are taken for
            // one result type only and the second row does not overwrite them.
            if (resultType == 1)
                saveScreenshot(
                    window.get(),
                    QStringLiteral("deal_result_tables_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // A deal row loads its deal only below the played count and within the deal ids; the shown
    // deal and selecting in code load nothing; a contract row without a game is found by deal.
    void tableClicks() {
        Fixture f;
        QJsonObject json = f.json();
        QJsonObject result = json.value("result").toObject();
        QJsonObject t = result.value("tournament").toObject();
        // Deal 3 is played but its id is missing.
        t.insert("arrayDealIDstr", QJsonArray{f.dealID(1), f.dealID(2)});
        result.insert("tournament", t);
        json.insert("result", result);
        QJsonArray contracts = json.value("mostPlayedContracts").toArray();
        QJsonObject robots = contracts.at(2).toObject();
        // Without its game id, row 2 can be found just by deal, score, contract and lead. The lead
        // is added because the request is expected to carry it.
        robots.remove("gameIDstr");
        robots.insert("lead", "HK");
        contracts[2] = robots;
        json.insert("mostPlayedContracts", contracts);
        QStringList asked;
        auto* screen = screenFor(f);
        // Records the id of each request. The JSON is captured by value and so outlives the call,
        // and the first load of screenFor() does not appear in this list, having gone to the
        // earlier loader.
        screen->setLoader([json, &asked](const QString& dealID, qint64, qint64,
                                         QVXDealViewController::SummaryHandler handler) {
            asked << dealID;
            QMetaObject::invokeMethod(
                qApp, [handler, json] { handler(DealResultSummary::fromDictionary(json), nullptr); },
                Qt::QueuedConnection);
        });
        screen->loadDeal(f.dealID(2), f.category);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value() && asked.size() == 1, 5000);
        auto* deals = child<QTableView>(screen, "dealsTableView");
        // Row 1 is the deal already shown, row 2 the one without an id, and rows 3 and 5 have not
        // been played. The events are processed after each click, so a load started by one of them
        // would be in the list before the next.
        for (int row : {1, 2, 3, 5}) {
            clickRow(deals, row);
            QCoreApplication::processEvents();
        }
        QCOMPARE(asked.size(), 1);
        // The refused clicks have to leave the selection on the shown deal, otherwise the table
        // would mark one deal while the rest of the screen describes another.
        QCOMPARE(deals->selectionModel()->selectedRows().first().row(), 1);
        clickRow(deals, 0);
        QTRY_COMPARE_WITH_TIMEOUT(screen->dealID().value_or(QString()), f.dealID(1), 5000);
        QCOMPARE(asked.size(), 2);

        local->server().clearRequests();
        auto* table = child<QTableView>(screen, "contractsTableView");
        clickRow(table, 2);
        QTRY_COMPARE_WITH_TIMEOUT(
            local->server().requestsTo("game", "viewGameForDealScoreAndContract").size(), 1, 5000);
        const QJsonObject sent =
            local->server().requestsTo("game", "viewGameForDealScoreAndContract").first().json();
        // The request names deal 1, which the screen had switched to, and not deal 2 from the
        // fixture: the deal is taken from the screen at the time of the click. Score and contract
        // are those of the clicked row.
        QCOMPARE(sent.value("dealIDstr").toString(), f.dealID(1));
        QCOMPARE(sent.value("score").toInteger(), 450);
        QCOMPARE(sent.value("contract").toString(), QStringLiteral("4S"));
        QCOMPARE(sent.value("lead").toString(), QStringLiteral("HK"));
        // Row 1 still has its game id, so it is opened by the simpler request with that id,
        // "G301".
        clickRow(table, 1);
        QTRY_COMPARE_WITH_TIMEOUT(local->server().requestsTo("game", "viewGame").size(), 1, 5000);
        QCOMPARE(local->server().requestsTo("game", "viewGame").first().json().value("gameIDstr").toString(),
                 QStringLiteral("G301"));
    }

    // A contract row opens only from a press and a release on that row: a press alone (the
    // screen coming up under a held button), a release alone, a selection made in code or a
    // press on one row released on another open nothing; the next real click opens its own row.
    void contractRowOpensOnlyOnItsClick_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("press held") << QStringLiteral("press");
        QTest::newRow("release alone") << QStringLiteral("release");
        QTest::newRow("selected in code") << QStringLiteral("code");
        QTest::newRow("pressed on another row") << QStringLiteral("across");
    }
    void contractRowOpensOnlyOnItsClick() {
        QFETCH(QString, gesture);
        Fixture f;
        auto* screen = screenFor(f);
        auto* table = child<QTableView>(screen, "contractsTableView");
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value() && table->model()->rowCount() > 2, 5000);
        local->server().clearRequests();
        const auto centre = [table](int row) {
            return table->visualRect(table->model()->index(row, 0)).center();
        };
        // Each branch performs one incomplete gesture around row 1. In the last one the press is
        // on row 3 and the release on row 1, with a move between, so a screen that looked at the
        // release alone would open row 1.
        if (gesture == QLatin1String("press")) {
            QTest::mousePress(table->viewport(), Qt::LeftButton, {}, centre(1));
        } else if (gesture == QLatin1String("release")) {
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre(1));
        } else if (gesture == QLatin1String("code")) {
            table->selectRow(1);
        } else {
            QTest::mousePress(table->viewport(), Qt::LeftButton, {}, centre(3));
            QTest::mouseMove(table->viewport(), centre(1));
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre(1));
        }
        QCoreApplication::processEvents();
        // Ends the held press 200 pixels below the row. This release away from the pressed row
        // must open nothing either, and it leaves the button up for the click that follows.
        if (gesture == QLatin1String("press"))
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre(1) + QPoint(0, 200));
        clickRow(table, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!local->server().requestsTo("game", "viewGame").isEmpty(), 5000);
        // The first request recorded has to be that of row 2, "G120". Had the gesture opened row
        // 1, its "G301" would stand first in the list, so this one comparison covers both the
        // refused gesture and the working click.
        QCOMPARE(local->server().requestsTo("game", "viewGame").first().json().value("gameIDstr").toString(),
                 QStringLiteral("G120"));
    }

    // Two training deals of the local table: the deals table switches to the second and back, and
    // the robots' row, which has no game of its own, opens at the table by its deal.
    void dealsOfTheLocalTournament() {
        QTRY_VERIFY_WITH_TIMEOUT(core().eventManager() && local->server().openSocketCount() == 1, 5000);
        const auto first = playTrainingDeal();
        QVERIFY(first);
        // The second deal is played so that the deals table has a second row that can be opened;
        // rows 2 and 3 of the four remain unplayed.
        QVERIFY(playTrainingDeal());
        const QString dealID =
            local->state().games().find(*first->gameID())->record.value("dealIDstr").toString();
        auto* screen =
            qobject_cast<QVXDealViewController*>(ScreenFactory::create(DealResultScreen::kScreenClass));
        screen->setCategoryID(1);
        screen->setDealID(dealID);
        window->resize(1280, 800);
        window->show();
        wc().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        auto* deals = child<QTableView>(screen, "dealsTableView");
        QCOMPARE(deals->model()->rowCount(), 4);
        clickRow(deals, 1);
        // Row 1 is deal 2. Its id is checked as well as its index, so that a screen which changes
        // the number but keeps the old deal does not pass.
        QTRY_COMPARE_WITH_TIMEOUT(screen->dealIndex(), 2, 5000);
        QCOMPARE(screen->dealID().value_or(QString()), DealIds::of(DealIds::split(dealID)->tournamentID, 2));
        QVERIFY(cell(deals, 1, 0, Cell::SelectedRole).toBool());
        // Deal 3 has not been played, so after the events are processed the screen still has to
        // show deal 2.
        clickRow(deals, 2);
        QCoreApplication::processEvents();
        QCOMPARE(screen->dealIndex(), 2);
        clickRow(deals, 0);
        QTRY_COMPARE_WITH_TIMEOUT(screen->dealIndex(), 1, 5000);

        auto* contracts = child<QTableView>(screen, "contractsTableView");
        // Stays at -1 when no row qualifies, which the check after the loop reports before the
        // index is used for a click.
        int robotsRow = -1;
        for (int row = 0; row < screen->data()->mostPlayedContracts()->size(); ++row) {
            const TournamentResultPtr& r = screen->data()->mostPlayedContracts()->at(row);
            // A forfeit has no game id either, but it cannot be opened, so its score is excluded.
            // What remains is a real result without a game of its own, which has to be looked up
            // by deal.
            if (r->score() != -32000 && !r->gameID())
                robotsRow = row;
        }
        QVERIFY(robotsRow >= 0);
        local->server().clearRequests();
        clickRow(contracts, robotsRow);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(wc().currentViewController()), 5000);
        QCOMPARE(local->server().requestsTo("game", "viewGameForDealScoreAndContract").size(), 1);
        const auto* table = dynamic_cast<TableStub*>(wc().currentViewController());
        QVERIFY(table->setup.deal);
        // The screen had gone back to the first deal, so the table has to open that one and not
        // the second, which was shown in between.
        QCOMPARE(table->setup.deal->dealID().value_or(QString()), dealID);
    }

    // "Play again" asks how; replaying the cards only sends the replay without the auction and
    // opens its table.
    void replayWithoutTheAuction() {
        Fixture f;
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QTest::mouseClick(button(screen, "buttonRejouer"), Qt::LeftButton);
        QVERIFY(wc().popupShown());
        auto* popup = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(popup);
        // The buttons stand in the order replay the deal, replay the cards, cancel, which makes
        // index 1 the card play alone.
        QCOMPARE(popup->btnArray().size(), 3);
        QCOMPARE(popup->btnArray().at(1)->text(), L(QStringLiteral("replayCards")));
        local->server().clearRequests();
        // The local server replays only deals it dealt; this scripted result's deal gets a scripted table.
        const QJsonObject seat{{"playerID", 1}, {"type", 0}};
        // Queued for the one replay request that the next click sends. The table needs a seat, a
        // tournament, a deal and a game id to open.
        local->server().enqueueAnswer(
            "game", "replay",
            ScriptedAnswer::data(QJsonObject{
                {"tableTournament",
                 QJsonObject{{"table", QJsonObject{{"tableID", 7}, {"playerSouth", seat}}},
                             {"tournament", QJsonObject{{"tourIDstr", "T-book"}, {"categoryID", f.category}}},
                             {"currentDeal", QJsonObject{{"dealIDstr", f.dealID(2)}, {"dealer", "N"}}},
                             {"gameIDstr", "G-replay"}}}}));
        QTest::mouseClick(popup->btnArray().at(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(local->server().requestsTo("game", "replay").size(), 1, 5000);
        const QJsonObject sent = local->server().requestsTo("game", "replay").first().json();
        // This is what separates the middle button from the first: the same deal is replayed, but
        // with the auction left out.
        QCOMPARE(sent.value("skipBids").toBool(), true);
        QCOMPARE(sent.value("dealIDstr").toString(), f.dealID(2));
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(wc().currentViewController()), 5000);
        QVERIFY(!wc().popupShown());
    }

    // The card play alone is offered only where there was one after an auction.
    void replayChoices_data() {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("cardsOnly");
        // The two rows without the choice lack the card play for different reasons: a forfeit has
        // no result to repeat, and a passed-out deal never came to play.
        QTest::newRow("played") << qint64(420) << "4S" << true;
        QTest::newRow("forfeit") << qint64(-32000) << "4S" << false;
        QTest::newRow("passed") << qint64(0) << "PA" << false;
    }
    void replayChoices() {
        QFETCH(qint64, score);
        QFETCH(QString, contract);
        QFETCH(bool, cardsOnly);
        Fixture f;
        f.score = score;
        f.contract = contract;
        f.declarer = contract == "PA" ? QString() : QStringLiteral("S");
        QVXDealViewController* screen = screenFor(f, {800, 600});
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QTest::mouseClick(button(screen, "buttonRejouer"), Qt::LeftButton);
        auto* popup = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(popup);
        QStringList titles;
        for (const QVXRoundedButton* b : popup->btnArray())
            titles << b->text();
        // Starts from the two buttons that are present in each case. Inserting at index 1 puts the
        // card play between them, so the comparison checks the order as well as the presence.
        QStringList expected{L(QStringLiteral("replayDeal")), L(QStringLiteral("Cancel"))};
        if (cardsOnly)
            expected.insert(1, L(QStringLiteral("replayCards")));
        QCOMPARE(titles, expected);
        // Its table is told, for its own replay prompts, whether the card play can be replayed alone.
        const QJsonObject seat{{"playerID", 1}, {"type", 0}};
        local->server().enqueueAnswer(
            "game", "replay",
            ScriptedAnswer::data(QJsonObject{
                {"tableTournament",
                 QJsonObject{{"table", QJsonObject{{"tableID", 7}, {"playerSouth", seat}}},
                             {"tournament", QJsonObject{{"tourIDstr", "T-book"}, {"categoryID", f.category}}},
                             {"currentDeal", QJsonObject{{"dealIDstr", f.dealID(2)}, {"dealer", "N"}}},
                             {"gameIDstr", "G-replay"}}}}));
        // The full replay is chosen in each row, being the one offered throughout. The table's
        // flag therefore has to follow from the result, not from the button that was clicked.
        QTest::mouseClick(popup->btnArray().constFirst(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(wc().currentViewController()), 5000);
        QCOMPARE(dynamic_cast<TableStub*>(wc().currentViewController())->setup.cardsReplayable, cardsOnly);
        QVERIFY(!wc().popupShown());
    }

    // A finished federation tournament registers for the next one the local server still lets
    // the player finish, and says so.
    void federationRegistration() {
        ManualClock clock(kNow);
        Fixture f;
        f.category = 11;
        f.state = QStringLiteral("closed");
        QVXDealViewController* screen = screenFor(f);
        QTRY_VERIFY_WITH_TIMEOUT(screen->dealResult().has_value(), 5000);
        QCOMPARE(button(screen, "buttonJouer")->text(), L(QStringLiteral("subscribeNextTournament")));
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("deal_result_federation_1280x800"));
        window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("deal_result_federation_800x600"));
        // The next tournament is chosen from the local server's summary and not from the fixture
        // dated around kNow, so the screen changes over to the current time before the click.
        screen->setClock([] { return QDateTime::currentDateTimeUtc(); });
        local->server().clearRequests();
        // Checked before the click, so that a wrong choice of action fails here by name instead of
        // as a timeout on a request that is never sent.
        QCOMPARE(int(screen->playAction()), int(DealPlayButtonRule::Action::nextFederal));
        QTest::mouseClick(button(screen, "buttonJouer"), Qt::LeftButton);
        // One click leads to two requests in turn: the summary is fetched first, the tournament
        // picked from it is then registered, and the message appears after that. The waits follow
        // the same order.
        QTRY_COMPARE_WITH_TIMEOUT(local->server().requestsTo("tournament", "getFederationSummary").size(), 1,
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            local->server().requestsTo("tournament", "registerTournamentFederation").size(), 1, 5000);
        const QJsonObject sent =
            local->server().requestsTo("tournament", "registerTournamentFederation").first().json();
        QCOMPARE(sent.value("tourID").toString(), QStringLiteral("FFB-late"));
        QTRY_COMPARE_WITH_TIMEOUT(popups.size(), 1, 5000);
        QCOMPARE(popups.first().title, L(QStringLiteral("Felicitations")));
    }
};

// Provides main() with the application object that widgets need. The include after it brings in
// moc's output for the class, which is necessary because a class with Q_OBJECT is defined in this
// .cpp and not in a header.
QTEST_MAIN(TestDealScreen)
#include "tst_dealscreen.moc"
