/*
 * Drives the commented deal screen from three sides: the text builder fed with hand-made comments,
 * the screen opened directly with chosen setups, and whole games on the local server whose end
 * leads to the screen. A fresh fixture is signed in before a test or data row runs and torn down
 * after it, so requests, popups and progress do not carry over. The road tests go in a fixed
 * order: start a tournament and wait for the answer, finish the game on the server, build a table
 * from that answer, show it and ask it for its next screen. What follows is asynchronous, so they
 * poll for the comment screen and then check that no activity hold is left.
 */
#include "LessonPlayerFixture.h"
#include "engine/LocalGame.h"
#include "engine/LocalTrickSolver.h"
#include "services/LocalCommentRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalLearningRoutes.h"
#include "services/LocalModeRoutes.h"

#include "calls/GameService.h"
#include "lessons/LinHelper.h"
#include "model/BridgeHelper.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "records/DealComment.h"
#include "records/Tournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/CardIndex.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/DealCommentText.h"
#include "ui/lessons/QVXDealCommentViewController.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/table/CardView.h"
#include "ui/table/HandAnimator.h"
#include "ui/table/HandDisplay.h"

#include <QGraphicsView>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace qv;
using namespace qv::test;

namespace {

// A comment as the server sends it; an empty contract leaves the player's contract out, a text too
// short for a contract is read as the server's empty one is.
DealCommentPtr comment(const QString& bids, const QString& cards, const QString& contractPlayer,
                       qint64 declarerPlayer, const QString& distribution = QString(),
                       const QString& bidList = QStringLiteral("1SN-PAE-4SS-PAW-PAN-PAE")) {
    // The hands go in encrypted with the shared cipher key. Without a distribution the field is an
    // empty string, which is enough for tests that look at texts and buttons; an encryption that
    // yields nothing falls back to the same empty string, so a test that needs cards would notice
    // it by the missing hands.
    const QJsonObject deal{
        {"dealIDstr", "A1-D1"},
        {"dealer", "N"},
        {"vulnerability", "L"},
        {"distribution",
         distribution.isEmpty()
             ? QString()
             : Crypto::cryptData(distribution, Config::sharedCipherKey()).value_or(QString())},
        {"bidList", bidList},
        {"contract", "4S"},
        {"declarer", "N"}};
    // The deal's own result is 4S by N with 10 tricks, while the player's part is added below with
    // 9, so the two results can be told apart in the text.
    DealCommentPtr c = DealComment::fromDictionary(
        QJsonObject{{"deal", deal}, {"commentsBids", bids}, {"commentsCards", cards}, {"nbTricks", 10}});
    // An empty string skips the setter altogether, whereas "-" does go through the contract
    // parser. The two ways of having no usable contract are thus separate cases.
    if (!contractPlayer.isEmpty())
        c->setContractPlayer(Contract::fromContract(contractPlayer, -1));
    c->setNbTricksPlayer(9);
    // A declarer of -1 stands for nobody, as with a passed or withdrawn deal.
    c->setDeclarerPlayer(declarerPlayer);
    return c;
}

// The two counts decide whether the author has anything left to play: 4 of 5 leaves one
// tournament, 5 of 5 leaves none. The id is fixed to A2, which the tests look for again in the
// requests sent.
AuthorCommentsPtr author(qint64 played, qint64 total) {
    return AuthorComments::fromDictionary(QJsonObject{{"authorID", "A2"},
                                                      {"name", "Peter Holm"},
                                                      {"nbTournamentTotal", total},
                                                      {"nbTournamentPlayed", played}});
}

// A corner's index of a card (0 top left, 1 bottom right, turned) in its view's coordinates.
QRect indexOnView(const CardView* card, const QGraphicsView* view, int corner) {
    // The small and the large index are united, so the box covers the index whichever of the two
    // sizes the card draws. The boxes are given in base card units and are scaled to the card's
    // real bounding rectangle.
    const CardIndex::Boxes small = CardIndex::boxes(false), large = CardIndex::boxes(true);
    const QRectF base = small.rank.united(small.suit).united(large.rank).united(large.suit);
    const QRectF r = card->boundingRect();
    const qreal sx = r.width() / CardIndex::kBaseWidth, sy = r.height() / CardIndex::kBaseHeight;
    QRectF box(r.left() + base.left() * sx, r.top() + base.top() * sy, base.width() * sx, base.height() * sy);
    // A half turn about the item's origin maps (x, y) to (-x, -y), so the old right edge becomes
    // the new left one: a box from -50 to -40 lands on 40 to 50. This meets the opposite corner as
    // long as the card's rectangle is centred on its origin.
    if (corner == 1)
        box = QRectF(-box.right(), -box.bottom(), box.width(), box.height());
    // Goes through the scene because a card may be turned there; the mapped shape is a polygon,
    // and its bounding rectangle is the upright box the checks compare.
    return view->mapFromScene(card->mapToScene(box)).boundingRect();
}

// Null when no popup is open or when the open one is of another class, so tests can poll it and
// can also assert that nothing came up.
QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

} // namespace

// The commented deal screen: its texts, its buttons and the roads that lead to it at the end of a
// commented deal and of a practice deal of the lesson course.
class TestDealComment : public QObject {
    Q_OBJECT

    std::unique_ptr<LessonPlayerFixture> f;

