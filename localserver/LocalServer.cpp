/*
 * Builds the local server by adding one group of routes after another to a shared GameServer and
 * LocalServerState, then joining the groups with callbacks, so that none of them needs to know the
 * others. Requests that concern several groups, such as sign-ins, tournament starts, archives and
 * badges, get handlers here that ask the groups in turn. A handler runs inside a change on the
 * state, which is finished before its answer is returned. The order of the constructor matters: a
 * group passed by reference to another must already have been added, while callbacks read the
 * member pointers only when they run.
 */
#include "LocalServer.h"

#include "canned/PresenceRoutes.h"
#include "canned/SessionRoutes.h"
#include "canned/WebRoutes.h"
#include "services/LocalAccountRoutes.h"
#include "services/LocalChallengeRoutes.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalClubRoutes.h"
#include "services/LocalCommentRoutes.h"
#include "services/LocalConnectedPlayerRoutes.h"
#include "services/LocalCredentialRoutes.h"
#include "services/LocalDayTournamentRoutes.h"
#include "services/LocalDealRankingRoutes.h"
#include "services/LocalDealReports.h"
#include "services/LocalDuelRoutes.h"
#include "services/LocalEventRoutes.h"
#include "services/LocalFacebookRoutes.h"
#include "services/LocalFederationRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalImageHost.h"
#include "services/LocalLearningRoutes.h"
#include "services/LocalLiveRoutes.h"
#include "services/LocalModeRoutes.h"
#include "services/LocalParSolver.h"
#include "services/LocalPlayerSearchRoutes.h"
#include "services/LocalPresenceRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalRelationRoutes.h"
#include "services/LocalReplayRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalRoomChatter.h"
#include "services/LocalSeriesRoutes.h"
#include "services/LocalStandingTotals.h"
#include "services/LocalSupportRoutes.h"
#include "services/LocalTeamCaptainRoutes.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamResultRoutes.h"
#include "services/LocalTeamRobots.h"
#include "services/LocalTeamSearchRoutes.h"
#include "services/LocalTeamStore.h"
#include "services/LocalTournamentBook.h"
#include "services/LocalTrainingRoutes.h"
#include "services/LocalViewRoutes.h"
#include "services/NoticeRoutes.h"
#include "services/ShellRoutes.h"
#include "state/LocalDeveloperAccount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>
#include <vector>

