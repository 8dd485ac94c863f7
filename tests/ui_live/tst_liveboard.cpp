/*
 * Checks what the live viewer's board draws, with real widgets in a window: tricks and their
 * fades, the auction, the top bar, popups, the video area and the step buttons. Each test makes a
 * viewer with makeViewer(); where a deal is needed, dealSteps() writes its steps and show() queues
 * them in the engine, replays them and hands the resulting deal to the viewer. The window
 * controller and the user defaults are shared by the whole process, so init() gives each test a
 * new window before its viewer is made, and cleanup() resets the controller and the display
 * setting.
 */
#include "../live/LiveFixture.h"
#include "MainWindowAccess.h"

#include "live/LiveBoardRules.h"
#include "live/LiveViewerCore.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/QVTVMatch.h"
#include "server/CoreServer.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVBoardViewController.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXVideoPlayerViewController.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <limits>

using namespace qv;
using namespace qv::test;

namespace {

// The status decides whether the hands are drawn face up, and a table without a video id leaves
// the viewer's video area closed.
QVTVTablePtr tableWith(const QString& id, QVTVStatus status, const std::optional<QString>& video = {}) {
    auto table = std::make_shared<QVTVTable>();
    table->setTableID(id);
    table->setLiveStatus(status);
    table->setVideoId(video);
    return table;
}

// The fixture's deal 1 at T1 as the engine's steps: DEAL, four bids, CONTRACT (1C by North), then
// the given cards; ids from 1.
QList<QVTVGameEventPtr> dealSteps(const QList<std::pair<const char*, const char*>>& cards, bool trick) {
    QList<QVTVGameEventPtr> out;
    // The ids rise in the order of play, and show() replays up to the last one. DEAL is 1, the
    // bids 2 to 5 and CONTRACT 6, so a full trick takes 7 to 10 and its TRICK step 11.
    qint64 id = 1;
    out << step(id++, "DEAL", dealValue(1));
    // The last letter of each bid is its seat, going round from North, who bids first.
    for (const char* bid : {"1CN", "PAE", "PAS", "PAW"})
        out << step(id++, "BID", withDeal(1, {{"bid", bid}}));
    out << step(id++, "CONTRACT", withDeal(1, {{"contractType", 1}, {"declarer", "N"}, {"contract", "1C"}}));
    for (const auto& [card, seat] : cards)
        out << step(id++, "CARD", withDeal(1, {{"card", card}, {"player", seat}}));
    // Four cards alone do not say who leads next; this step names the winner, and
    // seatToPlayHighlighted() needs the deal both with and without it.
    if (trick)
        out << step(id++, "TRICK", withDeal(1, {{"tricksWinner", "N"}}));
    return out;
}

// North declares, so East leads and North plays last. With clubs as trumps North's 2C wins, which
// agrees with the winner named in the TRICK step. Tests take the first cards for an unfinished
// trick.
const QList<std::pair<const char*, const char*>> kTrick{{"2D", "E"}, {"2H", "S"}, {"2S", "W"}, {"2C", "N"}};

} // namespace

