/*
 * Answers the client's duel requests and keeps each duel's state from challenge to result. A duel
 * between two players is held as two sides in the duel store, one per player and each from his own
 * point of view, so nearly every change is made twice with the arguments swapped; the robot has no
 * side. A challenge or a search leads to startDuel, which gives both sides one tournament ID; each
 * stored game then goes through gameStored to settle, and count closes the duel once both have
 * played every deal. A side is read as a local copy and takes effect only when put back, which
 * must happen before notify or historyFor reads it. The data is saved by changed(), which the code
 * calls after its changes, not inside startDuel, count or settle.
 */
#include "services/LocalDuelRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalScoring.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalStandingTotals.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qv::local {

namespace {

// The event's category argument below is written out as DUEL or MESSAGE; this constant and the
// next ones hold values shared by several methods.
const QString kTournament = QStringLiteral("tournament");
// Sent to both players when matchMaking pairs them; every other DUEL event here carries
// kChangedEvent.
constexpr qint64 kNewDuelEvent = 5;
constexpr qint64 kChangedEvent = 1;
constexpr qint64 kDuelMessageCategory = 7;
// Key in the account's profile, written by setDuelsFromFriendsOnly and checked by requestDuel
// before a challenge is stored.
const QString kFriendsOnly = QStringLiteral("duelOnlyFriend");
// Tied to the game routes' count, because dealsFor, playRefusal and settle walk deal numbers 1 to
// this one: with a larger value here than deals dealt, no duel would ever settle.
constexpr qint64 kDealsPerDuel = LocalGameRoutes::kDealCount;
// Key in the tournament book of the last duel number given out.
const QString kDuelCounter = QStringLiteral("duelTournaments");
// A deal one side forfeited goes to the other by this many IMPs; both forfeited, to nobody.
constexpr qint64 kForfeitImps = 10;

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QLatin1String(type), QLatin1String(message));
}

ScriptedAnswer notValid() {
    return refusal("PLAYER_DUEL_STATUS_NOT_VALID", "PLAYER_DUEL_STATUS_NOT_VALID");
}

// A challenge sent or received counts as running too, not just a duel being played, so a pair can
// have one of these at a time.
bool running(qint64 status) {
    return status != LocalDuelStore::none;
}

// An event carries its data as a string, so the JSON object is flattened to text first.
QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A record without a score reads as 0, the same as a deal that scored nothing.
qint64 scoreOf(const LocalGameRecord& game) {
    return game.record.value(QLatin1String("score")).toInteger();
}

// The deal's IMPs for the first game's player.
qint64 impsOf(const LocalGameRecord& mine, const LocalGameRecord& theirs) {
    // Forfeits are picked out before the scores are compared: the forfeit score is a marker, and
    // subtracting it would give meaningless IMPs.
    const bool mineLost = scoreOf(mine) == LocalResultRoutes::kForfeitScore;
    const bool theirsLost = scoreOf(theirs) == LocalResultRoutes::kForfeitScore;
    // Mine forfeited gives -10, theirs +10, and both 0. The result is antisymmetric: swapping the
    // two games changes only its sign.
    if (mineLost || theirsLost)
        return mineLost == theirsLost ? 0 : mineLost ? -kForfeitImps : kForfeitImps;
    // Neither side forfeited, so the score difference is converted; equal scores pass 0.
    return LocalScoring::imps(scoreOf(mine) - scoreOf(theirs));
}

// One player's side of a deal row: "contractPlayer1", "scorePlayer1"... for n 1 or 2.
void addSide(QJsonObject& deal, const LocalGameRecord& game, int n) {
    // The same row holds both players' games, told apart by the number in the key; dealsFor passes
    // 1 for the player asking and 2 for his opponent.
    const QJsonObject& r = game.record;
    // The number goes before the tail: key("gameIDPlayer", "str") with n 1 gives
    // "gameIDPlayer1str".
    const auto key = [n](const char* name, const char* tail = "") -> QString {
        return QLatin1String(name) + QString::number(n) + QLatin1String(tail);
    };
    const QString contract = r.value(QLatin1String("contract")).toString();
    // A forfeited game has no contract; its empty one makes the row show the forfeit, not a deal
    // still to play.
    if (!contract.isEmpty() || scoreOf(game) == LocalResultRoutes::kForfeitScore)
        deal.insert(key("contractPlayer"), contract);
    // Declarer and lead are left out when the record has none, rather than sent empty.
    const QString declarer = r.value(QLatin1String("declarer")).toString();
    if (!declarer.isEmpty())
        deal.insert(key("declarerPlayer"), declarer);
    // The lead is the first two characters of the play list's first entry: a list beginning "4HW-"
    // would give "4H". An empty list gives an empty string, which the size check below drops.
    const QString lead = r.value(QLatin1String("playList")).toString().section(u'-', 0, 0).left(2);
    if (lead.size() == 2)
        deal.insert(key("leadPlayer"), lead);
    deal.insert(key("nbTricksPlayer"), r.value(QLatin1String("nbTricks")).toInteger());
    deal.insert(key("scorePlayer"), scoreOf(game));
    deal.insert(key("gameIDPlayer", "str"), game.gameID);
}

} // namespace