namespace qv::local {

namespace {

// The categoryID that marks private tournaments, both in requests and in stored game records.
constexpr qint64 kPrivateCategory = 15;

} // namespace

// Lambdas here may name groups that are added further down, because they capture this and look the
// member up when called. An argument such as *m_games or *m_teams is dereferenced at once, so
// moving such a line above the one that sets the member would pass on a null or unset pointer.
LocalServer::LocalServer(QObject* parent)
    : QObject(parent)
    , m_state(new LocalServerState(this))
    , m_server(new GameServer(this))
    , m_developer(std::make_unique<LocalDeveloperAccount>(*m_state)) {
    GameServer& server = *m_server;
    // Lambdas below capture this reference by reference. That binds them to the state object
    // itself, not to the local name, so they stay valid after the constructor returns, for as long
    // as the state lives.
    LocalServerState& state = *m_state;
    // Every call but the presence service's needs a live session.
    server.router().setServiceGuard(QStringLiteral("presence"), Router::Guard::none);
    m_events = add<LocalEventRoutes>(server, state);
    m_presence = add<PresenceRoutes>(server, PresenceRoutes::Accounts::elsewhere);
    m_presence->setReplySink([this](QWebSocket* socket, const QString& id, const QByteArray& reply) {
        m_events->logReply(socket, id, reply);
    });
    add<LocalPresenceRoutes>(server, state);
    m_facebook = add<LocalFacebookRoutes>(server, state);
    m_session = add<SessionRoutes>(server);
    add<LocalRankingRoutes>(server, state);
    m_shell = add<ShellRoutes>(server, state, *m_session);
    installWebRoutes(server);
    m_support = add<LocalSupportRoutes>(server, state, *m_facebook);
    add<NoticeRoutes>(server, state);
    m_games = add<LocalGameRoutes>(server, state);
    add<LocalReplayRoutes>(server, state, *m_games);
    m_pars = add<LocalParSolver>(state, this);
    // A search keeps a core busy for seconds a deal: the program sets its budget, and a server
    // assembled in a test searches only when the test asks.
    m_pars->setBudget(0);
    // Each dealt board goes to the solver under its distribution, dealer and vulnerability. The
    // stored hook further down looks the par up by the same three values, so both places must name
    // a deal alike.
    m_games->setDealtHook([this](const LocalBoard& board) {
        m_pars->deal(board.distribution(), QString(board.dealer()), QString(board.vulnerability()));
    });
    auto* results = add<LocalResultRoutes>(server, state, *m_pars);
    m_federations = add<LocalFederationRoutes>(server, state, *m_games);
    // A day tournament's end too, so that its closed deals offer no next one.
    results->setTournamentEnd([this](qint64 playerID, const QString& id) -> std::optional<qint64> {
        // Federation tournaments are asked first, then day tournaments; an id neither knows has no
        // end. Both branches feed the same result, so the federations' value has to be in
        // milliseconds since the epoch, as the day branch converts to.
        if (const auto end = m_federations->endOf(playerID, id))
            return end;
        // m_days is set only further down in the constructor, hence the test before it is used.
        if (const auto end = m_days ? m_days->store().dayTournamentEnd(id) : std::nullopt)
            return end->toMSecsSinceEpoch();
        return std::nullopt;
    });
    // A result shown beside a deal under way names it, so that its button resumes it.
    results->setRunningDeal(
        [this](qint64 playerID, const QString& id) { return m_games->runningIndex(playerID, id); });
    // Private tournaments alone have a name to give here. The test of m_private covers calls made
    // before the store is added; until then a tournament simply has no name.
    results->setTournamentName(
        [this](const QString& id) { return m_private ? m_private->nameOf(id) : std::nullopt; });
    add<LocalDealRankingRoutes>(server, state, [this](const RecordedRequest& r, const QString& id) {
        const qint64 playerID = m_state->playerFor(r).value_or(0);
        // A private run's page shows its ranking to its owner, to whoever may enter it and to whoever
        // played there.
        if (m_private->dealCount(id))
            return m_private->isOpenTo(id, playerID) || hasGamesIn(playerID, id) ? TournamentKnown::local
                                                                                 : TournamentKnown::unknown;
        // Reached only for ids the private store does not know. A game of the player's own or a
        // day tournament is enough to call the tournament local, which spares the archive search
        // below.
        if (hasGamesIn(playerID, id) || m_days->store().isDayTournament(id))
            return TournamentKnown::local;
        // The dearest test comes last: it builds the archive rows of the request's category and
        // looks for the id among them. A tournament found only there is reported as generated, not
        // local.
        return knowsTournament(r, id) ? TournamentKnown::generated : TournamentKnown::unknown;
    });
    add<LocalDealReports>(server, state)->setTournamentName([this](const QString& tournamentID) {
        return m_private ? m_private->nameOf(tournamentID) : std::nullopt;
    });
    add<LocalViewRoutes>(server, state);
    m_book = add<LocalTournamentBook>(server, state);
    add<LocalAccountRoutes>(server, state);
    add<LocalModeRoutes>(server, state);
    add<LocalCredentialRoutes>(server, state);
    m_days = add<LocalDayTournamentRoutes>(server, state, *m_games);
    m_training = add<LocalTrainingRoutes>(server, state, *m_games);
    m_series = add<LocalSeriesRoutes>(server, state);
    m_live = add<LocalLiveRoutes>(server, state);
    add<LocalClubRoutes>(server, state);
    add<LocalLearningRoutes>(server, state);
    add<LocalCommentRoutes>(server, state);
    m_chat = add<LocalChatRoutes>(server, state);
    // Tournament and live commentary rooms; a private tournament's players join its rooms.
    auto* rooms = add<LocalChatRoomRoutes>(server, state, *m_chat);
    rooms->setTournamentAccess([this](const QString& tournamentID, qint64 playerID) {
        return m_private->roomAccess(tournamentID, playerID);
    });
    rooms->setStaff([this](qint64 playerID) { return isDeveloper(playerID); });
    m_roomChatter = add<LocalRoomChatter>(state, *m_chat, this);
    // The three callbacks are matched by position: who may comment in a room, the room's current
    // step, and its followers. They read m_live when called, so they follow whatever the live
    // routes hold at that moment.
    m_chat->setCommentary(
        {[this](const QString& roomID, qint64 playerID) { return m_live->mayComment(roomID, playerID); },
         [this](const QString& roomID) { return m_live->currentStep(roomID); },
         [this](const QString& roomID) { return m_live->followers(roomID); }});
    // The live routes pass ids only, so the room and then the message are looked up again in the
    // chat state. If either is gone, nothing is announced.
    m_live->setLineTold([this](const QString& roomID, const QString& messageID) {
        if (LocalChatRoom* room = m_state->chat().room(roomID))
            for (const LocalChatMessage& m : std::as_const(room->messages))
                if (m.id == messageID) {
                    m_chat->announce(*room, m);
                    break;
                }
    });
    // A player who blocked another takes no message from them.
    state.chat().setBlockedBy(
        [&state](qint64 from, qint64 to) { return state.relations().blocks(to, from); });
    // A private tournament's rooms open to a player as its page does, and are named after it.
    state.chat().setEnteredBy([this](const QString& tournamentID, qint64 playerID) {
        // An id for which the store has no answer is not barred: value_or(true) lets ordinary
        // tournaments through, and only a definite false from the private store keeps a player
        // out.
        return !m_private || m_private->hasEntered(tournamentID, playerID).value_or(true);
    });
    m_chat->setTournamentName([this](const QString& tournamentID) {
        return m_private ? m_private->nameOf(tournamentID) : std::nullopt;
    });
    m_images = add<LocalImageHost>(server, state);
    // Adds to the player's context the values other groups own. They are worked out for each
    // context, so the unread count is that of the moment of asking.
    m_shell->setContextExtras([this](qint64 playerID, QJsonObject& context) {
        addCommunityCounters(*m_state, context);
        context.insert(QStringLiteral("nbNewMessage"), m_chat->unreadFor(playerID));
        context.insert(QStringLiteral("cloudinaryChatUploadPreset"), m_images->presetFor(playerID));
    });

    // After the shared player and session services, whose stand-ins it replaces.
    const SeededPlayers seeded = [this] { return m_session->linkedPlayers(); };
    // Challenges are made further down; the status is only asked for once requests arrive.
    add<LocalRelationRoutes>(
        server, state, seeded,
        [this](qint64 caller, qint64 other) { return m_challenges->statusBetween(caller, other); },
        [this](qint64 playerID) { return m_teams->profileFields(playerID); });
    m_chat->setSeededPlayers(seeded);
    add<LocalPlayerSearchRoutes>(server, state);
    add<LocalConnectedPlayerRoutes>(server, state);
    m_teams = add<LocalTeamStore>(server, state, this);
    // Gives the state a way to ask for a team robot without knowing the team store. An empty
    // result means the player is no robot and is passed on as it is; the test of m_teamResults is
    // needed because those routes are added a few lines later.
    state.setTeamRobotOf([this](qint64 playerID) {
        auto robot = m_teams->robotMember(playerID);
        // His deals are those his teams' results give him.
        if (robot && m_teamResults)
            robot->insert(QStringLiteral("nbDealPlayed"), m_teamResults->robotPlayedDeals(playerID));
        return robot;
    });
    m_teamRequests = add<LocalTeamRequestRoutes>(server, state, *m_teams, this);
    m_teamRobots = add<LocalTeamRobots>(*m_teams, *m_teamRequests, this);
    m_teamResults = add<LocalTeamResultRoutes>(server, state, *m_teams, *m_teamRequests, this);
    add<LocalTeamSearchRoutes>(server, state, *m_teams, *m_teamRequests, seeded, this);
    add<LocalTeamCaptainRoutes>(server, state, *m_teams, this);
    m_duels = add<LocalDuelRoutes>(server, state);
    // Its routes replace the fixed private tournament answers of PlayRoutes.
    m_private = add<LocalPrivateStore>(server, state);
    // A private tournament has the deals and scoring its creator chose; every other mode its fixed
    // count and the scoring its play request names.
    m_games->setTermsOf(
        [this](qint64 category, const QString& tournamentID) -> std::optional<LocalGameRoutes::Terms> {
            if (category != kPrivateCategory)
                return std::nullopt;
            const auto count = m_private->dealCount(tournamentID);
            const auto scoring = m_private->resultType(tournamentID);
            // Terms are given whole or not at all: a tournament lacking either its deal count or
            // its scoring is treated like one without terms of its own.
            if (!count || !scoring)
                return std::nullopt;
            return LocalGameRoutes::Terms{*count, *scoring};
        });
    // Partner training: challenges and their tables.
    m_challenges = add<LocalChallengeRoutes>(server, state, *m_games);
    // What follows from a stored game happens here, in order: the totals, the par, the duels, then
    // the comment room. The game is looked up again by its id because the parameter is const and
    // the par must go into the stored record. A record that already has a par keeps it, and one
    // whose par the solver does not know is left without.
    m_games->setStoredHook([this](const LocalGameRecord& game) {
        LocalStandingTotals::of(*m_state).noteStored(game);
        // The par found while the deal was played stays with the game.
        if (const auto stored = m_state->games().find(game.gameID);
            stored && !stored->record.contains(QLatin1String("par")))
            if (const auto par =
                    m_pars->known(stored->record.value(QLatin1String("plainDistribution")).toString(),
                                  stored->record.value(QLatin1String("dealer")).toString(),
                                  stored->record.value(QLatin1String("vulnerability")).toString()))
                stored->record.insert(QStringLiteral("par"), *par);
        // Told after the par has been added, so that anything the duels read from the stored
        // record already includes it.
        m_duels->gameStored(game);
        // A finished deal's comment room opens to the player.
        if (game.record.value(QLatin1String("categoryID")).toInteger() == kPrivateCategory)
            LocalChatRoomRoutes::noteDealFinished(m_state->chat(), game.tournamentID,
                                                  int(game.record.value(QLatin1String("index")).toInteger()),
                                                  game.playerID);
    });

    // A session without a player gives player 0 to the developer test. For anyone but the
    // developer the callback returns nothing, and the session routes are left with their own
    // privileges.
    m_session->setPrivilegesOf([this](const QString& sessionID) -> std::optional<QJsonObject> {
        if (isDeveloper(m_state->playerForSession(sessionID).value_or(0)))
            return developerPrivileges();
        return std::nullopt;
    });
    m_live->setCommentatorOf([this](qint64 playerID) { return isDeveloper(playerID); });

    // The developer is set by pseudo but asked for by player id. The developer account is
    // therefore told of each account made, and rereads when the state is opened, since both can
    // change which id the pseudo belongs to.
    state.accounts().setOnMade([this](const LocalAccountStore::AccountPtr& account) {
        m_developer->accountMade(account->playerID, account->pseudo);
    });
    connect(&state, &LocalServerState::opened, this, [this] { m_developer->reread(); });
    installSignIns();
    installStarts();
    installArchives();
    installBadges();
    installAvatars();
    // Belongs after the last route is added, since a clash can come from any of the groups or
    // install functions above. Q_ASSERT does nothing in builds with QT_NO_DEBUG, so only debug
    // builds stop here.
    Q_ASSERT(server.router().conflicts().isEmpty());

    server.router().setSessionCheck(
        [&state](const QString& sessionID) { return state.useSession(sessionID); });
    // What a call changed is committed before its answer goes out; a change the database refuses
    // is answered as a failure, and the state is again what it was before the call.
    server.router().setAround([&state](const std::function<ScriptedAnswer()>& handler) {
        // The count of failures is taken before the handler runs and handed back to finishChange,
        // which can so tell a failure during this call from earlier ones. The handler has to run
        // between the two calls, or its writes would fall outside the change.
        const quint64 failures = state.beginChange();
        ScriptedAnswer answer = handler();
        // The handler's answer is dropped when the change fails, even if it reported success, so a
        // player is never told that something was saved when it was not.
        if (!state.finishChange(failures))
            return ScriptedAnswer::exception(
                QStringLiteral("COMMON_INTERNAL_SERVER_ERROR"),
                QStringLiteral("the change could not be kept"),
                {{"localizedMessage",
                  QStringLiteral("The server could not save this, perhaps because its disk is "
                                 "full. Nothing saved before is lost: please try again later.")}});
        return answer;
    });
    // A socket is opened only on a path ending in /wsevent and with a session the state accepts.
    // The session comes from the query, fully decoded so that percent-encoded characters compare
    // as the plain ones. The path is tested first, so a request for another path does not touch a
    // session.
    server.setUpgradeGuard([&state](const RecordedRequest& r) {
        return r.path.endsWith(QLatin1String("/wsevent")) &&
               state.useSession(
                   QUrlQuery(r.query).queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded));
    });
}