// The viewer and its board with real widgets, fed by the engine's replay of steps held in its queue
// (no server: nothing is sent).
class TestLiveBoard : public QObject {
    Q_OBJECT

public:
    // The web view of the live video needs shared contexts and no GPU, set before the application.
    static void initMain() {
        // QTEST_MAIN calls a static initMain() before it builds the application; initTestCase()
        // would run too late for this attribute.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

private:
    // Viewers hold its address. It is declared before the window, so it is destroyed after the
    // window and whatever is still in it.
    CoreServer m_server;
    std::unique_ptr<QMainWindow> m_window;
    // A QPointer turns null when the viewer is deleted, instead of dangling into the next test.
    QPointer<QVXTVCoreViewController> m_viewer;

    // Reads the viewer unchecked, so makeViewer() has to come first in each test.
    QVXTVBoardViewController* board() const { return m_viewer->game(); }

    // Makes tables T1 to Tn with one status; T1 is the one shown and alone gets the video id. It
    // returns once the board is more than 400 high, because the places of cards and hands are
    // worked out from its size; a test that wants another window size sets it before this call.
    void makeViewer(QVTVStatus status, int tables = 2, const std::optional<QString>& video = {}) {
        auto match = std::make_shared<QVTVMatch>();
        QList<QVTVTablePtr> list{tableWith("T1", status, video)};
        for (int i = 1; i < tables; ++i)
            list << tableWith(QStringLiteral("T%1").arg(i + 1), status);
        match->setTables(list);
        m_viewer =
            new QVXTVCoreViewController(LiveViewerSetup{nullptr, list.first(), match}, nullptr, &m_server);
        // The queue is filled by the test: the table is never loaded.
        m_viewer->core()->setLoadDelay(std::numeric_limits<int>::max());
        // In the window, as the live home shows it.
        wc().showViewController(m_viewer);
        // The board's layout is in place.
        QTRY_VERIFY(board()->boardView()->height() > 400);
    }

    // The deal as the engine rebuilds it from the steps, drawn on the board.
    QVTVDealPtr show(const QList<QVTVGameEventPtr>& steps) {
        // The steps go into the queue of T1, the table that makeViewer() shows. They are sorted
        // once all are in, before the replay reads them.
        LiveViewerCore* core = m_viewer->core();
        EventQueue& queue = *core->coreData().queueForTable("T1");
        for (const QVTVGameEventPtr& e : steps)
            core->addEvent(e, queue);
        core->sortQueue(queue);
        // The last step's id is where the replay ends, so the list must not be empty; dealSteps()
        // gives at least six steps.
        const GameStatePtr state = core->replayState("T1", 0, steps.last()->Id());
        m_viewer->showDeal(state->deal);
        // The very deal the board was given, so a card that a test plays on it is already there
        // when the viewer is told to draw it.
        return state->deal;
    }

private Q_SLOTS:
    void initTestCase() {
        // The board's tests compare text widths with the room they have, so the font is fixed
        // before any widget is made.
        UIDefs::installApplicationFont();
        // Comes before the writes below, so that they land in the temporary store and not in the
        // user's own settings.
        UserDefaults::useTemporaryStore();
        // Labels are compared with English texts, such as the tricks and the other table's line.
        Localization::shared().setLanguage(QStringLiteral("en"));
        // The player puts the video id behind this base, and videoArea() compares the path that
        // results. The host is the local machine, so no outside page is asked for.
        UserDefaults::standard().setString(Config::userDefaultsKey(kLiveVideoEmbedBaseKey),
                                           QStringLiteral("http://127.0.0.1:9/embed/"));
    }
    // The window is shown and not just made: isVisible() is false for every widget in a hidden
    // window, and many checks rest on it.
    void init() {
        m_window = std::make_unique<QMainWindow>();
        m_window->resize(1280, 800);
        wc().setWindow(m_window.get());
        m_window->show();
    }
    // The controller lets go of the window while it still exists. The display key is removed
    // because some tests set it, while others count on the diagrams drawn without it.
    void cleanup() {
        QVXMainWindowController::resetShared();
        m_window.reset();
        UserDefaults::standard().removeObjectForKey(qvtvDisplayTypeKey);
    }

    void trickRedrawnWithStaggeredFades() {
        makeViewer(QVTVStatus::ongoing);
        const QVTVDealPtr deal = show(dealSteps({kTrick[0], kTrick[1], kTrick[2]}, false));
        const QList<QVXTVCardSymbolBase*> views = board()->playedCards();
        QCOMPARE(views.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The delays are 0, 250 and 500 in the order of play.
            QCOMPARE(board()->fadeDelay(views[i]), i * 250);
            // Read before the event loop has had time to run the fades, so even the first card,
            // which has no delay, is still transparent.
            QCOMPARE(board()->opacity(views[i]), 0.0);
            // Only the first card drawn is framed.
            QCOMPARE(qobject_cast<QVXTVCardSymbol*>(views[i])->highlighted(), i == 0);
        }
        // The first card is the lead by East, seat 1. The rule gives fractions and a widget has
        // whole pixels, hence the rounding.
        QCOMPARE(QRectF(views[0]->geometry()),
                 QRectF(LiveBoardRules::playedCardFrame(1, QVXTVLiveDisplayType::diagram,
                                                        board()->boardView()->size(),
                                                        QRectF(board()->centerView()->geometry()))
                            .toRect()));
        // The last card starts its fade last, so its full opacity ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(board()->opacity(views[2]) == 1.0, 3000);
        // Contract and tricks: North declares one club; the counts wait for a fourth card.
        QVERIFY(board()->contractLabel2()->attributedText().text().endsWith(QStringLiteral(" N")));
        QCOMPARE(board()->tricksLabel()->attributedText().text(), QStringLiteral("Tricks:\nNS: -\nEW: -"));
        // North, the fourth to play, is highlighted.
        QCOMPARE(board()->hands()[0]->positionColor(), QVColors::orange());
        // Seats are counted from North as 0, and East is 1. East, South and West have played,
        // which leaves 0.
        QVERIFY(deal->currentPlayer() == 0);
    }

    // The hand of the seat to play is highlighted; on a trick of four cards nobody's until the
    // trick names its winner, who leads next.
    void seatToPlayHighlighted_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("trick");
        // The value -1 equals no seat number, so the loop in the test then expects all four hands
        // to be plain.
        QTest::addColumn<int>("highlighted"); // -1: none
        QTest::newRow("three cards") << 3 << false << 0;
        QTest::newRow("four cards, no winner yet") << 4 << false << -1;
        QTest::newRow("four cards and their winner") << 4 << true << 0;
    }
    void seatToPlayHighlighted() {
        QFETCH(int, cards);
        QFETCH(bool, trick);
        QFETCH(int, highlighted);
        makeViewer(QVTVStatus::ongoing);
        // With three cards North's is left out and North is to play. With four, the seat depends
        // on whether the TRICK step follows; its winner, North, then leads.
        show(dealSteps(kTrick.mid(0, cards), trick));
        QCOMPARE(board()->playedCards().size(), cards);
        for (qsizetype seat = 0; seat < 4; ++seat)
            QVERIFY2((board()->hands()[seat]->positionColor() == QVColors::orange()) == (seat == highlighted),
                     qPrintable(QString::number(seat)));
    }

