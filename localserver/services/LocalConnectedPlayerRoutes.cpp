/*
 * Presents local accounts and roster robots as one population and answers questions about it: who
 * is connected, how many players each country has, and the community totals put into a context.
 * Accounts and robots are first turned into one common record, and the listing, the country counts
 * and the totals are computed from that. The list is built anew on each call, so there is no cache
 * to refresh when an account or its online state changes. Duels are the exception: they are
 * counted from the accounts' duel store.
 */
#include "services/LocalConnectedPlayerRoutes.h"

#include "canned/PlayerRoutes.h"
#include "core/GameServer.h"
#include "state/LocalDuelStore.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");
// Largest page a client may ask for; a bigger one is refused, not shortened.
constexpr qint64 kMaxPage = 100;
// A code the service still holds from before the two-letter codes; the client leaves it out.
const QString kOldCode = QStringLiteral("ANT");

// Common shape for an account and a robot, so that filters and counts need not know which one they
// look at.
struct Listed {
    qint64 playerID = 0;
    QString pseudo;
    QString serie;
    QString country; // "00" when none
    bool avatar = false;
    bool connected = false;
};

// The accounts in the order they were made, then the robots.
QList<Listed> everyone(LocalServerState& state) {
    // The order matters to paging: offsets count through this list after filtering, so a changing
    // order would repeat or skip players between pages.
    QList<Listed> out;
    for (const auto& account : state.accounts().all()) {
        // An account without a country is given "00" here, which lets the code be used as a filter
        // and as a key in the counts.
        const QString code = account->countryCode();
        out.append({account->playerID, account->pseudo, LocalAccount::kSerie,
                    code.isEmpty() ? QStringLiteral("00") : code, !account->avatar.isEmpty(),
                    state.isOnline(account->playerID)});
    }
    for (const QJsonValue& v : localRoster()) {
        const QJsonObject p = v.toObject();
        out.append({p.value(QLatin1String("playerID")).toInteger(),
                    p.value(QLatin1String("pseudo")).toString(), p.value(QLatin1String("serie")).toString(),
                    p.value(QLatin1String("countryCode")).toString(),
                    p.value(QLatin1String("avatar")).toBool(), p.value(QLatin1String("connected")).toBool()});
    }
    return out;
}

// Counts players whether connected or not. The map keeps its keys sorted, so the country list goes
// out in code order, with "00" ahead of the letters.
QMap<QString, qint64> playersByCountry(LocalServerState& state) {
    QMap<QString, qint64> counts;
    for (const Listed& p : everyone(state))
        ++counts[p.country];
    counts[kOldCode] += 1;
    return counts;
}

// A duel between two accounts has a side in each; it is counted once.
qint64 duelsInProgress(LocalServerState& state) {
    const LocalDuelStore duels(state.accounts());
    // Gathers IDs instead of counting sides: a duel between accounts 1 and 2 is met once from
    // each, but its one duel ID enters the set once.
    QSet<QString> running;
    for (const auto& account : state.accounts().all())
        for (const qint64 opponent : duels.opponentsOf(account->playerID)) {
            const LocalDuelStore::Side s = duels.side(account->playerID, opponent);
            if (s.status == LocalDuelStore::toPlay)
                running.insert(s.duelID);
        }
    return running.size();
}

ScriptedAnswer connectedPlayers(LocalServerState& state, const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 offset = in.value(QLatin1String("offset")).toInteger();
    const qint64 nbMax = in.value(QLatin1String("nbMax")).toInteger();
    // A page size of 0 is allowed and gives an empty page that still carries the total. A negative
    // offset is reported under "nbMax" too.
    if (offset < 0 || nbMax < 0 || nbMax > kMaxPage)
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("nbMax"));
    const QString serie = in.value(QLatin1String("serie")).toString();
    const QString country = in.value(QLatin1String("countryCode")).toString();
    const bool myFriends = in.value(QLatin1String("myFriends")).toBool();
    const qint64 caller = state.playerFor(r).value_or(0);
    QList<Listed> kept;
    for (const Listed& p : everyone(state)) {
        // An empty series or country means no filter. Asking for "00" selects the connected
        // players without a country.
        if (!p.connected || (!serie.isEmpty() && p.serie != serie) ||
            (!country.isEmpty() && p.country != country))
            continue;
        if (myFriends && (state.relations().mask(caller, p.playerID) & LocalRelationStore::friends) == 0)
            continue;
        kept.append(p);
    }
    QJsonArray players;
    // The size test comes first, so the sum is not computed for an offset past the end, however
    // large. With 25 players kept, offset 20 and a page of 10, five are sent and the total stays
    // 25.
    for (qint64 i = offset; i < kept.size() && i < offset + nbMax; ++i) {
        const Listed& p = kept.at(i);
        QJsonObject record{
            {"playerID", p.playerID}, {"pseudo", p.pseudo}, {"avatar", p.avatar}, {"serie", p.serie}};
        // "00" is internal to this record: a player without a country goes out with no code at
        // all.
        if (p.country != QLatin1String("00"))
            record.insert(QStringLiteral("countryCode"), p.country);
        players.append(record);
    }
    return ScriptedAnswer::data(
        QJsonObject{{"players", players}, {"offset", offset}, {"totalSize", qint64(kept.size())}});
}

} // namespace

LocalConnectedPlayerRoutes::LocalConnectedPlayerRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    Router& router = server.router();
    using Type = Router::Param::Type;
    router.add({kPlayer,
                QStringLiteral("getConnectedPlayers"),
                Router::Guard::session,
                {{QStringLiteral("serie"), Type::string, true},
                 {QStringLiteral("countryCode"), Type::string, true},
                 {QStringLiteral("myFriends"), Type::boolean, true},
                 {QStringLiteral("offset"), Type::integer},
                 {QStringLiteral("nbMax"), Type::integer}},
                [&state](const RecordedRequest& r) { return connectedPlayers(state, r); }});
    router.add({kPlayer,
                QStringLiteral("getListCountryPlayer"),
                Router::Guard::session,
                {},
                [&state](const RecordedRequest&) {
                    QJsonArray list;
                    const QMap<QString, qint64> counts = playersByCountry(state);
                    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                        list.append(QJsonObject{{"countryCode", it.key()}, {"nbPlayers", it.value()}});
                    return ScriptedAnswer::data(QJsonObject{{"listCountryPlayer", list}});
                }});
}

void addCommunityCounters(LocalServerState& state, QJsonObject& context) {
    const QList<Listed> all = everyone(state);
    qint64 connected = 0;
    for (const Listed& p : all)
        connected += p.connected ? 1 : 0;
    qint64 countries = 0;
    const QMap<QString, qint64> counts = playersByCountry(state);
    // Only two-letter codes other than "00" count as countries. Keys "00", "ANT", "ES" and "FR"
    // therefore give 2, although the country list has four entries.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        countries += it.key().size() == 2 && it.key() != QLatin1String("00") ? 1 : 0;
    context.insert(QStringLiteral("nbPlayerConnected"), connected);
    context.insert(QStringLiteral("nbCountryCode"), countries);
    // Takes in the whole population, including those offline, unlike the connected count.
    context.insert(QStringLiteral("nbActivePlayers"), qint64(all.size()));
    context.insert(QStringLiteral("nbDuelCommunity"), duelsInProgress(state));
}

} // namespace qv::local