// The server is the QObject parent and so deletes this object; the routes added here capture this
// and call back into it. The store works on the state's own accounts, as do the temporary stores
// that the static methods build.
LocalDuelRoutes::LocalDuelRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state)
    , m_store(state.accounts()) {
    Router& router = server.router();
    using Type = Router::Param::Type;
    // Registers one route. The handler is a member pointer, so the lambda given to the router
    // binds it to this object. The session guard is set on all of them, since most handlers take
    // the caller from the request's session.
    const auto add = [&](const char* service, const char* endPoint, QList<Router::Param> params,
                         ScriptedAnswer (LocalDuelRoutes::*handler)(const RecordedRequest&)) {
        router.add({QLatin1String(service), QLatin1String(endPoint), Router::Guard::session,
                    std::move(params),
                    [this, handler](const RecordedRequest& r) { return (this->*handler)(r); }});
    };
    add("tournament", "getDuels",
        {{QStringLiteral("friends"), Type::boolean},
         {QStringLiteral("offset"), Type::integer},
         {QStringLiteral("nbMax"), Type::integer}},
        &LocalDuelRoutes::getDuels);
    add("tournament", "requestDuel", {{QStringLiteral("playerID"), Type::integer}},
        &LocalDuelRoutes::requestDuel);
    add("tournament", "answerDuelRequest",
        {{QStringLiteral("playerDuelIDstr"), Type::string}, {QStringLiteral("answer"), Type::boolean}},
        &LocalDuelRoutes::answerRequest);
    add("tournament", "answerDuelReset",
        {{QStringLiteral("playerDuelIDstr"), Type::string}, {QStringLiteral("answer"), Type::boolean}},
        &LocalDuelRoutes::answerReset);
    add("tournament", "resetDuelHistory", {{QStringLiteral("duelID"), Type::string}},
        &LocalDuelRoutes::resetHistory);
    add("tournament", "removePlayerFromDuelList", {{QStringLiteral("playerID"), Type::integer}},
        &LocalDuelRoutes::remove);
    add("tournament", "setMatchMakingEnabled", {{QStringLiteral("enabled"), Type::boolean}},
        &LocalDuelRoutes::matchMaking);
    add("tournament", "getDuelHistory", {{QStringLiteral("playerDuelID"), Type::string}},
        &LocalDuelRoutes::duelHistory);
    add("tournament", "getDuel",
        {{QStringLiteral("tourIDstr"), Type::string}, {QStringLiteral("showStatus"), Type::boolean, true}},
        &LocalDuelRoutes::duel);
    add("player", "getPlayerDuels",
        {{QStringLiteral("playerID"), Type::integer},
         {QStringLiteral("offset"), Type::integer},
         {QStringLiteral("nbMax"), Type::integer}},
        &LocalDuelRoutes::playerDuels);
}

// An unknown player is ignored and nothing is saved. The setting bears on later challenges; those
// already sent or running stay as they are.
void LocalDuelRoutes::setDuelsFromFriendsOnly(qint64 playerID, bool only) {
    if (const auto account = m_state.accounts().byPlayerID(playerID)) {
        account->profile.insert(kFriendsOnly, only);
        changed();
    }
}

// Writes the whole state, so a handler calls it once, after its last change, rather than after
// each side it puts.
void LocalDuelRoutes::changed() {
    m_state.save();
}

QJsonObject LocalDuelRoutes::playerRecord(qint64 playerID) const {
    return playerRecord(m_state, playerID);
}

// Static, so that code holding just the state can build the same record. The robot is answered
// before the accounts are looked up, with fixed values and always connected. An ID without an
// account still gives a record, with an empty name and no avatar, so callers that need an existing
// player must check first.
QJsonObject LocalDuelRoutes::playerRecord(LocalServerState& state, qint64 playerID) {
    if (playerID == LocalDuelStore::kRobotID)
        return {{"playerID", playerID},
                {"pseudo", "Ulvane"},
                {"avatar", true},
                {"connected", true},
                {"countryCode", "01"}};
    const auto account = state.accounts().byPlayerID(playerID);
    QJsonObject record{{"playerID", playerID},
                       {"pseudo", account ? account->pseudo : QString()},
                       {"avatar", account && !account->avatar.isEmpty()},
                       {"connected", state.isOnline(playerID)}};
    // The country is left out, not sent empty, when the account has none.
    if (account && !account->countryCode().isEmpty())
        record.insert(QStringLiteral("countryCode"), account->countryCode());
    return record;
}

QJsonObject LocalDuelRoutes::historyFor(qint64 player, qint64 opponent) const {
    return historyFor(m_state, player, opponent);
}

// Builds the pair's record as the first player sees it: he is player1, and status, wins and losses
// come from his own side. With the arguments swapped the same duel may read "received" where this
// one reads "sent", so the order matters to every caller.
QJsonObject LocalDuelRoutes::historyFor(LocalServerState& state, qint64 player, qint64 opponent) {
    const LocalDuelStore::Side s = LocalDuelStore(state.accounts()).side(player, opponent);
    QJsonObject h{{"player1", playerRecord(state, player)},
                  {"player2", playerRecord(state, opponent)},
                  {"status", s.status},
                  {"resetRequest", s.resetRequest},
                  {"playerDuelIDstr", s.duelID},
                  {"nbWinPlayer1", s.wins},
                  {"nbWinPlayer2", s.losses},
                  {"nbDraw", s.draws}};
    // The tournament ID outlives the duel: count clears the status and the expiration but leaves
    // the ID, so the last duel can still be opened from the record.
    if (!s.tournamentID.isEmpty())
        h.insert(QStringLiteral("tourIDstr"), s.tournamentID);
    // Milliseconds since the epoch fit a double exactly, which is how JSON carries them.
    if (s.expiration)
        h.insert(QStringLiteral("expirationDate"), double(s.expiration->toMSecsSinceEpoch()));
    return h;
}

