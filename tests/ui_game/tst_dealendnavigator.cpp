/*
 * Checks what happens when a deal ends: a finished tournament closes the table, a claimed deal
 * stays on show, the replay's result opens once, and a series counts its played tournaments. Each
 * test calls newTable for a fresh state and navigator, adjusts the state, then calls one navigator
 * method. The outcome is read from the fake table's list of calls, from the state shared with the
 * navigator, or from what the fake result screen recorded. initTestCase must have run first, since
 * it creates the services and registers that screen.
 */
#include "game/TableState.h"
#include "model/Deal.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/Tournament.h"
#include "results/ReplayResultScreen.h"
#include "server/Error.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/game/DealEndNavigator.h"
#include "ui/game/TableServices.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ReplayResultSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QtTest>

using namespace qv;

namespace {

// A table that records what the end of its deal asks of it; its popups wait for a press.
struct FakeTable : DealEndNavigator::Table {
    // Requests in the order they came, so comparing the whole list also proves that nothing else
    // was asked of the table.
    QStringList calls;
    // The last popup's handler, kept so that a test can press the button when it chooses, even
    // after the navigator is gone.
    std::function<void()> popupButton;

    void close() override { calls << QStringLiteral("close"); }
    void stopTimersAndAnimations() override { calls << QStringLiteral("stop"); }
    void holdEvents() override { calls << QStringLiteral("hold events"); }
    void showClaimedDeal() override { calls << QStringLiteral("claimed deal"); }
    void showInfoPopup(const QString& title, const QString& message, const QString&,
                       std::function<void()> handler) override {
        calls << title + QStringLiteral(": ") + message;
        popupButton = std::move(handler);
    }
    QObject* tableObject() override { return &object; }

    // Stands in for the table's own object; the replay test compares its address with the table
    // passed in the set-up.
    QObject object;
};

// The replay's result as the table opens it: the set-up it was made with.
class FakeReplayResult : public QVXViewController {
public:
    // Static because the factory creates the screen and the tests never hold the instance. Each
    // screen adds two entries, such as "deal D2" and "category 1", so a second opening would show
    // up as four.
    static inline QStringList told;
    static inline QPointer<QObject> parentTable;

    explicit FakeReplayResult(const ReplayResultSetup& setup) {
        told << QStringLiteral("deal ") + setup.dealID << QStringLiteral("category %1").arg(setup.categoryID);
        parentTable = setup.table;
    }
    QString screenClass() const override { return ReplayResultScreen::kScreenClass; }
};

} // namespace

class TestDealEndNavigator : public QObject {
    Q_OBJECT

    TableState m_state;
    // The navigator is declared after the table, state and services it is built from, so it is
    // destroyed before them.
    FakeTable m_table;
    std::unique_ptr<TableServices> m_services;
    std::unique_ptr<DealEndNavigator> m_navigator;