// Defined here, where LocalDeveloperAccount is a complete type, because destroying the unique_ptr
// that holds it needs the full definition.
LocalServer::~LocalServer() = default;

void LocalServer::setDeveloper(const QString& pseudo) {
    m_developer->setPseudo(pseudo);
}

// One test decides chat staff, live commentators and session privileges, so changing it changes
// all three. Callers pass 0 when a request or session has no player.
bool LocalServer::isDeveloper(qint64 playerID) const {
    return m_developer->is(playerID);
}

QJsonObject LocalServer::developerPrivileges() {
    // The developer menus, the statistics and the live broadcast's debugging; nothing that changes
    // how calls travel or who signs in.
    return QJsonObject{{"serverChange", true}, {"stats", true}, {"sendStats", false}, {"qvlive", true},
                       {"adminLogin", false},  {"rpc", false},  {"lin", false},       {"log", 0}};
}

// Signing in is what creates a session, so these routes carry Guard::none. Each way of signing in
// yields an answer that the session routes and then the shell complete.
void LocalServer::installSignIns() {
    Router& router = m_server->router();
    // Inside this function the name add means this lambda, not the add<...> the constructor uses.
    // It may hold the router by reference because it is used only until the function returns; the
    // handlers it stores capture this instead.
    const auto add = [&router](const char* endPoint, Router::Handler handler) {
        router.add({QStringLiteral("presence"),
                    QLatin1String(endPoint),
                    Router::Guard::none,
                    {},
                    std::move(handler)});
    };
    add("login", [this](const RecordedRequest& r) {
        // An administrator signs in as another player on the administrator's own password.
        if (!r.header("x-admin-user").isEmpty())
            return withoutEmptyPseudo(m_shell->adminSignIn(r));
        // Read from the inside out: the password is checked, the session's extras are added to the
        // answer, then the counters, and last the pseudo is tidied. The administrator's branch
        // above returns before the extras and counters are added here.
        return withoutEmptyPseudo(
            m_shell->withCounters(m_session->withSessionExtras(localPasswordSignIn(*m_state, r))));
    });
    add("loginFacebook", [this](const RecordedRequest& r) {
        return m_shell->withCounters(m_session->withSessionExtras(m_facebook->signIn(r)));
    });
    add("loginApple", [this](const RecordedRequest& r) {
        return m_shell->withCounters(m_session->withSessionExtras(m_presence->signIn(r)));
    });
}

