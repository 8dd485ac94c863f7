/*
 * Carries a partner training from one player's invitation to a table for each of the two, and on
 * to a replay of its deal. `create` and `reset` both end in `open`, which records a pending
 * challenge; `respond` turns it into an accepted or declined one, and `play` turns an accepted one
 * into a played one. The handlers share `m_challenges`, which `save` writes whole to the server
 * state and `load` reads back. Invitation and reply reach the other player as events, so the
 * partner must answer before either can play.
 */
#include "services/LocalChallengeRoutes.h"

#include "core/GameServer.h"
#include "services/LocalGameRoutes.h"
#include "state/LocalGameStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <iterator>

namespace qv::local {

namespace {

const QString kTournament = QStringLiteral("tournament");
const QString kKept = QStringLiteral("trainingChallenges");

// `create` checks requests against this category and `play` hands it to the game routes, so the
// two constants must agree; a mismatch stops the build.
static_assert(LocalChallengeRoutes::kCategory == LocalGameRoutes::kPartnerCategory);

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QLatin1String(type), QLatin1String(message));
}

ScriptedAnswer notValid(const char* what) {
    return refusal("COMMON_PARAMETER_NOT_VALID", what);
}

QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

LocalChallengeRoutes::LocalChallengeRoutes(GameServer& server, LocalServerState& state,
                                           LocalGameRoutes& games)
    : QObject(&server)
    , m_state(state)
    , m_games(games) {
    Router& router = server.router();
    using Type = Router::Param::Type;
    // Binds a member function to an end point behind the session guard, with the parameters the
    // router is to expect.
    const auto add = [&](const char* service, const char* endPoint, QList<Router::Param> params,
                         ScriptedAnswer (LocalChallengeRoutes::*handler)(const RecordedRequest&)) {
        router.add({QLatin1String(service), QLatin1String(endPoint), Router::Guard::session,
                    std::move(params),
                    [this, handler](const RecordedRequest& r) { return (this->*handler)(r); }});
    };
    add("tournament", "createChallenge",
        {{QStringLiteral("categoryID"), Type::integer},
         {QStringLiteral("partnerID"), Type::integer},
         {QStringLiteral("settings"), Type::string}},
        &LocalChallengeRoutes::create);
    add("tournament", "setChallengeResponse",
        {{QStringLiteral("challengeID"), Type::integer}, {QStringLiteral("response"), Type::boolean}},
        &LocalChallengeRoutes::respond);
    add("tournament", "playTournamentTrainingPartner", {{QStringLiteral("challengeID"), Type::integer}},
        &LocalChallengeRoutes::play);
    add("game", "resetGame", {{QStringLiteral("gameIDstr"), Type::string}}, &LocalChallengeRoutes::reset);
    // Reads what the state holds now; the connection below reads again each time a state is
    // opened, replacing the challenges of the one before.
    load();
    connect(&m_state, &LocalServerState::opened, this, &LocalChallengeRoutes::load);
}

// Rebuilds the map from the stored object. The keys must stay those `save` writes, as a key not
// found reads as zero or empty.
void LocalChallengeRoutes::load() {
    const QJsonObject kept = m_state.stored(kKept);
    m_challenges.clear();
    for (const QJsonValue& v : kept.value(QLatin1String("challenges")).toArray()) {
        const QJsonObject o = v.toObject();
        Challenge c;
        c.id = o.value(QLatin1String("id")).toInteger();
        c.creator = o.value(QLatin1String("creator")).toInteger();
        c.partner = o.value(QLatin1String("partner")).toInteger();
        c.settings = o.value(QLatin1String("settings")).toObject();
        c.createdAt = o.value(QLatin1String("createdAt")).toInteger();
        c.expiresAt = o.value(QLatin1String("expiresAt")).toInteger();
        // A number outside the enum is pulled to its nearest end, so a stored 99 reads as played
        // rather than as a state no branch knows.
        c.state = State(std::clamp<qint64>(o.value(QLatin1String("state")).toInteger(),
                                           qint64(State::pending), qint64(State::played)));
        c.gameID = o.value(QLatin1String("gameID")).toString();
        c.replayOf = o.value(QLatin1String("replayOf")).toString();
        c.tournamentID = o.value(QLatin1String("tournamentID")).toString();
        // An entry without a usable id is dropped; `dropDone` also counts on ids above zero.
        if (c.id > 0)
            m_challenges.insert(c.id, c);
    }
    // An id given before is never given again, whatever went since.
    m_nextID = std::max(m_nextID, kept.value(QLatin1String("next")).toInteger(1));
}

