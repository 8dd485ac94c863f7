#include "../session/SessionFixture.h"
#include "../ui_shell/DealResultStub.h"
#include "Screenshot.h"
#include "TableOpening.h"
#include "TestGameServer.h"
#include "canned/SessionExtraRoutes.h"
#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"
#include "engine/LocalGameEvent.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "game/BiddingRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/ConventionManager.h"
#include "model/Hand.h"
#include "platform/NotificationCenter.h"
#include "records/ChallengeSerieData.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionSummaries.h"
#include "settings/SettingsNotifications.h"
#include "shell/ClaimText.h"
#include "shell/QVTooltipManager.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/WindowTableBubbles.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/TapisView.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"
#include "ui/shell/WindowTableShell.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/FocusView.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/TableCenterView.h"
#include "ui/table/TableExplViewControllerX.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QMainWindow>
#include <QtTest>

#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

// These ids go both into the scripted start answer and into the events the tests push. The table
// takes an event only when both its table and its game match, so the two uses must stay the same.
const QString kGameID = QStringLiteral("G1");
constexpr qint64 kTableID = 77;
// The profile installed before sign-in. openTraining reads the current profile back from the core
// instead of using this constant, so a default start matches whatever the session holds by then.
constexpr qint64 kUserProfile = 5;

// One seat of the table record. In trainingAnswer the type is 1 for the robots and 0 for the user.
QJsonObject seat(qint64 id, const char* pseudo, qint64 type) {
    return QJsonObject{{"playerID", id}, {"pseudo", pseudo}, {"type", type}, {"playerStatus", 0}};
}

// The training start's answer for a deal of the engine, the user South among robots.
QJsonObject trainingAnswer(const LocalGame& game, qint64 userID, qint64 category, qint64 startedProfile,
                           int dealIndex = 1) {
    // The ids -2, -3 and -4 must be the ones openTraining gives the engine for North, East and
    // West, with the user South in both, or the table and the engine would disagree about who sits
    // where.
    const QJsonObject table{{"tableID", kTableID},
                            {"leaderID", userID},
                            {"playerNorth", seat(-2, "Robot North", 1)},
                            {"playerEast", seat(-3, "Robot East", 1)},
                            {"playerSouth", seat(userID, "You", 0)},
                            {"playerWest", seat(-4, "Robot West", 1)}};
    // Three deals, so T1-3 is the last one. dealEnd counts on this: its rows with deal index 3
    // expect the tournament to be finished, those with 1 or 2 do not.
    const QJsonObject tournament{{"tourIDstr", "T1"},
                                 {"categoryID", category},
                                 {"countDeal", 3},
                                 {"resultType", 1},
                                 {"arrayDealIDstr", QJsonArray{"T1-1", "T1-2", "T1-3"}}};
    // Only the deal's id follows dealIndex: the played count stays 2 and the cards come from the
    // engine as it stands now. The third deal is therefore told from the first by "T1-3" against
    // "T1-1" alone.
    return QJsonObject{
        {"tableTournament",
         QJsonObject{{"table", table},
                     {"tournament", tournament},
                     {"currentDeal", game.currentDeal(0, QStringLiteral("T1-%1").arg(dealIndex))},
                     {"gameIDstr", kGameID},
                     {"conventionProfil", startedProfile},
                     {"nbPlayedDeals", 2}}}};
}

// Turns an event of the engine into the form the session hands out. It is addressed to the table
// under test unless a test names another table or game.
QVEventPtr gameEvent(const LocalGameEvent& e, qint64 tableID = kTableID, const QString& gameID = kGameID) {
    // Kept across calls and tests, and raised before use: the first event carries 1001, the next
    // 1002. No event built here is older than, or as old as, one before it.
    static qint64 timestamp = 1000;
    return QVEvent::fromDictionary(e.toJson(1, ++timestamp, tableID, gameID));
}

// Goes straight to the notification center and leaves the socket out, so a test decides the exact
// moment at which the table hears of the event.
void postGameEvent(const QVEventPtr& event) {
    NotificationCenter::defaultCenter().post(kNotifGameEvent, nullptr,
                                             {{QStringLiteral("event"), QVariant::fromValue(event)}});
}

// Conventions without catalogues holding the user's choice.
void installConventions() {
    // The paths lead to no catalogue, so the choice the tests see comes from the four setters
    // below.
    auto manager = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                       QStringLiteral("/nonexistent/cards.json"));
    // Profile and free value are separate settings. The free values are the ones the start request
    // must carry, as trainingStartShowsTheHandsAndStarts checks.
    manager->setBidsProfile(kUserProfile);
    manager->setBidsFreeProfile(QStringLiteral("bids-values"));
    manager->setCardsProfile(2);
    manager->setCardsFreeProfile(QStringLiteral("cards-values"));
    // The shared slot takes ownership. Each test's init puts a new manager here, so a choice
    // changed by one test does not reach the next.
    ConventionManager::setShared(std::move(manager));
}

// A settings source that answers yes to alerts; the other answers are fixed values that the
// interface demands. alertOfTheUsersBid installs it and cleanup takes it away.
struct AlertsOn : PlayerSettingsSource {
    QString cardGame() const override { return QStringLiteral("fr"); }
    quint64 cardBackIndex() const override { return 0; }
    float animationSpeed() const override { return 1; }
    bool alert() const override { return true; }
};

// Stands for a screen the table leads to, by its name.
class NamedScreen : public QVXViewController {
public:
    explicit NamedScreen(QString name)
        : m_name(std::move(name)) {}
    // The name given at construction is what shownScreen reads back, and so how a test tells which
    // screen followed.
    QString screenClass() const override { return m_name; }
    QSize sizeHint() const override { return {400, 300}; }
    // A prompt's handler for the end of its road.
    std::function<void()> dismissed;

private:
    QString m_name;
};

// Each name is used twice: as the key under which the factory finds the screen and as the name
// that screen reports. It must be the key the table asks for, or the registered screen would not
// be the one created.
const QString kCommentScreen = QStringLiteral("QVXDealCommentViewController");
const QString kPartnerEndScreen = QStringLiteral("QVXPerPairEndDealPopup");
const QString kTimezoneScreen = QStringLiteral("QVXTimezoneViewController");
const QString kNicknameScreen = QStringLiteral("QVXChoosePseudoViewController");
const QString kMastersScreen = QStringLiteral("QVXMasterPointsViewController");
// The category the federation tournaments screen was last opened with.
qint64 mastersCategory = -1;

// Registers simple named screens for the places a finished or expired game leads to. The factory
// is shared by the whole process, so a caller pairs this with unregisterEndScreens in a scope
// guard.
void registerEndScreens() {
    // Keeps the setup of the last result screen asked for, which dealEnd reads through
    // DealResultStub::last.
    DealResultStub::install();
    QVXMainViewController::registerScreens();
    ScreenFactory::registerScreen<DealCommentSetup>(
        kCommentScreen, [](const DealCommentSetup&) { return new NamedScreen(kCommentScreen); });
    ScreenFactory::registerScreen<PerPairEndDealSetup>(
        kPartnerEndScreen, [](const PerPairEndDealSetup&) { return new NamedScreen(kPartnerEndScreen); });
    ScreenFactory::registerScreen(kTimezoneScreen, [] { return new NamedScreen(kTimezoneScreen); });
    // Back to -1 on each registration, so that a category recorded by an earlier row of expiry
    // cannot pass for one recorded now.
    mastersCategory = -1;
    ScreenFactory::registerScreen<CategorySetup>(kMastersScreen, [](const CategorySetup& setup) {
        // Recorded as the screen is made, which proves at once that it was opened and for which
        // category.
        mastersCategory = setup.categoryID;
        return new NamedScreen(kMastersScreen);
    });
    // The handler is kept, not run: dealEnd calls it later itself, in the place of a prompt that
    // has saved a nickname and closed.
    ScreenFactory::registerScreen<PromptSetup>(kNicknameScreen, [](const PromptSetup& setup) {
        auto* prompt = new NamedScreen(kNicknameScreen);
        prompt->dismissed = setup.dismissHandler;
        return prompt;
    });
}

// A plain function without arguments, so that qScopeGuard can run it. It then also runs when a
// failed check returns from the test early.
void unregisterEndScreens() {
    DealResultStub::uninstall();
    for (const QString& name :
         {kCommentScreen, kPartnerEndScreen, kTimezoneScreen, kNicknameScreen, kMastersScreen})
        ScreenFactory::unregisterScreen(name);
}

// The screen the window shows now: its popup, else the main screen's content, else its own.
QString shownScreen() {
    // The popup is asked first because it lies over whatever screen is current: in dealEnd the
    // nickname prompt is expected while the table is still the window's controller.
    const QVXMainWindowController& window = QVXMainWindowController::wController();
    if (const QVXViewController* popup = window.currentPopup())
        return popup->screenClass();
    // There may be no main screen, or one without content. In both cases the search goes on to the
    // window's own controller.
    if (const MainScreen* main = mainScreen())
        if (const QVXViewController* current = main->getCurrentViewController())
            return current->screenClass();
    const QVXViewController* current = window.currentViewController();
    // With nothing shown the name is empty, which matches no expected screen, so a QTRY comparison
    // simply keeps waiting.
    return current ? current->screenClass() : QString();
}

// One message the table wanted to show. The handler is what the table runs when the user closes
// it, so calling it plays that click.
struct Popup {
    QString title;
    QString message;
    std::function<void()> handler;
};

} // namespace

