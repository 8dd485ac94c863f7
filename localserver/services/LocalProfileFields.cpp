#include "services/LocalProfileFields.h"

#include "services/LocalClubRoutes.h"
#include "state/LocalServerState.h"

namespace qv::local {

namespace {

const char* const kRankingKeys[] = {
    "quavindelPoints",       "quavindelPointsRank",    "quavindelPointsNbPlayers",   "averagePerformanceMP",
    "averagePerformanceIMP", "averagePerformanceRank", "averagePerformanceNbPlayers"};
const char* const kScriptedKeys[] = {
    "teamID",        "teamName",  "teamDivision",  "teamRank",         "teamNbTeams",
    "serieStatus",   "serieBest", "serieBestRank", "conventionProfil", "cardsConventionProfil",
    "duelsNotPublic"};

} // namespace

void LocalProfileFields::addToPlayerRecord(LocalServerState& state, qint64 playerID, QJsonObject& record) {
    record.insert(QStringLiteral("conventionProfil"), kDefaultBidsProfile);
    record.insert(QStringLiteral("cardsConventionProfil"), kDefaultCardsProfile);
    const auto account = state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    for (const char* key : kRankingKeys)
        record.insert(QLatin1String(key), account->ranking.value(QLatin1String(key)).toDouble(0));
    // Every account stands in the local series, unranked until scripted otherwise.
    record.insert(
        QStringLiteral("serieStatus"),
        QJsonObject{{"serie", LocalAccount::kSerie}, {"rank", -1}, {"nbPlayerInSerie", 0}, {"result", 0}});
    const QJsonObject scripted = account->services.value(kProfileService).toObject();
    for (const char* key : kScriptedKeys)
        if (scripted.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), scripted.value(QLatin1String(key)));
    const QJsonObject membership = LocalClubRoutes::membership(*account);
    for (auto it = membership.begin(); it != membership.end(); ++it)
        record.insert(it.key(), it.value());
}

void LocalProfileFields::script(LocalAccount& account, const QJsonObject& fields) {
    QJsonObject scripted = account.services.value(kProfileService).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        scripted.insert(it.key(), it.value());
    account.services.insert(kProfileService, scripted);
}

} // namespace qv::local