void LocalServer::playHistory(qint64 playerID) {
    m_days->playHistory(playerID);
    m_training->playHistory(playerID);
}

// Adds one handler for each start the game routes list. In the handler the refusals come before
// any note or start of the same category, so a refused request leaves no trace in the stores. What
// remains then goes one of three ways: a federation start, a series challenge, or the general
// start with the book.
void LocalServer::installStarts() {
    for (const LocalGameRoutes::Start& start : LocalGameRoutes::starts()) {
        const qint64 category = start.category;
        const bool challenge = LocalModeStore::isSeriesCategory(category);
        // Categories without a tournament id go on with the book's unfinished tournament; free
        // training goes on at the game routes' own, a series at the player's.
        const bool fromBook = start.idKey == nullptr && category != LocalTrainingRoutes::kCategory;
        // The handler outlives the loop, so start, category and both flags are copied into it. The
        // flags depend on the category alone and can be worked out once, when the route is added.
        m_server->router().add({QLatin1String(start.service),
                                QLatin1String(start.endPoint),
                                Router::Guard::session,
                                {},
                                [this, start, category, challenge, fromBook](const RecordedRequest& r) {
                                    if (challenge)
                                        if (auto refusal = m_days->seriesRefusal(category))
                                            return *refusal;
                                    // Category 6 is the day tournaments: the request must name one
                                    // the store knows and in which the player still has deals
                                    // left.
                                    if (category == 6)
                                        if (auto refusal = dayTournamentRefusal(r))
                                            return *refusal;
                                    if (category == 12) {
                                        if (auto refusal = m_teams->playRefusal(r))
                                            return *refusal;
                                        // Done after the refusal and before the start, as
                                        // archives() does it before reading the book, so that the
                                        // player's tour is there when it is looked for.
                                        m_teams->ensureTour(m_state->playerFor(r).value_or(0));
                                    }
                                    if (category == LocalGameRoutes::kDuelCategory)
                                        if (auto refusal = m_duels->playRefusal(r))
                                            return *refusal;
                                    if (category == kPrivateCategory) {
                                        if (auto refusal = m_private->playRefusal(r))
                                            return *refusal;
                                        m_private->noteStart(r);
                                    }
                                    if (category == 11) {
                                        if (auto refusal = m_federations->playRefusal(r))
                                            return *refusal;
                                        m_federations->notePlay(r);
                                        // The category and tournament to play come from the
                                        // request through LocalFederationRoutes, so the game can
                                        // be started under another category than 11. Returning
                                        // here keeps federation starts away from the book and the
                                        // series below.
                                        return m_games->start(r, LocalFederationRoutes::playCategory(r),
                                                              LocalFederationRoutes::playTournamentID(r));
                                    }
                                    if (challenge) {
                                        // One an earlier version began is played out first.
                                        if (auto earlier = m_games->goOnUnnamed(r, category))
                                            return *earlier;
                                        // Without an unnamed tournament to go on with, the day
                                        // routes pick the one to play, whatever the request says
                                        // of an id. The book is not asked, since it does not keep
                                        // the place in these series.
                                        return m_games->start(r, category,
                                                              m_days->seriesTournamentToPlay(r, category));
                                    }
                                    ScriptedAnswer answer = m_games->start(r, start);
                                    // The book gets the answer of the fresh start and may put its
                                    // own unfinished tournament in its place, so the id the player
                                    // receives can differ from the one just started.
                                    if (fromBook)
                                        answer = m_book->resume(r, answer, category);
                                    // Noted last, so that the series routes see the answer the
                                    // player really gets, with the book's changes in it.
                                    if (category == 8)
                                        m_series->noteStart(r, answer);
                                    return answer;
                                }});
    }
    // A tournament is left under the id its start answered, which may be the book's.
    m_server->router().add(
        {QStringLiteral("tournament"),
         QStringLiteral("leaveTournament"),
         Router::Guard::session,
         {{QStringLiteral("tournamentIDstr"), Router::Param::Type::string},
          {QStringLiteral("categoryID"), Router::Param::Type::integer}},
         [this](const RecordedRequest& r) {
             const QString id = r.json().value(QLatin1String("tournamentIDstr")).toString();
             const qint64 category = r.json().value(QLatin1String("categoryID")).toInteger();
             if (auto refused = m_games->withdrawalRefusal(r))
                 return *refused;
             // The book is asked for the running deal before finishTournament below changes it,
             // and the tournament is finished there only once the game routes have accepted the
             // leaving. If they do not, the answer names tournamentIDstr as the wrong parameter
             // and the book stays as it was.
             if (!m_games->leaveTournament(r, id, category, m_book->runningDealOf(r, id)))
                 return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                                  QStringLiteral("tournamentIDstr"));
             m_book->finishTournament(r, id);
             return ScriptedAnswer::data(QJsonObject());
         }});
}