// Writes the next id along with the challenges, since the ids of those already erased can't be
// worked out from the ones left.
void LocalChallengeRoutes::save() {
    QJsonArray challenges;
    for (const Challenge& c : std::as_const(m_challenges))
        challenges.append(QJsonObject{{"id", c.id},
                                      {"creator", c.creator},
                                      {"partner", c.partner},
                                      {"settings", c.settings},
                                      {"createdAt", c.createdAt},
                                      {"expiresAt", c.expiresAt},
                                      {"state", qint64(c.state)},
                                      {"gameID", c.gameID},
                                      {"replayOf", c.replayOf},
                                      {"tournamentID", c.tournamentID}});
    m_state.store(kKept, QJsonObject{{"next", m_nextID}, {"challenges", challenges}});
}

// Only a pending challenge runs out, and it does so at `expiresAt` itself: made at 1000 with a
// lifetime of 500, it runs at 1499 and no longer at 1500. An accepted one runs until it is played.
bool LocalChallengeRoutes::running(const Challenge& c, qint64 at) const {
    return (c.state == State::pending && at < c.expiresAt) || c.state == State::accepted;
}

// Clears away the pair's past challenges, whoever invited, but spares the newest played one, which
// `statusBetween` may still offer for resuming. With 3 declined, 5 played and 8 played, 3 and 5 go
// and 8 stays.
void LocalChallengeRoutes::dropDone(qint64 a, qint64 b, qint64 at) {
    qint64 newestPlayed = 0;
    for (const Challenge& c : std::as_const(m_challenges))
        if (((c.creator == a && c.partner == b) || (c.creator == b && c.partner == a)) &&
            c.state == State::played)
            newestPlayed = std::max(newestPlayed, c.id);
    // The newest played id must be known before anything is erased, hence a second pass. It stays
    // 0 when none was played, which matches no challenge.
    for (auto it = m_challenges.begin(); it != m_challenges.end();) {
        const Challenge& c = it.value();
        const bool pair = (c.creator == a && c.partner == b) || (c.creator == b && c.partner == a);
        // `erase` returns the next position, so the loop header must not advance as well.
        it = pair && !running(c, at) && c.id != newestPlayed ? m_challenges.erase(it) : std::next(it);
    }
}

// Tells either player what stands between the two: the open challenge with the highest id,
// whichever of them made it, or an id of -1 when there is none.
QJsonObject LocalChallengeRoutes::statusBetween(qint64 a, qint64 b) const {
    const qint64 at = now();
    const Challenge* shown = nullptr;
    for (const Challenge& c : std::as_const(m_challenges)) {
        if (!((c.creator == a && c.partner == b) || (c.creator == b && c.partner == a)))
            continue;
        // A played challenge stays open for resuming until its table's game is over.
        const auto game = c.gameID.isEmpty() ? nullptr : m_state.games().find(c.gameID);
        // With no game recorded, or none found under its id, the challenge counts as resumable;
        // only a game known to be finished closes it.
        const bool resumable = !(game && game->finished);
        const bool open = running(c, at) || (c.state == State::played && resumable);
        if (open && (!shown || c.id > shown->id))
            shown = &c;
    }
    if (!shown)
        return QJsonObject{{"challengeID", -1}};
    // The client's numbers are spelled out here rather than cast from `State`, so the order of the
    // enum does not reach the answer. Declined never gets this far, as it is not open.
    const int status = shown->state == State::pending ? 0 : shown->state == State::accepted ? 1 : 2;
    return QJsonObject{{"challengeID", shown->id},
                       {"challengeStatus", status},
                       {"creatorID", shown->creator},
                       {"dealSettings", shown->settings}};
}

QString LocalChallengeRoutes::pseudoOf(qint64 playerID) const {
    const auto account = m_state.accounts().byPlayerID(playerID);
    return account ? account->pseudo : QString();
}