// Adds the duel totals to a profile's record, and the record between the caller and that player
// where a challenge is possible. The totals come either from the made-up figures or from the
// stored duels, never from both.
void LocalDuelRoutes::addToPlayerRecord(LocalServerState& state, qint64 caller, qint64 player,
                                        QJsonObject& record) {
    if (const auto figures = localMadeUpFigures(player)) {
        // As the duels rankings count him.
        record.insert(QStringLiteral("nbDuelWin"), figures->duelWins);
        record.insert(QStringLiteral("nbDuelDraw"), figures->duelDraws);
        record.insert(QStringLiteral("nbDuelLost"), figures->duelLosses);
    } else {
        // Real players' totals are computed from the book and the accounts and written straight
        // into the record.
        LocalDuelStore::addTotals(state.tournamentBook(), state.accounts(), player, record);
    }
    // Only the robot and the accounts take a challenge: without a record between the two the
    // profile offers none to anyone else, as requestDuel would refuse it.
    if (caller != player && (player == LocalDuelStore::kRobotID || state.accounts().byPlayerID(player)))
        record.insert(QStringLiteral("duelHistory"), historyFor(state, caller, player));
}

// Tells one player of a change in his duel with the other. The history is built here from the
// player's own side, so telling both takes two calls with the arguments swapped, and the sides
// must have been put back before. The robot receives no events.
void LocalDuelRoutes::notify(qint64 player, qint64 opponent, qint64 type) {
    if (player == LocalDuelStore::kRobotID)
        return;
    const QJsonObject data{{"type", type}, {"duelHistory", historyFor(player, opponent)}};
    m_state.appendEventForPlayer(player, LocalServerState::event({{"CATEGORY", "DUEL", compact(data)}}));
}

// Puts both sides in play under one tournament ID and one end, which is how the two players get
// the same deals and how their games are matched later. The tallies and any pending reset request
// are kept. The caller must save and notify.
void LocalDuelRoutes::startDuel(qint64 a, qint64 b) {
    const QString tournament = newTournamentID();
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(m_duelSeconds);
    for (const auto& [player, opponent] : {std::pair{a, b}, std::pair{b, a}}) {
        // The robot has no side to store; a duel against it exists on the player's side alone, and
        // gameStored plays the robot's games.
        if (player == LocalDuelStore::kRobotID)
            continue;
        LocalDuelStore::Side s = m_store.side(player, opponent);
        s.status = LocalDuelStore::toPlay;
        s.expiration = end;
        s.tournamentID = tournament;
        // A new duel brings the opponent back on a list he was taken off.
        s.removed = false;
        m_store.put(player, opponent, s);
    }
    // Noted after both sides are stored, once for the pair rather than once per player.
    LocalDuelStore::noteStarted(m_state.tournamentBook(), m_state.accounts(), a, b, end);
}

// A missing counter reads as 0, so the first duel is "duel-tour-1". The counter is changed in the
// book itself but reaches the disk with the caller's next save.
QString LocalDuelRoutes::newTournamentID() {
    // Counted in the data file, so that a restarted server never names two duels alike.
    QJsonObject& book = m_state.tournamentBook();
    const qint64 next = book.value(kDuelCounter).toInteger() + 1;
    book.insert(kDuelCounter, next);
    return QStringLiteral("duel-tour-%1").arg(next);
}

// Records a finished duel that was never played through the routes. Its fresh tournament ID
// matches neither side's current one, so count adds the result without ending a duel the two may
// have running.
void LocalDuelRoutes::addResult(qint64 player, qint64 opponent, int outcome, double score,
                                double opponentScore) {
    count(player, opponent, newTournamentID(), outcome, score, opponentScore);
    changed();
}

