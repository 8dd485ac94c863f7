#include "services/LocalConnectedPlayerRoutes.h"

#include "canned/PlayerRoutes.h"
#include "core/GameServer.h"
#include "state/LocalDuelStore.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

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

Listed listedAccount(const LocalAccount& account, bool connected) {
    const QString code = account.countryCode();
    return {account.playerID,          account.pseudo,
            LocalAccount::kSerie,      code.isEmpty() ? QStringLiteral("00") : code,
            !account.avatar.isEmpty(), connected};
}

QList<Listed> roster() {
    QList<Listed> out;
    for (const QJsonValue& v : localRoster()) {
        const QJsonObject p = v.toObject();
        out.append({p.value(QLatin1String("playerID")).toInteger(),
                    p.value(QLatin1String("pseudo")).toString(), p.value(QLatin1String("serie")).toString(),
                    p.value(QLatin1String("countryCode")).toString(),
                    p.value(QLatin1String("avatar")).toBool(), p.value(QLatin1String("connected")).toBool()});
    }
    return out;
}

QMap<QString, qint64> playersByCountry(LocalServerState& state) {
    QMap<QString, qint64> counts;
    const QHash<QString, qint64>& accounts = state.accounts().countryCounts();
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        counts[it.key()] += it.value();
    for (const Listed& robot : roster())
        ++counts[robot.country];
    counts[kOldCode] += 1;
    return counts;
}

ScriptedAnswer connectedPlayers(LocalServerState& state, const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 offset = in.value(QLatin1String("offset")).toInteger();
    const qint64 nbMax = in.value(QLatin1String("nbMax")).toInteger();
    if (offset < 0 || nbMax < 0 || nbMax > kMaxPage)
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("nbMax"));
    const QString serie = in.value(QLatin1String("serie")).toString();
    const QString country = in.value(QLatin1String("countryCode")).toString();
    const bool myFriends = in.value(QLatin1String("myFriends")).toBool();
    const qint64 caller = state.playerFor(r).value_or(0);
    const auto wanted = [&](qint64 playerID, const QString& playerSerie, const QString& playerCountry) {
        return (serie.isEmpty() || playerSerie == serie) && (country.isEmpty() || playerCountry == country) &&
               (!myFriends || (state.relations().mask(caller, playerID) & LocalRelationStore::friends));
    };
    // The accounts online in the order they were made, then the robots online: read from the
    // sessions and the accounts' countries, never from every account; a record only for the page.
    QList<qint64> accounts;
    for (const qint64 playerID : state.onlinePlayers())
        if (const auto code = state.accounts().countryOf(playerID);
            code && wanted(playerID, LocalAccount::kSerie, *code))
            accounts.append(playerID);
    // The ids are given in the order the accounts are made.
    std::sort(accounts.begin(), accounts.end());
    QList<Listed> robots;
    for (const Listed& robot : roster())
        if (robot.connected && wanted(robot.playerID, robot.serie, robot.country))
            robots.append(robot);
    const qint64 total = accounts.size() + robots.size();
    QJsonArray players;
    for (qint64 i = offset; i < total && i < offset + nbMax; ++i) {
        Listed p;
        if (i < accounts.size()) {
            const auto account = state.accounts().byPlayerID(accounts.at(i));
            p = listedAccount(*account, true);
        } else {
            p = robots.at(i - accounts.size());
        }
        QJsonObject record{
            {"playerID", p.playerID}, {"pseudo", p.pseudo}, {"avatar", p.avatar}, {"serie", p.serie}};
        if (p.country != QLatin1String("00"))
            record.insert(QStringLiteral("countryCode"), p.country);
        players.append(record);
    }
    return ScriptedAnswer::data(QJsonObject{{"players", players}, {"offset", offset}, {"totalSize", total}});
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
    // Read without walking the accounts: the context is asked for on every refresh of every client.
    const QList<LocalAccountStore::AccountPtr> accounts = state.accounts().all();
    qint64 connected = 0;
    for (const qint64 playerID : state.onlinePlayers())
        connected += state.accounts().byPlayerID(playerID) ? 1 : 0;
    QSet<QString> countries = state.accounts().countries();
    const QJsonArray roster = localRoster();
    for (const QJsonValue& v : roster) {
        const QJsonObject p = v.toObject();
        connected += p.value(QLatin1String("connected")).toBool() ? 1 : 0;
        countries.insert(p.value(QLatin1String("countryCode")).toString());
    }
    const qint64 nbCountries = std::count_if(countries.cbegin(), countries.cend(), [](const QString& code) {
        return code.size() == 2 && code != QLatin1String("00");
    });
    context.insert(QStringLiteral("nbPlayerConnected"), connected);
    context.insert(QStringLiteral("nbCountryCode"), nbCountries);
    context.insert(QStringLiteral("nbActivePlayers"), qint64(accounts.size() + roster.size()));
    context.insert(QStringLiteral("nbDuelCommunity"),
                   LocalDuelStore::underWay(state.tournamentBook(), state.accounts()));
}

} // namespace qv::local