class TestGameTable : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    // The engine behind the open deal, made anew by each openTraining. Since the start answer is
    // written from it, its cards and its current player are what the table must show.
    std::unique_ptr<LocalGame> game;
    // The window controller receives this as a bare pointer, which is why cleanup resets the
    // controller before it destroys the window.
    std::unique_ptr<QMainWindow> window;
    // Filled by the callback that openTraining gives the table, in the order in which the messages
    // came.
    QList<Popup> popups;
    // Known after init has signed in. It is the id seated South in both the engine and the start
    // answer.
    qint64 userID = -1;

    // Looks the shared core up on each call, since init installs another one for each test.
    QVCore& core() { return QVCore::sharedCore(); }

    // A training deal opened by the session's start call, not yet shown.
    // startedProfile -1: the profile the player uses now.
    // callsBefore: made by the seats from the dealer on before the table opens, as on a resumed deal.
    GameViewControllerX* openTraining(qint64 category = 1, qint64 startedProfile = -1, int dealIndex = 1,
                                      const QStringList& callsBefore = {}) {
        // A started profile equal to the current one lets the game start without a word.
        // changedProfileWarnsBeforeStarting passes the current one plus 1 to get the warning.
        if (startedProfile < 0)
            startedProfile = core().conventions().getBidsProfile();
        // The array goes by seat number: 0 North, 1 East, 2 South, 3 West. The user is at index 2,
        // the seat playerOnTable gives back.
        game = std::make_unique<LocalGame>(LocalBoard::forBoard(1, 7),
                                           std::array<qint64, 4>{-2, -3, userID, -4});
        // The engine judges each call for the seat whose turn it is: with {"2S", "PA"} the dealer
        // opens 2S and the next seat passes. A refused call gives a null table, so that a test
        // does not go on with another auction than it asked for.
        for (const QString& call : callsBefore)
            if (game->playBid(game->currentPlayer(), call).refusal != LocalGame::Refusal::None)
                return nullptr;
        // Must come after the calls above and before the start below: the answer is written from
        // the engine's state at this moment, and the start call reads it.
        f->server.setAnswer(
            "tournament", "playTournamentTraining",
            ScriptedAnswer::data(trainingAnswer(*game, userID, category, startedProfile, dealIndex)));
        const std::optional<TableTournament> answer = startTraining(5000);
        // No answer gives a null table; callers that check the pointer stop there.
        if (!answer)
            return nullptr;
        GameViewControllerX* table = tableFromAnswer(*answer);
        // Off for all tests at first. biddingBoxClicks turns them on again to follow the tiles as
        // they grow and shrink.
        table->setAnimationsEnabled(false);
        // Set before the table is shown, because the profile warning comes up as it appears. The
        // callback writes to the test object, which outlives the table.
        table->setInfoPopup([this](const QString& title, const QString& message, const QString&,
                                   std::function<void()> handler) {
            popups.append({title, message, handler});
        });
        return table;
    }

    // The window has its size before the table enters it, so the first layout is made for that
    // size. The table starts its game as it appears, so answers for startGame, and settings the
    // start depends on, must be in place before this call.
    void show(GameViewControllerX* table, QSize size = {1280, 800}) {
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        QCoreApplication::processEvents();
    }

    // Counts from the start of the test, as each test has a server of its own. An empty list means
    // that no start was sent yet.
    QList<RecordedRequest> startRequests() const { return f->server.requestsTo("game", "startGame"); }

    // A click in the middle of an item of the felt, where a user aims.
    static void clickCentre(GameViewControllerX* table, const QGraphicsItem* item) {
        // A graphics view takes its mouse events on the viewport, so the centre goes from scene to
        // viewport coordinates. The click is handed to that widget directly and passes by any
        // window lying above; pointerClick is for the cases where that matters.
        TapisView* felt = table->getTapisView();
        QTest::mouseClick(felt->viewport(), Qt::LeftButton, {},
                          felt->mapFromScene(item->sceneBoundingRect().center()));
    }

    // As the pointer gives it: through the window, where a popup window open over the table (the
    // bid's advisor) takes the press first.
    static void pointerClick(GameViewControllerX* table, const QGraphicsItem* item) {
        // The click is given to the native window, so Qt itself finds the receiver. The point is
        // therefore counted from the window's corner: a centre at (300, 200) in a viewport that
        // starts at (10, 40) is sent as (310, 240). The window must have been shown, or it has no
        // handle yet.
        TapisView* felt = table->getTapisView();
        const QPoint at = felt->mapFromScene(item->sceneBoundingRect().center());
        QWidget* top = felt->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, felt->viewport()->mapTo(top, at));
    }

    // A click where the card shows, not under the cards laid over it; false when none of it shows.
    static bool clickWhereShown(GameViewControllerX* table, const CardView* card) {
        TapisView* felt = table->getTapisView();
        const QRectF box = card->boundingRect();
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) {
                const QPointF local(box.left() + box.width() * i / 10, box.top() + box.height() * j / 10);
                const QPoint at = felt->mapFromScene(card->mapToScene(local));
                const QList<QGraphicsItem*> under = felt->items(at);
                const auto top = std::find_if(under.cbegin(), under.cend(), [](QGraphicsItem* item) {
                    const auto* view = dynamic_cast<CardView*>(item);
                    return view && view->acceptsClicks();
                });
                if (top != under.cend() && *top == card) {
                    QTest::mouseClick(felt->viewport(), Qt::LeftButton, {}, at);
                    return true;
                }
            }
        return false;
    }

    static CardView* viewOf(const HandDisplay* hand, const CardPtr& card) {
        return hand->viewForCard(Card(card->value(), card->color(), hand->player()));
    }

    QStringList cardsSent() const {
        QStringList sent;
        for (const RecordedRequest& request : f->server.requestsTo("game", "playCard"))
            sent << request.json().value("card").toString();
        return sent;
    }

    static BidItemX* boxTile(GameViewControllerX* table, qint64 level, qint64 strain) {
        // Levels are given as players say them, 1 to 7, while a bid's value counts from 0; strains
        // run from clubs 0 to no trump 4. So 3NT is asked for as (3, 4) and found as value 2,
        // colour 4.
        for (BidItemX* tile : table->bids())
            if (tile->bid()->value() == level - 1 && tile->bid()->color() == strain)
                return tile;
        // Reached when the box holds no such tile. The callers ask for calls that the auction
        // still allows.
        return nullptr;
    }

    static PopoverFrame* shownTip() {
        PopoverFrame* frame = QVXPopupManager::sharedManager().bubble();
        return frame && frame->isVisible() ? frame : nullptr;
    }

    // Where an item of the felt shows, within the felt, in global coordinates.
    static QRect onScreen(GameViewControllerX* table, const QRectF& sceneRect) {
        TapisView* felt = table->getTapisView();
        const QRect shown =
            felt->mapFromScene(sceneRect).boundingRect().intersected(felt->viewport()->rect());
        return shown.translated(felt->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    // What is wrong with the tip shown beside that target; empty when it stands beside it, its arrow
    // against it and the dimming's hole on it.
    static QString tipFault(const QRect& target) {
        PopoverFrame* tip = shownTip();
        QVXBubbleBackgroundView* dimming = QVXPopupManager::sharedManager().bgBubble();
        if (!tip || !dimming)
            return QStringLiteral("no tip");
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const QRect frame = tip->geometry();
        if (frame.intersects(target))
            return QStringLiteral("tip %1 over its target %2").arg(text(frame), text(target));
        const std::optional<QPoint> arrow = tip->arrowTip();
        if (!arrow || !target.adjusted(-2, -2, 2, 2).contains(*arrow))
            return QStringLiteral("tip %1 points away from %2").arg(text(frame), text(target));
        const std::optional<QRect> hole = dimming->hole();
        const QRect shownHole = hole ? hole->translated(dimming->mapToGlobal(QPoint(0, 0))) : QRect();
        if (shownHole != target)
            return QStringLiteral("hole %1, target %2").arg(text(shownHole), text(target));
        return {};
    }

    // The user's turn in the auction, the calls answered.
    // South's four spades and three passes: the auction ends and the play begins.
    static void endWithFourSpadesBySouth(GameViewControllerX* table) {
        const QString bid = QStringLiteral("4S");
        QList<QVBidPtr> auction{
            std::make_shared<QVBid>(QVBid::valueFromWebBid(bid), QVBid::colorFromWebBid(bid), 2, false)};
        for (qint64 seat : {3, 0, 1})
            auction << std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, seat, false);
        table->deal()->setPlayedBids(auction);
        table->endBids(Contract::fromWebContract(QStringLiteral("4S-S")));
    }
    GameViewControllerX* openForBidding(QSize size = {1280, 800}) {
        f->server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        GameViewControllerX* table = openTraining();
        show(table, size);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000); }();
        table->setCurrentPlayer(table->playerOnTable());
        return table;
    }