// Adds a finished duel to both players' tallies and result lists, and ends it where it is the
// side's current one. The opponent's outcome is the opposite of the player's unless given: settle
// gives it so that two players who both withdrew can both lose, which a plain sign change could
// not express.
void LocalDuelRoutes::count(qint64 player, qint64 opponent, const QString& tournamentID, int outcome,
                            double score, double opponentScore, std::optional<int> opponentOutcome) {
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    bool ended = false;
    // The robot's duels are counted from the human's point of view. When the robot is the first
    // player, the human is the opponent and his outcome is passed instead.
    if (opponent == LocalDuelStore::kRobotID)
        LocalDuelStore::countRobotDuel(m_state.tournamentBook(), m_state.accounts(), player, outcome);
    else if (player == LocalDuelStore::kRobotID)
        LocalDuelStore::countRobotDuel(m_state.tournamentBook(), m_state.accounts(), opponent,
                                       opponentOutcome.value_or(-outcome));
    // Each pass sees the duel through one player's eyes, scores swapped as well. With outcome 1
    // and scores 12 and 7, the player gets a win with 12 to 7, and the opponent a loss with 7 to
    // 12.
    for (const auto& [p, o, sign, mine, theirs] :
         {std::tuple{player, opponent, outcome, score, opponentScore},
          std::tuple{opponent, player, opponentOutcome.value_or(-outcome), opponentScore, score}}) {
        if (p == LocalDuelStore::kRobotID)
            continue;
        LocalDuelStore::Side s = m_store.side(p, o);
        (sign > 0 ? s.wins : sign < 0 ? s.losses : s.draws) += 1;
        s.results.append(QJsonObject{{"tourIDstr", tournamentID},
                                     {"dateFinish", now},
                                     {"resultPlayer1", mine},
                                     {"resultPlayer2", theirs},
                                     {"outcome", sign > 0   ? 1
                                                 : sign < 0 ? -1
                                                            : 0}});
        // Only the side's current duel is closed. A result under another tournament ID leaves
        // status and expiration alone, so a running duel goes on.
        if (s.tournamentID == tournamentID) {
            s.status = LocalDuelStore::none;
            s.expiration.reset();
            ended = true;
        }
        m_store.put(p, o, s);
    }
    // Told once, after both sides are stored, although the loop may have closed two sides.
    if (ended)
        LocalDuelStore::noteEnded(m_state.tournamentBook(), m_state.accounts(), player, opponent);
}

// Finds the player's finished game of a deal, or null when he has none. A game still being played
// counts as not played, which keeps settle waiting and lets playRefusal admit him again. It walks
// all the player's games on each call.
LocalGameStore::GamePtr LocalDuelRoutes::gameOf(qint64 player, const QString& dealID) const {
    for (const auto& game : m_state.games().gamesOf(player))
        if (game->finished && game->record.value(QLatin1String("dealIDstr")).toString() == dealID)
            return game;
    return nullptr;
}

// Lists a duel's deals for the player asking, showing of the opponent's games only what he may
// already know. Each deal has a row even when nobody has played it.
QJsonArray LocalDuelRoutes::dealsFor(qint64 player, qint64 opponent, const QString& tournamentID) const {
    QJsonArray deals;
    // Deal numbers start at 1, not 0, and together with the tournament ID give the deal's ID.
    for (qint64 index = 1; index <= kDealsPerDuel; ++index) {
        const QString dealID = DealIds::of(tournamentID, index);
        const auto mine = gameOf(player, dealID);
        const auto theirs = gameOf(opponent, dealID);
        // That the opponent has played is told at once; how he played is added further down, under
        // conditions.
        QJsonObject deal{
            {"dealIDstr", dealID}, {"playedPlayer1", bool(mine)}, {"playedPlayer2", bool(theirs)}};
        if (mine) {
            addSide(deal, *mine, 1);
            // The opponent's game of a deal stays his until the player has played it too.
            if (theirs) {
                // Both have played, so the opponent's side and the IMPs can be shown. The IMPs are
                // player1's: positive when the player asking did better.
                addSide(deal, *theirs, 2);
                deal.insert(QStringLiteral("result"), double(impsOf(*mine, *theirs)));
            }
        } else if (theirs && scoreOf(*theirs) == LocalResultRoutes::kForfeitScore) {
            // A forfeit tells nothing of the deal: the player sees it before he plays it.
            deal.insert(QStringLiteral("contractPlayer2"), QString());
            // The empty contract with the forfeit score is the same mark addSide leaves, here
            // without the tricks, declarer or game ID.
            deal.insert(QStringLiteral("scorePlayer2"), LocalResultRoutes::kForfeitScore);
        }
        deals.append(deal);
    }
    return deals;
}

// Decides whether the caller may play in the duel the request names: an empty optional lets him,
// an answer is the refusal to send. It separates a duel that is over for him from one that was
// never his.
std::optional<ScriptedAnswer> LocalDuelRoutes::playRefusal(const RecordedRequest& r) const {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QString tournament = r.json().value(QLatin1String("tournamentIDstr")).toString();
    const ScriptedAnswer finished = refusal("TOURNAMENT_FINISHED", "tournament finished");
    for (const qint64 other : m_store.opponentsOf(caller)) {
        const LocalDuelStore::Side s = m_store.side(caller, other);
        // Past results are searched before the current duel, since an older duel's ID is no longer
        // on the side once a new one has started, and it must still be answered as finished.
        for (const QJsonValue& v : s.results)
            if (v.toObject().value(QLatin1String("tourIDstr")).toString() == tournament)
                return finished;
        if (tournament.isEmpty() || s.tournamentID != tournament)
            continue;
        // Expired, or every deal played while the opponent goes on.
        if (s.status != LocalDuelStore::toPlay)
            return finished;
        // One deal without a finished game is enough to let him in; if none is left, the loop ends
        // and the duel is finished for him.
        for (qint64 index = 1; index <= kDealsPerDuel; ++index)
            if (!gameOf(caller, DealIds::of(tournament, index)))
                return std::nullopt;
        return finished;
    }
    return refusal("GAME_PLAYER_NOT_PLAY_TOURNAMENT", "not a player of the tournament");
}

