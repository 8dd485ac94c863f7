/*
 * Answers two requests about games that are over: one returns a stored game with its table and
 * tournament, the other explains a sequence of bids. For viewGame the id goes through gameView,
 * which finds the game and refuses an unfinished one, and maySee then decides whether the caller
 * gets the result. The static gameView built on a record does no such checks, so whoever calls it
 * directly must already know that the game is finished and may be shown.
 */
#include "services/LocalViewRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPlayers.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QJsonArray>

namespace qv::local {

namespace {

ScriptedAnswer notValid(const char* message) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                     QString::fromLatin1(message));
}

} // namespace

LocalViewRoutes::LocalViewRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    server.addRoute(QStringLiteral("game"), QStringLiteral("viewGame"), [this](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        // The category picks the rule maySee applies, so a request without a numeric one is
        // refused before any lookup.
        if (!in.value(QLatin1String("categoryID")).isDouble())
            return notValid("categoryID");
        const QString gameID = in.value(QLatin1String("gameIDstr")).toString();
        const std::optional<QJsonObject> view = gameView(m_state, gameID);
        if (!view)
            return notValid("no finished game with that id");
        // A view exists only if this id was found a moment ago, which is what lets the second find
        // be dereferenced without a test. A request that belongs to no player is checked as player
        // 0.
        if (!maySee(m_state.playerFor(r).value_or(0), in.value(QLatin1String("categoryID")).toInteger(),
                    *m_state.games().find(gameID)))
            return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"),
                                             QStringLiteral("not your game"));
        return ScriptedAnswer::data(QJsonObject{{QStringLiteral("gameView"), *view}});
    });
    server.addRoute(QStringLiteral("game"), QStringLiteral("getBidInformation"),
                    [this](const RecordedRequest& r) {
                        const QJsonObject in = r.json();
                        const QString dealID = in.value(QLatin1String("dealIDstr")).toString();
                        // One finished game of the deal is enough, whoever played it. A deal that
                        // nobody has finished gets the same refusal as an unknown one.
                        if (m_state.games().finishedOfDeal(dealID).isEmpty() ||
                            !in.value(QLatin1String("playerID")).isDouble() ||
                            !in.value(QLatin1String("tournamentCategory")).isDouble())
                            return notValid("unknown deal");
                        const QString bids = in.value(QLatin1String("bids")).toString();
                        // The parse serves only as a check here: its result is dropped, and the
                        // original text goes on to informationForSequence.
                        if (!LocalBiddingSystem::parseSequence(bids))
                            return notValid("bids");
                        return ScriptedAnswer::data(LocalBiddingSystem::informationForSequence(bids));
                    });
}

// A player's own game passes under any category. After that each category has its own rule, and
// one without a rule falls through to a refusal.
bool LocalViewRoutes::maySee(qint64 playerID, qint64 categoryID, const LocalGameRecord& game) const {
    if (game.playerID == playerID)
        return true;
    // A duel opponent's game, or another player's of a private tournament (shown from its deal's
    // comments), once the viewer has finished the same deal.
    if (categoryID == 5 || categoryID == 15) {
        const QString dealID = game.record.value(QLatin1String("dealIDstr")).toString();
        // The viewer's own game must be finished too. While he is still playing the deal, another
        // player's game of it would show him the hidden cards.
        for (const auto& own : m_state.games().gamesOf(playerID))
            if (own->finished && own->record.value(QLatin1String("dealIDstr")).toString() == dealID)
                return true;
        return false;
    }
    // Partners' training: either player at the table.
    if (categoryID == 4)
        return game.record.value(QLatin1String("seatPlayerIDs")).toArray().contains(QJsonValue(playerID));
    return false;
}

std::optional<QJsonObject> LocalViewRoutes::gameView(LocalServerState& state, const QString& gameID) {
    const auto stored = state.games().find(gameID);
    // Unknown and unfinished games both give no value, so the caller can't tell which it was.
    if (!stored || !stored->finished)
        return std::nullopt;
    return gameView(state, stored->record, stored->playerID);
}

