#include "services/LocalCommentRoutes.h"

#include "core/GameServer.h"
#include "services/LocalArchivePage.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalLearningRoutes.h"
#include "services/LocalModeRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace qv::local {

namespace {

// The category a game's record must carry to count here; a matching deal ID alone is not enough.
constexpr qint64 kCommented = 9;
// Highest deal index accepted, counting from 1: index 4 passes, while 0 and 5 are answered as not
// valid.
constexpr qint64 kDealsPerTournament = 4;

// The tournament part of a deal ID doubles as the author's ID, so this lookup also settles whether
// the tournament is known.
bool isAuthor(const QString& authorID) {
    for (const QJsonValue& author : LocalModeRoutes::authors())
        if (author.toObject().value(QLatin1String("authorID")).toString() == authorID)
            return true;
    return false;
}

// Shared by a malformed ID, an unknown author and an index out of range, so the client gets the
// same answer for each.
ScriptedAnswer notValid() {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("dealID"));
}

ScriptedAnswer dealCommented(LocalServerState& state, const RecordedRequest& r) {
    const QString dealID = r.json().value(QLatin1String("dealID")).toString();
    const std::optional<DealIds::Parts> parts = DealIds::split(dealID);
    if (!parts || !isAuthor(parts->tournamentID) || parts->index < 1 || parts->index > kDealsPerTournament)
        return notValid();
    const qint64 playerID = state.playerFor(r).value_or(0);
    // The author's tournaments reuse their deal ids: the game played last is the one asked about.
    LocalGameStore::GamePtr last;
    // There is no early exit: a later match replaces an earlier one, so the result rests on the
    // store listing games from oldest to newest.
    for (const LocalGameStore::GamePtr& game : state.games().finishedOf(playerID))
        if (game->playerID == playerID &&
            game->record.value(QLatin1String("dealIDstr")).toString() == dealID &&
            game->record.value(QLatin1String("categoryID")).toInteger() == kCommented)
            last = game;
    if (!last)
        return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"), QStringLiteral("dealID"));
    const QJsonObject& record = last->record;
    const QString contract = record.value(QLatin1String("contract")).toString();
    const QString declarer = record.value(QLatin1String("declarer")).toString();
    const qint64 tricks = LocalLearningRoutes::declarerTricks(record);
    QJsonObject deal;
    // Fields the record lacks stay out of the answer instead of going out as nulls.
    for (const char* key :
         {"dealIDstr", "dealer", "vulnerability", "distribution", "bidList", "contract", "declarer"})
        if (record.contains(QLatin1String(key)))
            deal.insert(QLatin1String(key), record.value(QLatin1String(key)));
    const LocalCommentRoutes::Comments comments =
        LocalCommentRoutes::commentsFor(parts->tournamentID, parts->index);
    QJsonObject answer{{"dealCommented", QJsonObject{{"deal", deal},
                                                     {"commentsBids", comments.bids},
                                                     {"commentsCards", comments.cards},
                                                     {"nbTricks", tricks}}},
                       {"nbTricksPlayer", tricks}};
    // A passed-out deal has no contract of the player's.
    if (!contract.isEmpty()) {
        answer.insert(QStringLiteral("contractPlayer"), contract);
        answer.insert(QStringLiteral("declarerPlayer"), declarer);
    }
    return ScriptedAnswer::data(answer);
}

} // namespace

// Indexes past the author's list wrap round. A1 has two pairs, so index 3 gives (3 - 1) % 2 = 0,
// the first pair again; A3 has one pair, which serves every index from 1 up. An unknown author or
// an index below 1 gives two empty texts.
LocalCommentRoutes::Comments LocalCommentRoutes::commentsFor(const QString& authorID, qint64 dealIndex) {
    struct Pair {
        const char* bids;
        const char* cards;
    };
    // Suit marks such as {H} go out as written; nothing here replaces them.
    static const QHash<QString, QList<Pair>> kComments{
        {QStringLiteral("A1"),
         {{"Marion Leclerc: a quiet auction. With a balanced hand and no fit, the partnership stops at a "
           "sensible level; nobody has a reason to compete.",
           "The defence decides this deal. Lead the unbid suit and keep the {H} guard: the declarer runs out "
           "of "
           "entries to dummy and must give a trick at the end."},
          {"Marion Leclerc: opener shows the {S} suit, responder raises with three-card support. The "
           "opponents stay silent at this vulnerability.",
           "Count the declarer's tricks before the second round. Switching to {D} at trick two sets up the "
           "defenders' winner in time."}}},
        {QStringLiteral("A2"),
         {{"Peter Holm: look for the slam only after the fit is found. A control-showing bid in {C} tells "
           "partner where the values are.",
           "Draw trumps in two rounds, then play on {D}: the safety play gives up one trick to make sure of "
           "the contract whatever the split."},
          {"Peter Holm: a simple auction to game. Without the ace of {H}, slam is too far.",
           "Win the lead in hand and take the finesse in {S} at once: if it fails, the {C} suit still "
           "provides a discard."}}},
        {QStringLiteral("A3"),
         {{"Lucia Ferri: the auction is routine; the interest is in the play.",
           "Plan the whole play at trick one: unblock {H} first, then cross to dummy with the {S} entry to "
           "enjoy the long suit."}}},
    };
    const QList<Pair> pairs = kComments.value(authorID);
    // Must stay ahead of the modulo: an empty list would mean a division by zero, and index 0
    // would give position -1 in a list of two.
    if (pairs.isEmpty() || dealIndex < 1)
        return {};
    const Pair& pair = pairs.at(qsizetype((dealIndex - 1) % pairs.size()));
    return {QString::fromUtf8(pair.bids), QString::fromUtf8(pair.cards)};
}

