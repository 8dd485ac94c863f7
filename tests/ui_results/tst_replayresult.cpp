/*
 * Checks the replay result popup against results written by hand and against games stored in the
 * local server. Each popup comes out of ScreenFactory, so the screen is registered in init() and
 * removed in cleanup(). It is then filled either directly through updateWithResult() or by being
 * shown, which makes it ask the server for the deal's summary. The tests read the popup back
 * through its widgets' object names and its block heights. ReplayTable records what Play again
 * asks for and leaves the answer to the test.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "services/LocalResultRoutes.h"
#include "state/LocalGameStore.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "results/ReplayRestart.h"
#include "ui/kit/BidViewX.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/QVXReplayResultViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>
#include <QLabel>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Stands for the card table that opened the popup.
class ReplayTable : public QObject, public ReplayRestart {
public:
    // Grows by one for each restart asked for, so a test can tell a click that reached the table
    // from one that only closed the popup.
    int asked = 0;
    std::function<void()> onAccept;
    std::function<void()> onCancel;
    // Keeps both answers without calling either, which lets a test look at the popup while the
    // question is still open. A second request overwrites the first pair, so the stored callbacks
    // belong to the latest click. Neither may be called before a request has come.
    void restartReplay(QObject*, std::function<void()> accept, std::function<void()> cancel) override {
        ++asked;
        onAccept = std::move(accept);
        onCancel = std::move(cancel);
    }
};

// A score of -32000 makes a forfeited row: it carries score, rank, player count and result, but no
// contract, declarer, tricks or lead. Any other score, 0 included, gets all four.
QJsonObject resultJson(qint64 score, qint64 rank, const QString& contract = QStringLiteral("4S")) {
    QJsonObject row{{"score", score}, {"rank", rank}, {"nbTotalPlayer", 57}, {"result", 0.625}};
    if (score != -32000) {
        row.insert("contract", contract);
        // The server sends a passed-out deal with an empty declarer.
        row.insert("declarer", contract == QLatin1String("PA") ? "" : "S");
        row.insert("nbTricks", 10);
        row.insert("lead", "KH");
    }
    return row;
}

// The replay has rank -1, and the deal's player count of 1200 differs on purpose from the 57 in
// each row, so a test can see which of the two numbers a block shows.
QJsonObject replayJson(qint64 replayScore, const QString& replayContract = QStringLiteral("4S")) {
    return QJsonObject{{"attributes", QJsonArray{QJsonObject{{"key", "NbTotalPlayer"}, {"value", 1200}},
                                                 QJsonObject{{"key", "ResultType"}, {"value", 1}}}},
                       {"resultReplay", resultJson(replayScore, -1, replayContract)},
                       {"resultPlayer", resultJson(420, 12)},
                       {"resultMostPlayed", resultJson(450, 3, QStringLiteral("3N"))}};
}

} // namespace

// The fixture is a member and outlives the single test, so init() and cleanup() start and stop it
// around each test function and each data row.
class TestReplayResult : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    // Gives null if the factory makes a screen of another class. Without a table the popup has
    // nobody to ask for a restart; the default deal suits tests that fill the popup by hand.
    QVXReplayResultViewController* popupFor(qint64 category, const QString& dealID = QStringLiteral("D-none"),
                                            QObject* table = nullptr) {
        // Made as the table makes it.
        return qobject_cast<QVXReplayResultViewController*>(ScreenFactory::create(
            ReplayResultScreen::kScreenClass, ReplayResultSetup{dealID, category, table}));
    }
    // The popup's fields are of two label classes, so a name is looked up as a QLabel first and as
    // a DealFigureLabel after that. The name must belong to one of them.
    static QString text(QWidget* popup, const QString& name) {
        if (auto* label = popup->findChild<QLabel*>(name))
            return label->text();
        return popup->findChild<DealFigureLabel*>(name)->text();
    }
    // isVisibleTo() answers for the widget as if the popup were on screen, which is what fill()
    // needs: it never shows its popup, and isVisible() would be false for every field there.
    static bool shown(QWidget* popup, const QString& name) {
        return popup->findChild<QWidget*>(name)->isVisibleTo(popup);
    }

    // A finished game of the local server, as the engine stores it.
    void addGame(const QString& gameID, qint64 playerID, qint64 score, const QString& contract,
                 const QString& dealID = QStringLiteral("D7-1")) {
        // The player is held beside the JSON record and not in it, while the game's id stands in
        // both.
        auto game = std::make_shared<LocalGameRecord>();
        game->gameID = gameID;
        game->playerID = playerID;
        game->finished = true;
        // Category, declarer, tricks and lead are the same for every game, so games differ only in
        // id, player, deal, contract and score. The fixed category 8 is what duelAndFailure()
        // relies on when it asks for 5.
        game->record =
            QJsonObject{{"gameIDstr", gameID}, {"dealIDstr", dealID},  {"categoryID", 8},
                        {"resultType", 1},     {"contract", contract}, {"declarer", "S"},
                        {"nbTricks", 10},      {"score", score},       {"playList", "KH-2H-3H-AH"}};
        f.local->state().games().add(game);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(f.start());
        QVXReplayResultViewController::registerScreen();
    }
    // Runs after every data row too, so the next init() registers the screen afresh.
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(ReplayResultScreen::kScreenClass);
    }

    // The blocks open with the answer; a forfeit hides five fields; a duel has no result column
    // and no third block; an unranked replay shows the deal's player count.
    void fill_data() {
        // Category 5 is the duel and 8 the series. The contract of the forfeited row has no
        // effect, since resultJson() drops it for -32000.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("replayScore");
        QTest::addColumn<QString>("replayContract");
        QTest::newRow("series") << qint64(8) << qint64(420) << QStringLiteral("4S");
        QTest::newRow("forfeited replay") << qint64(8) << qint64(-32000) << QStringLiteral("4S");
        QTest::newRow("duel") << qint64(5) << qint64(420) << QStringLiteral("4S");
        QTest::newRow("passed-out replay") << qint64(8) << qint64(0) << QStringLiteral("PA");
    }
    void fill() {
        QFETCH(qint64, category);
        QFETCH(qint64, replayScore);
        QFETCH(QString, replayContract);
        QVXReplayResultViewController* popup = popupFor(category);
        // Nothing shows this popup, so its view has to be loaded by hand before its blocks and
        // labels can be looked up.
        popup->loadViewIfNeeded();
        for (int n = 0; n < 3; ++n)
            QCOMPARE(popup->blockHeight(n), 0);
        popup->updateWithResult(ReplayResult::fromDictionary(replayJson(replayScore, replayContract)));
        QCOMPARE(popup->blockHeight(0), 90);
        QCOMPARE(popup->blockHeight(1), 90);
        // A duel has only two results to compare, so the third block stays closed although
        // replayJson() supplies a most played result.
        QCOMPARE(popup->blockHeight(2), category == 5 ? 0 : 90);
        // Rank -1 reads NC, and the count comes from the NbTotalPlayer attribute, grouped by
        // thousands. The second block keeps the 57 of its own row.
        QCOMPARE(text(popup, "rank1"), QStringLiteral("NC/1,200"));
        QCOMPARE(text(popup, "rank2"), QStringLiteral("12/57"));
        QCOMPARE(text(popup, "title2"), L(QStringLiteral("My previous result:")));
        const bool forfeit = replayScore == -32000;
        for (const char* field : {"declarer1", "lead1", "lev1", "score1", "res1"})
            QCOMPARE(shown(popup, field), !forfeit);
        // A forfeit hides the figures of the deal but not the rank, so the replay's block never
        // stands empty.
        QVERIFY(shown(popup, "rank1"));
        // A passed-out deal has neither declarer nor tricks.
        if (replayContract == QLatin1String("PA")) {
            QCOMPARE(text(popup, "declarer1"), QString());
            QCOMPARE(text(popup, "lev1"), QString());
        } else if (!forfeit) {
            QVERIFY(!text(popup, "lev1").isEmpty());
        }
        // The second block is the same in every data row, so its checks also show that a forfeited
        // or passed-out replay does not disturb its neighbour.
        QCOMPARE(text(popup, "declarer2"), L(QStringLiteral("South")));
        QCOMPARE(text(popup, "score2"), formatInt(qint64(420)));
        QCOMPARE(text(popup, "res2"), BridgeHelper::stringForResult(0.625, 1));
        QVERIFY(!text(popup, "lead2").isEmpty());
        // Both the legend and the cell of the result column must shrink to zero width for a duel
        // and keep their width otherwise; checking one alone would miss a heading left over an
        // empty column.
        popup->setup();
        QCOMPARE(popup->findChild<QWidget*>("legendRes")->maximumWidth() == 0, category == 5);
        QCOMPARE(popup->findChild<QWidget*>("res2")->maximumWidth() == 0, category == 5);
        // The popup was never handed to the popup manager, so the test still owns it.
        delete popup;
    }

    // The popup the table opens at the end of a replay, filled from the local server's games;
    // Play again goes through the table, Close leaves for the main screen.
    void fromTheLocalServer() {
        const qint64 me = f.account->playerID;
        // Three players make the field: 450 for 777001, 420 for the account's first game and -100
        // for 777002. That puts the first game at 2/3. G9 is the same player on the same deal
        // again, so it counts as the replay and adds no fourth player.
        addGame(QStringLiteral("G1"), me, 420, QStringLiteral("4S"));
        addGame(QStringLiteral("G2"), 777001, 450, QStringLiteral("4S"));
        addGame(QStringLiteral("G3"), 777002, -100, QStringLiteral("5S"));
        addGame(QStringLiteral("G9"), me, 450, QStringLiteral("4S")); // the replay
        f.window->resize(1280, 800);
        f.window->show();
        ReplayTable table;
        QVXReplayResultViewController* popup = popupFor(8, QStringLiteral("D7-1"), &table);
        QVXPopupManager::sharedManager().showPopup(popup);
        // The blocks open only once the answer is in, so the height of the last one tells that the
        // whole popup is filled.
        QTRY_COMPARE_WITH_TIMEOUT(popup->blockHeight(2), 90, 5000);
        const QJsonObject sent =
            f.local->server().requestsTo("result", "getResultSummaryForReplayDeal").first().json();
        QCOMPARE(sent.value("dealIDstr").toString(), QStringLiteral("D7-1"));
        QCOMPARE(sent.value("categoryID").toInteger(), 8);
        QCOMPARE(text(popup, "score1"), formatInt(qint64(450)));
        QCOMPARE(text(popup, "score2"), formatInt(qint64(420)));
        // Each result is played once; of equal counts the best ranked stands for them.
        QCOMPARE(text(popup, "score3"), formatInt(qint64(450)));
        // Three players; the replay is not ranked in the field it did not enter.
        QCOMPARE(text(popup, "rank1"), QStringLiteral("NC/3"));
        QCOMPARE(text(popup, "rank2"), QStringLiteral("2/3"));
        // Lets pending layout and paint events run, so the picture shows the filled popup.
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("replay_result_1280x800"));
        f.window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("replay_result_800x600"));

        QTest::mouseClick(popup->findChild<QAbstractButton*>("replayBtn"), Qt::LeftButton);
        // The click alone must not close the popup: it stays until the table calls accept, as the
        // next checks show.
        QCOMPARE(table.asked, 1);
        QVERIFY(f.wc().popupShown());
        table.onAccept();
        QVERIFY(!f.wc().popupShown());

        // Without the table, Play again only closes; Close goes to the main screen.
        QVXReplayResultViewController* alone = popupFor(8, QStringLiteral("D7-1"));
        QVXPopupManager::sharedManager().showPopup(alone);
        QTest::mouseClick(alone->findChild<QAbstractButton*>("replayBtn"), Qt::LeftButton);
        QVERIFY(!f.wc().popupShown());
        // The click before closed its popup, so the other button needs a new one.
        QVXReplayResultViewController* last = popupFor(8, QStringLiteral("D7-1"));
        QVXPopupManager::sharedManager().showPopup(last);
        QTest::mouseClick(last->findChild<QAbstractButton*>("closeBtn"), Qt::LeftButton);
        QVERIFY(!f.wc().popupShown());
        QCOMPARE(f.wc().currentViewController()->screenClass(), QStringLiteral("QVXMainViewController"));
    }

    // The most played result is the one the deal's result lists first: one contract, declarer and
    // score make one result, and of equal counts the better ranked goes first, whenever it was played.
    void mostPlayedAsTheDealResult_data() {
        // Contracts and scores are paired by index and must be of equal length.
        QTest::addColumn<QStringList>("contracts"); // the player's game first
        QTest::addColumn<QList<qint64>>("scores");
        QTest::addColumn<qint64>("mostPlayed");
        QTest::newRow("one table each")
            << QStringList{"4S", "4S", "5S"} << QList<qint64>{420, 450, -100} << qint64(450);
        QTest::newRow("the better played later")
            << QStringList{"5S", "4S"} << QList<qint64>{-100, 450} << qint64(450);
        // Here 450 is counted twice against once each for 420 and -50. Counting by contract alone
        // would throw all four games together and lose that difference.
        QTest::newRow("one score twice among many of its contract")
            << QStringList{"4S", "4S", "4S", "4S"} << QList<qint64>{420, 450, 450, -50} << qint64(450);
        // The count is compared before the rank: -100 made twice goes ahead of 450 made once.
        QTest::newRow("played more beats ranked better")
            << QStringList{"5S", "5S", "4S"} << QList<qint64>{-100, -100, 450} << qint64(-100);
    }
    void mostPlayedAsTheDealResult() {
        QFETCH(QStringList, contracts);
        QFETCH(QList<qint64>, scores);
        QFETCH(qint64, mostPlayed);
        const qint64 me = f.account->playerID;
        const QString deal = QStringLiteral("T7-D1");
        // Game 0 is the account's and each later one gets a player of its own (777002, 777003 and
        // so on), so no game here is a replay of another.
        for (int i = 0; i < scores.size(); ++i)
            addGame(QStringLiteral("G%1").arg(i + 1), i == 0 ? me : 777001 + i, scores.at(i), contracts.at(i),
                    deal);
        // The summary is taken straight from the routes first, so a wrong order on the server
        // shows up apart from a wrong choice in the popup, which is checked below.
        const auto summary =
            f.local->server().findChild<LocalResultRoutes*>()->dealResultSummary(me, deal, 8, 5);
        QVERIFY(summary);
        QCOMPARE(
            summary->value("mostPlayedContracts").toArray().first().toObject().value("score").toInteger(),
            mostPlayed);

        f.window->resize(1280, 800);
        f.window->show();
        QVXReplayResultViewController* popup = popupFor(8, deal);
        QVXPopupManager::sharedManager().showPopup(popup);
        QTRY_COMPARE_WITH_TIMEOUT(popup->blockHeight(2), 90, 5000);
        QCOMPARE(text(popup, "score3"), formatInt(mostPlayed));
        // Leaves no popup open when the row ends.
        QVXPopupManager::sharedManager().closePopup();
    }

    // The restart question takes the result's place: keeping the deal brings the result back,
    // playing it again lets the result go.
    void restartQuestionGivesTheResultBack() {
        f.window->resize(1280, 800);
        f.window->show();
        ReplayTable table;
        // A QPointer turns null when its object is deleted, which is how the test tells a result
        // set aside from one let go. No game is stored for this deal, as only the popup's life
        // matters here.
        QPointer<QVXReplayResultViewController> popup = popupFor(8, QStringLiteral("D7-1"), &table);
        QVXMainWindowController& window = QVXMainWindowController::wController();
        const auto ask = [&] {
            QTest::mouseClick(popup->findChild<QAbstractButton*>("replayBtn"), Qt::LeftButton);
            // The question, as the table shows it, in the result's place.
            QVXPopupManager::sharedManager().showChoicePopup(
                QStringLiteral("Warning"), QStringLiteral("Again?"), QStringLiteral("Yes"),
                QStringLiteral("Cancel"), [] {}, [] {});
            // Carries out pending deleteLater() calls at once. A result that had been scheduled
            // for deletion when the question replaced it would be gone before the check that
            // follows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        QVXPopupManager::sharedManager().showPopup(popup);
        ask();
        QCOMPARE(table.asked, 1);
        QVERIFY(popup);
        // The question has to leave first; only the cancel callback then puts the same result
        // object back.
        QVXPopupManager::sharedManager().closePopup();
        table.onCancel();
        QCOMPARE(window.currentPopup(), static_cast<QVXViewController*>(popup.data()));
        QVERIFY(popup->isVisible());

        // The second click stores a new pair of callbacks, so the accept below belongs to this
        // question.
        ask();
        QCOMPARE(table.asked, 2);
        table.onAccept();
        QVERIFY(!f.wc().popupShown());
        // The result is deleted later, not within accept, so the pointer is null only after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!popup);
    }

    // A duel compares two results; a failed request leaves the blocks closed and the buttons usable.
    void duelAndFailure() {
        addGame(QStringLiteral("G1"), f.account->playerID, 420, QStringLiteral("4S"));
        addGame(QStringLiteral("G2"), f.account->playerID, -50, QStringLiteral("4S"));
        f.window->resize(1280, 800);
        f.window->show();
        auto* duel = popupFor(5, QStringLiteral("D7-1"));
        // The duel's deal was played in another category: the server refuses it, as it would.
        QVXPopupManager::sharedManager().showPopup(duel);
        QTRY_COMPARE_WITH_TIMEOUT(
            f.local->server().requestsTo("result", "getResultSummaryForReplayDeal").size(), 1, 5000);
        // The request being recorded does not mean its answer has reached the popup; this gives it
        // time to arrive before the blocks are checked.
        QTest::qWait(50);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(duel->blockHeight(n), 0);
        QVERIFY(duel->findChild<QAbstractButton*>("closeBtn")->isEnabled());
        // The popup still takes a result after the failed request; this one, filled by hand,
        // compares -50 with 420 for the picture.
        duel->updateWithResult(ReplayResult::fromDictionary(replayJson(-50)));
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("replay_result_duel_1280x800"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end.
QTEST_MAIN(TestReplayResult)
#include "tst_replayresult.moc"