    // The old trick is still on the board, waiting to be collected, when the next lead comes: the
    // lead must remove it and cancel the wait instead of joining it as a fifth card.
    void newTrickClearsTheOldAtOnce() {
        makeViewer(QVTVStatus::ongoing);
        const QVTVDealPtr deal = show(dealSteps(kTrick, true));
        // The current trick is empty: the last completed one is drawn.
        QCOMPARE(board()->playedCards().size(), 4);
        QCOMPARE(board()->tricksLabel()->attributedText().text(), QStringLiteral("Tricks:\nNS: 1\nEW: 0"));
        // Five seconds is far longer than the rest of the test takes, so if nothing is pending
        // after the lead, the lead cancelled it and the time had not simply run out.
        board()->scheduleTrickCollection(5.0);
        QVERIFY(board()->collectPending());
        const CardPtr lead = Card::fromQVTVString("3C", 0);
        // The deal takes the card before the viewer draws it, because the board redraws from the
        // deal's tricks.
        QVERIFY(deal->playCard(lead));
        m_viewer->playCard(lead);
        QVERIFY(!board()->collectPending());
        QCOMPARE(board()->playedCards().size(), 1);
        QCOMPARE(board()->playedCards().first()->card(), lead);
        // The first card of a new trick fades in without delay; the four cards before it do not
        // count.
        QCOMPARE(board()->fadeDelay(board()->playedCards().first()), 0);
    }

    // Collecting takes the card views off the board but leaves the trick in the deal, which is why
    // a redraw can show it again.
    void collectionRemovesTheTrick() {
        makeViewer(QVTVStatus::ongoing);
        const QVTVDealPtr deal = show(dealSteps(kTrick, true));
        m_viewer->scheduleTrickCollection(0.05);
        // The winner, North, is to lead: highlighted at once.
        QCOMPARE(board()->hands()[0]->positionColor(), QVColors::orange());
        QTRY_VERIFY_WITH_TIMEOUT(board()->playedCards().isEmpty(), 3000);
        QVERIFY(!board()->collectPending());
        // A redraw brings the last trick back until the next card.
        board()->windowResized();
        QCOMPARE(board()->playedCards().size(), 4);
        Q_UNUSED(deal);
    }