QJsonObject LocalViewRoutes::gameView(LocalServerState& state, const QJsonObject& record, qint64 playerID) {
    QJsonObject game;
    // The clear distribution stays on the server; the enciphered one goes out as while playing.
    for (const char* key :
         {"index", "dealIDstr", "dealer", "vulnerability", "distribution", "step", "bidList", "tricksWinner",
          "contract", "declarer", "score", "nbTricks", "conventionProfil", "conventionValue",
          "cardsConventionProfil", "cardsConventionValue"})
        if (record.contains(QLatin1String(key)))
            game.insert(QLatin1String(key), record.value(QLatin1String(key)));
    // A claim is added to the cards played as a last entry. With claimer S and 5 tricks it reads
    // "!S5": alone if no card was played, otherwise joined to the list by a dash.
    QString play = record.value(QLatin1String("playList")).toString();
    if (record.value(QLatin1String("claimed")).toBool()) {
        const QString claim = QLatin1Char('!') + record.value(QLatin1String("claimer")).toString() +
                              QString::number(record.value(QLatin1String("claimedTricks")).toInteger());
        play = play.isEmpty() ? claim : play + QLatin1Char('-') + claim;
    }
    game.insert(QStringLiteral("playList"), play);
    // Nobody is to play in a finished game, so no seat is named.
    game.insert(QStringLiteral("currentPlayer"), QStringLiteral("?"));

    static const char* const kSeatKeys[4] = {"playerNorth", "playerEast", "playerSouth", "playerWest"};
    const QJsonArray ids = record.value(QLatin1String("seatPlayerIDs")).toArray();
    QJsonObject table{{QStringLiteral("tableID"), 0}, {QStringLiteral("leaderID"), playerID}};
    for (int seat = 0; seat < 4; ++seat) {
        // Seats count from North as 0 to West as 3. A record without seat ids gets -2 for North,
        // -3 for East, playerID for South and -5 for West; ids of -2 and below are marked as type
        // 1, the others as type 0.
        const qint64 id = ids.at(seat).toInteger(seat == 2 ? playerID : -2 - seat);
        QJsonObject player{{QStringLiteral("playerID"), id}, {QStringLiteral("type"), id <= -2 ? 1 : 0}};
        // A seat with neither a named account nor the robot's name below goes out without a
        // "pseudo" key, not with an empty one.
        if (const auto account = state.accounts().byPlayerID(id); account && !account->pseudo.isEmpty())
            player.insert(QStringLiteral("pseudo"), account->pseudo);
        // The robot opponent's own game of a duel deal is watched under its name.
        else if (id == playerID && id == LocalPlayer::kTableRobotID)
            if (const auto robot = LocalPlayer::find(state, {}, id))
                player.insert(QStringLiteral("pseudo"), robot->pseudo);
        table.insert(QLatin1String(kSeatKeys[seat]), player);
    }
    const QString dealID = record.value(QLatin1String("dealIDstr")).toString();
    const auto parts = DealIds::split(dealID);
    // The ids are built from the tournament part of this deal's id and the record's deal count.
    // The "countDeal" below is the length of this list, so the two can't disagree.
    const QJsonArray dealIDs =
        DealIds::ofTournament(parts ? parts->tournamentID : QString(), LocalGameRoutes::dealCountOf(record));
    const QJsonObject tournament{{QStringLiteral("tourIDstr"), record.value(QLatin1String("tourIDstr"))},
                                 {QStringLiteral("categoryID"), record.value(QLatin1String("categoryID"))},
                                 {QStringLiteral("countDeal"), dealIDs.size()},
                                 {QStringLiteral("arrayDealIDstr"), dealIDs},
                                 {QStringLiteral("resultType"), LocalGameRoutes::resultTypeOf(record)}};
    return QJsonObject{{QStringLiteral("table"), table},
                       {QStringLiteral("tournament"), tournament},
                       {QStringLiteral("game"), game}};
}

} // namespace qv::local