// Takes a game just stored and moves its duel on. The game must already be in the games store and
// finished, because settle finds it there through gameOf and not through this argument. Games of
// other categories, and those of a duel no longer in play, change nothing.
void LocalDuelRoutes::gameStored(const LocalGameRecord& game) {
    if (game.record.value(QLatin1String("categoryID")).toInteger() != LocalGameRoutes::kDuelCategory)
        return;
    const qint64 player = game.playerID;
    // startDuel gives each duel its own tournament ID, so at most one opponent is expected to
    // match.
    std::optional<qint64> opponent;
    for (const qint64 other : m_store.opponentsOf(player)) {
        const LocalDuelStore::Side s = m_store.side(player, other);
        if (s.status == LocalDuelStore::toPlay && s.tournamentID == game.tournamentID)
            opponent = other;
    }
    if (!opponent)
        return;
    const QString dealID = game.record.value(QLatin1String("dealIDstr")).toString();
    // The robot plays a deal once, right after the player; if its game of the deal is already
    // there, it is kept and not replaced.
    if (*opponent == LocalDuelStore::kRobotID && !gameOf(*opponent, dealID)) {
        // The robot's side: the same deal as the local robots play it.
        QJsonObject record = LocalResultRoutes::robotsRecord(game.record);
        // An empty record means there is no robot game to add: the deal then stays open and settle
        // returns without a result.
        if (!record.isEmpty()) {
            auto robot = std::make_shared<LocalGameRecord>();
            // Derived from the player's game: a game "123" gives the robot's "R123".
            robot->gameID = QStringLiteral("R%1").arg(game.gameID);
            robot->tournamentID = game.tournamentID;
            robot->playerID = LocalDuelStore::kRobotID;
            robot->finished = true;
            // These values are the player's own, so that both games are filed under the same
            // tournament, category and date.
            for (const char* key : {"tourIDstr", "categoryID", "resultType", "plainDistribution", "date"})
                record.insert(QLatin1String(key), game.record.value(QLatin1String(key)));
            record.insert(QStringLiteral("gameIDstr"), robot->gameID);
            record.insert(QStringLiteral("seatPlayerIDs"), QJsonArray{-3, -4, LocalDuelStore::kRobotID, -5});
            robot->record = record;
            // Added after the record is complete, since settle reads its score just below and the
            // totals are given the same game.
            m_state.games().add(robot);
            LocalStandingTotals::of(m_state).noteStored(*robot);
        }
    }
    // Saving and telling both players happen whether or not the duel was settled: a single deal
    // played already changes what each of them sees.
    settle(player, *opponent, game.tournamentID);
    changed();
    notify(player, *opponent, kChangedEvent);
    notify(*opponent, player, kChangedEvent);
}

// Ends the duel once both players have finished every deal, and otherwise returns without a
// change, so it can be called after each game. The totals are IMPs won, kept apart per player
// instead of as one balance.
void LocalDuelRoutes::settle(qint64 player, qint64 opponent, const QString& tournamentID) {
    qint64 mine = 0;
    qint64 theirs = 0;
    bool playerWithdrew = false;
    bool opponentWithdrew = false;
    for (qint64 index = 1; index <= kDealsPerDuel; ++index) {
        const QString dealID = DealIds::of(tournamentID, index);
        const auto a = gameOf(player, dealID);
        const auto b = gameOf(opponent, dealID);
        // One missing game on either side leaves the duel open; the sums made so far are local and
        // simply dropped.
        if (!a || !b)
            return;
        // A deal's IMPs go to its winner alone. Deals of 5, -3 and 0 give mine 5 and theirs 3; the
        // 0 falls to theirs and adds nothing.
        const qint64 result = impsOf(*a, *b);
        (result > 0 ? mine : theirs) += std::llabs(result);
        // One withdrawn game marks the whole duel as withdrawn for that player, so the flags are
        // gathered over all deals before the outcome is chosen.
        playerWithdrew |= a->record.value(QLatin1String("withdrawn")).toBool();
        opponentWithdrew |= b->record.value(QLatin1String("withdrawn")).toBool();
    }
    // Withdrawing counts as lost, as the player was warned, whatever the deals say; both
    // withdrawn, both lose.
    if (playerWithdrew || opponentWithdrew) {
        // If only the player withdrew the outcomes are -1 and 1, if only the opponent 1 and -1,
        // and if both -1 and -1. The opponent's is passed explicitly for that last case. The IMPs
        // are recorded as played, even where they favour the loser.
        const int outcome = playerWithdrew ? -1 : 1;
        count(player, opponent, tournamentID, outcome, double(mine), double(theirs),
              opponentWithdrew ? -1 : 1);
        return;
    }
    count(player, opponent, tournamentID,
          mine > theirs   ? 1
          : mine < theirs ? -1
                          : 0,
          double(mine), double(theirs));
}