void LocalServer::installArchives() {
    m_server->router().add({QStringLiteral("result"),
                            QStringLiteral("getTournamentArchives"),
                            Router::Guard::session,
                            {},
                            [this](const RecordedRequest& r) {
                                // Reads; the lazy writes on the way may be refused (see markReading).
                                m_state->markReading();
                                return archives(r);
                            }});
}

// Asks each group in turn; an empty optional means the request is not for that group, and the
// first answer wins. Whatever nobody claims goes to the book, whose answer is then reworked for
// private tournaments and teams. archiveRows calls this too, with a request it makes itself, so
// the groups must go by the request's contents.
ScriptedAnswer LocalServer::archives(const RecordedRequest& request) const {
    if (auto days = m_days->archives(request))
        return *days;
    if (auto training = m_training->archives(request))
        return *training;
    if (auto federation = m_federations->archives(request))
        return *federation;
    if (auto series = m_series->archives(request))
        return *series;
    if (auto commented = LocalCommentRoutes::archives(*m_state, *m_games, request))
        return *commented;
    const qint64 category = request.json().value(QLatin1String("categoryID")).toInteger();
    // Has to precede the reading of the book, so that a tour made now is already in the list
    // returned.
    if (category == 12)
        m_teams->ensureTour(m_state->playerFor(request).value_or(0));
    ScriptedAnswer answer = m_book->archives(request);
    if (category == kPrivateCategory)
        answer = privateArchives(request, answer);
    if (category == 12)
        answer = teamArchives(request, answer);
    return answer;
}