    // Puts the fixture back to deal D2 in a four-deal tournament of the given category. The state
    // is reassigned in place, so m_state stays the same object that the tests change and read
    // after the navigator is built.
    void newTable(qint64 category) {
        m_state = TableState();
        m_state.deal = std::make_shared<Deal>();
        m_state.deal->setDealID(QStringLiteral("D2"));
        m_state.tournament = std::make_shared<Tournament>();
        m_state.tournament->setCategoryID(category);
        m_state.tournament->setDealCount(4);
        m_state.tournament->setCurrentDealIndex(2);
        m_state.gameID = QStringLiteral("G1");
        m_table.calls.clear();
        m_table.popupButton = nullptr;
        m_navigator = std::make_unique<DealEndNavigator>(m_table, m_state, *m_services);
    }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // The expiry test expects the popup title "Warning", which depends on the language being
        // English.
        Localization::shared().setLanguage(QStringLiteral("en"));
        m_services = std::make_unique<TableServices>(QVCore::sharedCore());
        ScreenFactory::registerScreen<ReplayResultSetup>(
            ReplayResultScreen::kScreenClass,
            [](const ReplayResultSetup& setup) { return new FakeReplayResult(setup); });
    }

    // Only the tournament's end closes the table, and only once the user has read why.
    void tournamentExpiry_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("expired");
        // The rows hold numeric codes looked up from the server's error names, because the
        // navigator is handed an error built from a code.
        for (const char* type : {"TOURNAMENT_FINISHED", "TOURNAMENT_CLOSED"})
            QTest::newRow(type) << QVErrors::errorForErrorString(QString::fromLatin1(type)) << true;
        QTest::newRow("GAME_PLAY_NOT_VALID")
            << QVErrors::errorForErrorString(QStringLiteral("GAME_PLAY_NOT_VALID")) << false;
    }
    void tournamentExpiry() {
        QFETCH(qint64, code);
        QFETCH(bool, expired);
        newTable(1);
        const ErrorPtr error = Error::make(QStringLiteral("server"), code, QStringLiteral("over"));
        QCOMPARE(m_navigator->checkTournamentExpired(error), expired);
        // An expired tournament yields the popup alone at this point; "close" must not appear
        // until the button is pressed.
        QCOMPARE(m_table.calls.size(), expired ? 1 : 0);
        if (!expired)
            return;
        QCOMPARE(m_table.calls.first(), QStringLiteral("Warning: over"));
        QVERIFY(m_table.popupButton);
        m_table.popupButton();
        QCOMPARE(m_table.calls.last(), QStringLiteral("close"));
        // A popup answered after its table went does nothing.
        const std::function<void()> late = m_table.popupButton;
        m_table.calls.clear();
        // Destroys the navigator while the copied handler lives on; the next row gets a new one
        // from newTable.
        m_navigator.reset();
        late();
        QVERIFY(m_table.calls.isEmpty());
    }

    // A claimed deal stays on the table with every card shown; its tournament counts it at once.
    void claimedDealWaitsForTheUser() {
        newTable(1);
        m_state.deal->setClaimed(true);
        m_navigator->endGame(620);
        // The exact match also rules out "stop" and "close", so the table is left open for the
        // user.
        QCOMPARE(m_table.calls, QStringList{QStringLiteral("claimed deal")});
        QCOMPARE(m_state.deal->score(), 620);
        // The index goes from 2 to -1 as soon as the claimed deal ends, before the user leaves the
        // table.
        QCOMPARE(m_state.tournament->currentDealIndex(), -1);
        QVERIFY(!m_state.closed);
    }

    // The table stops and leaves for the replay's result once, however often the deal's end is asked for.
    void nextScreenOnce() {
        newTable(1);
        m_state.deal->setIsReplay(true);
        FakeReplayResult::told.clear();
        m_navigator->loadNextScreen();
        QVERIFY(m_state.closed);
        // The first call has set the closed flag; this one must add neither a second "stop" nor a
        // second result screen.
        m_navigator->loadNextScreen();
        QCOMPARE(m_table.calls, QStringList{QStringLiteral("stop")});
        QCOMPARE(FakeReplayResult::told,
                 (QStringList{QStringLiteral("deal D2"), QStringLiteral("category 1")}));
        QCOMPARE(FakeReplayResult::parentTable.data(), &m_table.object);
    }
    // The last deal of a series tournament counts one more tournament played, but not when replayed.
    void seriesLastDeal_data() {
        QTest::addColumn<bool>("replay");
        QTest::addColumn<qint64>("played");
        // The ll suffix gives the value the column's type, qint64; Qt Test rejects a plain int
        // there.
        QTest::newRow("played") << false << 4ll;
        QTest::newRow("replayed") << true << 3ll;
    }
    void seriesLastDeal() {
        QFETCH(bool, replay);
        QFETCH(qint64, played);
        newTable(8);
        m_state.tournament->setDealIds(
            {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4")});
        // Replaces newTable's D2 with the last of the four ids. Starting from 3 tournaments
        // played, the count becomes 4 for a played deal and stays 3 for a replay.
        m_state.deal->setDealID(QStringLiteral("D4"));
        m_state.deal->setIsReplay(replay);
        SessionSummaries& summaries = QVCore::sharedCore().summaries();
        SerieRankingForPlayer2 series;
        series.setNbTournamentPlayed(3);
        summaries.setSeries(series);
        m_navigator->finishedDeal();
        QVERIFY(summaries.series());
        QCOMPARE(summaries.series()->nbTournamentPlayed(), played);
        // The summaries belong to the shared core and outlive this row, so they are emptied again.
        summaries.setSeries(std::nullopt);
    }
};

QTEST_MAIN(TestDealEndNavigator)
#include "tst_dealendnavigator.moc"