// Lists the caller's opponents, one page at a time: all with the robot first, or just his friends.
ScriptedAnswer LocalDuelRoutes::getDuels(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const bool friends = in.value(QLatin1String("friends")).toBool();
    // A negative offset starts at the first row, and a missing or non-positive page size falls
    // back to the default.
    const qint64 offset = qMax<qint64>(0, in.value(QLatin1String("offset")).toInteger());
    qint64 count = in.value(QLatin1String("nbMax")).toInteger();
    if (count <= 0)
        count = kDefaultPage;
    QList<qint64> opponents;
    // The robot is always there to be challenged, but is nobody's friend.
    if (!friends)
        opponents.append(LocalDuelStore::kRobotID);
    for (const qint64 o : m_store.opponentsOf(caller)) {
        // The robot was put first already, or is left out of the friends' list; without this he
        // would appear twice once played.
        if (o == LocalDuelStore::kRobotID)
            continue;
        if (friends && !(m_state.relations().mask(caller, o) & LocalRelationStore::friends))
            continue;
        opponents.append(o);
    }
    // A friend never challenged is there too, to be challenged; one the player took off his list is not.
    if (friends)
        for (const qint64 o : m_state.relations().linkedTo(caller))
            if ((m_state.relations().mask(caller, o) & LocalRelationStore::friends) &&
                !opponents.contains(o) && !m_store.side(caller, o).removed)
                opponents.append(o);
    QJsonArray results;
    // Only the rows of the page have their history built. With 12 opponents, offset 10 and a page
    // of 5, rows 10 and 11 are returned and totalSize stays 12; an offset past the end gives an
    // empty list.
    for (qint64 i = offset; i < opponents.size() && i < offset + count; ++i)
        results.append(historyFor(caller, opponents.at(i)));
    return ScriptedAnswer::data(
        QJsonObject{{"offset", offset}, {"totalSize", qint64(opponents.size())}, {"results", results}});
}

// Challenges another player, or starts a duel with the robot at once. All refusals come before the
// first change, so a refused challenge leaves nothing behind.
ScriptedAnswer LocalDuelRoutes::requestDuel(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const qint64 other = r.json().value(QLatin1String("playerID")).toInteger();
    const bool robot = other == LocalDuelStore::kRobotID;
    const auto account = m_state.accounts().byPlayerID(other);
    if ((!robot && !account) || other == caller)
        return refusal("PLAYER_NOT_EXISTING", "Player not found");
    // The caller's side is enough to check, as both sides leave and enter the running states
    // together.
    if (running(m_store.side(caller, other).status))
        return refusal("PLAYER_DUEL_IN_PROGRESS", "Ongoing duel");
    if (!robot) {
        const LocalRelationStore& relations = m_state.relations();
        // A block in either direction refuses the challenge, whoever set it.
        if (relations.blocks(other, caller) || relations.blocks(caller, other))
            return refusal("PLAYER_LINK_BLOCKED", "playerBlocked");
        // The friendship is read from the challenged player's side, since it is his setting that
        // is being respected.
        if (account->profile.value(kFriendsOnly).toBool() &&
            !(relations.mask(other, caller) & LocalRelationStore::friends))
            return refusal("PLAYER_DUEL_ONLY_FRIEND", "PLAYER_DUEL_ONLY_FRIEND");
    }
    if (robot) {
        startDuel(caller, other);
    } else {
        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(m_requestSeconds);
        // The two sides differ in status alone. That difference decides later who may answer:
        // answerRequest accepts only the side marked received.
        for (const auto& [player, opponent, status] : {std::tuple{caller, other, LocalDuelStore::sent},
                                                       std::tuple{other, caller, LocalDuelStore::received}}) {
            LocalDuelStore::Side s = m_store.side(player, opponent);
            s.status = status;
            s.expiration = end;
            s.removed = false;
            m_store.put(player, opponent, s);
        }
        // Only the challenged player is told by an event; the caller gets his record in the
        // answer.
        notify(other, caller, kChangedEvent);
    }
    changed();
    return ScriptedAnswer::data(QJsonObject{{"duelHistory", historyFor(caller, other)}});
}

// Accepts or declines a challenge. Accepting starts the duel, which replaces the challenge's
// expiration by the duel's own.
ScriptedAnswer LocalDuelRoutes::answerRequest(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    // The ID is looked up among the caller's own records, so the ID of a duel between two others
    // finds no opponent.
    const auto other =
        m_store.opponentByDuelID(caller, in.value(QLatin1String("playerDuelIDstr")).toString());
    // Only the player the challenge was sent to answers it.
    if (!other || m_store.side(caller, *other).status != LocalDuelStore::received)
        return notValid();
    if (in.value(QLatin1String("answer")).toBool()) {
        startDuel(caller, *other);
    } else {
        // Declining returns both sides to no duel and counts no result for either player.
        for (const auto& [player, opponent] : {std::pair{caller, *other}, std::pair{*other, caller}}) {
            LocalDuelStore::Side s = m_store.side(player, opponent);
            s.status = LocalDuelStore::none;
            s.expiration.reset();
            m_store.put(player, opponent, s);
        }
    }
    changed();
    // After either answer the sides are already stored, so the challenger's event shows the new
    // status.
    notify(*other, caller, kChangedEvent);
    return ScriptedAnswer::data(QJsonObject{{"duelHistory", historyFor(caller, *other)}});
}