ScriptedAnswer LocalChallengeRoutes::create(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    if (in.value(QLatin1String("categoryID")).toInteger() != kCategory)
        return notValid("categoryID");
    // Kept with the challenge and sent on to the partner.
    if (in.value(QLatin1String("settings")).toString().size() > kMaxSettings)
        return notValid("settings");
    // Text that parses is not enough: a JSON array gives no error, yet is refused because the
    // settings must be an object.
    QJsonParseError error{};
    const QJsonDocument settings =
        QJsonDocument::fromJson(in.value(QLatin1String("settings")).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !settings.isObject())
        return notValid("settings");
    // A request with no known player becomes caller 0, which `open` turns down.
    return open(m_state.playerFor(r).value_or(0), in.value(QLatin1String("partnerID")).toInteger(),
                settings.object());
}

// Makes a pending challenge and tells the partner. `replayOf`, when not empty, names the game
// whose deal `play` is to open again. Every refusal comes before the first change, so a refused
// call leaves the challenges as they were.
ScriptedAnswer LocalChallengeRoutes::open(qint64 caller, qint64 partner, const QJsonObject& settings,
                                          const QString& replayOf) {
    // Inviting oneself, an unknown player or one who is offline all get the same answer.
    if (caller <= 0 || partner == caller || !m_state.accounts().byPlayerID(partner) ||
        !m_state.isOnline(partner))
        return refusal("PLAYER_NOT_CONNECTED", "PLAYER_NOT_CONNECTED");
    // One reading of the clock serves the whole call, so the two times in the answer differ by
    // exactly the lifetime.
    const qint64 at = now();
    // Looks both ways: while A's invitation to B is running, B can't invite A either.
    for (const Challenge& c : std::as_const(m_challenges))
        if (running(c, at) &&
            ((c.creator == caller && c.partner == partner) || (c.creator == partner && c.partner == caller)))
            return refusal("TOURNAMENT_CHALLENGE_ALREADY_EXIST", "TOURNAMENT_CHALLENGE_ALREADY_EXIST");
    // Nothing of the pair is running at this point, so at most their newest played challenge
    // remains beside the new one.
    dropDone(caller, partner, at);
    Challenge c;
    c.id = m_nextID++;
    c.creator = caller;
    c.partner = partner;
    c.settings = settings;
    c.replayOf = replayOf;
    c.createdAt = at;
    c.expiresAt = at + m_lifetimeMs;
    m_challenges.insert(c.id, c);
    // Stored before the event goes out, so the id the partner receives is already on record.
    save();
    const QJsonObject request{
        {"challengeID", c.id},
        {"creatorID", caller},
        // Composed here, so that no client sends another player a text of its own.
        {"message", QStringLiteral("%1 invites you to a partner training.").arg(pseudoOf(caller))},
        {"mode", settings.value(QLatin1String("mode")).toString()},
        {"theme", settings.value(QLatin1String("theme")).toString()},
        {"challengeExpiration", c.expiresAt}};
    m_state.appendEventForPlayer(partner,
                                 LocalServerState::event({{"CATEGORY", "CHALLENGE"},
                                                          {"TYPE", "CHALLENGE_REQUEST", compact(request)}}));
    return ScriptedAnswer::data(
        QJsonObject{{"challengeID", c.id}, {"currentTS", at}, {"expirationTS", c.expiresAt}});
}