    // Looked up anew on each call, so a test can poll it until the fetched comment has arrived.
    static QVXDealCommentViewController* shownComment() {
        return LessonPlayerFixture::shown<QVXDealCommentViewController>();
    }
    // Resizes the window before the screen is created, so the first layout already happens at the
    // size under test. The factory knows the class only after installCourse() has registered the
    // lesson screens, which init() does. The result is null if the factory gives no such screen,
    // hence the check in the callers.
    QVXDealCommentViewController* open(const DealCommentSetup& setup, QSize size = {1280, 800}) {
        f->window->resize(size);
        auto* screen = qobject_cast<QVXDealCommentViewController*>(
            ScreenFactory::create(QVXDealCommentViewController::kScreenClass, setup));
        if (screen)
            LessonPlayerFixture::main()->showViewController(screen);
        return screen;
    }
    // The table of a game the server has seated alice at, its deal played to the end there.
    GameViewControllerX* finishedTable(const std::optional<TableTournament>& answer,
                                       const AuthorCommentsPtr& by,
                                       const std::optional<QJsonObject>& lesson = std::nullopt) {
        // The deal is finished on the server before the table exists, so the caller can go
        // straight to loadNextScreen(). A missing answer or game id, or a game that could not be
        // finished, gives null.
        if (!answer || !answer->gameID() || !f->playToTheEnd(*answer->gameID(), QStringLiteral("PA")))
            return nullptr;
        // The lesson info is what sets a practice deal apart from a commented one here; it has to
        // be in the setup before the table is built from it.
        GameTableSetup setup = GameTableOpening::setupFor(*answer, by);
        setup.lessonDealInfo = lesson;
        GameViewControllerX* table =
            GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        // The finished game's own messages are not what these roads are about.
        table->setInfoPopup([](const QString&, const QString&, const QString&, std::function<void()>) {});
        // Not shown yet: the caller puts it on the window and asks for the next screen. Callers
        // keep it in a QPointer, since the table may be deleted once another screen takes its
        // place.
        return table;
    }
    // Turns an asynchronous starter into a plain call: the caller's function receives the
    // completion handler and hands it to the starter it wants. It is a template so that generic
    // lambdas can be passed in. The result is empty if the starter reports an error without a
    // table or does not answer in time.
    template <typename Start> std::optional<TableTournament> started(Start start) {
        std::optional<TableTournament> answer;
        int calls = 0;
        start([&](const std::optional<TableTournament>& t, const ErrorPtr&) {
            answer = t;
            ++calls;
        });
        // QtTest's checking macros leave the enclosing function with a bare return on failure,
        // which a function returning a value cannot contain. The void lambda takes that return. A
        // timeout still marks the test as failed, and the empty answer is then caught by the
        // callers' own checks.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return answer;
    }
    // Plays the game from South (1NT, then passes) until the declaring side can claim at least
    // one of the last tricks, and claims what South's side can take; the declarer's tricks
    // counted by the server then, -1 on failure.
    qint64 playToAClaim(const QString& gameID) {
        // Waits for the starter's answer whatever its result; a game that is not there is noticed
        // by the lookup in the loop.
        int started = 0;
        QVCore::sharedCore().starters().startGame(gameID, false, [&](bool, const ErrorPtr&) { ++started; });
        if (!qv::test::waitFor([&] { return started == 1; }, 5000))
            return -1;
        // Makes a GameService request blocking: true only if exactly one answer came within five
        // seconds and it reported success. The service is a local of this lambda, so it stays
        // alive until the wait is over.
        const auto call = [](const std::function<void(GameService&, GameService::BoolHandler)>& send) {
            int calls = 0;
            bool ok = false;
            GameService service(QVCore::sharedCore().coreServer());
            send(service, [&](bool result, const ErrorPtr&) {
                ok = result;
                ++calls;
            });
            return qv::test::waitFor([&] { return calls == 1; }, 5000) && ok;
        };
        bool opened = false;
        // Each pass makes one call, one card or the final claim. A deal has 52 cards, so 120
        // passes leave ample room for the auction too, and a game that stops advancing ends in -1
        // rather than in an endless loop.
        for (int guard = 0; guard < 120; ++guard) {
            // Looked up again on each pass, because the requests below change the game and the
            // claim makes it disappear from the routes.
            const LocalGame* game = f->local->gameRoutes().game(gameID);
            if (!game)
                return -1;
            const Deal& deal = game->deal();
            // Read together with the deal, so that a bid or claim is sent with the step of the
            // position it was chosen for.
            const qint64 step = game->step();
            if (game->phase() == LocalGame::Phase::Auction) {
                const auto bid = [&](const QString& b) {
                    return call(
                        [&](GameService& g, GameService::BoolHandler h) { g.playBid(b, gameID, step, h); });
                };
                // 1NT when the auction still allows it.
                const bool made = (!opened && bid(QStringLiteral("1N"))) || bid(QStringLiteral("PA"));
                opened = true;
                if (!made)
                    return -1;
                continue;
            }
            const qint64 remaining = deal.numberOfRemainingTrick();
            // The claim may come at any card: the search counts the trick under way.
            if (remaining <= 4 && deal.contract()) {
                // Seats are numbered from 0 for North, so the even ones, 0 and 2, are the
                // North-South side.
                const bool declaring = deal.declarant() % 2 == 0;
                qint64 ours = 0;
                // Searches downwards from all the remaining tricks, so the first hit is the most
                // South's side can take. A position the solver gives no answer for counts as not
                // takeable, and 0 is left when nothing can be claimed.
                for (qint64 k = remaining; k > 0 && ours == 0; --k)
                    if (LocalTrickSolver::canTake(LocalTrickSolver::positionOf(deal), 2, k).value_or(false))
                        ours = k;
                // Defenders who could take the rest concede one, so that the claim gives the
                // declarer tricks to count.
                const qint64 claimed = !declaring && ours == remaining ? remaining - 1 : ours;
                // The claim is stated from South's side but the result is counted for the
                // declarer. With 3 tricks left and South declaring, a claim of 2 gives the
                // declarer 2; with South defending and able to take all 3, the claim is cut to 2
                // and the declarer gets 1.
                const qint64 toDeclarer = declaring ? claimed : remaining - claimed;
                // Zero happens when South's side declares and cannot take a trick for certain; the
                // loop then plays one more card and looks again.
                if (toDeclarer > 0) {
                    // Worked out before the claim is sent, since the deal belongs to the server's
                    // game, which goes away once the claim has ended it. With 7 tricks won and 2
                    // more for the declarer, the result is 9.
                    const qint64 counted = deal.numberOfWonTrickBydeclaringTeam() + toDeclarer;
                    if (!call([&](GameService& g, GameService::BoolHandler h) {
                            g.claimWithNumTricks(claimed, gameID, step, h);
                        }))
                        return -1;
                    // An accepted claim is not enough: the game must also have left the server's
                    // table of running games, so that the screen opened afterwards meets a
                    // finished deal.
                    return qv::test::waitFor([&] { return !f->local->gameRoutes().game(gameID); }, 5000)
                               ? counted
                               : -1;
                }
            }
            QString card;
            // Takes the first card the rules allow in the order of the hand; the empty check keeps
            // later ones from replacing it. How well the cards are played does not matter, because
            // the expected count is read from the deal at the claim.
            for (const CardPtr& c : deal.playerCards(deal.currentPlayer())->cards())
                if (card.isEmpty() &&
                    deal.cardAllowedToBePlayed(c->color(), c->value(), deal.currentPlayer()))
                    card = c->toString();
            if (!call([&](GameService& g, GameService::BoolHandler h) { g.playCard(card, gameID, h); }))
                return -1;
        }
        // The guard ran out without a claim that gives the declarer a trick.
        return -1;
    }
    // Takes the same picture at both window sizes, named after the size, as in
    // dealcomment_full_1280x800. The short wait lets the layout settle after the resize, and the
    // window is put back to 1280x800 so that the clicks that follow find the buttons where they
    // were.
    void shots(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QTest::qWait(50);
            f->screenshot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), size);
        }
        f->window->resize(1280, 800);
    }