ScriptedAnswer LocalDuelRoutes::answerReset(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto other =
        m_store.opponentByDuelID(caller, in.value(QLatin1String("playerDuelIDstr")).toString());
    // On a side, 1 means this player asked for the reset and 2 that he is the one to answer, as
    // resetHistory sets them. The one who asked therefore cannot accept his own request.
    if (!other || m_store.side(caller, *other).resetRequest != 2)
        return notValid();
    const bool accepted = in.value(QLatin1String("answer")).toBool();
    // The request is cleared on both sides whatever the answer, which allows a new one later.
    // Clearing one side alone would leave resetHistory refusing that player.
    for (const auto& [player, opponent] : {std::pair{caller, *other}, std::pair{*other, caller}}) {
        LocalDuelStore::Side s = m_store.side(player, opponent);
        s.resetRequest = 0;
        // Accepting sets the tallies to zero; the list of past results stays, so old duels can
        // still be opened.
        if (accepted)
            s.wins = s.losses = s.draws = 0;
        m_store.put(player, opponent, s);
    }
    changed();
    notify(*other, caller, kChangedEvent);
    return ScriptedAnswer::data(QJsonObject{{"duelHistory", historyFor(caller, *other)}});
}

// Asks for the tally between two players to be set back to zero. Against another player this only
// records the request; the figures change when he accepts through answerReset.
ScriptedAnswer LocalDuelRoutes::resetHistory(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto other = m_store.opponentByDuelID(caller, r.json().value(QLatin1String("duelID")).toString());
    if (!other)
        return notValid();
    LocalDuelStore::Side mine = m_store.side(caller, *other);
    if (*other == LocalDuelStore::kRobotID) {
        // The robot agrees at once.
        mine.wins = mine.losses = mine.draws = 0;
        mine.resetRequest = 0;
        m_store.put(caller, *other, mine);
    } else {
        // Refused while a request is pending in either direction, whether the caller made it or
        // still has to answer one.
        if (mine.resetRequest != 0)
            return notValid();
        mine.resetRequest = 1;
        m_store.put(caller, *other, mine);
        LocalDuelStore::Side theirs = m_store.side(*other, caller);
        theirs.resetRequest = 2;
        m_store.put(*other, caller, theirs);
        notify(*other, caller, kChangedEvent);
    }
    changed();
    return ScriptedAnswer::data(QJsonObject{{"duelHistory", historyFor(caller, *other)}});
}