// Records the partner's answer and passes it to the inviter. Someone else's challenge is answered
// just like an unknown id.
ScriptedAnswer LocalChallengeRoutes::respond(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto it = m_challenges.find(in.value(QLatin1String("challengeID")).toInteger());
    if (it == m_challenges.end() || it->partner != caller)
        return notValid("challengeID");
    // A challenge answered before gets the same refusal as one past its time, so a first answer
    // can't be reversed by a second.
    if (it->state != State::pending || now() >= it->expiresAt)
        return refusal("TOURNAMENT_CHALLENGE_EXPIRATION", "TOURNAMENT_CHALLENGE_EXPIRATION");
    const bool accepted = in.value(QLatin1String("response")).toBool();
    it->state = accepted ? State::accepted : State::declined;
    save();
    const QJsonObject answer{
        {"response", accepted},
        {"partnerID", caller},
        {"challengeID", it->id},
        {"message", accepted ? QStringLiteral("%1 accepts your partner training.").arg(pseudoOf(caller))
                             : QStringLiteral("%1 declines your partner training.").arg(pseudoOf(caller))}};
    m_state.appendEventForPlayer(it->creator,
                                 LocalServerState::event({{"CATEGORY", "CHALLENGE"},
                                                          {"TYPE", "CHALLENGE_RESPONSE", compact(answer)}}));
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// Both players call this, each getting an answer with the other one at North. The first call moves
// the challenge from accepted to played, and played is let in too, so that the second player, or
// one who resumes, still gets through.
ScriptedAnswer LocalChallengeRoutes::play(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto it = m_challenges.find(r.json().value(QLatin1String("challengeID")).toInteger());
    if (it == m_challenges.end() || (it->creator != caller && it->partner != caller))
        return notValid("challengeID");
    if (it->state != State::accepted && it->state != State::played)
        return notValid("challengeID");
    it->state = State::played;
    const qint64 other = caller == it->creator ? it->partner : it->creator;
    const auto replayed = it->replayOf.isEmpty() ? nullptr : m_state.games().find(it->replayOf);
    // Drawn once and kept with the challenge, so later calls pass the same tournament to `start`:
    // a number of 12 gives "PT12" for both players.
    if (it->tournamentID.isEmpty())
        it->tournamentID = QStringLiteral("PT%1").arg(m_games.takeNumber());
    // A replay needs the earlier game still in the store; when it can't be found, the table is
    // started like that of a plain challenge.
    ScriptedAnswer answer = replayed ? m_games.openReplay(r, replayed->record, kCategory, false)
                                     : m_games.start(r, kCategory, it->tournamentID);
    QJsonObject body = QJsonDocument::fromJson(answer.body).object();
    QJsonObject data = body.value(QLatin1String("data")).toObject();
    QJsonObject tableTournament = data.value(QLatin1String("tableTournament")).toObject();
    // An answer without a table, such as a refusal, goes back untouched, but the new state and
    // tournament id are stored all the same.
    if (tableTournament.isEmpty()) {
        save();
        return answer;
    }
    // The other player sits North; the inviter leads the table.
    QJsonObject table = tableTournament.value(QLatin1String("table")).toObject();
    table.insert(QStringLiteral("playerNorth"),
                 QJsonObject{{"playerID", other}, {"type", 0}, {"pseudo", pseudoOf(other)}});
    table.insert(QStringLiteral("leaderID"), it->creator);
    tableTournament.insert(QStringLiteral("table"), table);
    QJsonObject tournament = tableTournament.value(QLatin1String("tournament")).toObject();
    tournament.insert(QStringLiteral("settings"), it->settings);
    tableTournament.insert(QStringLiteral("tournament"), tournament);
    // Only the inviter's game is noted. `reset` looks a challenge up by it, and `statusBetween`
    // goes by it to tell whether the table is over.
    if (caller == it->creator)
        it->gameID = tableTournament.value(QLatin1String("gameIDstr")).toString();
    save();
    // The edited copies go back from the inside out; without this the answer would still carry the
    // table as the game routes made it.
    data.insert(QStringLiteral("tableTournament"), tableTournament);
    body.insert(QStringLiteral("data"), data);
    answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return answer;
}

// Starts a deal again as a new challenge with the same partner and settings, so the partner must
// be online and accept once more. The played challenge does not block it, as `running` no longer
// counts it.
ScriptedAnswer LocalChallengeRoutes::reset(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QString gameID = r.json().value(QLatin1String("gameIDstr")).toString();
    // A challenge not yet played has an empty game id, which a request with an empty one would
    // otherwise match.
    for (const Challenge& c : std::as_const(m_challenges))
        if (!gameID.isEmpty() && c.gameID == gameID) {
            // Only the leader of the table starts its deal again.
            if (c.creator != caller)
                return notValid("gameIDstr");
            return open(caller, c.partner, c.settings, gameID);
        }
    return notValid("gameIDstr");
}

} // namespace qv::local
