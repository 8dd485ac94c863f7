/*
 * Runs a client and a local server together and plays bridge deals through the client's services,
 * with the server's robots in the other seats. A request goes out through a service call and its
 * answer is awaited, while game events come back separately through the notification centre and
 * are gathered in lists by game id. The helpers join the two: they act for the user, then wait
 * until the events say that the user is to act again or that the deal has ended. The tests compare
 * what the client received with the server's live game and with its stored record. The order sign
 * in, start a table, start the game, act holds throughout, because robots move only once the game
 * is started.
 */
#include "LocalServerFixture.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalModeStore.h"

#include "calls/GameService.h"
#include "calls/ResultService.h"
#include "calls/TeamService.h"
#include "calls/TournamentService.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "events/QVEventField.h"
#include "model/Card.h"
#include "model/Hand.h"
#include "model/Table.h"
#include "platform/NotificationCenter.h"
#include "records/Tournament.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// One game event cut down to what the tests compare. For a turn event data is a seat letter, for
// END_GAME it is the score as text.
struct SeenEvent {
    QString type;
    QString data;
    qint64 step = 0;
};

// The outcome of one call through the client's services.
struct Outcome {
    // Counts the answers instead of flagging one, so that the wait for exactly 1 also notices a
    // handler that ran twice.
    int calls = 0;
    bool ok = false;
    // Stays 0 when no error came. A request that was answered with a plain false therefore shows
    // as ok false with code 0, which is how a declined claim differs from a refused action.
    qint64 code = 0;
};

} // namespace