// Takes an opponent off the caller's list. The side is marked and not deleted, so tally and
// results survive, and the opponent's own list is untouched. The robot, an opponent without a
// record and one with a challenge or duel under way are refused.
ScriptedAnswer LocalDuelRoutes::remove(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const qint64 other = r.json().value(QLatin1String("playerID")).toInteger();
    LocalDuelStore::Side s = m_store.side(caller, other);
    if (other == LocalDuelStore::kRobotID || !s.exists || running(s.status))
        return notValid();
    s.removed = true;
    m_store.put(caller, other, s);
    changed();
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// Turns the caller's search for an opponent on or off, and pairs him at once with someone already
// searching. Searches live in memory and are not saved.
ScriptedAnswer LocalDuelRoutes::matchMaking(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Searches that have run out are dropped first, on every call, so the pairing below never
    // picks a player who stopped waiting. erase returns the next entry, which is why the loop has
    // no step of its own.
    for (auto it = m_searching.begin(); it != m_searching.end();)
        it = it.value() <= now ? m_searching.erase(it) : std::next(it);
    if (!r.json().value(QLatin1String("enabled")).toBool()) {
        m_searching.remove(caller);
        return ScriptedAnswer::data(QJsonObject());
    }
    const QDateTime end = now.addSecs(m_searchSeconds);
    const QJsonObject answer{{"dateExpiration", double(end.toMSecsSinceEpoch())}};
    // 0 means nobody was found.
    qint64 partner = 0;
    const LocalRelationStore& relations = m_state.relations();
    // Two players of whom one blocks the other are never paired, as a challenge between them is refused.
    for (auto it = m_searching.cbegin(); it != m_searching.cend(); ++it)
        if (it.key() != caller && !running(m_store.side(caller, it.key()).status) &&
            !relations.blocks(caller, it.key()) && !relations.blocks(it.key(), caller)) {
            partner = it.key();
            break;
        }
    // Nobody suits, so the caller waits for a later search to find him. Searching again replaces
    // his entry and so extends its end.
    if (!partner) {
        m_searching.insert(caller, end);
        return ScriptedAnswer::data(answer);
    }
    // Removed after the loop, as changing the table would invalidate its iterator. Both must go,
    // or a third player could be paired with one of them.
    m_searching.remove(partner);
    m_searching.remove(caller);
    startDuel(caller, partner);
    changed();
    // Both players are told, each with the other as opponent. This comes after startDuel, as the
    // event and the message ID read the new tournament from the store.
    for (const auto& [player, opponent] : {std::pair{caller, partner}, std::pair{partner, caller}}) {
        notify(player, opponent, kNewDuelEvent);
        // The ID joins the player and the duel: players 12 and 15 paired in "duel-tour-4" get
        // "mm-12-duel-tour-4" and "mm-15-duel-tour-4", so two messages never share one.
        const QJsonObject message{
            {"ID", QStringLiteral("mm-%1-%2").arg(player).arg(m_store.side(player, opponent).tournamentID)},
            {"category", kDuelMessageCategory},
            {"senderID", -1},
            {"body",
             QStringLiteral("%1 is ready for a duel").arg(playerRecord(opponent).value("pseudo").toString())},
            {"dateReceive", double(now.toMSecsSinceEpoch())},
            {"extraFields",
             QJsonArray{QJsonObject{{"name", "MATCH_MAKING"}, {"value", "NEW"}},
                        QJsonObject{{"name", "PLAYER_ID"}, {"value", QString::number(opponent)}}}}};
        m_state.appendEventForPlayer(player,
                                     LocalServerState::event({{"CATEGORY", "MESSAGE", compact(message)}}));
    }
    // The search is over: its end is now, whichever of the answer and the DUEL event comes first.
    return ScriptedAnswer::data(QJsonObject{{"dateExpiration", double(now.toMSecsSinceEpoch())}});
}

// Returns the record between the caller and one opponent with the list of their finished duels, as
// the caller's side holds them.
ScriptedAnswer LocalDuelRoutes::duelHistory(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    // Only the two players of a record read it.
    const auto other =
        m_store.opponentByDuelID(caller, r.json().value(QLatin1String("playerDuelID")).toString());
    if (!other)
        return notValid();
    return ScriptedAnswer::data(
        QJsonObject{{"duelHistory", historyFor(caller, *other)},
                    {"listTournamentResultDuel", m_store.side(caller, *other).results}});
}

// Shows one duel of the caller with its deals, whether it is his current one or among his results.
// Going through his own opponents is also the check that he took part in it.
ScriptedAnswer LocalDuelRoutes::duel(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QString tournament = r.json().value(QLatin1String("tourIDstr")).toString();
    for (const qint64 other : m_store.opponentsOf(caller)) {
        const LocalDuelStore::Side s = m_store.side(caller, other);
        // The current tournament is compared first; the results are searched as well, because an
        // older duel is no longer named on the side. The empty ID is excluded since a side that
        // never had a duel may have one.
        bool his = !tournament.isEmpty() && s.tournamentID == tournament;
        for (const QJsonValue& v : s.results)
            his = his || v.toObject().value(QLatin1String("tourIDstr")).toString() == tournament;
        if (!his)
            continue;
        return ScriptedAnswer::data(
            QJsonObject{{"tournamentDuel", QJsonObject{{"playerDuelIDstr", s.duelID},
                                                       {"tourIDstr", tournament},
                                                       {"player1", playerRecord(caller)},
                                                       {"player2", playerRecord(other)},
                                                       {"nbDeal", kDealsPerDuel},
                                                       {"listDeal", dealsFor(caller, other, tournament)}}}});
    }
    return refusal("COMMON_PARAMETER_NOT_VALID", "not a duel of the player");
}

// Lists the opponents a player has finished duels with and the tally against each. The player is
// the one the request names, not the caller. Made-up players have no stored duels and are answered
// from their figures.
ScriptedAnswer LocalDuelRoutes::playerDuels(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 player = in.value(QLatin1String("playerID")).toInteger();
    const auto madeUp = localMadeUpFigures(player);
    if (player != LocalDuelStore::kRobotID && !madeUp && !m_state.accounts().byPlayerID(player))
        return refusal("PLAYER_NOT_EXISTING", "Player not found");
    const qint64 offset = qMax<qint64>(0, in.value(QLatin1String("offset")).toInteger());
    if (madeUp) {
        // His duels are all against the robot, as his profile counts them.
        QJsonArray rows;
        // With no duels at all there is no row and a total of 0; otherwise there is the single
        // row, given on the page that starts at 0, and any later offset gets an empty list with
        // the total still 1.
        const bool any = madeUp->duelWins + madeUp->duelDraws + madeUp->duelLosses > 0;
        if (any && offset == 0) {
            QJsonObject row = playerRecord(LocalDuelStore::kRobotID);
            row.insert(QStringLiteral("nbDuelWin"), madeUp->duelWins);
            row.insert(QStringLiteral("nbDuelDraw"), madeUp->duelDraws);
            row.insert(QStringLiteral("nbDuelLost"), madeUp->duelLosses);
            rows.append(row);
        }
        return ScriptedAnswer::data(
            QJsonObject{{"playerDuels", rows}, {"offset", offset}, {"totalSize", any ? 1 : 0}});
    }
    // The total below counts all opponents, not the rows returned, so a client whose page was cut
    // can ask for the rest by offset.
    qint64 count = in.value(QLatin1String("nbMax")).toInteger();
    if (count <= 0)
        count = kDefaultPage;
    // Each row reads the duels between the two: a page is bounded as the client's own lists are.
    count = qMin(count, kMaxPage);
    const QList<qint64> opponents = m_store.finishedOpponents(m_state.tournamentBook(), player);
    QJsonArray rows;
    for (qint64 i = offset; i < opponents.size() && i < offset + count; ++i) {
        const qint64 o = opponents.at(i);
        // The tally is worked out from the finished duels for the rows of this page only, from the
        // named player's point of view.
        const LocalDuelStore::Tally t = LocalDuelStore::finished(m_state.accounts(), player, o);
        QJsonObject row = playerRecord(o);
        row.insert(QStringLiteral("nbDuelWin"), t.wins);
        row.insert(QStringLiteral("nbDuelDraw"), t.draws);
        row.insert(QStringLiteral("nbDuelLost"), t.losses);
        rows.append(row);
    }
    return ScriptedAnswer::data(
        QJsonObject{{"playerDuels", rows}, {"offset", offset}, {"totalSize", qint64(opponents.size())}});
}

} // namespace qv::local
