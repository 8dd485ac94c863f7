#include "services/LocalProfileFields.h"

#include "services/LocalClubRoutes.h"
#include "services/LocalPlayerStanding.h"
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

void LocalProfileFields::addToPlayerRecord(LocalServerState& state, qint64 playerID, QJsonObject& record,
                                           const QJsonObject& team) {
    record.insert(QStringLiteral("conventionProfil"), kDefaultBidsProfile);
    record.insert(QStringLiteral("cardsConventionProfil"), kDefaultCardsProfile);
    const auto account = state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    const QJsonObject computed = LocalPlayerStanding::of(state, playerID).recordFields();
    for (auto it = computed.begin(); it != computed.end(); ++it)
        record.insert(it.key(), it.value());
    for (const char* key : kRankingKeys)
        if (account->ranking.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), account->ranking.value(QLatin1String(key)).toDouble(0));
    for (auto it = team.begin(); it != team.end(); ++it)
        record.insert(it.key(), it.value());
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