// The client's game calls and event channel playing deals against the local server's robots.
class TestLocalGame : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Serves only as the identity under which the notification observer is registered, so that
    // cleanup can remove that one registration.
    QObject m_observer;
    // A game with no entry yet reads as an empty list through value(), which is why the helpers
    // can ask about a game before its first event.
    QHash<QString, QList<SeenEvent>> m_events; // by game id, as dispatched to the client

    // Makes the account, signs a new client in and opens its event channel; null when the sign-in
    // fails. It may be called twice for one pseudo, as the reopening test does to get a new
    // session for the same player.
    std::unique_ptr<LocalClient> signedIn(const QString& pseudo, EventManager::Mode mode) {
        m_f->account(pseudo, QStringLiteral("pw"));
        auto client = m_f->client();
        if (!m_f->signIn(*client, pseudo, QStringLiteral("pw")))
            return nullptr;
        // The channel is opened after the sign-in, since events are delivered to a session.
        m_f->startEvents(*client, mode);
        return client;
    }

    // Asks for a training table and waits for the answer. The result is empty when the service
    // reported none, so callers test it before they read the game id. Asking does not start the
    // game: that takes startGame.
    std::optional<TableTournament> startTraining(LocalClient& client) {
        std::optional<TableTournament> answer;
        int calls = 0;
        TournamentService(*client.server)
            .playTrainingTournamentWithConventionProfile(
                0, QString(), 0, QString(), 1, [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
                    ++calls;
                    answer = t;
                });
        // The QTRY macros leave the enclosing function with a bare return on failure, which a
        // function with a result cannot do. Wrapping the macro in a void lambda called on the spot
        // keeps it usable; a timeout is still recorded as a test failure, and the helper then
        // returns what it has.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return answer;
    }

    // Runs one call of the game service and waits for its answer.
    Outcome call(const std::function<void(GameService&, GameService::BoolHandler)>& send,
                 LocalClient& client) {
        Outcome out;
        // The service lives on this stack frame, so it stays alive while the wait below runs the
        // event loop.
        GameService service(*client.server);
        send(service, [&out](bool result, const ErrorPtr& error) {
            ++out.calls;
            // Both conditions count: a false result without an error and a result that comes with
            // an error are equally not ok.
            out.ok = result && !error;
            out.code = error ? error->code() : 0;
        });
        [&] { QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 5000); }();
        return out;
    }
    // Sends a call together with the step the server's game stands at. An id the server does not
    // know gets step 0, so that the request still goes out and its refusal can be tested.
    Outcome bid(LocalClient& c, const QString& gameID, const QString& bid) {
        const LocalGame* game = m_f->local.gameRoutes().game(gameID);
        const qint64 step = game ? game->step() : 0;
        return call([&](GameService& s, GameService::BoolHandler h) { s.playBid(bid, gameID, step, h); }, c);
    }
    // Plays a card for whichever seat the user controls at that moment, the dummy's included;
    // unlike a call, it carries no step.
    Outcome card(LocalClient& c, const QString& gameID, const QString& card) {
        return call([&](GameService& s, GameService::BoolHandler h) { s.playCard(card, gameID, h); }, c);
    }
    // The number of tricks is what the user claims for the own side: 0 gives up all that remain.
    Outcome claim(LocalClient& c, const QString& gameID, qint64 tricks) {
        return call(
            [&](GameService& s, GameService::BoolHandler h) { s.claimWithNumTricks(tricks, gameID, 0, h); },
            c);
    }
    Outcome startGame(LocalClient& c, const QString& gameID) {
        return call(
            [&](GameService& s, GameService::BoolHandler h) {
                s.startGameWithGameID(gameID, 0, QString(), 0, QString(), h);
            },
            c);
    }

    // The player behind the client's session, or 0 when the session has none.
    qint64 playerOf(const LocalClient& c) const {
        return m_f->state().playerForSession(c.sessionID()).value_or(0);
    }
    // True when the client has been told that the user must act, or that the deal is over. The
    // client's last event names the seat and the server's game says who controls it, so both sides
    // have to agree.
    bool userToAct(const QString& gameID) const {
        const QList<SeenEvent>& seen = m_events.value(gameID);
        if (seen.isEmpty())
            return false;
        // This comes before the lookup of the game because the server drops a finished game: asked
        // the other way round, the end of a deal would look like a missing game and the wait would
        // run out.
        if (seen.last().type == QLatin1String("END_GAME"))
            return true;
        const LocalGame* game = m_f->local.gameRoutes().game(gameID);
        if (!game || (seen.last().type != QLatin1String("CURRENT_PLAYER") &&
                      seen.last().type != QLatin1String("BEGIN_GAME")))
            return false;
        // The position in the string is the seat number: N is 0, E 1, S 2 and W 3. With the user
        // as declarer both S and N lead to the user's seat, since the user plays the dummy too.
        const qint64 seat = QStringLiteral("NESW").indexOf(seen.last().data);
        return game->controllerOf(seat) == LocalGameRoutes::kUserSeat && !game->robotMustAct();
    }
    // Waits until the client has seen the events up to the user's turn or the end of the game.
    bool waitForTurn(const QString& gameID, qsizetype seenBefore) {
        // seenBefore is the number of events counted before the action. Without it the event of
        // the previous turn would satisfy the wait at once: with 6 events seen before a card is
        // played, at least a seventh must arrive and the last one must give the user the turn.
        return qv::test::waitFor(
            [&] { return m_events.value(gameID).size() > seenBefore && userToAct(gameID); }, 5000);
    }
    // Judges by what the client has received, not by the server's state, so it can still be false
    // for a moment after the server has finished the game.
    bool over(const QString& gameID) const {
        const QList<SeenEvent>& seen = m_events.value(gameID);
        return !seen.isEmpty() && seen.last().type == QLatin1String("END_GAME");
    }
    // A card the seat to act may play, from the server's deal.
    static QString legalCard(const LocalGame& game) {
        // Takes the first card in the hand of the seat to act that the deal allows, so it follows
        // suit where it must. That seat may be the dummy. The string is empty when no card is
        // allowed.
        const Deal& deal = game.deal();
        const qint64 seat = deal.currentPlayer();
        for (const CardPtr& c : deal.playerCards(seat)->cards())
            if (deal.cardAllowedToBePlayed(c->color(), c->value(), seat))
                return c->toString();
        return QString();
    }
    // Starts a training deal and its game; the game id, empty on failure.
    QString beginTraining(LocalClient& client, QString* dealID = nullptr) {
        // Brings a new table to the user's first turn. Waiting with 0 events seen is enough here,
        // as the first event of the game already counts as new.
        const auto answer = startTraining(client);
        if (!answer || !answer->gameID())
            return QString();
        const QString gameID = *answer->gameID();
        if (!startGame(client, gameID).ok || !waitForTurn(gameID, 0))
            return QString();
        // The caller's string is written only on success, and becomes empty if the answer named no
        // deal.
        if (dealID)
            *dealID = answer->currentDeal() ? answer->currentDeal()->dealID().value_or(QString()) : QString();
        return gameID;
    }
    // The user's calls until the play starts: a grand slam at the first turn, then passes.
    bool bidGrandSlam(LocalClient& client, const QString& gameID) {
        // Bids 7N at the user's first turn and passes from then on. No bid can outrank 7N, so the
        // user's side gets the contract whatever the robots called before; a double can only
        // lengthen the auction by a round or so. True means the auction is behind, false that a
        // call failed, a turn did not come or the deal ended.
        bool bidden = false;
        for (int guard = 0; guard < 20 && !over(gameID); ++guard) {
            const LocalGame* game = m_f->local.gameRoutes().game(gameID);
            // A game that the server no longer holds also counts as past its auction here, so
            // callers look the game up again before they use it.
            if (!game || game->phase() != LocalGame::Phase::Auction)
                return true;
            // Counted before the call goes out, since the robots' answers may reach the client
            // before the call's own answer does.
            const qsizetype before = m_events.value(gameID).size();
            if (!bid(client, gameID, bidden ? QStringLiteral("PA") : QStringLiteral("7N")).ok)
                return false;
            bidden = true;
            if (!waitForTurn(gameID, before))
                return false;
        }
        return false;
    }

    // The user's passes until the auction is over; false when a call fails or the user's turn
    // does not come.
    bool passThroughout(LocalClient& client, const QString& gameID) {
        // The result is also true when the deal ended within the auction, for instance after four
        // passes: waitForTurn accepts END_GAME and the loop then stops. Callers therefore check
        // the phase, or over(), before they go on to play.
        for (int guard = 0; guard < 20 && !over(gameID); ++guard) {
            const LocalGame* game = m_f->local.gameRoutes().game(gameID);
            // Reached only while the client has seen no END_GAME, so a missing game is a failure
            // here, unlike in bidGrandSlam.
            if (!game)
                return false;
            if (game->phase() != LocalGame::Phase::Auction)
                return true;
            const qsizetype before = m_events.value(gameID).size();
            if (!bid(client, gameID, QStringLiteral("PA")).ok || !waitForTurn(gameID, before))
                return false;
        }
        return true;
    }
    // A deal's result summary as the client asks for it; none when no answer comes.
    std::optional<DealResultSummary> resultSummary(LocalClient& client, const QString& dealID) {
        // Empty both when the service answers without a summary and when the number of answers is
        // not exactly one.
        std::optional<DealResultSummary> summary;
        int answers = 0;
        ResultService(*client.server)
            .getDealResultSummaryWithDealID(dealID, 1, 5,
                                            [&](const std::optional<DealResultSummary>& r, const ErrorPtr&) {
                                                ++answers;
                                                summary = r;
                                            });
        if (!qv::test::waitFor([&] { return answers > 0; }, 5000) || answers != 1)
            return std::nullopt;
        return summary;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so each row gets
    // its own server, accounts and tournaments.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        // Events of an earlier row must go, because a new server may give out a game id that was
        // used before, and the waits count the events stored under an id.
        m_events.clear();
        NotificationCenter::defaultCenter().addObserver(
            kNotifGameEvent, &m_observer, [this](const Notification& n) {
                // The notification carries the event as a shared pointer inside a QVariant; one of
                // another type comes out null and is left aside.
                const QVEventPtr e = n.userInfo.value(QStringLiteral("event")).value<QVEventPtr>();
                if (!e || e->fields().size() < 2)
                    return;
                // The second field holds the event's type and data, hence the check for at least
                // two fields above. An event without a game id is filed under the empty string and
                // does not mix with a game's list.
                const QVEventFieldPtr type = e->fields().at(1);
                m_events[e->gameID().value_or(QString())].append(
                    {type->value().value_or(QString()), type->data().value_or(QString()), e->step()});
            });
    }
    void cleanup() {
        // The observer goes before the server and its state, so that nothing sent while they are
        // torn down reaches a callback into this object.
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        m_f.reset();
    }

    // The table answered must agree with the server's own game in seats, board, cards and seat to
    // act.
    void trainingStartAnswersATable() {
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        const auto answer = startTraining(*client);
        QVERIFY(answer && answer->gameID());
        const LocalGame* game = m_f->local.gameRoutes().game(*answer->gameID());
        QVERIFY(game);

        const TablePtr table = answer->table();
        QVERIFY(table && table->ID() > 0);
        QCOMPARE(table->leaderID(), playerOf(*client));
        // In seat order N, E, S, W: the robots have negative ids and the player sits South, at
        // index 2. The types follow the same pattern, 0 for the person and 1 for a robot.
        const qint64 ids[4] = {-2, -3, playerOf(*client), -4};
        for (qint64 seat = 0; seat < 4; ++seat) {
            QCOMPARE(table->getPlayer(seat)->playerID(), ids[seat]);
            QCOMPARE(table->getPlayer(seat)->type(), seat == 2 ? 0 : 1);
        }
        const TournamentPtr tournament = answer->tournament();
        QVERIFY(tournament && tournament->ID());
        QCOMPARE(tournament->categoryID(), qint64(1));
        QCOMPARE(tournament->dealCount(), LocalGameRoutes::kDealCount);
        QCOMPARE(tournament->dealIds().size(), LocalGameRoutes::kDealCount);

        const DealPtr deal = answer->currentDeal();
        QVERIFY(deal);
        // Deal indexes count from 1 while the list of ids counts from 0, so index 1 goes with the
        // first id.
        QCOMPARE(deal->dealID(), std::optional<QString>(tournament->dealIds().first()));
        QCOMPARE(deal->index(), qint64(1));
        QCOMPARE(deal->dealer(), game->board().dealer());
        QCOMPARE(deal->vulnerability(), game->board().vulnerability());
        // The client deciphers the very cards the robots hold.
        QCOMPARE(deal->distribution(), std::optional<QString>(game->board().distribution()));
        QCOMPARE(deal->currentPlayer(), game->currentPlayer());
        // Even when a robot is the dealer no call has been made yet: the robots wait for the game
        // to be started, which this test does not do.
        QCOMPARE(deal->playedBids().size(), 0);

        // Started again before it is played, the same game comes back.
        const auto again = startTraining(*client);
        QVERIFY(again);
        // An equal id shows that the second request did not open a second game beside the unplayed
        // one.
        QCOMPARE(again->gameID(), answer->gameID());
    }

    // One row for each way to open a table, with the category its tournament must carry. The mode
    // number selects the service call in the switch of the test.
    void everyModeStartsItsCategory_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("profile"); // the bidding profile sent, -1 for none
        QTest::newRow("series") << 0 << qint64(8) << qint64(2);
        QTest::newRow("lesson") << 1 << qint64(22) << qint64(4);
        // This request takes no bidding profile; the -1 is turned into the 0 that its answer must
        // show.
        QTest::newRow("partner training") << 2 << qint64(4) << qint64(-1);
        QTest::newRow("team") << 3 << qint64(12) << qint64(3);
        QTest::newRow("day tournament") << 4 << qint64(6) << qint64(1);
    }
    void everyModeStartsItsCategory() {
        QFETCH(int, mode);
        QFETCH(qint64, category);
        QFETCH(qint64, profile);
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        std::optional<TableTournament> answer;
        int calls = 0;
        // Shared by all the modes: each call hands its answer to the same two variables, so one
        // wait after the switch serves them all.
        const auto handler = [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
            ++calls;
            answer = t;
        };
        CoreServer& server = *client->server;
        switch (mode) {
        case 0:
            TournamentService(server).playTournamentSerie2WithConventionProfile(profile, QString(), 1,
                                                                                QString(), handler);
            break;
        case 1:
            TournamentService(server).playLearningTournamentWithChapterID(QStringLiteral("KB1-1-1"), profile,
                                                                          QString(), 1, QString(), handler);
            break;
        // The braces are needed because the locals declared here may not be jumped over by the
        // later case labels. Ann sends the challenge, Bea accepts it through her own session, and
        // only then does Ann open the table.
        case 2: {
            // Only a challenge the partner accepted opens its table.
            const auto partner = signedIn(QStringLiteral("Bea"), EventManager::Mode::webSocket);
            QVERIFY(partner);
            const auto created = LocalServerFixture::call(
                server, APIService::tournament, QStringLiteral("createChallenge"),
                QJsonObject{{"categoryID", 4},
                            {"partnerID", m_f->state().accounts().find(QStringLiteral("Bea"))->playerID},
                            {"settings", QStringLiteral("{}")}});
            QVERIFY(created.first);
            // The same id is used for the acceptance and for the table, which ties the two
            // players' requests together.
            const qint64 challenge = created.first->value("challengeID").toInteger();
            QVERIFY(LocalServerFixture::call(*partner->server, APIService::tournament,
                                             QStringLiteral("setChallengeResponse"),
                                             QJsonObject{{"challengeID", challenge}, {"response", true}})
                        .first);
            TournamentService(server).playTournamentTrainingPartner(challenge, handler);
            break;
        }
        case 3:
            // Only a starter of a team in a division plays the team's tour.
            QVERIFY(m_f->local.teams().setMembership(
                m_f->state().accounts().find(QStringLiteral("Ann"))->playerID,
                local::LocalTeamStore::Membership{local::LocalTeamStore::teamID(1), false, false}));
            TeamService(server).playTeamTournamentWithConventionProfile(profile, QString(), 1, QString(),
                                                                        handler);
            break;
        default:
            TournamentService(server).playTournamentTimezoneWithTournamentID(
                local::LocalModeStore::dayTournamentID(0, 0), profile, QString(), 1, QString(), handler);
        }
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(answer && answer->tournament() && answer->gameID() && answer->currentDeal());
        QCOMPARE(answer->tournament()->categoryID(), category);
        // A profile of 2 must come back as 2, while the missing one, -1, is expected as max(-1, 0)
        // = 0.
        QCOMPARE(answer->conventionProfil(), std::max(profile, qint64(0)));
        // Only the partner-training table shows North as a person, whose robot then plays the dummy.
        QCOMPARE(m_f->local.gameRoutes().game(*answer->gameID())->declarerPlaysDummy(), mode == 2);
        if (mode == 4) {
            QCOMPARE(answer->tournament()->ID(),
                     std::optional<QString>(local::LocalModeStore::dayTournamentID(0, 0)));
            // The IMP list's tournament is scored in IMP though its play request names no scoring.
            QCOMPARE(answer->tournament()->RankingType(), qint64(2));
        }
        // Starting the game releases the robots. After it, in the modes other than the lesson, the
        // turn must reach the user through the event channel.
        QVERIFY(startGame(*client, *answer->gameID()).ok);
        // The lesson's practice deal is dealt by South, the user: no robot acts before.
        if (mode == 1)
            QCOMPARE(m_f->local.gameRoutes().game(*answer->gameID())->currentPlayer(),
                     LocalGameRoutes::kUserSeat);
        else
            QVERIFY(waitForTurn(*answer->gameID(), 0));
    }

    // The rows vary three things: the event channel, whether the user becomes declarer or only
    // defends, and whether the robots move at once or 10 ms apart. With a delay the events come
    // one by one instead of in a burst, which the waits have to cope with as well.
    void wholeDealToTheEnd_data() {
        QTest::addColumn<EventManager::Mode>("mode");
        QTest::addColumn<bool>("declare");
        QTest::addColumn<int>("robotDelay");
        QTest::newRow("declarer, socket") << EventManager::Mode::webSocket << true << 0;
        QTest::newRow("passing, polling") << EventManager::Mode::polling << false << 0;
        QTest::newRow("declarer, robots spaced out") << EventManager::Mode::webSocket << true << 10;
    }
    void wholeDealToTheEnd() {
        QFETCH(EventManager::Mode, mode);
        QFETCH(bool, declare);
        QFETCH(int, robotDelay);
        // Set before the game starts so that it covers the robots' first moves too.
        m_f->local.gameRoutes().setRobotDelay(robotDelay);
        const auto client = signedIn(QStringLiteral("Ann"), mode);
        QVERIFY(client);
        const auto answer = startTraining(*client);
        QVERIFY(answer && answer->gameID());
        const QString gameID = *answer->gameID();
        // A table that was only asked for sends nothing; the first event must come from the start
        // of the game and be BEGIN_GAME.
        QVERIFY(m_events.value(gameID).isEmpty());
        QVERIFY(startGame(*client, gameID).ok);
        QVERIFY(waitForTurn(gameID, 0));
        QCOMPARE(m_events.value(gameID).first().type, QStringLiteral("BEGIN_GAME"));

        // The bound only stops a deal that never ends. A declaring user plays at most 26 cards, 13
        // from each of two hands, plus a few calls, so 80 turns leave ample room.
        for (int guard = 0; guard < 80 && !over(gameID); ++guard) {
            const LocalGame* game = m_f->local.gameRoutes().game(gameID);
            QVERIFY(game);
            const qsizetype before = m_events.value(gameID).size();
            if (game->phase() == LocalGame::Phase::Auction) {
                // The test is whether South has called yet, not whether anyone has, because a
                // robot that deals may have called first.
                const bool first = game->deal().numBidsForPlayer(LocalGameRoutes::kUserSeat) == 0;
                QVERIFY(
                    bid(*client, gameID, declare && first ? QStringLiteral("7N") : QStringLiteral("PA")).ok);
            } else {
                QVERIFY(card(*client, gameID, legalCard(*game)).ok);
            }
            QVERIFY2(waitForTurn(gameID, before), "no turn of the user or end of the deal");
        }
        QVERIFY(over(gameID));

        // The stored game is what the engine played, and the client got its score.
        const auto stored = m_f->state().games().find(gameID);
        // The live game and the stored one are separate: the record has to be finished and hold
        // the score that END_GAME brought to the client.
        QVERIFY(stored && stored->finished);
        const QJsonObject record = stored->record;
        QCOMPARE(m_events.value(gameID).last().data, QString::number(record.value("score").toInteger()));
        QCOMPARE(stored->playerID, playerOf(*client));
        QVERIFY(!record.value("bidList").toString().isEmpty());
        if (declare) {
            // Only the first two characters are compared, so that anything the contract text adds
            // after 7N does not matter.
            QCOMPARE(record.value("contract").toString().left(2), QStringLiteral("7N"));
            QCOMPARE(record.value("declarer").toString(), QStringLiteral("S"));
            // Cards are joined with hyphens, so a deal played out to the last card splits into 52
            // parts.
            QCOMPARE(record.value("playList").toString().split(u'-').size(), 52);
        }
        // Once over, a game is no longer among the live ones; from here on only its stored record
        // can be read.
        QVERIFY(m_f->local.gameRoutes().game(gameID) == nullptr);

        // The next start continues the tournament at its next deal.
        const auto next = startTraining(*client);
        QVERIFY(next && next->gameID() && next->tournament());
        QVERIFY(next->gameID() != answer->gameID());
        QCOMPARE(next->tournament()->ID(), answer->tournament()->ID());
        QCOMPARE(next->currentDeal()->index(), qint64(2));
        QCOMPARE(next->currentDeal()->dealID(),
                 std::optional<QString>(answer->tournament()->dealIds().at(1)));
        // One deal counts as played while the table shows the second: the count covers finished
        // deals, the index the one now open.
        QCOMPARE(next->nbPlayedDeals(), qint64(1));
    }

    // A table closed during its deal and opened again by the same start, in the same session or
    // after the player signed in again: the game comes back as it stands, the new table is told
    // who is to act, and the deal goes on to its end. Robots still to move when it is asked for
    // wait for the new table's start, so that the answer's deal holds.
    void aTableOpenedAgainGoesOn_data() {
        // The rows combine the phase in which the table was closed with who was to move or whether
        // the player signed in again. Robots still to move and a new sign-in are not combined.
        QTest::addColumn<bool>("inPlay");
        QTest::addColumn<bool>("robotsToMove");
        QTest::addColumn<bool>("signedInAgain");
        QTest::newRow("auction, the user to call") << false << false << false;
        QTest::newRow("play, the user to play") << true << false << false;
        QTest::newRow("auction, robots still to move") << false << true << false;
        QTest::newRow("play, robots still to move") << true << true << false;
        QTest::newRow("auction, signed in again") << false << false << true;
        QTest::newRow("play, signed in again") << true << false << true;
    }
    void aTableOpenedAgainGoesOn() {
        QFETCH(bool, inPlay);
        QFETCH(bool, robotsToMove);
        QFETCH(bool, signedInAgain);
        auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        const QString gameID = beginTraining(*client);
        QVERIFY(!gameID.isEmpty());
        // Looks the game up at each use instead of keeping a pointer, since the server drops the
        // game at its end.
        const auto game = [&] { return m_f->local.gameRoutes().game(gameID); };
        // The loop plays at least five user cards, then goes on while three cards lie in the
        // current trick. With 19 cards played, 19 % 4 is 3: the user's next card would close the
        // trick and perhaps win the lead, so no robot need follow. With 20, 21 or 22 played, the
        // seat after the user's is a robot defender, which the rows with robots still to move
        // depend on.
        if (inPlay) {
            QVERIFY(bidGrandSlam(*client, gameID));
            // Some tricks, up to a card of the user that a robot follows.
            for (int k = 0; k < 40 && (k < 5 || game()->deal().playedCards().size() % 4 == 3); ++k) {
                const qsizetype before = m_events.value(gameID).size();
                QVERIFY(card(*client, gameID, legalCard(*game())).ok);
                QVERIFY(waitForTurn(gameID, before));
            }
        }
        if (robotsToMove) {
            // Each robot's move comes long after the table is asked for again.
            constexpr int kDelay = 2000;
            // Set before the user's move, so that the robot's answer to that move is already the
            // slow one and the table can be asked for in between.
            m_f->local.gameRoutes().setRobotDelay(kDelay);
            if (inPlay)
                QVERIFY(card(*client, gameID, legalCard(*game())).ok);
            else
                QVERIFY(bid(*client, gameID, QStringLiteral("7N")).ok);
            const auto again = startTraining(*client);
            QVERIFY(again && again->currentDeal());
            // Guards the test itself: had the robot moved already, the wait that follows would
            // prove nothing.
            QVERIFY(game() && game()->robotMustAct());
            // Past the robot's moment, nothing has moved.
            QTest::qWait(kDelay + 500);
            // An unchanged step means that the deal in the answer still matches the server's game,
            // although the robot's delay has run out.
            QCOMPARE(game()->step(), again->currentDeal()->step());
            // A short delay again for the rest of the deal, so that the later waits of 5 seconds
            // are not used up by slow robots.
            m_f->local.gameRoutes().setRobotDelay(10);
        }
        if (signedInAgain) {
            // The client quit and came back: a new session, the same player.
            const qint64 stepBefore = game()->step();
            // The second client is signed in before the assignment destroys the first, so the
            // player's new session begins while the old client still exists.
            client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
            QVERIFY(client);
            QVERIFY(game());
            // Signing in must leave the game untouched, neither dropped nor moved on.
            QCOMPARE(game()->step(), stepBefore);
        }
        const auto again = startTraining(*client);
        QVERIFY(again && again->currentDeal());
        QCOMPARE(again->gameID(), std::optional<QString>(gameID));
        // Counted just before the start, so that this number is also the index of the first event
        // the new table gets. With 12 events seen, at(12) is the thirteenth.
        const qsizetype seen = m_events.value(gameID).size();
        QVERIFY(startGame(*client, gameID).ok);
        QTRY_VERIFY_WITH_TIMEOUT(m_events.value(gameID).size() > seen, 5000);
        const SeenEvent told = m_events.value(gameID).at(seen);
        QCOMPARE(told.type, QStringLiteral("BEGIN_GAME"));
        // The step and the seat in BEGIN_GAME must be those of the deal just answered. A move made
        // between the answer and the start would show up here as a different step.
        QCOMPARE(told.step, again->currentDeal()->step());
        QCOMPARE(told.data, QString(QStringLiteral("NESW").at(again->currentDeal()->currentPlayer())));

        // The deal goes on to its end.
        QVERIFY(waitForTurn(gameID, seen));
        // From here the user passes through what is left of the auction and plays allowed cards,
        // with the same bound against an endless deal as in the whole-deal test.
        for (int guard = 0; guard < 80 && !over(gameID); ++guard) {
            QVERIFY(game());
            const qsizetype before = m_events.value(gameID).size();
            if (game()->phase() == LocalGame::Phase::Auction)
                QVERIFY(bid(*client, gameID, QStringLiteral("PA")).ok);
            else
                QVERIFY(card(*client, gameID, legalCard(*game())).ok);
            QVERIFY(waitForTurn(gameID, before));
        }
        QVERIFY(over(gameID));
    }

    // Three codes are told apart: 10144 for a call that is not one, 10145 for a card that cannot
    // be played, and 10142 for an action the game does not accept at that time or from that
    // session. Since refusals must leave the game as it was, the same game serves for all the
    // steps.
    void refusedActionsGiveTheirCodes() {
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        const QString gameID = beginTraining(*client);
        QVERIFY(!gameID.isEmpty());

        // 8C has the form of a bid but a level above seven, while X2 does not have the form at
        // all; both get the same code.
        QCOMPARE(bid(*client, gameID, QStringLiteral("8C")).code, qint64(10144));
        QCOMPARE(bid(*client, gameID, QStringLiteral("X2")).code, qint64(10144));
        // A real card, but played during the auction: the phase decides here, not the card.
        QCOMPARE(card(*client, gameID, QStringLiteral("AS")).code, qint64(10142));
        // An id the server does not know is answered like an action at the wrong time, not with a
        // code of its own.
        QCOMPARE(bid(*client, QStringLiteral("G999"), QStringLiteral("PA")).code, qint64(10142));
        QVERIFY(bidGrandSlam(*client, gameID));
        const LocalGame* game = m_f->local.gameRoutes().game(gameID);
        QVERIFY(game && game->phase() == LocalGame::Phase::Play);
        QCOMPARE(bid(*client, gameID, QStringLiteral("PA")).code, qint64(10142));

        // West has led; the user plays dummy's cards, never one that West holds.
        QVERIFY(game->controllerOf(game->currentPlayer()) == LocalGameRoutes::kUserSeat);
        // Seat 3 is West. No card of West's hand can also be in the hand about to play, so its
        // first card serves as a wrong one whatever the deal.
        const HandPtr west = game->deal().playerCards(3);
        QVERIFY(west && !west->cards().isEmpty());
        QCOMPARE(card(*client, gameID, west->cards().first()->toString()).code, qint64(10145));
        QCOMPARE(card(*client, gameID, QStringLiteral("ZZ")).code, qint64(10145));
        // After all the refusals an allowed card still goes through, so none of them has changed
        // whose turn it is.
        QCOMPARE(card(*client, gameID, legalCard(*game)).ok, true);
    }

    // Only West's lead has been played when the claim is made, so 13 tricks are still open: 0 and
    // 13 are the ends of the possible range, and 14 lies just beyond it.
    void claims_data() {
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("none of the rest") << qint64(0) << true;
        QTest::newRow("every trick of a weak hand") << qint64(13) << false;
        QTest::newRow("more than remain") << qint64(14) << false;
    }
    void claims() {
        QFETCH(qint64, tricks);
        QFETCH(bool, accepted);
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        const QString gameID = beginTraining(*client);
        QVERIFY(!gameID.isEmpty());
        QVERIFY(bidGrandSlam(*client, gameID));
        const qsizetype before = m_events.value(gameID).size();

        const Outcome outcome = claim(*client, gameID, tricks);
        // A claim that is turned down is an ordinary answer, not an error: the code stays 0 and
        // only the result is false. This holds for the impossible 14 as well.
        QCOMPARE(outcome.code, qint64(0));
        QCOMPARE(outcome.ok, accepted);
        if (accepted) {
            QTRY_VERIFY_WITH_TIMEOUT(over(gameID), 5000);
            const auto stored = m_f->state().games().find(gameID);
            QVERIFY(stored && stored->record.value("claimed").toBool());
            // A claim ends the deal as the last card would, with the stored score in the END_GAME
            // event.
            QCOMPARE(m_events.value(gameID).last().data,
                     QString::number(stored->record.value("score").toInteger()));
        } else {
            // The play goes on.
            QTest::qWait(100);
            // The short wait before this gives a stray event time to arrive; the count must not
            // have moved, and the user must still be able to play.
            QCOMPARE(m_events.value(gameID).size(), before);
            const LocalGame* game = m_f->local.gameRoutes().game(gameID);
            QVERIFY(game);
            QVERIFY(card(*client, gameID, legalCard(*game)).ok);
        }
    }

    // The user gives up every trick on lead before the first card: the result names no lead.
    void aClaimBeforeTheLeadNamesNoCard() {
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        // Stays empty until a fitting deal is found, which both ends the search loop and decides
        // whether the test is skipped.
        QString gameID;
        QString dealID;
        // The user passes throughout until East declares and the user leads.
        for (int deal = 0; deal < 2 * LocalGameRoutes::kDealCount && gameID.isEmpty(); ++deal) {
            // The search runs through at most two tournaments' worth of deals. Each round either
            // keeps its deal or makes sure that it is over, because a start would otherwise bring
            // the same unfinished game back.
            QString candidateDeal;
            const QString candidate = beginTraining(*client, &candidateDeal);
            QVERIFY(!candidate.isEmpty() && !candidateDeal.isEmpty());
            QVERIFY(passThroughout(*client, candidate));
            const LocalGame* game = m_f->local.gameRoutes().game(candidate);
            // The user is on lead only when all of this holds: the play has begun, no spread waits
            // for an answer, no card has been played and South is to act. South leads when the
            // declarer sits to the right, which is East.
            if (game && game->phase() == LocalGame::Phase::Play && !game->spreadPending() &&
                game->deal().playedCards().isEmpty() && game->currentPlayer() == LocalGameRoutes::kUserSeat) {
                gameID = candidate;
                dealID = candidateDeal;
            } else if (!over(candidate)) {
                QVERIFY(call([&](GameService& s, GameService::BoolHandler h) { s.leaveGame(candidate, h); },
                             *client)
                            .ok);
            }
        }
        // Whether such a deal turns up depends on the cards and the robots' bidding, so a search
        // without a find skips the test instead of failing it.
        if (gameID.isEmpty())
            QSKIP("the user led on none of these deals");
        // Giving up everything before the first card leaves all 13 tricks to the declarer, the
        // number that the summary's text must end with.
        QVERIFY(claim(*client, gameID, 0).ok);
        QTRY_VERIFY_WITH_TIMEOUT(over(gameID), 5000);

        const std::optional<DealResultSummary> summary = resultSummary(*client, dealID);
        // The three checks on the text fix its beginning and its end and demand that no lead is
        // mentioned, since no card was played that could be named.
        QVERIFY(summary);
        QVERIFY2(summary->cardPlay().startsWith(QStringLiteral("East played ")),
                 qPrintable(summary->cardPlay()));
        QVERIFY2(!summary->cardPlay().contains(QStringLiteral("lead")), qPrintable(summary->cardPlay()));
        QVERIFY2(summary->cardPlay().endsWith(QStringLiteral(": 13 tricks for the declarer.")),
                 qPrintable(summary->cardPlay()));
    }

    // The two rows answer the same spread in opposite ways: accepting ends the deal, refusing lets
    // the play go on.
    void robotDeclarerSpreads_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void robotDeclarerSpreads() {
        QFETCH(bool, accepted);
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        // The user passes throughout until a robot declares.
        QString gameID;
        for (int deal = 0; deal < 2 * LocalGameRoutes::kDealCount && gameID.isEmpty(); ++deal) {
            // As in the search for a lead, a deal that does not fit is left at once, so that the
            // next start brings another one.
            const QString candidate = beginTraining(*client);
            QVERIFY(!candidate.isEmpty());
            QVERIFY(passThroughout(*client, candidate));
            // A true answer ends the search with this deal. The client learns of the spread
            // through an event of its own, which is awaited after the loop.
            if (m_f->local.gameRoutes().spreadByRobotDeclarer(candidate))
                gameID = candidate;
            else
                QVERIFY(call([&](GameService& s, GameService::BoolHandler h) { s.leaveGame(candidate, h); },
                             *client)
                            .ok);
        }
        if (gameID.isEmpty())
            QSKIP("no robot declared on these deals");
        QTRY_COMPARE_WITH_TIMEOUT(m_events.value(gameID).last().type, QStringLiteral("GAME_SPREAD"), 5000);
        const LocalGame* game = m_f->local.gameRoutes().game(gameID);
        QVERIFY(game && game->spreadPending());
        // The card would be allowed by the rules of play, so its refusal with 10142 comes from the
        // spread that still waits for its answer.
        const QString held = legalCard(*game);
        QCOMPARE(card(*client, gameID, held).code, qint64(10142));

        // Counted while GAME_SPREAD is the last event, so that at(before) is the first event after
        // the user's answer and must be the spread's result.
        const qsizetype before = m_events.value(gameID).size();
        QVERIFY(call([&](GameService& s,
                         GameService::BoolHandler h) { s.setClaimSpreadResponse(accepted, gameID, h); },
                     *client)
                    .ok);
        if (accepted) {
            QTRY_VERIFY_WITH_TIMEOUT(over(gameID), 5000);
            QCOMPARE(m_events.value(gameID).at(before).type, QStringLiteral("GAME_SPREAD_RESULT"));
            QVERIFY(m_f->state().games().find(gameID));
        } else {
            QVERIFY(waitForTurn(gameID, before));
            QVERIFY(!over(gameID));
            // The game is looked up again after the answer, and an allowed card that was refused
            // while the spread was pending is now accepted.
            QVERIFY(card(*client, gameID, legalCard(*m_f->local.gameRoutes().game(gameID))).ok);
        }
        // Nothing is waiting for an answer any more.
        QVERIFY(!call([&](GameService& s,
                          GameService::BoolHandler h) { s.setClaimSpreadResponse(true, gameID, h); },
                      *client)
                     .ok);
    }

    // Compares the answer that travelled through the service with what the robots' bidding system
    // says directly, so the two cannot drift apart. No particular wording is fixed, only that the
    // text is not empty.
    void bidInformationFromTheRobotsSystem() {
        const auto client = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(client);
        const QString gameID = beginTraining(*client);
        QVERIFY(!gameID.isEmpty());
        // One sequence of a single call and one of three, 2C, PA and 2D, written without
        // separators.
        for (const QString& bids : {QStringLiteral("1N"), QStringLiteral("2CPA2D")}) {
            const QJsonObject expected = LocalBiddingSystem::informationForSequence(bids);
            std::optional<RegletteInfo> info;
            // Declared inside the loop so that each sequence waits for an answer of its own.
            int calls = 0;
            GameService(*client->server)
                .getRegletteWithBids(bids, gameID,
                                     [&](const std::optional<RegletteInfo>& r, const ErrorPtr&) {
                                         ++calls;
                                         info = r;
                                     });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            QVERIFY(info);
            QVERIFY(!info->text().isEmpty());
            QCOMPARE(info->text(), expected.value("text").toString());
            QCOMPARE(info->numPointsText(), expected.value("numPointsText").toString());
            QCOMPARE(info->forcing(), expected.value("forcing").toString());
        }
    }

    // Two players at their own tables, one on the socket and one polling: neither may act in the
    // other's game or receive its events.
    void gamesOfTwoSessionsNeverMix() {
        const auto ann = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        const auto bob = signedIn(QStringLiteral("Bob"), EventManager::Mode::polling);
        QVERIFY(ann && bob);
        // The games named by what each session's log gets, as it gets it.
        QHash<QString, QSet<QString>> logged;
        connect(&m_f->state(), &LocalServerState::eventAppended, this, [&](const QString& sessionID) {
            // The whole log is read on each signal but only its last entry is used, the one just
            // appended. Collecting into a set makes repeated mentions of one game count once.
            const QJsonArray events = m_f->state().eventsAfter(sessionID, 0);
            for (const QJsonValue& f : events.last().toObject().value("fields").toArray())
                if (f.toObject().value("name").toString() == QLatin1String("GAME_ID"))
                    logged[sessionID].insert(f.toObject().value("value").toString());
        });
        const QString annGame = beginTraining(*ann);
        const QString bobGame = beginTraining(*bob);
        QVERIFY(!annGame.isEmpty() && !bobGame.isEmpty() && annGame != bobGame);

        // Bob gets 10142 for calling, claiming and leaving alike, the same code that an unknown
        // game gets, so the answer does not tell him that the game exists.
        QCOMPARE(bid(*bob, annGame, QStringLiteral("PA")).code, qint64(10142));
        QCOMPARE(claim(*bob, annGame, 0).code, qint64(10142));
        QCOMPARE(
            call([&](GameService& s, GameService::BoolHandler h) { s.leaveGame(annGame, h); }, *bob).code,
            qint64(10142));
        // Bob's attempt to leave must not have removed Ann's game.
        QVERIFY(m_f->local.gameRoutes().game(annGame));

        // Comparing whole sets checks two things at once: the session's own game is there, and no
        // other game is.
        QCOMPARE(logged.value(ann->sessionID()), QSet<QString>{annGame});
        QCOMPARE(logged.value(bob->sessionID()), QSet<QString>{bobGame});

        // Leaving ends the game; the next start deals the tournament's next deal.
        QVERIFY(call([&](GameService& s, GameService::BoolHandler h) { s.leaveGame(annGame, h); }, *ann).ok);
        QVERIFY(m_f->local.gameRoutes().game(annGame) == nullptr);
        const auto next = startTraining(*ann);
        QVERIFY(next && next->currentDeal());
        // The deal that was left counts as done, so the tournament stands at its second deal and
        // not at the first again.
        QCOMPARE(next->currentDeal()->index(), qint64(2));
    }

    // Leaving one deal stores one forfeit and moves on to deal 2 of the same tournament. Leaving
    // the tournament stores a forfeit for each of its deals, and the next start opens a new one at
    // deal 1.
    void withdrawals_data() {
        QTest::addColumn<bool>("wholeTournament");
        QTest::addColumn<int>("forfeits");
        QTest::addColumn<qint64>("nextIndex");
        QTest::newRow("the deal") << false << 1 << qint64(2);
        QTest::newRow("the tournament") << true << int(LocalGameRoutes::kDealCount) << qint64(1);
    }
    void withdrawals() {
        QFETCH(bool, wholeTournament);
        QFETCH(int, forfeits);
        QFETCH(qint64, nextIndex);
        const auto ann = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        const auto bob = signedIn(QStringLiteral("Bob"), EventManager::Mode::polling);
        QVERIFY(ann && bob);
        const auto first = startTraining(*ann);
        QVERIFY(first && first->gameID() && first->tournament() && first->currentDeal());
        const QString gameID = *first->gameID();
        const QString tournamentID = first->tournament()->ID().value_or(QString());
        const QString dealID = first->currentDeal()->dealID().value_or(QString());
        QVERIFY(startGame(*ann, gameID).ok);
        QVERIFY(waitForTurn(gameID, 0));
        // One call is made first so that the forfeit meets a game already under way; the stored
        // record must not keep that call.
        QVERIFY(bid(*ann, gameID, QStringLiteral("PA")).ok);

        // The counterpart of call() for the tournament service, with the same rule that a refusal
        // shows its code and a success shows 0.
        const auto leave = [&](LocalClient& client, const QString& id, qint64 category) {
            Outcome out;
            TournamentService(*client.server).leaveTournament(id, category, [&](bool ok, const ErrorPtr& e) {
                ++out.calls;
                out.ok = ok && !e;
                out.code = e ? e->code() : 0;
            });
            [&] { QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 5000); }();
            return out;
        };
        // Someone else's tournament, or the wrong category, cannot be left.
        QCOMPARE(leave(*bob, tournamentID, 1).code, qint64(10101));
        QCOMPARE(leave(*ann, tournamentID, 6).code, qint64(10101));
        if (wholeTournament)
            QVERIFY(leave(*ann, tournamentID, 1).ok);
        else
            QVERIFY(
                call([&](GameService& s, GameService::BoolHandler h) { s.leaveGame(gameID, h); }, *ann).ok);
        QVERIFY(!m_f->local.gameRoutes().game(gameID));

        int stored = 0;
        // Each stored game of the player must be a forfeit: finished, with the fixed forfeit
        // score, and with neither contract nor bidding. After a whole tournament is left, this
        // covers the deals that were never opened as well.
        for (const auto& game : m_f->state().games().gamesOf(playerOf(*ann))) {
            QVERIFY(game->finished);
            QCOMPARE(game->record.value("score").toInteger(), LocalResultRoutes::kForfeitScore);
            QVERIFY(!game->record.contains("contract") && !game->record.contains("bidList"));
            ++stored;
        }
        QCOMPARE(stored, forfeits);

        // The result of the deal left is its forfeit, not another deal's.
        const std::optional<DealResultSummary> summary = resultSummary(*ann, dealID);
        QVERIFY(summary);
        QCOMPARE(summary->cardPlay(), QStringLiteral("The deal was forfeited."));

        const auto next = startTraining(*ann);
        QVERIFY(next && next->currentDeal() && next->tournament());
        QCOMPARE(next->currentDeal()->index(), nextIndex);
        // Compares two truth values: the tournament must be the same after leaving a deal, where
        // true equals !false, and a different one after leaving it all, where false equals !true.
        QCOMPARE(next->tournament()->ID().value_or(QString()) == tournamentID, !wholeTournament);
        if (wholeTournament)
            QCOMPARE(leave(*ann, tournamentID, 1).code, qint64(10101)); // over already
    }

    // A deal passed out has no card play: replaying only its card play deals it again from the first
    // call, a table the player can play to its end instead of one over before it opens.
    void replayOfAPassedOutDeal_data() {
        // Both rows must end at the same kind of table. With the bidding this is the normal
        // replay; with the card play only there is no contract to start from.
        QTest::addColumn<bool>("skipBids");
        QTest::newRow("card play only") << true;
        QTest::newRow("with the bidding") << false;
    }
    void replayOfAPassedOutDeal() {
        QFETCH(bool, skipBids);
        const auto ann = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(ann);
        const auto first = startTraining(*ann);
        QVERIFY(first && first->gameID());
        const QString gameID = *first->gameID();
        // The deal is first played out so that a finished record exists, which is then rewritten;
        // this does not depend on the robots passing a deal out.
        QVERIFY(m_f->playDeal(*ann, gameID));
        // The game as a passed-out one is kept.
        const auto stored = m_f->state().games().find(gameID);
        QVERIFY(stored && stored->finished);
        // Four passes and no contract are what marks the record as passed out. It is changed in
        // the store itself, so the replay request that follows reads the altered game.
        stored->record.insert(QStringLiteral("bidList"), QStringLiteral("PA-PA-PA-PA"));
        stored->record.remove(QStringLiteral("contract"));
        const QString dealID = stored->record.value("dealIDstr").toString();

        // A failed request turns into an empty object and then into an empty id, so one check on
        // the id covers each step of this chain.
        const QString replayID =
            LocalServerFixture::call(
                *ann, APIService::game, QStringLiteral("replay"),
                QJsonObject{{"dealIDstr", dealID}, {"categoryID", 1}, {"skipBids", skipBids}})
                .first.value_or(QJsonObject())
                .value("tableTournament")
                .toObject()
                .value("gameIDstr")
                .toString();
        QVERIFY(!replayID.isEmpty());
        const LocalGame* replay = m_f->local.gameRoutes().game(replayID);
        QVERIFY(replay);
        // The replay has to open in the auction with no calls taken over, even when the bidding
        // was to be skipped.
        QCOMPARE(replay->phase(), LocalGame::Phase::Auction);
        QVERIFY(replay->deal().playedBids().isEmpty());
        // Playing the replay to its end shows that the table is a usable one and not already over.
        QVERIFY(m_f->playDeal(*ann, replayID));
    }

    // The replay's result compares the replay just played with the game the player keeps, the
    // replay standing for that game in the deal's field without entering it.
    void replayResultIsTheReplays_data() {
        // The kept game is opened with 7N in both rows. The replay opens with 1C to reach another
        // contract, or with 7N to repeat the game.
        QTest::addColumn<QString>("replayOpening");
        QTest::newRow("played otherwise") << QStringLiteral("1C");
        QTest::newRow("played the same") << QStringLiteral("7N");
    }
    void replayResultIsTheReplays() {
        QFETCH(QString, replayOpening);
        const QString opening = QStringLiteral("7N");
        const auto ann = signedIn(QStringLiteral("Ann"), EventManager::Mode::webSocket);
        QVERIFY(ann);
        // Returns an empty object when the call fails, so a failure shows in the check on the
        // value that is read from it.
        const auto data = [&](APIService service, const QString& endPoint, const QJsonObject& body) {
            return LocalServerFixture::call(*ann, service, endPoint, body).first.value_or(QJsonObject());
        };
        const QString gameID = data(APIService::tournament, "playTournamentSerie2", {})
                                   .value("tableTournament")
                                   .toObject()
                                   .value("gameIDstr")
                                   .toString();
        QVERIFY(m_f->playDeal(*ann, gameID, opening));
        // The deal's id comes from the stored record; both the replay and its summary are asked
        // for by deal and category, not by game.
        const QString dealID = m_f->state().games().find(gameID)->record.value("dealIDstr").toString();
        const QString replayID = data(APIService::game, "replay", {{"dealIDstr", dealID}, {"categoryID", 8}})
                                     .value("tableTournament")
                                     .toObject()
                                     .value("gameIDstr")
                                     .toString();
        QVERIFY(!replayID.isEmpty());
        QVERIFY(m_f->playDeal(*ann, replayID, replayOpening));

        const QJsonObject summary = data(APIService::result, "getResultSummaryForReplayDeal",
                                         {{"dealIDstr", dealID}, {"categoryID", 8}})
                                        .value("resultReplayDealSummary")
                                        .toObject();
        const QJsonObject replay = summary.value("resultReplay").toObject();
        const QJsonObject previous = summary.value("resultPlayer").toObject();
        // The player's side of the comparison must still be the first game. In the 1C row a
        // summary that had taken the replay for it would fail here.
        QVERIFY2(previous.value("contract").toString().startsWith(opening),
                 qPrintable(previous.value("contract").toString()));
        // Two truth values are compared: with 1C the replay's contract must not begin with 7N,
        // with 7N it must.
        QCOMPARE(replay.value("contract").toString().startsWith(opening), replayOpening == opening);
        // The replay must not have overwritten the score of the game the player keeps.
        QCOMPARE(previous.value("score").toInteger(),
                 m_f->state().games().find(gameID)->record.value("score").toInteger());
        // Played the same way, it scores what the game did.
        if (opening == replayOpening) {
            QCOMPARE(replay.value("score").toInteger(), previous.value("score").toInteger());
            QCOMPARE(replay.value("result").toDouble(), previous.value("result").toDouble());
        }
        // The -1 shows a replay without a place in the ranking, while the kept game has a real
        // place, counted from 1.
        QCOMPARE(replay.value("rank").toInteger(), -1);
        QVERIFY(previous.value("rank").toInteger() >= 1);
    }
};

// Runs the tests with a QCoreApplication, which gives the event loop the waits need without a
// display. The moc file is included after it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestLocalGame)
#include "tst_localgame.moc"