private Q_SLOTS:
    // Runs once before the first test, so the checks on geometry measure texts in the
    // application's font.
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() {
        // QtTest calls this before each data row as well, not just once per test function. The
        // course is installed after the sign-in because its progress is set up for the fixture's
        // player id.
        f = LessonPlayerFixture::fresh();
        QVERIFY(f->startOnMain());
        f->installCourse();
        QVXMainWindowController::wController().showMain();
    }
    void cleanup() {
        // The shared lesson stores are taken down before the fixture goes, since the progress
        // store writes into a temporary folder that the fixture owns and that is removed with it.
        f->stopLessons();
        f.reset();
    }

    // The texts under the board: the player's line only with a contract, its "played by" only
    // with a declarer, an empty comment as good as none.
    void texts_data() {
        QTest::addColumn<QString>("bids");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("contractPlayer");
        // QtTest compares the type of a streamed value with the column's, so the rows write these
        // numbers with LL to match qint64.
        QTest::addColumn<qint64>("declarerPlayer");
        QTest::addColumn<bool>("myResult");
        // Counts how often "played by" stands in the result paragraph: once for the expected
        // result, and once more when the player's own line names a declarer.
        QTest::addColumn<int>("playedBy");
        QTest::newRow("everything") << "Open {S}."
                                    << "Draw trumps."
                                    << "3N" << 2LL << true << 2;
        // A declarer is given here although the contract is missing, which shows that it is the
        // contract that decides about the player's line.
        QTest::newRow("no player contract") << "Open."
                                            << "Draw."
                                            << "" << 2LL << false << 1;
        // A withdrawn deal: the server's contract text is empty, and no declarer.
        QTest::newRow("player contract unreadable") << "Open."
                                                    << "Draw."
                                                    << "-" << -1LL << false << 1;
        // The player's line is there but names nobody, so the one "played by" left is that of the
        // expected result.
        QTest::newRow("declarer unknown") << "Open."
                                          << "Draw."
                                          << "3N" << -1LL << true << 1;
        QTest::newRow("empty comments") << ""
                                        << ""
                                        << "3N" << 2LL << true << 2;
        // Tags, %1 and %@ have to come out unchanged: the text must be treated neither as rich
        // text nor as a format string.
        QTest::newRow("markup stays text") << "<b>Open</b> %1 %@"
                                           << "<a href='x'>x</a>"
                                           << "" << -1LL << false << 1;
    }
    void texts() {
        QFETCH(QString, bids);
        QFETCH(QString, cards);
        QFETCH(QString, contractPlayer);
        QFETCH(qint64, declarerPlayer);
        QFETCH(bool, myResult);
        QFETCH(int, playedBy);
        const DealCommentPtr c = comment(bids, cards, contractPlayer, declarerPlayer);
        // The field is a centred heading followed by the text as a paragraph of its own, so an
        // empty comment leaves the heading alone.
        const QList<AttributedText> bidsField = DealCommentText::bids(c.get());
        QCOMPARE(bidsField.size(), bids.isEmpty() ? 1 : 2);
        QCOMPARE(bidsField.first().text(), L(QStringLiteral("bidsComments")));
        QCOMPARE(bidsField.first().alignment(), Qt::AlignHCenter);
        if (!bids.isEmpty()) {
            QCOMPARE(bidsField.last().alignment(), Qt::AlignLeft);
            // Suit tags become pictures; everything else is shown as sent.
            QString shown = bids;
            // A picture takes the place of one character in the text, the object replacement
            // character. "Open {S}." is thus expected as "Open ", that character and a full stop.
            shown.replace(QStringLiteral("{S}"), QString(QChar::ObjectReplacementCharacter));
            QCOMPARE(bidsField.last().text(), shown);
        }
        const QList<AttributedText> cardsField = DealCommentText::cards(c.get());
        // Result paragraph, heading, then the text, which is left out when empty: three entries or
        // two.
        QCOMPARE(cardsField.size(), cards.isEmpty() ? 2 : 3);
        const QString result = cardsField.first().text();
        QVERIFY2(result.startsWith(L(QStringLiteral("expectedResult")) + QStringLiteral(": ")),
                 qPrintable(result));
        QCOMPARE(result.contains(L(QStringLiteral("My result:"))), myResult);
        // With an empty argument the phrase comes without a name, so it is found whoever the
        // declarer is.
        QCOMPARE(result.count(LF(QStringLiteral("playedBy"), QString())), playedBy);
        // North comes from the deal's declarer N, so it is expected in each row, even in those
        // without a player's contract.
        QVERIFY(result.contains(LF(QStringLiteral("playedBy"), L(QStringLiteral("North")))));
        QCOMPARE(cardsField.at(1).text(), L(QStringLiteral("cardsComments")));
        if (!cards.isEmpty())
            QCOMPARE(cardsField.last().text(), cards);
        // No comment at all gives no paragraphs, not even the headings that an empty comment
        // keeps.
        QVERIFY(DealCommentText::bids(nullptr).isEmpty() && DealCommentText::cards(nullptr).isEmpty());
    }

    void widths_data() {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("expected");
        // The two rows sit on both sides of the limit. Up to 750 the comment is as wide as the
        // board, 460 here.
        QTest::newRow("750: the board's") << 750 << 460;
        QTest::newRow("751: three quarters") << 751 << 750;
    }
    void widths() {
        QFETCH(int, root);
        QFETCH(int, expected);
        // The 750 expected for a root of 751 is three quarters of the second argument, 1000; that
        // it equals the limit for the root is a coincidence of the numbers chosen.
        QCOMPARE(QVXDealCommentViewController::commentWidth(root, 1000, 460), expected);
    }

    // The three button modes, the next button's title and where it leads.
    void buttons_data() {
        QTest::addColumn<bool>("showButtons");
        QTest::addColumn<bool>("showClose");
        QTest::addColumn<bool>("lastDeal");
        QTest::addColumn<qint64>("played"); // -1: no author
        QTest::addColumn<QString>("btn2Title");
        // Where a click on the second button leads: a new table, a warning, back to the screen
        // before, or nowhere. An empty outcome means there is no button to click.
        QTest::addColumn<QString>("outcome");
        // The author has 5 of 5 played, yet the button must still ask for a table: the counts
        // matter only on the last deal of a tournament.
        QTest::newRow("next deal, whatever the counts") << true << false << false << 5LL << "Next Deal"
                                                        << "table";
        QTest::newRow("last deal, one left") << true << false << true << 4LL << "Next Tournament"
                                             << "table";
        // With 5 of 5 played the screen must warn by itself, without asking the server for a
        // tournament.
        QTest::newRow("last deal, none left") << true << false << true << 5LL << "Next Tournament"
                                              << "warning";
        QTest::newRow("no author") << true << false << true << -1LL << "Next Tournament"
                                   << "nothing";
        QTest::newRow("close only") << false << true << false << 0LL << "Close"
                                    << "back";
        QTest::newRow("no buttons") << false << false << false << -1LL << ""
                                    << "";
    }
    void buttons() {
        QFETCH(bool, showButtons);
        QFETCH(bool, showClose);
        QFETCH(bool, lastDeal);
        QFETCH(qint64, played);
        QFETCH(QString, btn2Title);
        QFETCH(QString, outcome);
        // Shown first so that Close has a known screen to go back to.
        auto* before = new ArchiveStub;
        LessonPlayerFixture::main()->showViewController(before);
        DealCommentSetup setup;
        setup.dealID = QStringLiteral("A2-D1");
        setup.comment = comment("Open.", "Draw.", "3N", 2);
        setup.showButtons = showButtons;
        setup.showCloseButton = showClose;
        setup.isLastDeal = lastDeal;
        // A negative count leaves the author unset, which is a case of its own and not the same as
        // an author with nothing played.
        if (played >= 0)
            setup.author = author(played, 5);
        QVXDealCommentViewController* screen = open(setup);
        QVERIFY(screen);
        QTRY_VERIFY(screen->isVisible());
        QCOMPARE(screen->titleLabel()->text(), L(QStringLiteral("Comments")));
        const bool full = showButtons;
        // The button is tested for null first, because a mode without it need not create it. The
        // second button is used without such a check, as it must exist in the three modes.
        QCOMPARE(screen->btnReplay() && screen->btnReplay()->isVisible(), full);
        QCOMPARE(screen->btn1() && screen->btn1()->isVisible(), full);
        QCOMPARE(screen->btn2()->isVisible(), full || showClose);
        // QRect::bottom() is the last row inside the rectangle, so a scroll view that fills the
        // screen ends at height minus one.
        if (outcome.isEmpty()) {
            // No room taken below the scroll view.
            QCOMPARE(screen->scrollView()->geometry().bottom(), screen->height() - 1);
            return;
        }
        QCOMPARE(screen->btn2()->title(), L(btn2Title));
        // Close stands centred in a strip with 4 pixels above and below it. On a screen 800 high
        // its rows are 746 to 795 and the scroll view ends at 741: 746 - 741 - 1 = 4 and 799 - 795
        // = 4.
        if (showClose) {
            QCOMPARE(screen->btn2()->size(), QSize(300, 50));
            QCOMPARE(screen->btn2()->geometry().top() - screen->scrollView()->geometry().bottom() - 1, 4);
            QCOMPARE(screen->height() - 1 - screen->btn2()->geometry().bottom(), 4);
            QCOMPARE(screen->btn2()->geometry().center().x(), screen->rect().center().x());
        }
        // Counted before the click, so the checks below look at what the click added and not at
        // what the session had already sent.
        const qsizetype asked = f->local->server().requestsTo("tournament", "playTournamentCommented").size();
        QTest::mouseClick(screen->btn2(), Qt::LeftButton);
        if (outcome == QLatin1String("table")) {
            QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f->wc().currentViewController()), 5000);
            const auto sent = f->local->server().requestsTo("tournament", "playTournamentCommented");
            QCOMPARE(sent.size(), asked + 1);
            QCOMPARE(sent.last().json().value("authorID").toString(), QStringLiteral("A2"));
            QCOMPARE(dynamic_cast<TableStub*>(f->wc().currentViewController())->setup.author, setup.author);
        } else if (outcome == QLatin1String("warning")) {
            // The popup is matched by its localized text, so another error message would not pass
            // for this one.
            QTRY_VERIFY(popup());
            QCOMPARE(popup()->explStr, L(QStringLiteral("errorNoMoreCommentedTournaments")));
        } else if (outcome == QLatin1String("back")) {
            // Checked without polling: Close has to bring the former screen back within the click
            // itself.
            QCOMPARE(LessonPlayerFixture::content(), before);
        } else {
            // Replay and next need the author; the ranking does not.
            QTest::mouseClick(screen->btnReplay(), Qt::LeftButton);
            QVERIFY(!popup());
            QTest::mouseClick(screen->btn1(), Qt::LeftButton);
            QTRY_VERIFY(DealResultStub::last);
            QCOMPARE(DealResultStub::last->category, 9);
            QCOMPARE(DealResultStub::last->dealID, std::optional<QString>(QStringLiteral("A2-D1")));
        }
        // Gives a request that should not have been made the time to reach the server before the
        // count is compared.
        QTest::qWait(20);
        QCOMPARE(f->local->server().requestsTo("tournament", "playTournamentCommented").size(),
                 asked + (outcome == QLatin1String("table") ? 1 : 0));
        // A hold taken for the request must be released again on each of these paths, including
        // those that end without a table.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    // Play again offers the card play alone only after the player's own auction: a passed deal had
    // no card play, and a forfeit, which comes without the player's contract, kept no auction.
    void replayChoices_data() {
        QTest::addColumn<QString>("contractPlayer");
        QTest::addColumn<bool>("cardsOnly");
        QTest::newRow("contract") << "3N" << true;
        QTest::newRow("passed") << "PA" << false;
        QTest::newRow("forfeit") << "" << false;
    }
    void replayChoices() {
        QFETCH(QString, contractPlayer);
        QFETCH(bool, cardsOnly);
        // The buttons are not asked for here, so the test also relies on the setup's defaults
        // showing Replay.
        DealCommentSetup setup;
        setup.dealID = QStringLiteral("A2-D1");
        setup.comment = comment("Open.", "Draw.", contractPlayer, contractPlayer.size() > 2 ? 2 : -1);
        setup.author = author(1, 5);
        QVXDealCommentViewController* screen = open(setup, {800, 600});
        QVERIFY(screen);
        QTRY_VERIFY(screen->btnReplay() && screen->btnReplay()->isVisible());
        QTest::mouseClick(screen->btnReplay(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QStringList titles;
        for (const QVXPopupButtonDataPtr& b : popup()->btnDatas)
            titles << b->title();
        // The card play goes between the full replay and Cancel. The order is part of the check,
        // and the road test below picks its choice by that position.
        QStringList expected{L(QStringLiteral("replayDeal")), L(QStringLiteral("Cancel"))};
        if (cardsOnly)
            expected.insert(1, L(QStringLiteral("replayCards")));
        QCOMPARE(titles, expected);
        f->wc().closePopup();
    }

    // The hands in their boxes at both window sizes: every index inside its box, each covered card
    // showing no more than its index strip (a wider strip cuts through its pips), and the player's
    // result clear of the Close button.
    void handsInTheirBoxes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void handsInTheirBoxes() {
        QFETCH(QSize, size);
        DealCommentSetup setup;
        setup.dealID = QStringLiteral("A1-D1");
        // One letter per card naming the seat that holds it: 4 letters repeated 13 times make 52
        // cards, 13 for each hand.
        setup.comment = comment("Open.", "Draw.", "3N", 2, QStringLiteral("NESW").repeated(13));
        setup.showCloseButton = true;
        QVXDealCommentViewController* screen = open(setup, size);
        QVERIFY(screen);
        // The board carries a graphics effect while it fades in; its removal marks the end of the
        // fade.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->board()->graphicsEffect(), 5000);
        QCOMPARE(screen->hands().size(), 4);
        for (HandDisplay* hand : screen->hands()) {
            // Ends the dealing animation at once, so that the cards are measured at their final
            // places.
            hand->animator()->finish();
            QCOMPARE(hand->cards().size(), 13);
            const QGraphicsView* view = hand->cards().first()->scene()->views().first();
            QList<const CardView*> stack; // bottom first
            // Ascending order lists the items from the bottom of the stack upwards, so the cards
            // after a given one are those lying over it. Items that are not cards are dropped by
            // the cast.
            for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder))
                if (auto* card = qgraphicsitem_cast<CardView*>(item))
                    stack << card;
            const QString seat = QStringLiteral("seat %1").arg(hand->playerPosition());
            for (qsizetype i = 0; i < stack.size(); ++i) {
                const CardView* card = stack.at(i);
                const QRect rect = view->mapFromScene(card->mapToScene(card->boundingRect())).boundingRect();
                // Both corners are checked, since either index may be the one that a neighbouring
                // card leaves uncovered.
                for (int corner = 0; corner < 2; ++corner)
                    QVERIFY2(view->rect().contains(indexOnView(card, view, corner)),
                             qPrintable(seat + QStringLiteral(": ") + card->description()));
                // The top card has nothing over it, so it has no strip to measure; its indexes
                // were still checked above.
                if (i == stack.size() - 1)
                    break;
                // Starts from the whole card and takes away the rectangle of each card above it,
                // not just the next one, which leaves what the player really sees.
                QRegion shown(rect);
                for (const CardView* above : stack.mid(i + 1))
                    shown -= view->mapFromScene(above->mapToScene(above->boundingRect())).boundingRect();
                // The index reads, and the strip left of the card is no wider than a fifth of it.
                QVERIFY2(shown.contains(indexOnView(card, view, 0)) ||
                             shown.contains(indexOnView(card, view, 1)),
                         qPrintable(seat + QStringLiteral(" covered: ") + card->description()));
                // The shorter side is the card's width whether it stands upright or lies on its
                // side, and the same holds for the strip below. A card 72 pixels wide may show at
                // most 16: a fifth is 14.4, rounded up to 15, plus one pixel for the rounding to
                // view coordinates.
                const int along = std::min(rect.width(), rect.height());
                const QRect strip = shown.boundingRect();
                QVERIFY2(std::min(strip.width(), strip.height()) <= std::ceil(0.2 * along) + 1,
                         qPrintable(seat + QStringLiteral(": %1 of %2")
                                               .arg(std::min(strip.width(), strip.height()))
                                               .arg(along)));
            }
        }
        // The auction's rows stand apart: no call reaches down beside the calls of the next row.
        QList<QRect> calls;
        for (const BidViewX* view : screen->sequence()->bidViews())
            calls << view->geometry();
        // The default bid list has six entries, and each must have its own view.
        QCOMPARE(calls.size(), 6);
        // Compares each pair both ways. Equal tops mean the same row; a view that starts lower
        // must start below the other's last pixel. Beside a call covering rows 0 to 29, a top of 0
        // or 30 passes and 20 fails.
        for (const QRect& upper : std::as_const(calls))
            for (const QRect& lower : std::as_const(calls))
                QVERIFY2(lower.top() <= upper.top() || lower.top() > upper.bottom(),
                         qPrintable(QStringLiteral("%1 reaches %2").arg(upper.bottom()).arg(lower.top())));
        // Scrolled to the end, the player's result reads above Close.
        screen->scrollView()->verticalScrollBar()->setValue(
            screen->scrollView()->verticalScrollBar()->maximum());
        // The first paragraph under the board: the expected result and the player's.
        QWidget* line = screen->commentCards()->layout()->itemAt(0)->widget();
        QVERIFY(line);
        // Both rectangles are brought into the screen's coordinates, because the line sits in the
        // scrolled content and the button outside it.
        const QRect shownLine(line->mapTo(screen, QPoint(0, 0)), line->size());
        const QRect viewport(screen->scrollView()->viewport()->mapTo(screen, QPoint(0, 0)),
                             screen->scrollView()->viewport()->size());
        QVERIFY(viewport.contains(shownLine));
        QVERIFY(!shownLine.intersects(screen->btn2()->geometry()));
        QVERIFY(screen->btn2()->isVisible());
    }

    void longAuctionShowsEveryCall_data() { handsInTheirBoxes_data(); }
    // An auction of four rows: every call stands inside the auction's view, the opening one too.
    void longAuctionShowsEveryCall() {
        QFETCH(QSize, size);
        DealCommentSetup setup;
        setup.dealID = QStringLiteral("A1-D1");
        // The entries end with the seat that calls, so 1CN is 1C by N. The 12 entries make the
        // auction taller than the default one of six.
        setup.comment = comment("Open.", "Draw.", "4S", 0, QStringLiteral("NESW").repeated(13),
                                QStringLiteral("1CN-PAE-1SS-PAW-2SN-PAE-3SS-PAW-4SN-PAE-PAS-PAW"));
        setup.showCloseButton = true;
        QVXDealCommentViewController* screen = open(setup, size);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->board()->graphicsEffect(), 5000);
        // Measured against the auction's own scroll area without scrolling it, so a call that
        // could be reached only by scrolling fails the test.
        const QWidget* viewport = screen->sequence()->scrollView()->viewport();
        const QList<BidViewX*> calls = screen->sequence()->bidViews();
        QCOMPARE(calls.size(), 12);
        for (const BidViewX* call : calls) {
            const QRect shown(call->mapTo(viewport, QPoint(0, 0)), call->size());
            QVERIFY2(viewport->rect().contains(shown),
                     qPrintable(call->bid()->toString().value_or(QString())));
        }
    }

    // A commented deal played to its end: the table fetches the author's comment and shows it in
    // the main screen; the replay of the card play, the next deal and the ranking go on from it.
    void commentedDealRoad() {
        // Taken from the server's own list, so that the id is one it has comments for.
        const AuthorCommentsPtr by =
            AuthorComments::fromDictionary(LocalModeRoutes::authors().at(1).toObject());
        const std::optional<TableTournament> answer = started([&](auto done) {
            QVCore::sharedCore().starters().playCommentedDealsTournament(by->authorID(), done);
        });
        QPointer<GameViewControllerX> table = finishedTable(answer, by);
        QVERIFY(table);
        f->wc().showViewController(table);
        // Called directly, in place of the player leaving the finished table; the comment is then
        // fetched from the server, hence the polling.
        table->loadNextScreen();
        QTRY_VERIFY_WITH_TIMEOUT(shownComment(), 5000);
        QCOMPARE(f->wc().currentViewController(), f->wc().mainViewController());
        QCOMPARE(f->wc().activityHolds(), 0);
        QVXDealCommentViewController* screen = shownComment();
        const QString dealID = answer->currentDeal()->dealID().value_or(QString());
        QCOMPARE(screen->setup().dealID, dealID);
        QCOMPARE(screen->setup().author, by);
        QVERIFY(!screen->setup().isLastDeal);
        // The expected texts come from the server's own source for the same author and deal. Only
        // the first 20 characters are compared, which works as long as no suit tag stands among
        // them, since the screen replaces tags with pictures.
        const local::LocalCommentRoutes::Comments texts =
            local::LocalCommentRoutes::commentsFor(by->authorID(), answer->currentDeal()->index());
        QVERIFY(screen->bidsText().contains(texts.bids.left(20)));
        QVERIFY(screen->cardsText().contains(texts.cards.left(20)));
        // Shown without being stacked.
        QCOMPARE(LessonPlayerFixture::main()->getPreviousViewController(), nullptr);
        // Faded in, then every hand laid out face up, North on top.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->board()->graphicsEffect(), 5000);
        QCOMPARE(screen->hands().size(), 4);
        for (HandDisplay* hand : screen->hands()) {
            QCOMPARE(hand->cards().size(), 13);
            for (CardView* card : hand->cards())
                QVERIFY(card->frontVisible());
        }
        QCOMPARE(screen->hands().first()->playerNumber(), 0);
        QVERIFY(screen->sequence()->deal());
        shots(QStringLiteral("dealcomment_full"));

        // The card play again: the popup's second choice.
        QTest::mouseClick(screen->btnReplay(), Qt::LeftButton);
        // Three choices mean that the card play is on offer; the one at index 1 is clicked,
        // between the full replay and Cancel.
        QTRY_VERIFY(popup() && popup()->btnArray().size() == 3);
        QTest::mouseClick(popup()->btnArray().at(1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f->wc().currentViewController()), 5000);
        const auto replays = f->local->server().requestsTo("game", "replay");
        QVERIFY(!replays.isEmpty());
        QCOMPARE(replays.last().json().value("categoryID").toInteger(), 9);
        // Skipping the bids is what makes the replay one of the card play alone; the full replay
        // goes through the same popup.
        QCOMPARE(replays.last().json().value("skipBids").toBool(), true);
        QCOMPARE(dynamic_cast<TableStub*>(f->wc().currentViewController())->setup.author, by);

        // The next deal of the author.
        f->wc().showMain();
        // The comment screen stayed in the main screen while the table was over it, so the same
        // object comes back and its buttons can go on being used.
        QCOMPARE(shownComment(), screen);
        QTest::mouseClick(screen->btn2(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f->wc().currentViewController()), 5000);
        const auto* next = dynamic_cast<TableStub*>(f->wc().currentViewController());
        QCOMPARE(next->setup.author, by);
        // Differing ids show that the author's tournament moved on and did not hand out the deal
        // just played.
        QVERIFY(next->setup.deal && next->setup.deal->dealID() != answer->currentDeal()->dealID());

        // The deal's ranking takes the comment's place.
        f->wc().showMain();
        QTest::mouseClick(screen->btn1(), Qt::LeftButton);
        QTRY_VERIFY(DealResultStub::last);
        // The ranking replaces the comment inside the main screen rather than opening at window
        // level as the tables do.
        QCOMPARE(LessonPlayerFixture::content(), DealResultStub::last.data());
        QCOMPARE(DealResultStub::last->category, 9);
        QCOMPARE(DealResultStub::last->dealID, std::optional<QString>(dealID));
        QCOMPARE(DealResultStub::last->closedOrPlayed, std::optional<bool>(true));
        QCOMPARE(DealResultStub::last->author, by);
        QCOMPARE(f->wc().activityHolds(), 0);
    }

    // A deal the player ends by a claim: the result under the comment counts the claimed tricks,
    // as the table did.
    void claimedTricksCount_data() {
        QTest::addColumn<bool>("lesson");
        QTest::newRow("practice deal") << true;
        QTest::newRow("commented deal") << false;
    }
    void claimedTricksCount() {
        QFETCH(bool, lesson);
        // Practice deals have no author; the lesson info added to the setup further down takes
        // that role.
        const AuthorCommentsPtr by =
            lesson ? nullptr : AuthorComments::fromDictionary(LocalModeRoutes::authors().at(1).toObject());
        const std::optional<TableTournament> answer = started([&](auto done) {
            if (lesson)
                QVCore::sharedCore().starters().playLearningTournament(QStringLiteral("KB1-1-1"), done);
            else
                QVCore::sharedCore().starters().playCommentedDealsTournament(by->authorID(), done);
        });
        QVERIFY(answer && answer->gameID());
        // The claim is made straight on the server, before any table exists, so the table and the
        // comment have to learn the count from the server's record.
        const qint64 tricks = playToAClaim(*answer->gameID());
        QVERIFY(tricks >= 0);
        GameTableSetup setup = GameTableOpening::setupFor(*answer, by);
        if (lesson)
            setup.lessonDealInfo = QJsonObject{
                {"kursa", "KB1"}, {"lang", "EN"}, {"chapter", 1}, {"dealIndex", 9}, {"numDealInChapter", 10}};
        QPointer<GameViewControllerX> table =
            GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        table->setInfoPopup([](const QString&, const QString&, const QString&, std::function<void()>) {});
        f->wc().showViewController(table);
        table->loadNextScreen();
        QTRY_VERIFY_WITH_TIMEOUT(shownComment(), 5000);
        const DealCommentPtr shown = shownComment()->setup().comment;
        QVERIFY(shown && shown->contractPlayer());
        // The count must hold the tricks given by the claim as well as those played out; without
        // them a deal with 7 won and 2 claimed would show 7.
        QCOMPARE(shown->nbTricksPlayer(), tricks);
        // Cuts out the rest of the player's own line. Searching the whole text could find the
        // number in the expected result, which stands in the same paragraph.
        const QString line =
            shownComment()->cardsText().section(L(QStringLiteral("My result:")), 1).section('\n', 0, 0);
        QVERIFY2(line.contains(BridgeHelper::GetStringForNbLev(tricks, *shown->contractPlayer())),
                 qPrintable(line));
    }

    // A comment that cannot be fetched does not leave the player on the finished table.
    void failedFetchLeavesTheTable_data() {
        QTest::addColumn<bool>("lesson");
        QTest::newRow("commented deal") << false;
        QTest::newRow("practice deal") << true;
    }
    void failedFetchLeavesTheTable() {
        QFETCH(bool, lesson);
        const QString call =
            lesson ? QStringLiteral("getLearningDealCommented") : QStringLiteral("getDealCommented");
        // Queued before the game starts and tied to this one call by name, so starting and
        // finishing the deal are still answered normally. The two kinds of deal fetch their
        // comments through different calls.
        f->local->server().enqueueAnswer("tournament", call,
                                         ScriptedAnswer::exception("COMMON_INTERNAL", "down"));
        const AuthorCommentsPtr by = lesson ? nullptr : author(0, 5);
        const std::optional<TableTournament> answer = started([&](auto done) {
            if (lesson)
                QVCore::sharedCore().starters().playLearningTournament(QStringLiteral("KB1-1-1"), done);
            else
                QVCore::sharedCore().starters().playCommentedDealsTournament(QStringLiteral("A2"), done);
        });
        QPointer<GameViewControllerX> table = finishedTable(answer, by);
        QVERIFY(table);
        f->wc().showViewController(table);
        table->loadNextScreen();
        // The table must give way although there is nothing to show: the main screen returns, a
        // popup tells the player, and no comment screen is opened with empty content.
        QTRY_COMPARE_WITH_TIMEOUT(f->wc().currentViewController(), f->wc().mainViewController(), 5000);
        QTRY_VERIFY(popup());
        QVERIFY(!shownComment());
        QCOMPARE(f->wc().activityHolds(), 0);
    }

    // A practice deal of the course played to its end is finished in the progress, on file and on
    // the server, and its comment comes with Close alone, which leads back to the chapter.
    void practiceDealRoad() {
        auto* chapter = new ArchiveStub; // the chapter's deal selector the deal was started from
        LessonPlayerFixture::main()->showViewController(chapter);
        // The course, chapter and deal index given here are the keys under which the progress is
        // looked up below, in the local store and on the server.
        const QJsonObject lesson{
            {"kursa", "KB1"}, {"lang", "EN"}, {"chapter", 1}, {"dealIndex", 2}, {"numDealInChapter", 4}};
        const std::optional<TableTournament> answer = started([&](auto done) {
            QVCore::sharedCore().starters().playLearningTournament(QStringLiteral("KB1-1-1"), done);
        });
        QPointer<GameViewControllerX> table = finishedTable(answer, nullptr, lesson);
        QVERIFY(table);
        f->wc().showViewController(table);
        table->loadNextScreen();
        // Checked at once, without polling: the local progress has to be written within
        // loadNextScreen() and must not depend on the server's answer.
        QCOMPARE(LinHelper::sharedInstance().getStatusForLinDeal("KB1", 1, 2), LinHelper::kStatusFinished);
        // The server's copy follows by a request of its own, so it is polled; -1 stands for no
        // status recorded yet.
        QTRY_COMPARE_WITH_TIMEOUT(
            local::LocalLearningRoutes::status(*f->account, QStringLiteral("KB1"), 1, 2).value_or(-1), 2LL,
            5000);
        QTRY_VERIFY_WITH_TIMEOUT(shownComment(), 5000);
        QVXDealCommentViewController* screen = shownComment();
        QCOMPARE(f->wc().currentViewController(), f->wc().mainViewController());
        // Here the comment is stacked on the chapter, so Close has somewhere to return to. The
        // commented deal's screen, by contrast, has no previous controller.
        QCOMPARE(LessonPlayerFixture::main()->getPreviousViewController(), chapter);
        // The other two buttons must not exist at all in this mode, not merely be hidden.
        QVERIFY(!screen->btnReplay() && !screen->btn1());
        QCOMPARE(screen->btn2()->title(), L(QStringLiteral("Close")));
        QVERIFY(screen->cardsText().contains(L(QStringLiteral("expectedResult"))));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->board()->graphicsEffect(), 5000);
        shots(QStringLiteral("dealcomment_close"));
        QTest::mouseClick(screen->btn2(), Qt::LeftButton);
        // The same chapter object is expected back, not a newly made one.
        QCOMPARE(LessonPlayerFixture::content(), chapter);
        QCOMPARE(f->wc().activityHolds(), 0);
    }
};

// Creates the application object and runs the private slots, with init() and cleanup() around each
// test. The moc output is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestDealComment)
#include "tst_dealcomment.moc"