// Lists the book's team tournaments afresh instead of filtering the answer, which is already cut
// to a page: dropping rows from it would give short pages and a wrong total. With 25 rows kept,
// offset 20 and count 10, the page holds rows 20 to 24 and totalSize is 25.
ScriptedAnswer LocalServer::teamArchives(const RecordedRequest& request, const ScriptedAnswer& answer) const {
    QJsonObject root = QJsonDocument::fromJson(answer.body).object();
    QJsonObject data = root.value(QLatin1String("data")).toObject();
    // An answer without data, such as a refusal, has nothing to page and goes back untouched.
    if (data.isEmpty())
        return answer;
    const qint64 playerID = m_state->playerFor(request).value_or(0);
    const qint64 offset = request.json().value(QLatin1String("offset")).toInteger();
    const qint64 count = request.json().value(QLatin1String("count")).toInteger();
    // The book's whole list, but for tours that are not the player's, paged as asked.
    QJsonArray all;
    for (const QJsonValue& row : m_book->tournaments(playerID, 12))
        if (m_teams->isTourOf(playerID, row.toObject()))
            all.append(m_teams->withTourResult(playerID, row.toObject()));
    QJsonArray rows;
    // Stops at whichever comes first, the end of the list or the end of the page. An offset past
    // the end gives an empty page, and so does a missing count, which reads as 0.
    for (qint64 i = offset; i < all.size() && i < offset + count; ++i)
        rows.append(all.at(i));
    data.insert(QStringLiteral("archives"), rows);
    data.insert(QStringLiteral("totalSize"), all.size());
    root.insert(QStringLiteral("data"), data);
    // Copied so that everything but the body, such as the status, stays as the book answered it.
    ScriptedAnswer out = answer;
    out.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return out;
}