    // With no card played the bidding grid sits in the table's centre. The lead moves it out and
    // hides it, but the grid and its four bids live on.
    void gridLeavesTheCentreAtTheFirstCard() {
        makeViewer(QVTVStatus::ongoing);
        const QVTVDealPtr deal = show(dealSteps({}, false));
        QVXBidSequenceViewController* grid = board()->bidSequenceVc();
        QCOMPARE(grid->parentWidget(), board()->centerView());
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->bidViews().size(), 4);
        // The grid follows the centre once the layout has run, hence the wait.
        QTRY_COMPARE(grid->geometry(), board()->centerView()->rect());
        const CardPtr lead = Card::fromQVTVString("2D", 1);
        QVERIFY(deal->playCard(lead));
        m_viewer->playCard(lead);
        QVERIFY(grid->parentWidget() != board()->centerView());
        QVERIFY(!grid->isVisible());
        // The auction stays reachable from the contract.
        QCOMPARE(grid->bidViews().size(), 4);
    }

    void facesDownWhileWaiting_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("visible");
        QTest::newRow("waiting") << int(QVTVStatus::waiting) << false;
        QTest::newRow("ongoing") << int(QVTVStatus::ongoing) << true;
        QTest::newRow("finished") << int(QVTVStatus::finished) << true;
    }
    // The same deal is shown for each status, so a difference in the faces comes from the table's
    // status alone.
    void facesDownWhileWaiting() {
        QFETCH(int, status);
        QFETCH(bool, visible);
        makeViewer(QVTVStatus(status));
        show(dealSteps({}, false));
        for (QVXTVHandBase* hand : board()->hands())
            QCOMPARE(hand->cardsVisible(), visible);
    }

    // A message on the board stays within the table's centre, clear of the hands around it.
    void messageInTheCentre_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("message");
        // L() and LF() look the text up when the row is added. Qt Test runs initTestCase() before
        // the data functions, so the language is already set.
        QTest::newRow("waiting 1280x800") << QSize(1280, 800) << L(QStringLiteral("waitingForLive"));
        QTest::newRow("waiting 800x600") << QSize(800, 600) << L(QStringLiteral("waitingForLive"));
        QTest::newRow("claim 800x600")
            << QSize(800, 600) << LF(QStringLiteral("playerhasclaimed"), QStringLiteral("Meadow A"), 5);
    }
    void messageInTheCentre() {
        QFETCH(QSize, window);
        QFETCH(QString, message);
        m_window->resize(window);
        makeViewer(QVTVStatus::waiting);
        show(dealSteps({}, false));
        m_viewer->showMessage(message);
        QWidget* bg = board()->msgBg();
        // The message is shown and placed over later turns of the event loop, so both its
        // visibility and its place are waited for.
        QTRY_VERIFY(bg->isVisible());
        QCOMPARE(board()->msgLabel()->text(), message);
        QTRY_VERIFY2(board()->centerView()->geometry().contains(bg->geometry()),
                     qPrintable(QStringLiteral("message %1 outside the centre %2")
                                    .arg(QDebug::toString(bg->geometry()),
                                         QDebug::toString(board()->centerView()->geometry()))));
        for (QVXTVHandBase* hand : board()->hands())
            QVERIFY(!hand->geometry().intersects(bg->geometry()));
        // The whole text is shown.
        QVERIFY(board()->msgLabel()->height() >=
                board()->msgLabel()->heightForWidth(board()->msgLabel()->width()));
    }

    void tableTeamsAndScores() {
        makeViewer(QVTVStatus::ongoing);
        auto table = tableWith("T1", QVTVStatus::ongoing);
        auto home = std::make_shared<QVTVTeam>();
        home->setName("Harbour Lights");
        home->setCountryCode("FR");
        // The expected score is that of 1234: the fraction is cut off, and rounding would give
        // 1235.
        home->setTotalScore(1234.6);
        auto away = std::make_shared<QVTVTeam>();
        away->setName("Away");
        // A code without a flag leaves the team's icon null, while FR gives one.
        away->setCountryCode("00");
        // Larger than a 64-bit integer can hold, about 9.2e18, so it must be caught before it is
        // converted to a count.
        away->setTotalScore(1e20);
        table->setTeamNS(home);
        table->setTeamEW(away);
        board()->setTable(table);
        QCOMPARE(board()->table(), table);
        QCOMPARE(board()->teamTitle(0), QStringLiteral("Harbour Lights"));
        QVERIFY(!board()->team1()->icon().isNull());
        QVERIFY(board()->team2()->icon().isNull());
        QCOMPARE(board()->scoreTeam1()->text(), LiveBoardRules::teamScore(1234));
        // Beyond what a count holds: no number.
        QCOMPARE(board()->scoreTeam2()->text(), QStringLiteral("-"));
        home->setTotalScore(-3);
        // The same table object is set again: the board takes the scores when a table is set, so a
        // change to the team alone would not show.
        board()->setTable(table);
        QCOMPARE(board()->scoreTeam1()->text(), QStringLiteral("-"));

        // None: question marks, empty teams, the stored table kept.
        board()->setTable(nullptr);
        // A question mark means no table at all; the dash above means a table whose score cannot
        // be shown.
        QCOMPARE(board()->scoreTeam1()->text(), QStringLiteral("?"));
        QCOMPARE(board()->scoreTeam2()->text(), QStringLiteral("?"));
        QCOMPARE(board()->teamTitle(0), QString());
        QVERIFY(board()->team1()->icon().isNull());
        QCOMPARE(board()->table(), table);
    }

    // The top bar of a small window is crowded: the contract and the other table's line stay whole,
    // a team's name is cut only where its button has no room for the flag and the whole name, and a
    // name of six or seven letters stands whole even there. The local server's teams, the longest
    // beside the next longest, stand whole.
    void teamNamesInTheTopBar_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("bothWhole");
        const QStringList local{QStringLiteral("Harbour"), QStringLiteral("Lighthouse")};
        const QStringList orchard{QStringLiteral("Lighthouse"), QStringLiteral("Orchard")};
        const QStringList cut{QStringLiteral("Meadow"), QStringLiteral("Lighthouse Keepers of the Bay")};
        // Three pairs of names at two window sizes make six rows.
        for (const QSize& size : {QSize(800, 600), QSize(1280, 800)}) {
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("local match, %s", qPrintable(at)) << size << local << true;
            QTest::addRow("Lighthouse and Orchard, %s", qPrintable(at)) << size << orchard << true;
            // False drops the demand that the second name be whole; the rule on when a name may be
            // cut is still checked.
            QTest::addRow("long name, %s", qPrintable(at)) << size << cut << false;
        }
    }
    void teamNamesInTheTopBar() {
        QFETCH(QSize, window);
        QFETCH(QStringList, names);
        QFETCH(bool, bothWhole);
        m_window->resize(window);
        makeViewer(QVTVStatus::ongoing);
        show(dealSteps({}, false));
        auto table = tableWith("T1", QVTVStatus::ongoing);
        for (int i = 0; i < 2; ++i) {
            auto team = std::make_shared<QVTVTeam>();
            team->setName(names.at(i));
            team->setCountryCode("FR");
            team->setTotalScore(12);
            i == 0 ? table->setTeamNS(team) : table->setTeamEW(team);
        }
        board()->setTable(table);
        // The widest the other table's line gets: a contract being played there.
        QTextCharFormat bold;
        bold.setFont(UIDefs::boldFontOfSize(16));
        board()->otherTableLabel1()->setText(QStringLiteral("Other table"));
        board()->otherTableLabel2()->setAttributedText(
            AttributedText(QStringLiteral("4\u2665  E  Ongoing"), bold));
        // The top bar gives out its room over later turns of the event loop. Once this label has
        // the width its text asks for, the widths of the others can be judged.
        QTRY_VERIFY_WITH_TIMEOUT(
            board()->otherTableLabel2()->width() >= board()->otherTableLabel2()->sizeHint().width(), 5000);
        QVERIFY(board()->otherTableLabel1()->width() >= board()->otherTableLabel1()->sizeHint().width());
        QVERIFY(board()->contractLabel2()->width() >= board()->contractLabel2()->sizeHint().width());
        QCoreApplication::processEvents();
        for (const QPushButton* team : {board()->team1(), board()->team2()}) {
            const QFontMetrics metrics(team->font());
            // The room the flag takes in a button: the icon and four pixels between it and the
            // name.
            const int flag = team->iconSize().width() + 4;
            const QString name = names.at(team == board()->team1() ? 0 : 1);
            // Whether whole or cut, the text in the button has to fit beside the flag.
            QVERIFY2(flag + metrics.horizontalAdvance(team->text()) <= team->width(),
                     qPrintable(team->text()));
            // A cut is accepted only where the whole name has no room. With an icon 24 wide and a
            // name of 80 the sum is 108: the name may be cut in a button of 107, but not in one of
            // 108.
            if (team->text() != name)
                QVERIFY2(flag + metrics.horizontalAdvance(name) > team->width(),
                         qPrintable(QStringLiteral("%1 in %2").arg(team->text()).arg(team->width())));
        }
        // The first name is short in each row, so it must be whole even beside the very long one.
        QCOMPARE(board()->team1()->text(), names.first());
        if (bothWhole)
            QCOMPARE(board()->team2()->text(), names.last());
        // Side by side, nothing over its neighbour.
        const QList<QWidget*> pieces{board()->closeBtn(),       board()->team1(),
                                     board()->scoreTeam1(),     board()->contractLabel2()->parentWidget(),
                                     board()->otherTableView(), board()->scoreTeam2(),
                                     board()->team2()};
        // The right edge of a QRect is its last pixel, so pieces may touch, but they may not share
        // a column of pixels.
        for (qsizetype i = 1; i < pieces.size(); ++i)
            QVERIFY2(pieces.at(i - 1)->geometry().right() < pieces.at(i)->geometry().left(),
                     qPrintable(QString::number(i)));
        QVERIFY(pieces.last()->geometry().right() < board()->topBg()->width());
        // Five letters of each name, as in HarboLight, keep the pictures of the rows apart.
        saveScreenshot(m_window.get(), QStringLiteral("live_board_teams_%1_%2x%3")
                                           .arg(names.first().left(5) + names.last().left(5))
                                           .arg(window.width())
                                           .arg(window.height()));
    }

    void otherTableArea_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one table") << 1 << false;
        QTest::newRow("two tables") << 2 << true;
    }
    // The area depends on the match having a second table, so its visibility is checked before any
    // deal is shown. Nothing is queued for T2, which is why its line reads as unplayed.
    void otherTableArea() {
        QFETCH(int, tables);
        QFETCH(bool, shown);
        makeViewer(QVTVStatus::ongoing, tables);
        QCOMPARE(board()->otherTableView()->isVisible(), shown);
        QCOMPARE(board()->topSeparator2()->isVisible(), shown);
        // Hidden is not enough: the area must also give its width back to the rest of the top bar.
        if (!shown)
            QCOMPARE(board()->otherTableView()->width(), 0);
        show(dealSteps({}, false));
        m_viewer->updateOtherTable();
        QCOMPARE(board()->otherTableLabel1()->text(), shown ? QStringLiteral("Other table") : QString());
        QCOMPARE(board()->otherTableLabel2()->attributedText().text(),
                 shown ? QStringLiteral("Unplayed") : QString());
    }

    // Every state of the header keeps its pieces whole and apart, whatever the window's width: the
    // other table's two lines inside their area, clear of the score beside them.
    void headerWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("state");
        const QStringList states{QStringLiteral("no deal"), QStringLiteral("unplayed"),
                                 QStringLiteral("ongoing"), QStringLiteral("contract being played"),
                                 QStringLiteral("scored")};
        // Three sizes by five states make fifteen rows.
        for (const QSize window : {QSize(1280, 800), QSize(800, 600), QSize(640, 480)})
            for (const QString& state : states)
                QTest::addRow("%dx%d %s", window.width(), window.height(), qPrintable(state))
                    << window << state;
    }
    void headerWhole() {
        QFETCH(QSize, window);
        QFETCH(QString, state);
        m_window->resize(window);
        makeViewer(QVTVStatus::ongoing);
        // Without a deal both the board and the queue of T2 are left untouched, so the header is
        // checked as it stands before any play.
        if (state != QLatin1String("no deal")) {
            LiveViewerCore* core = m_viewer->core();
            EventQueue& other = *core->coreData().queueForTable("T2");
            // Ids from 100 keep clear of those that dealSteps() gives to T1.
            qint64 id = 100;
            const auto add = [&](const QString& type, const QJsonObject& value) {
                core->addEvent(step(id++, type, withDeal(1, value), QStringLiteral("T2")), other);
            };
            // The states build on each other: an ongoing deal has a bid, one being played has a
            // bid and a contract, and a scored one has all three steps.
            if (state != QLatin1String("unplayed"))
                add(QStringLiteral("BID"), {{"bid", "1HN"}});
            if (state == QLatin1String("contract being played") || state == QLatin1String("scored"))
                add(QStringLiteral("CONTRACT"), {{"contractType", 1}, {"declarer", "E"}, {"contract", "4H"}});
            if (state == QLatin1String("scored"))
                add(QStringLiteral("SCORE"), {{"contractType", 1},
                                              {"declarer", "E"},
                                              {"contract", "4H"},
                                              {"score", -1430},
                                              {"nbTricks", 12}});
            core->sortQueue(other);
            show(dealSteps({}, false));
        }
        // The steps of T2 went straight into its queue, so the header has to be told to take them
        // in.
        m_viewer->updateOtherTable();
        QVERIFY(!board()->otherTableLabel2()->attributedText().text().isEmpty());

        // Whole as soon as the texts change, before anything is painted.
        QWidget* bar = board()->otherTableView()->parentWidget();
        // Listed from left to right; the loop compares each piece with the one before it.
        const QList<QWidget*> pieces{board()->scoreTeam1(), board()->topSeparator1(),
                                     board()->thisContractView(), board()->otherTableView(),
                                     board()->scoreTeam2()};
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QRect at = pieces[i]->geometry();
            QVERIFY2(bar->rect().contains(at), pieces[i]->metaObject()->className());
            if (i > 0)
                QVERIFY2(pieces[i - 1]->geometry().right() < at.left(),
                         qPrintable(QStringLiteral("piece %1 at %2, the one before ends at %3")
                                        .arg(i)
                                        .arg(at.left())
                                        .arg(pieces[i - 1]->geometry().right())));
        }
        for (const QWidget* area : {board()->thisContractView(), board()->otherTableView()})
            for (const QWidget* line : area->findChildren<QWidget*>()) {
                // Hidden widgets take no room and the separator holds no text, so neither is
                // measured.
                if (!line->isVisibleTo(area) || line == board()->topSeparator2())
                    continue;
                // A label narrower than its size hint would cut its text.
                QVERIFY2(line->width() >= line->sizeHint().width(), line->metaObject()->className());
                QVERIFY2(area->rect().contains(line->geometry()),
                         qPrintable(QStringLiteral("%1 at %2..%3 in %4")
                                        .arg(line->metaObject()->className())
                                        .arg(line->geometry().left())
                                        .arg(line->geometry().right())
                                        .arg(area->width())));
            }
        saveScreenshot(m_window.get(), QStringLiteral("live_board_header_%1_%2x%3")
                                           .arg(QString(state).replace(QLatin1Char(' '), QLatin1Char('_')))
                                           .arg(window.width())
                                           .arg(window.height()));
    }

    // The popup needs both an alert and an explanation; either one missing leaves the click
    // without effect.
    void alertRules_data() {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<std::optional<QString>>("comment");
        QTest::addColumn<bool>("popup");
        QTest::newRow("not alerted") << false << std::optional<QString>("ignored") << false;
        QTest::newRow("alerted, no explanation") << true << std::optional<QString>() << false;
        // The tags in the text show whether the explanation reaches the popup unchanged.
        QTest::newRow("alerted, explained") << true << std::optional<QString>("<b>Stayman</b>") << true;
    }
    void alertRules() {
        QFETCH(bool, alert);
        QFETCH(std::optional<QString>, comment);
        QFETCH(bool, popup);
        makeViewer(QVTVStatus::ongoing);
        const QVBidPtr bid = QVBid::fromServerBid("2CN");
        bid->setIsAlert(alert);
        bid->setAlertComment(comment);
        board()->bidClicked(bid);
        // Checked for each row, so the rows without a popup prove that none was made. The
        // explanation is read further down only where there is one.
        QCOMPARE(bool(board()->alertPopup()), popup);
        if (popup) {
            auto* shown = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
            QVERIFY(shown);
            QCOMPARE(shown->titleStr, QStringLiteral("Alert"));
            // The explanation comes from another player: plain text.
            QCOMPARE(shown->explStr, *comment);
        }
    }

    void auctionPopovers() {
        makeViewer(QVTVStatus::ongoing);
        show(dealSteps({}, false));
        board()->onThisContract(board()->thisContractView());
        QVERIFY(board()->shownPopover());
        // The popover shows the same auction object as the board's own grid.
        QCOMPARE(board()->shownPopover()->deal(), board()->bidSequenceVc()->qvtvDeal());
        // Closed before the next one opens, so that the checks below cannot read this popover by
        // mistake.
        wc().closePopover();
        // The other table has not bid: its popover shows this deal's dealer and no call.
        board()->onOtherContract(board()->otherTableView());
        QVERIFY(board()->shownPopover());
        const AuctionSourcePtr other = board()->shownPopover()->deal();
        QCOMPARE(other->dealer(), qint64(0));
        QCOMPARE(other->vulnerability(), std::optional<QString>("L"));
        // This deal has four bids by now; none of them may appear as calls of the other table.
        QVERIFY(other->playedBids().isEmpty());
        wc().closePopover();
    }

    // No main screen has been opened in this test, so closing has to bring one up and not just go
    // back to it.
    void closeShowsTheMainScreen() {
        makeViewer(QVTVStatus::ongoing);
        board()->onclose();
        QVERIFY(wc().mainViewController());
        QCOMPARE(wc().currentViewController(), wc().mainViewController());
    }

    void videoArea() {
        makeViewer(QVTVStatus::ongoing, 2, QStringLiteral("vid-1"));
        QVXVideoPlayerViewController* player = m_viewer->videoPlayer();
        QVERIFY(m_viewer->videoAreaShown());
        // The area keeps 16 to 9 to the side bar's width, rounded: a bar 380 wide gives 213.75, so
        // 214.
        QCOMPARE(m_viewer->videoPlayerContainer()->height(),
                 int(std::lround(m_viewer->sideBarContainer()->width() * 9.0 / 16.0)));
        QCOMPARE(player->videoID(), std::optional<QString>("vid-1"));
        QCOMPARE(player->address().path(), QStringLiteral("/embed/vid-1"));

        // The same id announced again reloads the page: a stop, then the page.
        const int loads = player->loads();
        NotificationCenter::defaultCenter().post(kNotifQVTVVideoIDChanged);
        // The stop and the page each count as a load, so one reload adds two.
        QCOMPARE(player->loads(), loads + 2);
        QCOMPARE(player->address().path(), QStringLiteral("/embed/vid-1"));

        // Switched off: stopped, id forgotten, area collapsed; on again: the page comes back.
        m_viewer->toggleVideo();
        QVERIFY(!m_viewer->videoAreaShown());
        QCOMPARE(m_viewer->videoPlayerContainer()->height(), 0);
        QCOMPARE(player->videoID(), std::nullopt);
        QVERIFY(player->address().isEmpty());
        m_viewer->toggleVideo();
        QVERIFY(m_viewer->videoAreaShown());
        // The player has forgotten its id by now, so the address has to be built again from the
        // table's own.
        QCOMPARE(player->address().path(), QStringLiteral("/embed/vid-1"));
    }

    void noVideo_data() {
        QTest::addColumn<std::optional<QString>>("video");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("");
        // Outside input that would change the page asked for.
        QTest::newRow("refused") << std::optional<QString>("x/../../admin?a=1#b");
    }
    // A missing, an empty and a refused id end alike: no area, no height and no page. The empty
    // address also shows that a refused id is dropped and not turned into the address of some
    // other page.
    void noVideo() {
        QFETCH(std::optional<QString>, video);
        makeViewer(QVTVStatus::ongoing, 2, video);
        QVERIFY(!m_viewer->videoAreaShown());
        QCOMPARE(m_viewer->videoPlayerContainer()->height(), 0);
        QVERIFY(m_viewer->videoPlayer()->address().isEmpty());
    }

    void disappearingKeepsTheBoard() {
        makeViewer(QVTVStatus::ongoing);
        const QVTVDealPtr deal = show(dealSteps(kTrick, true));
        board()->setTable(m_viewer->core()->table());
        // Leaves a collection waiting, so that the check after the disappearance shows it was
        // cancelled.
        board()->scheduleTrickCollection(5.0);
        // Minimising sends a disappearance; the viewer comes back after it.
        m_viewer->viewWillDisappear();
        m_viewer->viewDidDisappear();
        QVERIFY(!board()->collectPending());
        // The engine's timer must stop too, or it would go on playing steps to a viewer that is
        // out of sight.
        QVERIFY(!m_viewer->core()->isTimerActive());
        QCOMPARE(board()->hands().size(), 4);
        QCOMPARE(board()->deal(), deal);
        QVERIFY(board()->table());
        QCOMPARE(board()->coreVc(), m_viewer.data());
        m_viewer->viewWillAppear();
        m_viewer->viewDidAppear();
        // The trick that was waiting to be collected is still in the deal and is drawn again.
        QCOMPARE(board()->playedCards().size(), 4);
        QVERIFY(board()->bidSequenceVc());
    }

    void cardsDisplayAfterASettingsChange() {
        makeViewer(QVTVStatus::ongoing);
        show(dealSteps({kTrick[0]}, false));
        QVERIFY(qobject_cast<QVXTVHandDiagram*>(board()->hands().first()));
        // Changing the setting is not enough; the board takes up the new display in reloadBoard()
        // below.
        UserDefaults::standard().setString(qvtvDisplayTypeKey, QStringLiteral("cards"));
        m_viewer->reloadBoard();
        QCOMPARE(board()->displayType(), QVXTVLiveDisplayType::cards);
        // Still four: the new hands replace the old ones and are not added to them.
        QCOMPARE(board()->hands().size(), 4);
        for (QVXTVHandBase* hand : board()->hands())
            QVERIFY(qobject_cast<QVXTVHandCards*>(hand));
        const QSize area = board()->boardView()->size();
        // The centre is a fixed share of the board's shorter side: a board of 900 by 700 gives
        // about 221.7.
        QCOMPARE(board()->centerViewSize(), std::min(area.width(), area.height()) * 0.31666666666666665);
        // The card already played is drawn again after the switch.
        QCOMPARE(board()->playedCards().size(), 1);
        // The fans keep to the board's edges.
        for (QVXTVHandBase* hand : board()->hands())
            QVERIFY(board()->boardView()->rect().contains(hand->geometry()));
    }

    // The step buttons show once a deal is on the board, inside the board and clear of its hands,
    // whatever the window's size and however the hands are drawn; so does the way back to live.
    void stepButtonsOnTheBoard_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("display");
        QTest::newRow("1280x800 diagrams") << QSize(1280, 800) << QStringLiteral("diagram");
        QTest::newRow("800x600 diagrams") << QSize(800, 600) << QStringLiteral("diagram");
        QTest::newRow("1280x800 card fans") << QSize(1280, 800) << QStringLiteral("cards");
        QTest::newRow("800x600 card fans") << QSize(800, 600) << QStringLiteral("cards");
    }
    void stepButtonsOnTheBoard() {
        QFETCH(QSize, window);
        QFETCH(QString, display);
        // Written before the viewer is made, so the board is built with this display from the
        // start.
        UserDefaults::standard().setString(qvtvDisplayTypeKey, display);
        m_window->resize(window);
        makeViewer(QVTVStatus::ongoing);
        show(dealSteps({}, false));
        // Set by hand because the table is never loaded here, and it is the engine's live state
        // that the buttons follow.
        m_viewer->core()->setLive(true);
        QTRY_VERIFY(board()->btnBack()->isVisible());
        // A step back leaves the live play: the way back to it shows.
        m_viewer->core()->setLive(false);
        QTRY_VERIFY(board()->btnDirect()->isVisible());
        QWidget* area = board()->boardView();
        const QList<QWidget*> buttons{board()->btnBack(), board()->btnForward(), board()->btnDirect()};
        for (const QWidget* button : buttons) {
            // A hidden button covers nothing, so its place does not matter.
            if (!button->isVisible())
                continue;
            // Put into the board's own coordinates, whichever widget the button sits in, so that
            // it can be compared with the board and the hands.
            const QRect at(button->mapTo(area, QPoint(0, 0)), button->size());
            QVERIFY2(area->rect().contains(at), button->metaObject()->className());
            for (QVXTVHandBase* hand : board()->hands())
                QVERIFY2(!hand->geometry().intersects(at),
                         qPrintable(QStringLiteral("%1 over seat %2")
                                        .arg(button->metaObject()->className())
                                        .arg(hand->playerPosition())));
        }
        saveScreenshot(m_window.get(), QStringLiteral("live_board_buttons_%1_%2x%3")
                                           .arg(display)
                                           .arg(window.width())
                                           .arg(window.height()));
    }
};

QTEST_MAIN(TestLiveBoard)

#include "tst_liveboard.moc"