std::optional<ScriptedAnswer> LocalCommentRoutes::archives(const LocalServerState& state,
                                                           LocalGameRoutes& routes,
                                                           const RecordedRequest& r) {
    const QJsonObject in = r.json();
    if (in.value(QLatin1String("categoryID")).toInteger(-1) != kCommented)
        return std::nullopt;
    const std::optional<ArchivePage> page = ArchivePage::of(in);
    if (!page)
        return ArchivePage::refusal();
    const QString authorID = in.value(QLatin1String("commentedAuthorID")).toString();
    const qint64 playerID = state.playerFor(r).value_or(0);
    QList<LocalGameStore::GamePtr> games;
    for (const LocalGameStore::GamePtr& game : state.games().finishedOf(playerID))
        if (game->playerID == playerID && game->tournamentID == authorID &&
            game->record.value(QLatin1String("categoryID")).toInteger() == kCommented)
            games.append(game);
    std::stable_sort(games.begin(), games.end(), [](const auto& a, const auto& b) {
        return a->record.value(QLatin1String("date")).toInteger() <
               b->record.value(QLatin1String("date")).toInteger();
    });
    // Every tournament of an author deals the author's same deals under the same ids: his games
    // there, in the order played, fall into tournaments of a full set of deals each.
    QJsonArray all;
    for (qsizetype first = 0; first < games.size();) {
        const QJsonObject& head = games.at(first)->record;
        const qint64 dealCount = LocalGameRoutes::dealCountOf(head);
        const qint64 resultType = head.value(QLatin1String("resultType")).toInteger(1);
        const qsizetype end = std::min<qsizetype>(games.size(), first + dealCount);
        QJsonArray deals;
        double result = 0;
        qint64 date = 0;
        for (qsizetype i = first; i < end; ++i) {
            const QJsonObject& record = games.at(i)->record;
            const QString dealID = record.value(QLatin1String("dealIDstr")).toString();
            deals.append(dealID);
            date = std::max(date, record.value(QLatin1String("date")).toInteger());
            QList<qint64> others;
            for (const LocalResultRoutes::Row& row : LocalResultRoutes::fieldOf(state, dealID, resultType))
                if (row.playerID != playerID)
                    others.append(row.score);
            result += LocalResultRoutes::resultAgainst(record.value(QLatin1String("score")).toInteger(),
                                                       others, resultType);
        }
        // Match points are the mean over the deals, IMPs their sum.
        if (resultType != 2)
            result /= double(deals.size());
        const bool finished = deals.size() >= dealCount;
        const QHash<qint64, LocalResultRoutes::Standing> field =
            LocalResultRoutes::standings(state, authorID, resultType);
        qint64 better = 0;
        for (auto it = field.cbegin(); it != field.cend(); ++it)
            better += it.key() != playerID && it->result > result ? 1 : 0;
        all.prepend(QJsonObject{{"tournamentID", authorID},
                                {"date", date},
                                {"finished", finished},
                                {"rank", finished ? better + 1 : -1},
                                {"nbPlayers", std::max<qint64>(field.size(), 1)},
                                {"result", result},
                                {"resultType", resultType},
                                {"countDeal", dealCount},
                                {"listPlayedDeals", deals}});
        first = end;
    }
    // Begun at its table, its first deal not finished: in progress with nothing played.
    if (all.isEmpty() || all.first().toObject().value(QLatin1String("finished")).toBool())
        for (const LocalGameRoutes::Begun& begun : routes.begun(playerID, kCommented))
            if (begun.id == authorID) {
                const QHash<qint64, LocalResultRoutes::Standing> field =
                    LocalResultRoutes::standings(state, authorID, begun.resultType);
                all.prepend(QJsonObject{
                    {"tournamentID", authorID},
                    {"date", begun.begunAt > 0 ? begun.begunAt : QDateTime::currentMSecsSinceEpoch()},
                    {"finished", false},
                    {"rank", -1},
                    {"nbPlayers", std::max<qint64>(field.size(), 1)},
                    {"result", 0.0},
                    {"resultType", begun.resultType},
                    {"countDeal", begun.dealCount},
                    {"listPlayedDeals", QJsonArray()}});
            }
    return page->answer(all.size(), [&all](qint64 i) { return all.at(i); });
}

LocalCommentRoutes::LocalCommentRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    // The handler holds the state by reference, so the state must live as long as the route can be
    // called.
    server.router().add({QStringLiteral("tournament"),
                         QStringLiteral("getDealCommented"),
                         Router::Guard::session,
                         {{"dealID"}},
                         [&state](const RecordedRequest& r) { return dealCommented(state, r); }});
}

} // namespace qv::local