private Q_SLOTS:
    void init() {
        // Before the session, which keeps the manager it starts with.
        installConventions();
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->start());
        // The routes must be there before the sign-in below sends its first requests.
        installSessionExtraRoutes(f->server);
        // The fixture's core moves into the shared slot, where the screens look for it. From here
        // on it is reached by core() and no longer through the fixture.
        QVCore::installShared(std::move(f->core));
        // Shared with the callback, because the answer comes on a later turn of the loop. If a
        // check below fails and returns early, the callback may still have to write its result.
        auto outcome = std::make_shared<SignInOutcome>();
        core().connect(QStringLiteral("alice"), QStringLiteral("secret"), false, keep(outcome));
        // Waits for the answer itself, whether good or bad, so that a refused sign-in fails on the
        // next line and not by a timeout here.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(outcome->success);
        // Read only now, since there is a player to ask only after the sign-in.
        userID = core().player()->playerID();
        // The services are made inside the lambda from the core that is shared when it runs, and
        // not from one that an earlier test has dropped.
        GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
        window = std::make_unique<QMainWindow>();
        // The smallest size the tests ask for. A smaller resize would be widened to this one.
        window->setMinimumSize(800, 600);
        QVXMainWindowController::wController().setWindow(window.get());
        // The test object is the same for all tests, so messages captured by the one before would
        // still be counted.
        popups.clear();
    }
    // Runs after a failed test too. The popup manager and the window controller go while the
    // window they work on still exists; the core goes after the window, because the tables in it
    // hold services made from the core.
    void cleanup() {
        // Takes away what alertOfTheUsersBid installed. Done here and not in the test, so that a
        // failed check there cannot leave alerts on for the tests that follow.
        PlayerSettingsSource::install(nullptr);
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        f.reset();
        game.reset();
    }

    // A training start opens the table with the deal deciphered: the user's hand face up at the
    // bottom, the others face down; the start carries the conventions, points the event channel at
    // the table, and the BEGIN_GAME pushed over the socket starts the deal.
    void trainingStartShowsTheHandsAndStarts() {
        // The events at the end of this test travel over the socket, so it must be open before
        // anything is pushed.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.openSocketCount(), 1, 5000);
        GameViewControllerX* table = openTraining();
        QVERIFY(table);
        show(table);
        QVERIFY(QVXMainWindowController::wController().screenIsGame());
        QVERIFY(table->isBidsPhase());
        // Seats are numbered clockwise from North: 0 North, 1 East, 2 South, 3 West.
        QCOMPARE(table->playerOnTable(), 2);

        // A position is a place on the felt, with 2 at the bottom; a seat is a compass point. The
        // table record turns one into the other, and each hand must show the seat that belongs to
        // its place.
        for (qint64 position = 0; position < 4; ++position) {
            HandDisplay* hand = table->playersHand().at(size_t(position));
            QCOMPARE(hand->cards().size(), 13);
            const qint64 seat = table->table()->playerAtPosition(position, userID, false);
            QCOMPARE(hand->player(), seat);
            // Compares with the engine's cards. A deal deciphered wrongly could still give
            // thirteen cards to each hand.
            QCOMPARE(table->deal()->playerCards(seat)->description(),
                     game->deal().playerCards(seat)->description());
            // Equal both ways: at the bottom each card must be face up, elsewhere each must be
            // face down.
            for (CardView* view : hand->cards())
                QCOMPARE(view->frontVisible(), position == 2);
        }

        QTRY_COMPARE_WITH_TIMEOUT(startRequests().size(), 1, 5000);
        const QJsonObject body = startRequests().first().json();
        QCOMPARE(body.value("gameIDstr").toString(), kGameID);
        QCOMPARE(body.value("conventionValue").toString(),
                 core().conventions().bidsFreeProfile().value_or(""));
        QCOMPARE(body.value("cardsConventionValue").toString(),
                 core().conventions().cardsFreeProfile().value_or(""));
        // A missing key reads as an empty string, which would match an empty free profile in the
        // two comparisons above. Only this line proves that both values were sent.
        QVERIFY(body.contains("conventionValue") && body.contains("cardsConventionValue"));
        // The channel is pointed at the table after the start is answered, which is later than the
        // request counted above, so it has its own wait.
        QTRY_COMPARE_WITH_TIMEOUT(core().eventManager()->tableID(), kTableID, 5000);
        QVERIFY(table->pump()->isRunning());
        QVERIFY(popups.isEmpty());

        // The engine's opening events, written as the server would push them for this table and
        // game. With other ids the table would drop them.
        QJsonArray events;
        for (const LocalGameEvent& e : game->begin())
            events.append(e.toJson(userID, 5000, kTableID, kGameID));
        f->events->pushEvents(events);
        // Turns true only after the events have come through the socket, the notification and the
        // pump, so this one wait covers the whole road.
        QTRY_VERIFY_WITH_TIMEOUT(table->deal()->started(), 5000);
        QCOMPARE(table->currentPlayer(), game->currentPlayer());

        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("game_table_bidding_1280x800"));
        window->resize(800, 600);
        QCoreApplication::processEvents();
        // The side bar keeps its full width in the smallest window; the felt is what gives way.
        QCOMPARE(table->rightView()->width(), 256);
        saveScreenshot(window.get(), QStringLiteral("game_table_bidding_minimum"));
    }

    // The session's request reaches the window as the registered table screen.
    void sessionShellOpensTheTable() {
        // Opened only for its parts. Its deal, table record and game id go into the setup, and the
        // screen shown later must be one that the shell's maker built from them.
        GameViewControllerX* made = openTraining();
        QVERIFY(made);
        GameTableSetup setup;
        setup.deal = made->deal();
        setup.table = made->table();
        setup.gameID = made->gameID();
        // This screen was never shown, so the test disposes of it. Deleted before the shell opens
        // its own, it cannot be taken for that one.
        delete made;
        window->resize(1280, 800);
        WindowSessionShell shell;
        shell.showGameTable(setup); // nothing installed: nothing shown
        QVERIFY(!QVXMainWindowController::wController().screenIsGame());
        // Makes the table from the setup and the shared core. Before this is set, the same request
        // must leave the window as it is, which the lines above check.
        shell.setGameTableMaker([](const GameTableSetup& s) {
            return GameViewControllerX::fromSetup(s, TableServices(QVCore::sharedCore()));
        });
        shell.showGameTable(setup);
        QVERIFY(QVXMainWindowController::wController().screenIsGame());
        auto* table = qobject_cast<GameViewControllerX*>(
            QVXMainWindowController::wController().currentViewController());
        QVERIFY(table);
        // The table must work on the very deal of the setup, since the session that made the
        // request holds that one.
        QCOMPARE(table->deal(), setup.deal);
        QCOMPARE(table->playersHand().at(2)->cards().size(), 13);
    }

    // A game started with another convention profile warns first and starts from the popup.
    void changedProfileWarnsBeforeStarting() {
        // One more than the current profile is enough to differ; the value itself need not name a
        // real profile.
        GameViewControllerX* table = openTraining(1, core().conventions().getBidsProfile() + 1);
        QVERIFY(table);
        show(table);
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, L(QStringLiteral("Warning")));
        // Nothing may reach the server while the warning is open: the start is sent from the
        // popup's handler, called next.
        QVERIFY(startRequests().isEmpty());
        popups.first().handler();
        QTRY_COMPARE_WITH_TIMEOUT(startRequests().size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
    }

    // A refused start shows one popup; closing it closes the table once.
    void failedStartShowsOnePopupAndClosesOnce() {
        // Scripted before the table exists, because the start is sent as soon as it appears.
        f->server.setAnswer("game", "startGame", ScriptedAnswer::exception("GAME_NOT_FOUND", "no game"));
        // Closing the table may delete it, and a QPointer then turns null instead of pointing at
        // freed memory.
        QPointer<GameViewControllerX> table = openTraining();
        QVERIFY(table);
        show(table);
        QTRY_COMPARE_WITH_TIMEOUT(popups.size(), 1, 5000);
        QCOMPARE(popups.first().title, L(QStringLiteral("Error")));
        QVERIFY(!table->pump()->isRunning());
        popups.first().handler();
        QVERIFY(!QVXMainWindowController::wController().screenIsGame());
        // The value -1 means that the event channel belongs to no table any more.
        QCOMPARE(core().eventManager()->tableID(), -1);
        // A second popup or a second close would come on a later turn of the loop, so it gets one
        // before the final counts.
        QCoreApplication::processEvents();
        QCOMPARE(popups.size(), 1);
        // Zero also shows that the closed table has left the notification center, where a later
        // event could still have called it.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kNotifGameEvent), 0);
    }

    // Events reach the table on a later turn of the loop, of its own game and table only; calls
    // of the robots move the deal's auction, the echo of the user's own call does not.
    void receptionWiring() {
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->pump()->setProcessEvent(false); // keeps the queue visible

        const qint64 dealer = game->currentPlayer();
        // The seat number picks the letter that ends the event's text: dealer 0 gives "PAN",
        // dealer 3 gives "PAW".
        const QString letter = QString(QStringLiteral("NESW").at(dealer));
        // The first two events go astray, one to table 78 and one to game G2; the third has both
        // ids right. They are posted in this order so that a queue of one, once it fills, shows
        // that the earlier two were dropped and not just late.
        postGameEvent(
            gameEvent({QStringLiteral("BID_PLAYED"), QStringLiteral("PA") + letter, 1}, kTableID + 1));
        postGameEvent(gameEvent({QStringLiteral("BID_PLAYED"), QStringLiteral("PA") + letter, 1}, kTableID,
                                QStringLiteral("G2")));
        postGameEvent(gameEvent({QStringLiteral("BID_PLAYED"), QStringLiteral("PA") + letter, 1}));
        QVERIFY(table->pump()->eventQueue().isEmpty()); // not before the main queue turns
        QTRY_COMPARE_WITH_TIMEOUT(table->pump()->eventQueue().size(), 1, 5000);
        // Checked while the event still waits in the queue, before the call itself is applied to
        // the auction.
        QCOMPARE(table->deal()->step(), 1);

        table->setProcessEvent(true);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->eventQueue().isEmpty(), 5000);
        // An empty queue only says that the event was taken out. The pump must also be ready for
        // the next one before the auction is read.
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->shouldProcessEvents(), 5000);
        const qint64 expected = dealer == 2 ? 0 : 1; // the user's own call is an echo
        QCOMPARE(table->deal()->playedBids().size(), expected);
    }

    // A game event posted as the table goes finds nothing to act on.
    void eventAfterTheTableIsGone() {
        QPointer<GameViewControllerX> table = openTraining();
        show(table);
        // The table handles a posted event on a later turn of the loop. By the time processEvents
        // gives that turn, the table has been deleted, and the delivery must find that out for
        // itself.
        postGameEvent(gameEvent({QStringLiteral("CURRENT_PLAYER"), QStringLiteral("N"), 0}));
        QVXMainWindowController::wController().showMain();
        // The table is off the window by now. Should showMain have deleted it already, the pointer
        // is null and this does nothing.
        delete table.data();
        QCoreApplication::processEvents();
        QVERIFY(!table);
    }

    // Going to the Dock and back keeps the table and one subscription of each kind.
    void subscriptionsDoNotPileUp() {
        GameViewControllerX* table = openTraining();
        show(table);
        // The list holds pointers, so comparing it later tells whether these very hands were kept
        // or new ones were built.
        const auto hands = table->playersHand();
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const QStringList names{kWindowDidResize, kNotifWindowWillMiniaturize, kNotifGameEvent,
                                kSettingsTableBrightnessChanged};
        // Taken with one table on screen. Other objects may observe the same names, so the counts
        // are compared with this start and not with a fixed number.
        QList<int> counts;
        for (const QString& name : names)
            counts << center.observerCount(name);
        for (int round = 0; round < 3; ++round) {
            // The notice that the window is about to go to the Dock sets a flag. With the flag up,
            // the disappearance that follows keeps the hands; the next appearance lowers it again.
            // Three rounds would show any subscription added per round.
            center.post(kNotifWindowWillMiniaturize);
            QVERIFY(table->miniaturized());
            table->viewWillDisappear();
            table->viewDidAppear();
            QVERIFY(!table->miniaturized());
        }
        QCOMPARE(table->playersHand(), hands);
        // A real disappearance rebuilds the table on the next appearance, subscriptions included.
        table->viewWillDisappear();
        table->viewDidAppear();
        // Without the Dock's flag the hands are built again. The new table must end with the same
        // counts as the old one, neither doubled nor lost.
        QVERIFY(table->playersHand() != hands);
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(center.observerCount(names.at(i)), counts.at(i));
        // The table is the one observer of game events, so this count is known exactly. It falls
        // to 0 when the table goes.
        QCOMPARE(center.observerCount(kNotifGameEvent), 1);
        table->viewWillDisappear();
        QCOMPARE(center.observerCount(kNotifGameEvent), 0);
    }

    // A refused call closes the table at once for the codes that end the game, warns for a finished
    // tournament, and is tried once more for any other error before the table closes.
    void bidSendFailures_data() {
        // The columns are the code the server answers with, how often the call is sent in all, and
        // whether the table closes. A count of 2 is the first try and its one repeat.
        QTest::addColumn<QString>("exception");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("closed");
        QTest::newRow("not the current player") << "GAME_NOT_CURRENT_PLAYER" << 1 << true;
        QTest::newRow("bid not valid") << "GAME_BID_NOT_VALID" << 1 << true;
        QTest::newRow("tournament finished") << "TOURNAMENT_FINISHED" << 1 << false;
        QTest::newRow("other error, one retry") << "SOME_SERVER_FAULT" << 2 << true;
    }
    void bidSendFailures() {
        QFETCH(QString, exception);
        QFETCH(int, calls);
        QFETCH(bool, closed);
        f->server.setAnswer("game", "playBid", ScriptedAnswer::exception(exception, "refused"));
        QPointer<GameViewControllerX> table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->playBid(QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false));
        // This comparison passes as soon as the count matches, so a row that expects 1 would miss
        // a repeat sent a moment later. The pause and the second comparison below catch it.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("game", "playBid").size(), calls, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(!QVXMainWindowController::wController().screenIsGame(), closed, 5000);
        QTest::qWait(50);
        QCOMPARE(f->server.requestsTo("game", "playBid").size(), calls);
        // The first request is read, so the row with a repeat checks the same body as the others.
        // A pass is sent as "PA".
        const QJsonObject body = f->server.requestsTo("game", "playBid").first().json();
        QCOMPARE(body.value("bid").toString(), QStringLiteral("PA"));
        QVERIFY(body.contains("step"));
        // A table that closes does so without a message; the finished tournament leaves the table
        // open with one warning.
        QCOMPARE(popups.size(), closed ? 0 : 1);
    }

    // With alerts on, the meaning of the user's call comes after it: an alerted meaning marks the
    // call and flags it, unless four more calls have been made meanwhile.
    void alertOfTheUsersBid_data() {
        // Followers are the calls made by the next seats before the meaning arrives. Three still
        // leave the user's call inside the last round of four; with the fourth the same seat has
        // called again, and its mark would belong to an older call.
        QTest::addColumn<int>("followers");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("late") << 0 << true;
        QTest::newRow("three calls later") << 3 << true;
        QTest::newRow("too late") << 4 << false;
    }
    void alertOfTheUsersBid() {
        QFETCH(int, followers);
        QFETCH(bool, flagged);
        // Alerts are on in two places, the player's own settings and the shared settings source
        // installed on the next line.
        core().player()->settings()->setAlert(true);
        PlayerSettingsSource::install(std::make_shared<AlertsOn>());
        ScriptedAnswer meaning = ScriptedAnswer::data(QJsonObject{{"alert", true}, {"text", "strong"}});
        // The delay leaves time to add the followers before the meaning comes. Without it the rows
        // with three and four followers would be no different from the first.
        f->server.setAnswer("game", "getPlayBidInformation", meaning.delayed(150));
        f->server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        // Read before the call is played, as the seat whose mark is checked later; the turn may
        // have moved by then.
        const qint64 seat = table->currentPlayer();
        // The cache may already hold meanings, so the test waits for one more than now and not for
        // a fixed size.
        const qsizetype meanings = table->advisorCache().size();
        table->playBid(QVBid(1, 0, -1, false)); // 2 clubs
        QVERIFY(!table->alertViews().at(size_t(seat)));
        // The passes go round from the next seat: for seat 2 with four followers they are made by
        // 3, 0, 1 and 2.
        for (int i = 0; i < followers; ++i)
            table->bidPlayed(
                std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, (seat + 1 + i) % 4, false));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("game", "getPlayBidInformation").size(), 1, 5000);
        // The answer is kept in the table's cache as it is read, in the same turn as the mark.
        QTRY_COMPARE_WITH_TIMEOUT(table->advisorCache().size(), meanings + 1, 5000);
        // The view is missing altogether in the row that comes too late. The following lines check
        // that the deal, the felt and the side bar agree with it.
        QCOMPARE(table->alertViews().at(size_t(seat)) != nullptr, flagged);
        QCOMPARE(table->deal()->playedBids().first()->isAlert(), flagged);
        QCOMPARE(table->playedBidsView().first()->bid()->isAlert(), flagged);
        // The side bar's auction shows the mark too.
        QCOMPARE(table->sideBar()->bidSequenceView()->bids().first()->face().alertShown(), flagged);
    }

    // A STOP flag opens its explanation over the table; a click on the felt closes it and does
    // nothing more.
    void stopFlagExplains() {
        GameViewControllerX* table = openForBidding();
        const qint64 seat = table->playerOnTable();
        // Value 2 and colour 4 are 3NT. 1NT would have been enough to open, so two levels are
        // skipped and the call gets its flag.
        table->bidPlayed(std::make_shared<QVBid>(2, 4, seat, false)); // 3NT to open: a jump
        StopItemX* flag = table->stopViews().at(size_t(seat));
        QVERIFY(flag);
        // The call above moved the turn on, and the bidding box is for the user's turn.
        table->setCurrentPlayer(seat);
        // 4 hearts is higher than 3NT, so its tile can still be chosen. It is selected only to
        // show that opening the explanation lets the selection go.
        clickCentre(table, boxTile(table, 4, 2));
        QVERIFY(table->selectedBid());
        table->stopTouched(flag);
        QVERIFY(!table->selectedBid());
        QVERIFY(table->bidAdvisor()->stopExplanation());
        QCOMPARE(table->bidAdvisor()->stopExplanation()->stopView(), flag);
        QVERIFY(flag->isZoomed());
        QVERIFY(QVXMainWindowController::wController().popupShown());
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("game_table_stop_1280x800"));
        // A point near the corner of the felt, away from the flag and from the explanation.
        QTest::mouseClick(table->getTapisView()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!table->bidAdvisor()->stopExplanation());
        // The explanation is dropped at once, but the window's popup goes on a later turn of the
        // loop, hence the wait.
        QTRY_VERIFY(!QVXMainWindowController::wController().popupShown());
        QVERIFY(!flag->isZoomed());
        // Its close button closes it the same way.
        table->stopTouched(flag);
        table->bidAdvisor()->stopExplanation()->onClose();
        QTRY_VERIFY(!QVXMainWindowController::wController().popupShown());
        QVERIFY(!flag->isZoomed());
    }

    // A jump's STOP flag takes the jump's slot on the felt and the jump moves on beside it: every
    // call and every flag has a slot of its own, also after the window is resized.
    void jumpsKeepTheirSlotBesideTheFlag_data() {
        QTest::addColumn<QList<QVBid>>("calls"); // value and strain; the seats follow the auction
        // The seat is left at -1 here, because the test builds each call again with the seat whose
        // turn it is.
        const QVBid pass(QVBid::kPass, QVBid::kSpecialColor, -1, false);
        // The user opens 2S where 1S would have been enough, which gives one flag.
        QTest::newRow("opening jump") << QList<QVBid>{QVBid(1, 3, -1, false), pass, pass};
        // The calls are 1NT, 2C, 2S and 4S with passes between. 2C and 2S are the lowest calls of
        // their strain at that point; 4S skips 3S and so is the one jump.
        QTest::newRow("jump after a relay")
            << QList<QVBid>{QVBid(0, 4, -1, false), pass, QVBid(1, 0, -1, false), pass,
                            QVBid(1, 3, -1, false), pass, QVBid(3, 3, -1, false)};
        // The calls are 1C, 3NT and 5C. 3NT skips 1NT and 2NT, and 5C skips 4C, so two flags lie
        // on the felt together.
        QTest::newRow("double jump") << QList<QVBid>{QVBid(0, 0, -1, false), pass, QVBid(2, 4, -1, false),
                                                     pass, QVBid(4, 0, -1, false)};
    }
    void jumpsKeepTheirSlotBesideTheFlag() {
        QFETCH(QList<QVBid>, calls);
        GameViewControllerX* table = openForBidding();
        const qint64 first = table->playerOnTable();
        int jumps = 0;
        for (int i = 0; i < calls.size(); ++i) {
            // Taken before the call is made: afterwards the call itself would be the highest, and
            // the rule would compare it with itself.
            const QVBidPtr higher = table->deal()->higherBid();
            // Seats follow from the user's: with first 2 the calls are made by 2, 3, 0, 1 and then
            // 2 again.
            const QVBid call(calls.at(i).value(), calls.at(i).color(), (first + i) % 4, false);
            jumps += BiddingRules::isStop(higher.get(), call) ? 1 : 0;
            table->bidPlayed(std::make_shared<QVBid>(call));
        }
        // Guards the rows themselves. Without a jump there would be no flag to place, and the
        // check below would say nothing.
        QVERIFY(jumps > 0);
        // True when no two frames cover each other by more than a small part and at least one flag
        // is on the felt. Kept as a lambda because it is asked repeatedly while the items move,
        // and again after the resize.
        const auto apart = [table] {
            QList<QRectF> frames;
            for (const BidItemX* view : table->playedBidsView())
                frames << view->sceneBoundingRect();
            // There is one entry per seat, and it is null for a seat without a flag.
            for (const StopItemX* flag : table->stopViews())
                if (flag)
                    frames << flag->sceneBoundingRect();
            for (qsizetype a = 0; a < frames.size(); ++a)
                for (qsizetype b = a + 1; b < frames.size(); ++b) {
                    // A small overlap is allowed, up to a quarter of the first frame's area:
                    // frames of 40 by 30 may share 300 of 1200. Two items in the same slot share
                    // far more. Frames that do not meet give an empty rectangle and so an area of
                    // 0.
                    const QRectF common = frames.at(a).intersected(frames.at(b));
                    if (common.width() * common.height() >
                        0.25 * frames.at(a).width() * frames.at(a).height())
                        return false;
                }
            // More frames than calls means that a flag was counted. Without this a missing flag
            // would pass as one that overlaps nothing.
            return frames.size() > table->playedBidsView().size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(apart(), 5000);
        window->resize(800, 600);
        // The resize reaches the felt through later events. Positions computed before that would
        // still be those of the wide window.
        QTRY_COMPARE_WITH_TIMEOUT(table->getTapisView()->width() < 800, true, 5000);
        table->updatePlayedBidsPositions();
        QVERIFY(apart());
    }

    // Before the side's first call the side bar's meaning panel has nothing to explain: no dashes
    // stand for an answer that is not coming.
    void sideMeaningWaitsForTheSidesFirstCall() {
        // Set before the table is opened, since the side bar gets its panel from this factory.
        GameSideBarViewController::setBidAdvisorFactory([] { return new QVXBidAdvisorViewController; });
        // The factory is shared by the process, so an empty one is put back at the end, also when
        // a check fails.
        const auto restore = qScopeGuard([] { GameSideBarViewController::setBidAdvisorFactory({}); });
        GameViewControllerX* table = openForBidding();
        QTRY_VERIFY_WITH_TIMEOUT(table->sideBar() && table->sideBar()->bidAdvisor(), 5000);
        auto* panel = qobject_cast<QVXBidAdvisorViewController*>(table->sideBar()->bidAdvisor());
        QVERIFY(panel);
        QVERIFY(table->playedBidsView().isEmpty());
        // Asks for the last call's meaning while there is no call at all, the case in which the
        // panel must stay blank.
        table->updateSideAdvisorToLastPlayed();
        // One label for each of the four suits. An empty text is required, so a dash would fail
        // too.
        for (int suit = 0; suit < 4; ++suit)
            QCOMPARE(panel->suitLabel(suit)->text(), QString());
        QCOMPARE(panel->explanations()->text(), QString());
        // A panel that is loading would promise an answer, and no call has been made to ask about.
        QVERIFY(!panel->isLoading());
        saveScreenshot(window.get(), QStringLiteral("game_table_meaning_empty_1280x800"));
    }

    // A deal opened again with its calls made: a jump among them keeps its STOP flag on the felt.
    void callsMadeBeforeKeepTheirFlags_data() {
        // The calls are made in the engine before the table opens, so the table receives them with
        // the deal and not as events. It has to work out the flags from the auction it finds.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("flags");
        QTest::newRow("opening jump") << QStringList{"2S", "PA"} << 1;
        QTest::newRow("no jump") << QStringList{"1S", "PA"} << 0;
    }
    void callsMadeBeforeKeepTheirFlags() {
        QFETCH(QStringList, calls);
        QFETCH(int, flags);
        // The first three arguments are the defaults, written out to reach the last one.
        GameViewControllerX* table = openTraining(1, -1, 1, calls);
        QVERIFY(table);
        show(table);
        QTRY_COMPARE_WITH_TIMEOUT(table->playedBidsView().size(), calls.size(), 5000);
        int shown = 0;
        for (const StopItemX* flag : table->stopViews())
            if (flag && flag->isVisible()) {
                ++shown;
                // The index is the place of the flag's call in the list of calls. In the first row
                // the flag must lead back to the 2S and not to the pass after it.
                QCOMPARE(flag->bid()->toString().value_or(QString()),
                         table->playedBidsView().at(flag->index())->bid()->toString().value_or(QString()));
            }
        QCOMPARE(shown, flags);
        saveScreenshot(window.get(),
                       QStringLiteral("game_table_resumed_%1_1280x800").arg(flags ? "stop" : "calls"));
    }

    // An answer that comes after the table closed, and a collection timer armed before, do nothing.
    void nothingReachesAClosedTable() {
        // An error and not a success, because an unknown error is what makes an open table send
        // the call again. A second request would show that the closed table had still listened.
        ScriptedAnswer late = ScriptedAnswer::exception("SOME_SERVER_FAULT", "late");
        f->server.setAnswer("game", "playBid", late.delayed(100));
        // Short enough for the timer to run out during the wait below, had close not stopped it.
        core().player()->settings()->setAutoCollectTricks(0.05f);
        QPointer<GameViewControllerX> table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->playBid(QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false));
        table->endTrick(1);
        table->close();
        QVERIFY(!table->collectionTimer().isActive());
        // Longer than the answer's delay of 100 ms and than the collection delay, so both have had
        // their chance to act.
        QTest::qWait(300);
        QCOMPARE(f->server.requestsTo("game", "playBid").size(), 1); // no retry
        QVERIFY(popups.isEmpty());
    }

    // A finished trick waits for a click, for the timer or for both, by the collection delay.
    void trickCollection_data() {
        QTest::addColumn<float>("delay");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("timer");
        // A delay of 0 sets no timer, so the trick needs the prompt. A very short delay needs no
        // prompt, as the trick is gone at once. A longer one has both, so the user may click
        // before the time is up.
        QTest::newRow("0: click only") << 0.0f << true << false;
        QTest::newRow("0.05: timer only") << 0.05f << false << true;
        QTest::newRow("2: prompt and timer") << 2.0f << true << true;
    }
    void trickCollection() {
        QFETCH(float, delay);
        QFETCH(bool, prompt);
        QFETCH(bool, timer);
        core().player()->settings()->setAutoCollectTricks(delay);
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        // Seat 1 is named as the winner without any card played; the collection depends on the
        // delay and not on the cards.
        table->endTrick(1);
        QVERIFY(table->waitingForTrickCollection());
        QCOMPARE(table->currentTrickWinner(), 1);
        QCOMPARE(table->collectionPromptShown(), prompt);
        QCOMPARE(table->collectionTimer().isActive(), timer);
        QVERIFY(table->touchesEnabled());
        // At 0.05 the timer collects by itself, so the click below finds nothing left and must
        // change nothing. At 0 the trick is still waiting. The row with 2 skips this part, so that
        // its click comes while the timer is running.
        if (delay < 1) {
            if (timer)
                QTRY_VERIFY_WITH_TIMEOUT(!table->waitingForTrickCollection(), 5000);
            else
                QVERIFY(table->waitingForTrickCollection());
        }
        // A click on the table centre collects at once; the timer never fires after.
        table->tableCenterTouched();
        QVERIFY(!table->waitingForTrickCollection());
        QVERIFY(!table->collectionTimer().isActive());
        // The winner is cleared once the collection is over, which may be later than the end of
        // the waiting checked above.
        QTRY_COMPARE_WITH_TIMEOUT(table->currentTrickWinner(), -1, 5000);
        QVERIFY(!table->collectionPromptShown());
    }

    // The user's claim: a failure gives the clicks back, a refusal says so, an acceptance turns the
    // button into the deal report.
    void claimAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("popup");
        QTest::newRow("accepted") << "true" << true << "";
        QTest::newRow("refused") << "false" << false << "ClaimRefused";
        QTest::newRow("failed") << "error" << false << "";
    }
    void claimAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, report);
        QFETCH(QString, popup);
        f->server.setAnswer("game", "claim",
                            answer == u"error"
                                ? ScriptedAnswer::exception("SOME_SERVER_FAULT", "no")
                                : ScriptedAnswer::data(QJsonObject{{"result", answer == u"true"}}));
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->claimTricks(3);
        QVERIFY(!table->touchesEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("game", "claim").size(), 1, 5000);
        const QJsonObject body = f->server.requestsTo("game", "claim").first().json();
        QCOMPARE(body.value("numTricks").toInt(), 3);
        QVERIFY(body.contains("step"));
        QTRY_VERIFY_WITH_TIMEOUT(table->claimIsReport() || table->touchesEnabled() || !popups.isEmpty(),
                                 5000);
        QCOMPARE(table->claimIsReport(), report);
        QCOMPARE(table->deal()->claimed(), report);
        const QVXRoundedButton* button = table->sideBar()->getClaimButton();
        QCOMPARE(button->title(), L(report ? QStringLiteral("ReportDeal") : QStringLiteral("Claim")));
        QCOMPARE(button->color(), report ? QVColors::QVReportDealColor() : QVColors::blue());
        QCOMPARE(button->titleColor(), report ? QVColors::textOnBackground() : QColor(Qt::white));
        if (popup.isEmpty()) {
            QVERIFY(popups.isEmpty());
        } else {
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().message, L(popup));
            QVERIFY(!table->touchesEnabled());
            popups.first().handler();
        }
        QCOMPARE(table->touchesEnabled(), !report);
    }

    // A claim made while the server is away waits for it without holding the window: the overlay
    // and the choices go, nothing says it failed, and it is sent once, with its answer as usual,
    // when the server is back.
    void claimThroughOutage() {
        f->server.setAnswer("game", "claim", ScriptedAnswer::data(QJsonObject{{"result", true}}));
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->sender().setUnreachedDelay(std::chrono::milliseconds(20));
        table->claimButtonClicked();
        QVERIFY(QVXMainWindowController::wController().currentPopup());
        const quint16 port = f->server.port();
        f->server.close();
        auto back = qScopeGuard([&] {
            if (f->server.port() != port)
                QVERIFY(f->server.listen(port));
        });
        table->claimTricks(table->deal()->numberOfRemainingTrick());
        QTRY_VERIFY_WITH_TIMEOUT(!QVXMainWindowController::wController().popupShown(), 5000);
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        QVERIFY(!table->touchesEnabled());
        QVERIFY(!table->claimButtonEnabled());
        QVERIFY(popups.isEmpty());
        // Meanwhile the choices do not come back over the line, even once the table is redrawn.
        table->updateClaimButton();
        QVERIFY(!table->claimButtonEnabled());
        table->claimButtonClicked();
        QVERIFY(!QVXMainWindowController::wController().popupShown());
        back.dismiss();
        QVERIFY(f->server.listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(table->claimIsReport(), 10000);
        QVERIFY(table->deal()->claimed());
        QCOMPARE(f->server.requestsTo("game", "claim").size(), 1);
        QVERIFY(popups.isEmpty());
    }

    // The bidding box commits only the call the user chose: a click on another tile selects that
    // tile, a second click (or the meaning's Play) plays it, and nothing stays selected after. The
    // meaning that opens beside the selected tile never covers it nor takes the second click.
    void biddingBoxClicks_data() {
        // Both ways to play the call are tried at both sizes. The small window leaves the least
        // room to open the meaning beside the tile.
        QTest::addColumn<bool>("byMeaning");
        QTest::addColumn<QSize>("size");
        QTest::newRow("second click") << false << QSize(1280, 800);
        QTest::newRow("meaning's Play") << true << QSize(1280, 800);
        QTest::newRow("second click, 800x600") << false << QSize(800, 600);
        QTest::newRow("meaning's Play, 800x600") << true << QSize(800, 600);
    }
    void biddingBoxClicks() {
        QFETCH(bool, byMeaning);
        QFETCH(QSize, size);
        GameViewControllerX* table = openForBidding(size);
        // openTraining turned the animations off. Here the sizes are followed while they change,
        // hence the waiting comparisons below.
        table->setAnimationsEnabled(true);
        QVERIFY(table->touchesEnabled());
        const qint64 seat = table->playerOnTable();
        BidItemX* threeNT = boxTile(table, 3, 4);
        BidItemX* fourSpades = boxTile(table, 4, 3);
        // The size at rest, taken before the first click. A selected tile grows to 1.25 times
        // this, so 40 by 32 becomes 50 by 40, and must come back to exactly this size when another
        // is chosen.
        const QSizeF tile = threeNT->size();
        clickCentre(table, threeNT);
        QCOMPARE(table->selectedBid(), threeNT);
        QTRY_COMPARE(threeNT->size(), tile * 1.25);
        clickCentre(table, fourSpades);
        QCOMPARE(table->selectedBid(), fourSpades);
        QTRY_COMPARE(fourSpades->size(), tile * 1.25);
        QTRY_COMPARE(threeNT->size(), tile);
        saveScreenshot(window.get(),
                       QStringLiteral("game_table_bid_selected_%1x%2").arg(size.width()).arg(size.height()));
        // Two clicks were made, but on two different tiles, so neither was a second click on the
        // same call.
        QVERIFY(table->deal()->playedBids().isEmpty());
        PopoverFrame* meaningFrame = QVXPopupManager::sharedManager().popover();
        QVERIFY(meaningFrame && meaningFrame->isVisible());
        // The meaning is a window of its own whose frame is in screen coordinates. The tile is
        // brought there too, from the scene to the viewport and then by the viewport's corner on
        // the screen, so that the two can be compared.
        const QRect tileOnScreen =
            table->getTapisView()
                ->mapFromScene(fourSpades->sceneBoundingRect())
                .boundingRect()
                .translated(table->getTapisView()->viewport()->mapToGlobal(QPoint(0, 0)));
        QVERIFY(!meaningFrame->frameGeometry().intersects(tileOnScreen));
        if (byMeaning) {
            QVXBidAdvisorViewController* meaning = table->bidAdvisor()->reglette();
            QVERIFY(meaning);
            QVERIFY(!meaning->playBidButton()->isHidden());
            QTest::mouseClick(meaning->playBidButton(), Qt::LeftButton);
        } else {
            // Sent through the window, because the open meaning could take the press. A click
            // handed straight to the felt would pass even then.
            pointerClick(table, fourSpades);
        }
        QCOMPARE(table->deal()->playedBids().size(), 1);
        // The call is 4 spades: level 4 is value 3, and spades are colour 3.
        QCOMPARE(table->deal()->playedBids().first()->value(), 3);
        QCOMPARE(table->deal()->playedBids().first()->color(), 3);
        QVERIFY(!table->selectedBid());

        // The next round starts with nothing selected: one click selects, the call waits.
        for (qint64 i = 1; i <= 3; ++i)
            table->bidPlayed(
                std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, (seat + i) % 4, false));
        // The three passes have brought the auction round to the user again.
        table->setCurrentPlayer(seat);
        // 5 clubs is the next call above 4 spades, so its tile is still open to the user.
        BidItemX* fiveClubs = boxTile(table, 5, 0);
        clickCentre(table, fiveClubs);
        QCOMPARE(table->selectedBid(), fiveClubs);
        // The user's 4 spades and the three passes make four. A fifth would mean that one click
        // had played 5 clubs.
        QCOMPARE(table->deal()->playedBids().size(), 4);
        // One request for the whole test: the passes of the others are not sent, and 5 clubs was
        // only selected.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("game", "playBid").size(), 1, 5000);
    }

    // A click on the felt or on the table centre lets the zoomed call go: the next click on it
    // selects it again instead of playing it.
    void clickAwayUnselects_data() {
        QTest::addColumn<bool>("onCentre");
        QTest::newRow("felt") << false;
        QTest::newRow("table centre") << true;
    }
    void clickAwayUnselects() {
        QFETCH(bool, onCentre);
        GameViewControllerX* table = openForBidding();
        BidItemX* twoHearts = boxTile(table, 2, 2);
        clickCentre(table, twoHearts);
        QCOMPARE(table->selectedBid(), twoHearts);
        if (onCentre)
            table->tableCenterTouched();
        else
            QTest::mouseClick(table->getTapisView()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!table->selectedBid());
        // The tile must have back the ordinary tag that follows from its bid, as before it was
        // selected.
        QCOMPARE(twoHearts->tag(), BiddingRules::bidTag(*twoHearts->bid()));
        // Had the tile kept its selection, this would count as the second click and play 2 hearts,
        // and the auction checked below would not be empty.
        clickCentre(table, twoHearts);
        QCOMPARE(table->selectedBid(), twoHearts);
        QVERIFY(table->deal()->playedBids().isEmpty());
    }

    // The seat to play is marked on the table centre, the user's own as each robot's in turn.
    void seatToPlayIsMarked() {
        GameViewControllerX* table = openForBidding();
        FocusView* marker = table->tableCenterView()->getFocusView();
        // Seats 2 and 3, the user and then the robot on his left, so the marker is seen to move.
        for (qint64 seat : {table->playerOnTable(), (table->playerOnTable() + 1) % 4}) {
            table->setCurrentPlayer(seat);
            // The marker may fade in, so being visible is not enough: it must also have some
            // opacity.
            QTRY_VERIFY(marker->isVisible() && marker->opacity() > 0);
            // The marker holds a place on the felt and not a seat, so the seat is converted before
            // the comparison.
            QCOMPARE(marker->playerPosition(), qint64(table->positionOfPlayer(seat)));
        }
    }

    // Turning "invert North and South" on during the play moves everything to the new orientation:
    // the hands, the table centre's labels and the trick in progress.
    void invertDuringPlay() {
        // Set off explicitly, since the test is about the moment of the change.
        core().player()->settings()->setInvertNS(false);
        GameViewControllerX* table = openForBidding();
        // North declares 4 spades, which makes the user, South, the dummy. That is the case in
        // which the setting turns the table.
        const Contract contract = Contract::fromWebContract(QStringLiteral("4S-N"));
        table->endBids(contract);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        QVERIFY(!table->invertDead());
        // East leads, as the player on declarer's left. Any card will do for a lead, so the first
        // is taken.
        const CardPtr lead = table->deal()->playerCards(1)->cards().first();
        table->cardPlayed(std::make_shared<Card>(lead->value(), lead->color(), 1));
        QCOMPARE(table->playedCards().size(), 1);
        // Lets the card land first. Otherwise its flight to the old place could be mistaken for
        // the move to the new one.
        QTRY_VERIFY_WITH_TIMEOUT(!table->playedCards().first()->isAnimating(), 5000);

        // The value is set before the notice is posted, since the table reads it when the notice
        // comes.
        core().player()->settings()->setInvertNS(true);
        NotificationCenter::defaultCenter().post(kSettingsInvertNSChanged);
        QVERIFY(table->invertDead());
        QVERIFY(table->tableCenterView()->invertDead());
        // North declares: his hand is at the bottom, face up; the user's own hand is at the top.
        HandDisplay* bottom = table->playersHand().at(2);
        QCOMPARE(bottom->player(), 0);
        for (CardView* view : bottom->cards())
            QVERIFY(view->frontVisible());
        QCOMPARE(table->playersHand().at(0)->player(), 2);
        // East's card lies where the inverted table puts East.
        const qint32 east = table->positionOfPlayer(1);
        // Turned round, a seat lies two places further on: North goes from 0 to 2, South from 2 to
        // 0 and East from 1 to 3.
        QCOMPARE(east, 3);
        const TableGeometry::Placement place = table->placement().playedCard(1);
        const qreal height = table->getTapisView()->boardScene()->sceneRect().height();
        // The layout and the scene do not share their coordinates; the conversion needs the height
        // of the scene as it is now.
        const QPointF expected = TableSpace::toScene(place.center, height);
        CardView* card = table->playedCards().first();
        QTRY_VERIFY_WITH_TIMEOUT(!card->isAnimating(), 5000);
        const QPointF at = card->sceneBoundingRect().center();
        // Two units each way are allowed for rounding. On a failure the message gives the card's
        // real place.
        QVERIFY2(std::abs(at.x() - expected.x()) <= 2 && std::abs(at.y() - expected.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("game_table_inverted_1280x800"));
    }

    // A table tip goes with its target as the window changes size under it, maximized or
    // restored: beside the target where it shows now, the dimming's hole on it.
    void tipFollowsTheWindowSize_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("maximized") << false;
        QTest::newRow("restored") << true;
    }
    void tipFollowsTheWindowSize() {
        QFETCH(bool, restore);
        QVTooltipManager::sharedInstance().reset();
        TableBubbles::install(std::make_shared<WindowTableBubbles>());
        const auto uninstall = qScopeGuard([] { TableBubbles::install(nullptr); });
        f->server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        GameViewControllerX* table = openTraining();
        show(table, {1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (restore) {
            window->setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(window->size() != QSize(1280, 800));
        }
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->setCurrentPlayer(table->playerOnTable());
        // How to bid, pointing at the middle of the table.
        const auto target = [table] {
            return onScreen(table, table->tableCenterView()->sceneBoundingRect());
        };
        QTRY_COMPARE(tipFault(target()), QString());
        const QSize before = window->size();
        window->setWindowState(restore ? Qt::WindowNoState : Qt::WindowMaximized);
        QTRY_VERIFY(window->size() != before);
        QTRY_COMPARE(tipFault(target()), QString());
        QCoreApplication::processEvents();
        QCOMPARE(tipFault(target()), QString());
    }

    // The first tip of the play leaves in sight the words in the middle of the table that tell the
    // player what to do, and Escape closes it as the OK of a dialog, the player still to lead.
    void playTipLeavesTheWordsInSight_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void playTipLeavesTheWordsInSight() {
        QFETCH(QSize, size);
        GameViewControllerX* table = openForBidding(size);
        QVTooltipManager::sharedInstance().reset();
        TableBubbles::install(std::make_shared<WindowTableBubbles>());
        const auto uninstall = qScopeGuard([] { TableBubbles::install(nullptr); });
        // East declares: South, the user, leads.
        table->endBids(Contract::fromWebContract(QStringLiteral("4S-E")));
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        table->setCurrentPlayer(table->playerOnTable());
        QTRY_VERIFY(shownTip());
        QVERIFY(!table->tableCenterMessage().isEmpty());
        CenterTextItem* words = table->tableCenterView()->messageLabel();
        const QRect wordsShown = onScreen(table, words->mapRectToScene(words->textRect()));
        const HandDisplay* hand = table->handOfSeat(table->playerOnTable());
        QCOMPARE(tipFault(onScreen(table, hand->focusView()->sceneBoundingRect())), QString());
        QVERIFY2(!shownTip()->geometry().intersects(wordsShown), qPrintable(table->tableCenterMessage()));

        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!shownTip());
        QTRY_VERIFY(!QVXPopupManager::sharedManager().bgBubble());
        QCOMPARE(table->currentPlayer(), table->playerOnTable());
        QVERIFY(!table->tableCenterMessage().isEmpty());
        QVERIFY(QVXMainWindowController::wController().isResizable());
    }

    // The user declares and plays from dummy after the opening lead: the tip pointing at dummy's
    // hand leaves the card led in sight, the one the player must follow.
    void playTipLeavesTheLeadInSight_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void playTipLeavesTheLeadInSight() {
        QFETCH(QSize, size);
        GameViewControllerX* table = openForBidding(size);
        QVTooltipManager::sharedInstance().reset();
        TableBubbles::install(std::make_shared<WindowTableBubbles>());
        const auto uninstall = qScopeGuard([] { TableBubbles::install(nullptr); });
        endWithFourSpadesBySouth(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        const CardPtr lead = table->deal()->playerCards(3)->cards().first();
        table->cardPlayed(std::make_shared<Card>(lead->value(), lead->color(), 3));
        QCOMPARE(table->playedCards().size(), 1);
        const CardView* led = table->playedCards().first();
        QTRY_VERIFY_WITH_TIMEOUT(!led->isAnimating(), 5000);
        table->setCurrentPlayer(0);
        QTRY_VERIFY(shownTip());
        const HandDisplay* dummy = table->handOfSeat(0);
        QCOMPARE(tipFault(onScreen(table, dummy->focusView()->sceneBoundingRect())), QString());
        const QRect ledShown = onScreen(table, led->sceneBoundingRect());
        QVERIFY2(!shownTip()->geometry().intersects(ledShown),
                 qPrintable(QStringLiteral("tip %1,%2 over the lead %3,%4")
                                .arg(shownTip()->x())
                                .arg(shownTip()->y())
                                .arg(ledShown.x())
                                .arg(ledShown.y())));
    }

    // The four cards of a trick lie clear of the players' name plates and of the trick counts at
    // every window size, a low and a tall narrow one among them.
    void trickClearOfLabelsAndCounts_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x700") << QSize(1024, 700);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("tall narrow") << QSize(800, 1100);
    }
    void trickClearOfLabelsAndCounts() {
        QFETCH(QSize, size);
        GameViewControllerX* table = openForBidding(size);
        const DealPtr deal = table->deal();
        // The play and its trick counts follow.
        endWithFourSpadesBySouth(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        for (qint64 seat : {3, 0, 1, 2}) {
            CardPtr card;
            for (const CardPtr& c : deal->playerCards(seat)->cards())
                if (!card && deal->cardAllowedToBePlayed(c->color(), c->value(), seat))
                    card = c;
            QVERIFY(card);
            table->cardPlayed(std::make_shared<Card>(card->value(), card->color(), seat));
        }
        QCOMPARE(table->playedCards().size(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(table->playedCards().cbegin(), table->playedCards().cend(),
                                              [](const CardView* v) { return v->isAnimating(); }),
                                 5000);
        TableCenterView* centre = table->tableCenterView();
        centre->updateWonLostTrickLabels();
        QList<QRectF> keptClear;
        for (QGraphicsItem* label : centre->playerViews())
            keptClear << label->sceneBoundingRect();
        for (CenterTextItem* count : {centre->wontricksLabel(), centre->lostTricksLabel()}) {
            QVERIFY(count->isVisible() && !count->text().isEmpty());
            keptClear << count->mapRectToScene(count->textRect());
        }
        for (const CardView* card : table->playedCards())
            for (const QRectF& clear : keptClear)
                QVERIFY2(!card->sceneBoundingRect().intersects(clear),
                         qPrintable(QStringLiteral("%1 over %2,%3 %4x%5")
                                        .arg(card->card()->toString())
                                        .arg(clear.x())
                                        .arg(clear.y())
                                        .arg(clear.width())
                                        .arg(clear.height())));
        saveScreenshot(window.get(),
                       QStringLiteral("game_table_trick_%1x%2").arg(size.width()).arg(size.height()));
    }

    // The trick counts come up with the opening lead, not only once a trick is gathered or the
    // window is resized.
    void trickCountsShownFromTheLead() {
        GameViewControllerX* table = openForBidding(QSize(800, 600));
        const DealPtr deal = table->deal();
        endWithFourSpadesBySouth(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        TableCenterView* centre = table->tableCenterView();
        QVERIFY(!centre->wontricksLabel()->isVisible());
        const CardPtr lead = deal->playerCards(3)->cards().first();
        table->cardPlayed(std::make_shared<Card>(lead->value(), lead->color(), 3));
        QTRY_VERIFY_WITH_TIMEOUT(centre->wontricksLabel()->isVisible(), 5000);
        QVERIFY(centre->lostTricksLabel()->isVisible());
        QCOMPARE(centre->wontricksLabel()->text(), QStringLiteral("NS:0/10"));
        QCOMPARE(centre->lostTricksLabel()->text(), QStringLiteral("EW:0"));
    }

    // The card that closes a trick does not count it yet: the count goes up once the trick is
    // gathered into it.
    void trickCountedWhenGathered() {
        GameViewControllerX* table = openForBidding(QSize(800, 600));
        const DealPtr deal = table->deal();
        endWithFourSpadesBySouth(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        TableCenterView* centre = table->tableCenterView();
        const qint64 led = deal->playerCards(3)->cards().first()->color();
        for (qint64 seat : {3, 0, 1, 2}) {
            const QList<CardPtr> cards = deal->playerCards(seat)->cards();
            CardPtr card = cards.first();
            for (const CardPtr& c : cards)
                if (c->color() == led) {
                    card = c;
                    break;
                }
            table->cardPlayed(std::make_shared<Card>(card->value(), card->color(), seat));
            QTRY_VERIFY_WITH_TIMEOUT(!table->playedCards().last()->isAnimating(), 5000);
        }
        QCOMPARE(deal->numberOfFinishedTrick(), 1);
        QCOMPARE(centre->wontricksLabel()->text(), QStringLiteral("NS:0/10"));
        QCOMPARE(centre->lostTricksLabel()->text(), QStringLiteral("EW:0"));

        const qint64 winner = deal->winnerofTrick(0);
        table->endTrick(winner);
        QVERIFY(table->waitingForTrickCollection());
        QCOMPARE(centre->wontricksLabel()->text(), QStringLiteral("NS:0/10"));
        table->collectTrickByPlayer(winner);
        const bool declaring = deal->playerIsInDeclaringTeam(winner);
        QTRY_COMPARE_WITH_TIMEOUT(centre->wontricksLabel()->text(),
                                  declaring ? QStringLiteral("NS:1/10") : QStringLiteral("NS:0/10"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(centre->lostTricksLabel()->text(),
                                  declaring ? QStringLiteral("EW:0") : QStringLiteral("EW:1"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(table->playedCards().isEmpty(), 5000);
    }

    // A click on one of the user's cards while the cards on the table still move counts: the card
    // is played once the hand is asked for, once, and only while it is the seat's legal card for the
    // turn that comes next. The rest of a double click on a card on its way plays nothing more.
    void clickWhileCardsMove_data() {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("played");
        QTest::newRow("the led suit, East's card flying") << "led" << true;
        QTest::newRow("another suit, East's card flying") << "other" << false;
        QTest::newRow("the led suit, the lead flying: East plays first") << "early" << false;
    }
    void clickWhileCardsMove() {
        QFETCH(QString, clicked);
        QFETCH(bool, played);
        f->server.setAnswer("game", "playCard", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        core().player()->settings()->setAnimationSpeed(0);
        GameViewControllerX* table = openForBidding();
        const DealPtr deal = table->deal();
        // West declares: North leads a suit South holds twice or more, East follows.
        table->endBids(Contract::fromWebContract(QStringLiteral("4S-W")));
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        // The first-use tips show: none comes for a card already chosen.
        QVTooltipManager::sharedInstance().reset();
        TableBubbles::install(std::make_shared<WindowTableBubbles>());
        const auto uninstall = qScopeGuard([] { TableBubbles::install(nullptr); });
        qint64 led = -1;
        for (qint64 suit = 0; suit < 4 && led < 0; ++suit)
            if (deal->playerCards(2)->numberOfCardsForColor(suit) > 1 && deal->playerCards(0)->hasColor(suit))
                led = suit;
        QVERIFY(led >= 0);
        CardPtr lead, follow, southsLed, southsOther;
        for (const CardPtr& c : deal->playerCards(0)->cards())
            if (!lead && c->color() == led)
                lead = c;
        for (const CardPtr& c : deal->playerCards(2)->cards()) {
            if (!southsLed && c->color() == led)
                southsLed = c;
            if (!southsOther && c->color() != led)
                southsOther = c;
        }
        QVERIFY(lead && southsLed && southsOther);
        HandDisplay* south = table->handOfSeat(2);
        const CardPtr choice = clicked == "other" ? southsOther : southsLed;

        table->setAnimationsEnabled(true);
        table->cardPlayed(std::make_shared<Card>(lead->value(), lead->color(), 0));
        if (clicked == "early")
            QVERIFY(clickWhereShown(table, viewOf(south, choice)));
        QTRY_VERIFY_WITH_TIMEOUT(!table->playedCards().last()->isAnimating(), 5000);
        table->setCurrentPlayer(1);
        for (const CardPtr& c : deal->playerCards(1)->cards())
            if (!follow && deal->cardAllowedToBePlayed(c->color(), c->value(), 1))
                follow = c;
        table->cardPlayed(std::make_shared<Card>(follow->value(), follow->color(), 1));
        if (clicked != "early")
            QVERIFY(clickWhereShown(table, viewOf(south, choice)));
        QVERIFY(table->playedCards().last()->isAnimating());
        QVERIFY(cardsSent().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!table->playedCards().last()->isAnimating(), 5000);
        table->setCurrentPlayer(2);
        const QString text = Card::stringForCardWithValue(choice->value(), choice->color());
        if (!played) {
            QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
            QCoreApplication::processEvents();
            QVERIFY(cardsSent().isEmpty());
            QCOMPARE(table->playedCards().size(), 2);
            QVERIFY(popups.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(cardsSent(), QStringList{text}, 5000);
        QCOMPARE(table->playedCards().size(), 3);
        QCOMPARE(deal->playedCards().last()->color(), choice->color());
        QCOMPARE(deal->playedCards().last()->value(), choice->value());
        QVERIFY(popups.isEmpty());
        QVERIFY2(!shownTip(), "a tip asks for the card already played");
        // The second click of a double click lands on the card next to it, while the first flies.
        QVERIFY(table->playedCards().last()->isAnimating());
        QVERIFY(std::any_of(south->cards().cbegin(), south->cards().cend(),
                            [table](const CardView* v) { return clickWhereShown(table, v); }));
        QVERIFY(!table->lateClick());
        QTRY_VERIFY_WITH_TIMEOUT(!table->playedCards().last()->isAnimating(), 5000);
        QCOMPARE(cardsSent().size(), 1);
    }

    // A click on one of the user's cards while the last trick still lies on the table or is being
    // gathered is the card for the next trick: the finished trick goes at once and the card is led
    // once the user's seat is asked.
    void clickBetweenTricks_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("the last card flies") << "flies";
        QTest::newRow("the trick waits") << "waits";
        QTest::newRow("the trick is gathered") << "gathered";
    }
    void clickBetweenTricks() {
        QFETCH(QString, when);
        f->server.setAnswer("game", "playCard", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        core().player()->settings()->setAnimationSpeed(0);
        core().player()->settings()->setCardPlayMode(2);
        // No timer: only a click takes the trick away.
        core().player()->settings()->setAutoCollectTricks(0);
        GameViewControllerX* table = openForBidding();
        const DealPtr deal = table->deal();
        table->endBids(Contract::fromWebContract(QStringLiteral("4S-W")));
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 5000);
        for (qint64 seat : {0, 1, 2, 3}) {
            CardPtr card;
            for (const CardPtr& c : deal->playerCards(seat)->cards())
                if (!card && deal->cardAllowedToBePlayed(c->color(), c->value(), seat))
                    card = c;
            QVERIFY(card);
            table->setAnimationsEnabled(seat == 3 && when == "flies");
            table->cardPlayed(std::make_shared<Card>(card->value(), card->color(), seat));
        }
        HandDisplay* south = table->handOfSeat(2);
        CardView* chosen = south->cards().last();
        const Card card(chosen->card()->value(), chosen->card()->color(), 2);
        if (when == "flies") {
            QVERIFY(table->playedCards().last()->isAnimating());
            QVERIFY(clickWhereShown(table, chosen));
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(table->playedCards().cbegin(), table->playedCards().cend(),
                                              [](const CardView* v) { return v->isAnimating(); }),
                                 5000);
        table->endTrick(2);
        QVERIFY(table->waitingForTrickCollection());
        table->setAnimationsEnabled(true);
        if (when == "gathered") {
            table->tableCenterTouched();
            QVERIFY(table->playedCards().first()->isAnimating());
        }
        if (when != "flies")
            QVERIFY(clickWhereShown(table, chosen));
        QTRY_VERIFY_WITH_TIMEOUT(!table->waitingForTrickCollection(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(table->playedCards().isEmpty(), 5000);
        QVERIFY(cardsSent().isEmpty());
        table->setCurrentPlayer(2);
        QTRY_COMPARE_WITH_TIMEOUT(
            cardsSent(), QStringList{Card::stringForCardWithValue(card.value(), card.color())}, 5000);
        QCOMPARE(table->playedCards().size(), 1);
        QVERIFY(!south->cards().contains(chosen));
        QVERIFY(popups.isEmpty());
    }

    // A fast double click on a claim choice sends one claim: the choices go inactive on the first,
    // and the answer closes them, not a popup opened since.
    void doubleClaimSendsOne() {
        ScriptedAnswer accepted = ScriptedAnswer::data(QJsonObject{{"result", true}});
        // The delay keeps the first claim unanswered while the second click and the direct call
        // below are made.
        f->server.setAnswer("game", "claim", accepted.delayed(100));
        GameViewControllerX* table = openTraining();
        show(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->pump()->isRunning(), 5000);
        table->claimButtonClicked();
        QVXViewController* choices = QVXMainWindowController::wController().currentPopup();
        QVERIFY(choices);
        const DealPtr deal = table->deal();
        const qint64 remaining = deal->numberOfRemainingTrick();
        // The same tag means another number of tricks for the declaring side than for the defence,
        // so the side is needed to read the buttons.
        const bool declarerSide = deal->playerIsInDeclaringTeam(table->playerOnTable());
        QVXRoundedButton* all = nullptr;
        // The popup may have other buttons, which carry no tag. Among the tagged ones the test
        // wants the choice that claims all the remaining tricks, found by what it means and not by
        // its place or label.
        for (QVXRoundedButton* button : choices->findChildren<QVXRoundedButton*>())
            if (button->property("tag").isValid() &&
                ClaimText::tricksForTag(button->property("tag").toLongLong(), remaining, declarerSide) ==
                    remaining)
                all = button;
        QVERIFY(all);
        QTest::mouseClick(all, Qt::LeftButton);
        QTRY_VERIFY(!all->isEnabled());
        QTest::mouseClick(all, Qt::LeftButton);
        // Calls the table directly, past the inactive button: the table itself must also drop a
        // second claim while one is out.
        table->claimTricks(remaining);
        QTRY_VERIFY_WITH_TIMEOUT(table->claimIsReport(), 5000);
        // Time for a second request to arrive, if one had been sent.
        QTest::qWait(200);
        QCOMPARE(f->server.requestsTo("game", "claim").size(), 1);
        // The answer has closed the choices, which were the only popup.
        QVERIFY(!QVXMainWindowController::wController().popupShown());
    }

    // The window's table shell serves the side bar: the tooltip bookkeeping, the bubbles, the
    // settings from the Settings tab and the partner's end-of-deal test.
    void windowTableShell() {
        // Installed before the table is opened, so that the side bar finds this shell from the
        // start.
        TableShell::install(std::make_shared<WindowTableShell>());
        GameViewControllerX* table = openTraining();
        show(table);
        TableShell& shell = TableShell::current();
        // The manager is not reset between tests, so the count is compared with its own start and
        // not with a number.
        const qint64 finished = shell.finishedDealNumber();
        QVTooltipManager::sharedInstance().incrementFinishedDeal();
        QCOMPARE(shell.finishedDealNumber(), finished + 1);
        const QString key = QStringLiteral("kTooltipClaim");
        QVERIFY(shell.canShowTooltip(key));
        // A tooltip is shown once: telling the shell that it was shown is what makes the next
        // question answer no.
        shell.hasShownTooltip(key);
        QVERIFY(!shell.canShowTooltip(key));
        // Asked now as well, so that the yes at the end of the test is known to come from the
        // partner's screen.
        QVERIFY(!shell.partnerEndPopupIsCurrent());

        // The side bar's Settings tab opens the settings window above the table.
        table->sideTabBarController()->selectTab(1);
        QVXViewController* shown = QVXMainWindowController::wController().currentPopup();
        QVERIFY(shown);
        QCOMPARE(shown->screenClass(), QStringLiteral("QVXSettingsViewController"));
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("game_table_settings_1280x800"));
        shell.closePopup();
        QTRY_VERIFY(!QVXMainWindowController::wController().popupShown());

        bool bubbleShown = false;
        // The callback runs when the bubble is really on screen. It writes to a local of this
        // test, which is why the test waits for the bubble before it goes on.
        shell.addBubble(QStringLiteral("Claim here"), table->rightView(), 1,
                        [&bubbleShown] { bubbleShown = true; });
        QTRY_VERIFY(QVXPopupManager::sharedManager().bubble());
        QVERIFY(bubbleShown);

        // The window's own overlay, counted.
        ActivityToken busy = shell.holdActivity();
        // Holds are counted: the token adds one as it is taken and gives it back on release.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 1);
        QVERIFY(QVXMainWindowController::wController().activityWindow());
        busy.release();
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);

        // The partner's end-of-deal screen in the main screen.
        registerEndScreens();
        const auto unregister = qScopeGuard(unregisterEndScreens);
        QVXMainWindowController::wController().showMain();
        // The screen registered for this name ignores its setup, so the game id is enough and the
        // rest may be null.
        mainScreen()->showViewController(ScreenFactory::create(
            kPartnerEndScreen, PerPairEndDealSetup{nullptr, nullptr, nullptr, kGameID, nullptr}));
        QVERIFY(shell.partnerEndPopupIsCurrent());
        TableShell::install(nullptr);
    }

    // The end of a deal by category: the screen that follows, the session's counters, the finished
    // deal the first-use bubbles count, and the nickname prompt before the next screen.
    void dealEnd_data() {
        // The middle and last deals of a category come as neighbouring rows, so that each shows
        // what the third deal adds. Category 8 counts a tournament only then, category 10 turns
        // dirty from the first deal and counts at the last, and category 29 does both at the last.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<int>("dealIndex"); // of three
        QTest::addColumn<bool>("nickname"); // the player has none yet
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("series");         // tournaments played counted
        QTest::addColumn<QList<bool>>("elites"); // dirty, played counted
        QTest::addColumn<QList<bool>>("easy");
        const QString result = DealResultScreen::kScreenClass;
        const QList<bool> none{false, false};
        QTest::newRow("training") << qint64(1) << 1 << false << result << 0 << none << none;
        QTest::newRow("series, middle deal") << qint64(8) << 2 << false << result << 0 << none << none;
        QTest::newRow("series, last deal") << qint64(8) << 3 << false << result << 1 << none << none;
        QTest::newRow("elite, first deal")
            << qint64(10) << 1 << false << result << 0 << QList<bool>{true, false} << none;
        QTest::newRow("elite, last deal")
            << qint64(10) << 3 << false << result << 0 << QList<bool>{true, true} << none;
        QTest::newRow("easy, middle deal") << qint64(29) << 2 << false << result << 0 << none << none;
        QTest::newRow("easy, last deal")
            << qint64(29) << 3 << false << result << 0 << none << QList<bool>{true, true};
        QTest::newRow("commented") << qint64(9) << 1 << false << kCommentScreen << 0 << none << none;
        QTest::newRow("lesson") << qint64(22) << 1 << false << kCommentScreen << 0 << none << none;
        QTest::newRow("partner training")
            << qint64(4) << 1 << false << kPartnerEndScreen << 0 << none << none;
        QTest::newRow("no nickname yet") << qint64(1) << 1 << true << result << 0 << none << none;
    }
    void dealEnd() {
        QFETCH(qint64, category);
        QFETCH(int, dealIndex);
        QFETCH(bool, nickname);
        QFETCH(QString, screen);
        QFETCH(int, series);
        QFETCH(QList<bool>, elites);
        QFETCH(QList<bool>, easy);
        registerEndScreens();
        const auto unregister = qScopeGuard(unregisterEndScreens);
        SessionSummaries& summaries = core().summaries();
        // New records, so the counters start at zero and the columns can give whole values and not
        // differences.
        summaries.setSeries(SerieRankingForPlayer2());
        summaries.setElites(std::make_shared<ChallengeSerieData>());
        summaries.setEasyTournaments(std::make_shared<ChallengeSerieData>());
        // Makes the player one without a nickname, which puts the prompt before the next screen.
        if (nickname)
            core().player()->setCredentialMask(PlayerInfo::NoPseudo);
        // Brings the main screen up first, since the screens that follow a deal are looked for in
        // it.
        QVXMainWindowController::wController().showMain();
        // The comment the table fetches before it shows the comment screen.
        const ScriptedAnswer comment = ScriptedAnswer::data(
            QJsonObject{{"dealCommented", QJsonObject{{"commentsBids", "Open."}, {"nbTricks", 9}}}});
        // Both routes get the same answer, so the rows with a comment do not depend on which of
        // the two their category asks.
        f->server.setAnswer("tournament", "getDealCommented", comment);
        f->server.setAnswer("tournament", "getLearningDealCommented", comment);
        GameViewControllerX* table = openTraining(category, -1, dealIndex);
        QVERIFY(table);
        show(table);
        // Read just before the end of the deal; earlier tests have raised this count too.
        const qint64 finished = QVTooltipManager::sharedInstance().finishedDealNumber();

        table->endGame(420);
        if (nickname) {
            // The prompt comes first; the next screen once the nickname is saved, as the prompt
            // closes itself and says so. The window keeps it on its popup stack meanwhile.
            QCOMPARE(shownScreen(), kNicknameScreen);
            // The name checked above belongs to the screen that registerEndScreens made, so the
            // cast to this type holds.
            auto* prompt = static_cast<NamedScreen*>(QVXMainWindowController::wController().currentPopup());
            QVERIFY(prompt->dismissed);
            QVXMainWindowController::wController().closePopup();
            // Qt normally carries out deferred deletions on a later turn of the loop. Sending them
            // here runs them before the handler, so the test meets the state a real closing leaves
            // behind.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Closing the prompt does not yet lead on: the table stays until the handler is
            // called.
            QCOMPARE(QVXMainWindowController::wController().currentViewController(), table);
            QVERIFY(!QVXMainWindowController::wController().popupShown());
            prompt->dismissed();
        }
        QTRY_COMPARE_WITH_TIMEOUT(shownScreen(), screen, 5000);
        // One deal finished counts once, also in the row where the prompt came between.
        QCOMPARE(QVTooltipManager::sharedInstance().finishedDealNumber(), finished + 1);
        QCOMPARE(summaries.series()->nbTournamentPlayed(), qint64(series));
        QCOMPARE(summaries.elites()->dirty(), elites.at(0));
        // The expected flag becomes 0 or 1, which is also the most that one deal can add.
        QCOMPARE(summaries.elites()->nbTournamentPlayed(), quint64(elites.at(1)));
        QCOMPARE(summaries.easyTournaments()->dirty(), easy.at(0));
        QCOMPARE(summaries.easyTournaments()->nbTournamentPlayed(), quint64(easy.at(1)));
        // Holds for each row, whatever the category and the deal.
        QVERIFY(core().tournamentBadges().dirty());
        // The other screens are plain named ones that keep nothing of their setup, so only the
        // result screen can be asked what it was given.
        if (screen == DealResultScreen::kScreenClass) {
            QVERIFY(DealResultStub::last);
            QCOMPARE(DealResultStub::last->category, category);
            QCOMPARE(DealResultStub::last->dealID,
                     std::optional<QString>(QStringLiteral("T1-%1").arg(dealIndex)));
            // Deal 3 of 3 ends the tournament, so the result is final there and not for the deals
            // before it.
            QCOMPARE(DealResultStub::last->closedOrPlayed, std::optional<bool>(dealIndex == 3));
            QVERIFY(DealResultStub::last->fromGame);
        }
    }

    // The prompt of a deal's end goes with its road: a popup of the next deal that goes back (the
    // first choice of conventions) does not bring it over the table.
    void promptLeavesWithItsRoad() {
        registerEndScreens();
        const auto unregister = qScopeGuard(unregisterEndScreens);
        core().player()->setCredentialMask(PlayerInfo::NoPseudo);
        QVXMainWindowController& w = QVXMainWindowController::wController();
        w.showMain();
        GameViewControllerX* table = openTraining();
        QVERIFY(table);
        show(table);
        table->endGame(420);
        QCOMPARE(shownScreen(), kNicknameScreen);
        const QPointer<NamedScreen> prompt = static_cast<NamedScreen*>(w.currentPopup());
        w.closePopup();
        prompt->dismissed();
        QTRY_COMPARE_WITH_TIMEOUT(shownScreen(), DealResultScreen::kScreenClass, 5000);
        auto* next = new NamedScreen(QStringLiteral("QVXIntroConventionViewController"));
        w.showModalPopup(next, true);
        w.showPreviousPopup();
        QCOMPARE(w.currentPopup(), next);
        QTRY_VERIFY_WITH_TIMEOUT(!prompt, 5000);
    }

    // A lesson's practice deal opened over the chapter with no main screen, the table shown at
    // window level as the shell shows it: after the deal, with its comment or without, the user
    // is back on the chapter, not a screen further back.
    void lessonDealEndKeepsTheChapter_data() {
        QTest::addColumn<bool>("commentFails");
        QTest::newRow("comment") << false;
        QTest::newRow("comment fails") << true;
    }
    void lessonDealEndKeepsTheChapter() {
        QFETCH(bool, commentFails);
        registerEndScreens();
        const auto unregister = qScopeGuard(unregisterEndScreens);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        QVERIFY(!QVXMainWindowController::vController());
        const QString home = QStringLiteral("CourseHome");
        const QString chapter = QStringLiteral("Chapter");
        wc.showViewController(new NamedScreen(home), true);
        wc.showViewController(new NamedScreen(chapter), true);
        f->server.setAnswer("tournament", "getLearningDealCommented",
                            commentFails
                                ? ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                                            QStringLiteral("no"))
                                : ScriptedAnswer::data(QJsonObject{
                                      {"dealCommented", QJsonObject{{"commentsBids", "Open."}}}}));
        GameViewControllerX* table = openTraining(22);
        QVERIFY(table);
        show(table);

        table->endGame(420);
        if (!commentFails) {
            QTRY_COMPARE_WITH_TIMEOUT(shownScreen(), kCommentScreen, 5000);
            // The comment's Close.
            wc.showPrevious();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(wc.popupShown(), 5000);
            wc.closePopup();
        }
        QTRY_COMPARE(shownScreen(), chapter);
        QCOMPARE(wc.stack().size(), 2);
    }

    // An expired tournament says so; its Close leads to the tournaments of the day for a timezone
    // tournament, home for category 12, the federation's tournaments for a federation's, and out of
    // the table for the others.
    void expiry_data() {
        // The codes vary between the rows on purpose: 10137, 10138 and 10217 must each be taken
        // for an expiry, while the category alone decides where Close leads.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("screen");
        QTest::newRow("timezone") << qint64(6) << qint64(10137) << kTimezoneScreen;
        QTest::newRow("category 12") << qint64(12) << qint64(10138)
                                     << QStringLiteral("QVXHomeViewController");
        QTest::newRow("federation") << qint64(27) << qint64(10137) << kMastersScreen;
        QTest::newRow("training") << qint64(1) << qint64(10217) << QStringLiteral("QVXMainViewController");
    }
    void expiry() {
        QFETCH(qint64, category);
        QFETCH(qint64, code);
        QFETCH(QString, screen);
        registerEndScreens();
        const auto unregister = qScopeGuard(unregisterEndScreens);
        QVXMainWindowController::wController().showMain();
        GameViewControllerX* table = openTraining(category);
        QVERIFY(table);
        show(table);
        // Another code of the same domain is not an expiry: the table must leave it to its caller
        // and show nothing.
        QVERIFY(
            !table->checkTournamentExpired(Error::make(kErrorDomainQuavindel, 10101, QStringLiteral("no"))));
        QVERIFY(popups.isEmpty());
        QVERIFY(
            table->checkTournamentExpired(Error::make(kErrorDomainQuavindel, code, QStringLiteral("over"))));
        QCOMPARE(popups.size(), 1);
        // The text is the one the error carries, not one the table makes up.
        QCOMPARE(popups.first().message, QStringLiteral("over"));
        popups.first().handler();
        QCoreApplication::processEvents();
        const QVXMainWindowController& window = QVXMainWindowController::wController();
        QCOMPARE(window.currentViewController(), window.mainViewController());
        // For the training row it is enough that the window is back on its main controller, as
        // checked above. What that controller shows inside is not laid down here.
        if (screen != QLatin1String("QVXMainViewController"))
            QCOMPARE(shownScreen(), screen);
        // Only the federation row opens this screen, and it must hand on its category, 27. In the
        // other rows the -1 set at registration must still be there.
        QCOMPARE(mastersCategory, screen == kMastersScreen ? category : qint64(-1));
    }

    // The brightness moves the HSV value of the felt by up to 0.15 either way and leaves hue and
    // saturation alone. For (47, 68, 3) the value is 68/255, about 0.267. At 0 it falls to 0.117,
    // a green of about 30, and at 1 it rises to 0.417, a green of about 106.
    void feltColour_data() {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("middle keeps the felt") << 0.5 << QColor(47, 68, 3);
        QTest::newRow("darkest") << 0.0
                                 << QColor::fromHsvF(QColor(47, 68, 3).hsvHueF(),
                                                     QColor(47, 68, 3).hsvSaturationF(),
                                                     QColor(47, 68, 3).valueF() - 0.15f);
        QTest::newRow("brightest") << 1.0
                                   << QColor::fromHsvF(QColor(47, 68, 3).hsvHueF(),
                                                       QColor(47, 68, 3).hsvSaturationF(),
                                                       QColor(47, 68, 3).valueF() + 0.15f);
    }
    void feltColour() {
        QFETCH(double, brightness);
        QFETCH(QColor, colour);
        const QColor felt = TapisView::feltColor(brightness);
        // The way through HSV and back to eight bits may round differently, so each channel may be
        // off by one.
        QVERIFY2(std::abs(felt.red() - colour.red()) <= 1 && std::abs(felt.green() - colour.green()) <= 1 &&
                     std::abs(felt.blue() - colour.blue()) <= 1,
                 qPrintable(felt.name() + QLatin1Char(' ') + colour.name()));
    }

    // The brightness notice changes the felt only when it carries a value.
    void brightnessNotice() {
        GameViewControllerX* table = openTraining();
        show(table);
        // The value the table opened with, whatever it is, must survive a notice without data.
        const double before = table->getTapisView()->brightness();
        NotificationCenter::defaultCenter().post(kSettingsTableBrightnessChanged);
        QCOMPARE(table->getTapisView()->brightness(), before);
        // The same notice with a number under "value"; the table takes its brightness from there.
        NotificationCenter::defaultCenter().post(kSettingsTableBrightnessChanged, nullptr,
                                                 {{QStringLiteral("value"), 0.9}});
        QCOMPARE(table->getTapisView()->brightness(), 0.9);
    }
};

// Supplies main with an application object, runs the private slots above as tests and returns the
// number of failures. The moc file is included after it because the Q_OBJECT class is declared in
// a source file and not in a header.
QTEST_MAIN(TestGameTable)
#include "tst_gametable.moc"
