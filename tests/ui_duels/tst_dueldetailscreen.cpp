#include "DuelSessionFixture.h"

#include "records/DuelHistory.h"
#include "session/QVCore.h"
#include "ui/duels/DuelDealCell.h"
#include "ui/duels/DuelDealTable.h"
#include "ui/duels/DuelPlayersHeader.h"
#include "ui/duels/QVXBravoViewController.h"
#include "ui/duels/QVXPopupDuelViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/GameSideBarViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QLocale>

using namespace qv;
using namespace qv::test;

namespace {

constexpr int kWait = 20000;
constexpr qint64 kRobot = -2;

} // namespace

// alice's real session, channel and widgets on the local server: a duel opened deal by deal, played
// at the local engine's tables between the screen's visits; bob is a second client.
class TestDuelDetailScreen : public DuelSessionFixture {
    Q_OBJECT

    static QVXPopupDuelViewController* screen() {
        return qobject_cast<QVXPopupDuelViewController*>(content());
    }
    bool start(QSize size = {1280, 800}) { return startWithTables(size); }
    // Wholly inside the part of the deal list the screen shows.
    static bool inList(const QWidget* w) {
        const QWidget* viewport = screen()->dealTable()->viewport();
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    }
    static DuelDealCell* row(int r) {
        const auto& cells = screen()->dealTable()->cells();
        return r < cells.size() ? cells.at(r) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { stopSession(); }

    // The opponent's pseudo shows whole where the header has room for it, and with an ellipsis,
    // without widening the window, where it has not.
    void headerNamesTheOpponent() {
        DuelPlayersHeader header;
        const QString name = QStringLiteral("Mira Solberg-Lindqvist");
        header.showPlayer2(GamePlayer::initWithPseudo(name, 7), false);
        header.resize(1020, 64);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        auto* pseudo = qobject_cast<QVXPlayerPseudo*>(header.pseudoPlayer2());
        QVERIFY(pseudo);
        QTRY_COMPARE(pseudo->shownText(), name);
        // A narrow header cuts the pseudo rather than asking for the whole of it.
        QVERIFY(header.minimumSizeHint().width() < header.sizeHint().width());
        header.resize(header.minimumSizeHint().width(), 64);
        QTRY_VERIFY(pseudo->shownText().endsWith(QChar(0x2026)));
        QCOMPARE(pseudo->text(), name);
    }

    void scoreStandsOverItsColumn_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    // The duel's score stands over the column of the deals' scores and the Play button under it,
    // however long the opponent's pseudo is beside the user's "me".
    void scoreStandsOverItsColumn() {
        QFETCH(QSize, size);
        QVERIFY(start(size));
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kRobot}}).isEmpty());
        main()->playDuel(historyWith(server(), kRobot));
        QVERIFY(screen());
        QTRY_VERIFY_WITH_TIMEOUT(screen()->duel() && screen()->playButton()->isEnabled(), kWait);
        QTRY_VERIFY(row(0) && row(0)->scoreView()->isVisible());
        const auto centreX = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()).x(); };
        const QWidget* score = screen()->header()->duelResultColorView();
        QTRY_VERIFY2(
            qAbs(centreX(score) - centreX(row(0)->scoreView())) <= 2,
            qPrintable(QStringLiteral("%1 %2").arg(centreX(score)).arg(centreX(row(0)->scoreView()))));
        QVERIFY(qAbs(centreX(score) - centreX(screen()->playButton())) <= 2);
    }

    // The title names a long pseudo whole in the smallest window, clear of the back button.
    void titleNamesTheOpponent() {
        const QString name = QStringLiteral("Mira Solberg-Lindqvist");
        DuelSetup setup;
        setup.duelHistory = DuelHistory::withPlayers(GamePlayer::initWithPseudo(QStringLiteral("me"), 1),
                                                     GamePlayer::initWithPseudo(name, 7));
        QVXPopupDuelViewController screen(setup);
        screen.resize(570, 560);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QLabel* title = screen.titleLabel();
        QVERIFY(title->text().contains(name));
        // It asks no more than the window's width, and gets what it asks.
        QVERIFY2(title->minimumSizeHint().width() <= 570 - 40,
                 qPrintable(QString::number(title->minimumSizeHint().width())));
        QCOMPARE(screen.width(), 570);
        QVERIFY(title->minimumSizeHint().width() <= title->width());
        // It stays clear of the back button's corner.
        QVERIFY2(title->geometry().left() >= 20 + 76, qPrintable(QString::number(title->geometry().left())));
        QVERIFY(title->geometry().right() <= 570 - 20 - 76);
        saveScreenshot(&screen, QStringLiteral("duel_title_long_pseudo"));
    }

    // A duel with the robot from the duels page's road: Play opens its first deal at the table;
    // once played, the DUEL event refreshes the row with both sides and Play reads "Next Deal".
    // The same duel by its id opens the screen again.
    void robotDuelDealByDeal() {
        QVERIFY(start());
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kRobot}}).isEmpty());
        const DuelHistoryPtr history = historyWith(server(), kRobot);
        main()->playDuel(history);
        QVERIFY(screen());
        QTRY_VERIFY_WITH_TIMEOUT(screen()->duel() && screen()->playButton()->isEnabled(), kWait);
        QCOMPARE(screen()->titleLabel()->text(), LF(QStringLiteral("DefiVersus"), QStringLiteral("Ulvane")));
        QCOMPARE(screen()->playButton()->title(), L(QStringLiteral("Play")));
        QVERIFY(screen()->replayButton()->isHidden());
        QCOMPARE(screen()->playCentreOffset(), 0);
        QCOMPARE(screen()->dealTable()->cells().size(), 4);
        // The robot plays along: its half of the next deal reads as played, the later ones not.
        QCOMPARE(row(0)->look(2).badge, L(QStringLiteral("dealPlayed")));
        QCOMPARE(row(0)->half(2).unplayed->text(), L(QStringLiteral("dealPlayed")));
        QCOMPARE(row(1)->look(2).badge, L(QStringLiteral("unplayed")));
        QCOMPARE(row(0)->scoreText(), QStringLiteral("..."));
        QCOMPARE(screen()->header()->duelResult()->text(), QStringLiteral("0 / 0"));
        QVERIFY(screen()->dealTable()->bigCell());
        saveScreenshot(f->window.get(), QStringLiteral("duel_detail_new_1280"));

        QTest::mouseClick(screen()->playButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kWait);
        const GameTableSetup table = tables.at(0);
        QVERIFY(table.gameID && table.deal);
        QCOMPARE(table.duelOpponent->playerID(), kRobot);
        QCOMPARE(table.tournament->ID(), history->tournamentID());
        QCOMPARE(wc().activityHolds(), 0);
        QVERIFY(LocalServerFixture::playDeal(*f->local, server(), *table.gameID));

        QTRY_COMPARE_WITH_TIMEOUT(screen()->playButton()->title(), L(QStringLiteral("Next Deal")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(row(0) && row(0)->look(1).shown != DuelDealHalf::Case::unplayed, kWait);
        QVERIFY(row(0)->look(2).shown != DuelDealHalf::Case::hidden);
        QVERIFY(row(0)->scoreText() != QStringLiteral("..."));
        QCOMPARE(row(1)->half(2).unplayed->text(), L(QStringLiteral("dealPlayed")));
        QCOMPARE(screen()->bravoShown(), 0);
        // At 1024 wide the robot's half keeps its figures inside the list, its eye button too.
        f->window->resize(1024, 700);
        QTRY_VERIFY(row(0)->half(2).seeGameBtn->isVisible() && inList(row(0)->half(2).seeGameBtn));

        screenshot(QStringLiteral("duel_detail_1280"), {1280, 800});
        screenshot(QStringLiteral("duel_detail_800"), {800, 600});
        QVERIFY(!screen()->dealTable()->bigCell());
        QCOMPARE(screen()->dealTable()->tableWidth(), screen()->dealTable()->viewport()->width() - 10);
        QCOMPARE(wc().activityHolds(), 0);
    }

    // Play a deal again offers the deal alice played; once chosen, the whole deal again and, but
    // for a deal she passed out, which had no card play, or withdrew from, which kept no auction,
    // its card play alone.
    void replayChoicesOfADeal_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("cardsOnly");
        QTest::newRow("played to a contract") << QString() << true;
        QTest::newRow("passed out") << "passed_out" << false;
        QTest::newRow("withdrawn") << "withdrawn" << false;
    }
    void replayChoicesOfADeal() {
        QFETCH(QString, ending);
        QFETCH(bool, cardsOnly);
        QVERIFY(start({800, 600}));
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kRobot}}).isEmpty());
        const QString tournament = historyWith(server(), kRobot)->tournamentID();
        QVERIFY(playNext(server(), tournament));
        if (!ending.isEmpty())
            for (const auto& game : f->local->state().games().gamesOf(f->playerID)) {
                // A withdrawal keeps a score but no contract, as the server stores it.
                if (ending == "withdrawn")
                    game->record.remove("contract");
                else
                    game->record.insert("contract", "PA");
                game->record.remove("declarer");
                game->record.insert("score", ending == "withdrawn" ? -32000 : 0);
                game->record.insert("nbTricks", 0);
            }
        main()->playDuel(historyWith(server(), kRobot));
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel() && screen()->replayButton()->isVisible(),
                                 kWait);
        QTest::mouseClick(screen()->replayButton(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QVERIFY(clickPopupButton(L(QStringLiteral("Deal")) + QStringLiteral(" 1")));
        QStringList expected{L(QStringLiteral("replayDeal")), L(QStringLiteral("Cancel"))};
        if (cardsOnly)
            expected.insert(1, L(QStringLiteral("replayCards")));
        const auto titles = [] {
            QStringList out;
            for (const QVXRoundedButton* b : popup()->btnArray())
                out << b->title();
            return out;
        };
        QTRY_COMPARE(titles(), expected);
        saveScreenshot(f->window.get(), ending.isEmpty() ? QStringLiteral("duel_replay_800")
                                                         : QStringLiteral("duel_replay_%1_800").arg(ending));
        QVERIFY(clickPopupButton(L(QStringLiteral("replayDeal"))));
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kWait);
        QCOMPARE(tables.at(0).duelOpponent->playerID(), kRobot);
    }

    // Play on bob's duel opens the real table: its side bar names the opponent and offers to
    // withdraw from the duel in words, not by its text key.
    void duelTableNamesTheOpponent() {
        QVERIFY(startSession({1280, 800}));
        GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
        f->shell.setGameTableMaker([](const GameTableSetup& s) {
            return GameViewControllerX::fromSetup(s, TableServices(QVCore::sharedCore()));
        });
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        main()->playDuel(historyWith(server(), bobID));
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel() && screen()->playButton()->isEnabled(), kWait);
        QTest::mouseClick(screen()->playButton(), Qt::LeftButton);
        GameViewControllerX* table = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((table = qobject_cast<GameViewControllerX*>(wc().currentViewController())) &&
                                     table->sideBar(),
                                 kWait);
        GameSideBarViewController* bar = table->sideBar();
        QVERIFY(
            bar->titleLabel()->text().startsWith(LF(QStringLiteral("DefiVersus"), QStringLiteral("bob"))));
        QVERIFY(L(QStringLiteral("WithdrawOnDefi")) != QStringLiteral("WithdrawOnDefi"));
        QCOMPARE(bar->b2()->title(), L(QStringLiteral("WithdrawOnDefi")));
        QTRY_VERIFY_WITH_TIMEOUT(bar->b2()->isVisible(), kWait);
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), QStringLiteral("duel_table_1280"));
        f->window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), QStringLiteral("duel_table_800"));
    }

    // A duel with bob opened by its id, as a notice or an archive opens it: the player's record
    // comes with it, and the table scrolls past the deal alice played with Replay beside Play.
    void byTournamentID() {
        QVERIFY(start());
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        QVERIFY(playNext(server(), tournament, QStringLiteral("1N")));
        main()->showTournamentWithID(tournament, 5, false);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel(), kWait);
        QCOMPARE(screen()->duelHistory()->player2()->playerID(), bobID);
        QVERIFY(!screen()->replayButton()->isHidden());
        QCOMPARE(screen()->playCentreOffset(), 147);
        QCOMPARE(screen()->playButton()->title(), L(QStringLiteral("Next Deal")));
        // bob has not played: unplayed where alice played, hidden beyond; the robot's rule is not his.
        QCOMPARE(row(0)->look(2).shown, DuelDealHalf::Case::unplayed);
        QCOMPARE(row(1)->look(2).shown, DuelDealHalf::Case::hidden);
        QCOMPARE(row(1)->look(2).badge, L(QStringLiteral("unplayed")));
        QCOMPARE(wc().activityHolds(), 0);
    }

    // A refresh asked while the screen's load is on its way takes over the load's steps:
    // the replay button still comes beside Next Deal for the deal alice played.
    void refreshDuringTheLoad() {
        QVERIFY(start());
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        QVERIFY(playNext(server(), tournament, QStringLiteral("1N")));
        main()->playDuel(historyWith(server(), bobID));
        QVERIFY(screen() && !screen()->duel());
        screen()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(screen()->duel(), kWait);
        QVERIFY(!screen()->replayButton()->isHidden());
        QCOMPARE(screen()->playCentreOffset(), 147);
        QCOMPARE(screen()->playButton()->title(), L(QStringLiteral("Next Deal")));
        QVERIFY(!ActivityOverlay::hasActivityIndicator(screen()->dealTable()));
        QTRY_COMPARE(wc().activityHolds(), 0);
    }

    // bob withdraws before alice played: his deals read as forfeited at once, as they do to him,
    // not as played; alice's own stay to play.
    void opponentsForfeitBeforePlaying() {
        QVERIFY(start());
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        QVERIFY(!call(*bob->server, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}})
                     .isEmpty());
        QVERIFY(!LocalServerFixture::call(*bob->server, APIService::tournament,
                                          QStringLiteral("leaveTournament"),
                                          QJsonObject{{"tournamentIDstr", tournament}, {"categoryID", 5}})
                     .second);
        main()->playDuel(historyWith(server(), bobID));
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel() && screen()->dealTable()->cells().size() == 4,
                                 kWait);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(row(r)->look(2).shown, DuelDealHalf::Case::forfeit);
            QVERIFY(row(r)->half(2).unplayed->isHidden());
            QCOMPARE(row(r)->look(1).shown, DuelDealHalf::Case::unplayed);
        }
        saveScreenshot(f->window.get(), QStringLiteral("duel_detail_forfeit_1280"));
    }

    // alice wins a duel both finished: the won-duel popup greets her when the screen loads the duel,
    // never on a refresh; Challenge again asks bob anew and leaves the screen.
    void wonDuelAndChallengeAgain() {
        QVERIFY(start());
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        // bob bids a grand slam on every deal; alice stays low.
        for (int deal = 1; deal <= 4; ++deal) {
            QVERIFY(playNext(*bob->server, tournament, QStringLiteral("7N")));
            QVERIFY(playNext(server(), tournament, QStringLiteral("1N")));
        }
        const DuelHistoryPtr history = historyWith(server(), bobID);
        QCOMPARE(history->statusType(), qint64(DuelHistory::noDuel));
        main()->playDuel(history);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel(), kWait);
        const DuelPtr duel = screen()->duel();
        QVERIFY(duel->fullyPlayedByAllPlayers());
        if (duel->scoreForPlayer1() <= duel->scoreForPlayer2())
            QSKIP("the deals did not favour alice");
        QCOMPARE(screen()->bravoShown(), 1);
        auto* bravo = qobject_cast<QVXBravoViewController*>(wc().currentPopup());
        QVERIFY(bravo);
        QCOMPARE(bravo->pseudo(), QStringLiteral("bob"));
        QVXPopupManager::sharedManager().closePopup();
        screen()->refresh();
        QVERIFY(ActivityOverlay::hasActivityIndicator(screen()->dealTable()));
        QTRY_VERIFY_WITH_TIMEOUT(!ActivityOverlay::hasActivityIndicator(screen()->dealTable()), kWait);
        QTest::qWait(50);
        QCOMPARE(screen()->bravoShown(), 1);
        QCOMPARE(screen()->playButton()->title(), L(QStringLiteral("challengeAgain")));
        QCOMPARE(screen()->header()->duelResultColorView()->palette().color(QPalette::Window).green() > 0,
                 true);

        QVXViewController* before = screen();
        QTest::mouseClick(screen()->playButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(content() != before, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(historyWith(*bob->server, f->playerID)->statusType(),
                                  qint64(DuelHistory::challengeReceived), kWait);
    }

    // alice plays the whole duel from the open screen: once both have finished, the record the
    // DUEL event brings makes the main button offer the opponent a new duel, whoever finished last.
    void finishedDuelOffersChallengeAgain_data() {
        QTest::addColumn<bool>("robot");
        QTest::addColumn<bool>("bobLast");
        QTest::newRow("against the robot") << true << false;
        QTest::newRow("bob finished first") << false << false;
        QTest::newRow("bob finishes last") << false << true;
    }
    void finishedDuelOffersChallengeAgain() {
        QFETCH(bool, robot);
        QFETCH(bool, bobLast);
        QVERIFY(start());
        QString tournament;
        if (robot) {
            QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kRobot}}).isEmpty());
            tournament = historyWith(server(), kRobot)->tournamentID();
        } else {
            tournament = duelWithBob();
            QVERIFY(!tournament.isEmpty());
            for (int deal = 1; deal <= 4 && !bobLast; ++deal)
                QVERIFY(playNext(*bob->server, tournament));
        }
        main()->playDuel(historyWith(server(), robot ? kRobot : bobID));
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->duel() && screen()->playButton()->isEnabled(), kWait);
        for (int deal = 1; deal <= 4; ++deal) {
            QTest::mouseClick(screen()->playButton(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(tables.size(), deal, kWait);
            QVERIFY(LocalServerFixture::playDeal(*f->local, server(), *tables.last().gameID));
            QTRY_VERIFY_WITH_TIMEOUT(
                row(deal - 1) && row(deal - 1)->look(1).shown != DuelDealHalf::Case::unplayed, kWait);
        }
        if (bobLast) {
            QTRY_COMPARE_WITH_TIMEOUT(screen()->playButton()->title(), L(QStringLiteral("Close")), kWait);
            for (int deal = 1; deal <= 4; ++deal)
                QVERIFY(playNext(*bob->server, tournament));
        }
        QTRY_COMPARE_WITH_TIMEOUT(screen()->playButton()->title(), L(QStringLiteral("challengeAgain")),
                                  kWait);
        QCOMPARE(screen()->mainAction(), DuelDetailRules::Action::challengeAgain);
        // Not the red of the Close it may have shown.
        QCOMPARE(screen()->playButton()->color(), QVColors::green());
        QCOMPARE(screen()->duelHistory()->statusType(), qint64(DuelHistory::noDuel));
        QVERIFY(screen()->duel()->fullyPlayedByAllPlayers());
    }

    // Opened with both records from a notice: shown at once, at the width of the screen.
    void fromNotificationTakesTheWidthRule() {
        QVERIFY(start({800, 600}));
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kRobot}}).isEmpty());
        const DuelHistoryPtr history = historyWith(server(), kRobot);
        const DuelPtr duel =
            Duel::fromDictionary(call(server(), QStringLiteral("getDuel"),
                                      {{"tourIDstr", history->tournamentID()}, {"showStatus", true}})
                                     .value("tournamentDuel")
                                     .toObject());
        QVERIFY(duel);
        main()->showViewController(
            ScreenFactory::create(QStringLiteral("QVXPopupDuelViewController"),
                                  DuelSetup{duel, history, history->tournamentID(), true}));
        QTRY_VERIFY_WITH_TIMEOUT(screen() && !screen()->fromNotification(), kWait);
        QCOMPARE(screen()->duel(), duel);
        QVERIFY(!screen()->dealTable()->bigCell());
        QCOMPARE(screen()->dealTable()->tableWidth(), screen()->dealTable()->viewport()->width() - 10);
        QCOMPARE(screen()->dealTable()->cells().size(), 4);
    }
};

QTEST_MAIN(TestDuelDetailScreen)
#include "tst_dueldetailscreen.moc"