ScriptedAnswer LocalServer::privateArchives(const RecordedRequest& request,
                                            const ScriptedAnswer& answer) const {
    // The book's whole list with the runs the player began, paged as asked.
    QJsonObject root = QJsonDocument::fromJson(answer.body).object();
    QJsonObject data = root.value(QLatin1String("data")).toObject();
    if (data.isEmpty())
        return answer;
    const qint64 playerID = m_state->playerFor(request).value_or(0);
    const qint64 offset = request.json().value(QLatin1String("offset")).toInteger();
    const qint64 count = request.json().value(QLatin1String("count")).toInteger();
    // The player's begun runs are joined to the book's list before the page is cut, so that
    // offsets and totalSize refer to the joined list. With 12 rows, offset 10 and count 5 give the
    // last two rows and a total of 12.
    const QJsonArray all = m_private->archivesFor(playerID, m_book->tournaments(playerID, kPrivateCategory));
    QJsonArray page;
    for (qint64 i = offset; i < all.size() && i < offset + count; ++i)
        page.append(all.at(i));
    data.insert(QStringLiteral("archives"), page);
    data.insert(QStringLiteral("totalSize"), all.size());
    root.insert(QStringLiteral("data"), data);
    ScriptedAnswer out = answer;
    out.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return out;
}

// Walks the player's games until one bears the id, so a miss costs a look at all of them.
bool LocalServer::hasGamesIn(qint64 playerID, const QString& tournamentID) const {
    const auto games = m_state->games().gamesOf(playerID);
    return std::any_of(games.cbegin(), games.cend(),
                       [&](const auto& game) { return game->tournamentID == tournamentID; });
}

// Gets a category's rows by sending archives() a request of its own, so that badges and rankings
// see the same rows as the archive page. The copy keeps the caller's session and with it the
// player; only the end point and body are replaced. At most the first 1000 rows are read.
QJsonArray LocalServer::archiveRows(const RecordedRequest& request, qint64 category) const {
    constexpr qint64 kArchivePage = 1000;
    RecordedRequest asked = request;
    asked.endPoint = QStringLiteral("getTournamentArchives");
    asked.body = QJsonDocument(QJsonObject{{"categoryID", category}, {"offset", 0}, {"count", kArchivePage}})
                     .toJson(QJsonDocument::Compact);
    // A failed answer needs no test of its own: each missing step in the JSON reads as empty, and
    // the result is an empty array.
    return QJsonDocument::fromJson(archives(asked).body)
        .object()
        .value(QLatin1String("data"))
        .toObject()
        .value(QLatin1String("archives"))
        .toArray();
}

// Looks only in the category the request names; one without a categoryID is searched as category
// 0.
bool LocalServer::knowsTournament(const RecordedRequest& request, const QString& tournamentID) const {
    const QJsonArray rows =
        archiveRows(request, request.json().value(QLatin1String("categoryID")).toInteger());
    return std::any_of(rows.begin(), rows.end(), [&](const QJsonValue& row) {
        return row.toObject().value(QLatin1String("tournamentID")).toString() == tournamentID;
    });
}

void LocalServer::installBadges() {
    m_server->router().add({QStringLiteral("tournament"),
                            QStringLiteral("getTournamentBadges"),
                            Router::Guard::session,
                            {},
                            [this](const RecordedRequest& r) {
                                // Counting goes through archives(), which can make a team tour on
                                // the way, so this call is marked as reading just like the archive
                                // call itself.
                                m_state->markReading();
                                return ScriptedAnswer::data(QJsonObject{{"tournamentBadges", badges(r)}});
                            }});
}

// Counts come from three places: the store for day tournaments, the store again for series
// challenges, and the archive rows for the other modes.
QJsonObject LocalServer::badges(const RecordedRequest& request) const {
    // What waits for the player in a mode: the tournaments he began there and has deals left to play
    // in. Nothing else is counted, so a new player's menus show no number.
    static const std::pair<const char*, qint64> kCounters[] = {{"series", 8},
                                                               {"training", 1},
                                                               {"serieTopChallenge", 10},
                                                               {"serieEasyChallenge", 29},
                                                               {"teams", 12},
                                                               {"privateTournament", kPrivateCategory}};
    // These two keys are sent as 0 and not counted anywhere below, so the answer still contains
    // them.
    QJsonObject counts{{"commented", 0}, {"QVLive", 0}};
    // Only the running day tournaments can be unfinished: their whole history, which every closed
    // day adds to, is not read for that.
    counts.insert(QStringLiteral("timezone"),
                  m_days->store().unfinishedDayTournaments(m_state->playerFor(request).value_or(0)));
    // Copied into a vector so that the federations, each with its own code and category, can be
    // counted in the same loop as the fixed modes.
    std::vector<std::pair<const char*, qint64>> counters(std::begin(kCounters), std::end(kCounters));
    for (const LocalFederationRoutes::Code& federation : LocalFederationRoutes::kCodes)
        counters.emplace_back(federation.code, federation.category);
    for (const auto& [key, category] : counters) {
        // A series' rows would each read their tournament's whole field for a rank not counted here.
        if (LocalModeStore::isSeriesCategory(category)) {
            counts.insert(QLatin1String(key), m_days->store().unfinishedSeriesTournaments(
                                                  m_state->playerFor(request).value_or(0), category));
            continue;
        }
        qint64 open = 0;
        for (const QJsonValue& v : archiveRows(request, category)) {
            const QJsonObject row = v.toObject();
            // A row without countDeal is taken to have the usual kDealCount deals. A row counts as
            // open only if it is not marked finished and has fewer played deals than that: 3
            // played of 5 counts, while 5 of 5 does not, even without the mark.
            const qint64 deals = row.value(QLatin1String("countDeal")).toInteger(LocalModeStore::kDealCount);
            if (!row.value(QLatin1String("finished")).toBool() &&
                row.value(QLatin1String("listPlayedDeals")).toArray().size() < deals)
                ++open;
        }
        counts.insert(QLatin1String(key), open);
    }
    return counts;
}

// An empty result means the start may go on. An id the store does not know, including a missing
// one, is answered as closed, and one whose deals the player has all played as finished; the id is
// checked first because a count of played deals means nothing without a known tournament.
std::optional<ScriptedAnswer> LocalServer::dayTournamentRefusal(const RecordedRequest& request) const {
    const QString id = request.json().value(QLatin1String("tournamentIDstr")).toString();
    const LocalModeStore& store = m_days->store();
    if (!store.isDayTournament(id))
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_CLOSED"),
                                         QStringLiteral("unknown tournament"));
    if (store.dayPlayed(m_state->playerFor(request).value_or(0), id) >= LocalModeStore::kDealCount)
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"),
                                         QStringLiteral("tournament finished"));
    return std::nullopt;
}

void LocalServer::installAvatars() {
    LocalServerState& state = *m_state;
    // The whole path after the prefix arrives here, so it is taken apart by hand: "42/avatar.jpg"
    // gives the id 42 and the file name.
    m_server->setGetPrefixHandler(PresenceRoutes::kAvatarPrefix, [&state](const RecordedRequest& r) {
        const QStringList parts = r.path.mid(PresenceRoutes::kAvatarPrefix.size()).split(QLatin1Char('/'));
        bool numeric = false;
        const qint64 id = parts.value(0).toLongLong(&numeric);
        const auto account = numeric ? state.accounts().byPlayerID(id) : nullptr;
        // An id that is not a number or belongs to no local account falls back to the answer of
        // PresenceRoutes. A known account never does: it gets its own picture or a 404, also for a
        // path with extra parts such as "42/x/avatar.jpg".
        if (!account)
            return PresenceRoutes::avatarAnswer(r);
        // An account without a picture has none to serve.
        if (account->avatar.isEmpty() || parts.size() != 2 || parts.at(1) != QLatin1String("avatar.jpg"))
            return ScriptedAnswer::raw(404, "no such picture");
        return ScriptedAnswer::raw(200, account->avatar, "image/jpeg");
    });
}

} // namespace qv::local
