/*
 * Fills a player's record with standing, team, series, club and convention keys by writing layer
 * over layer into one JSON object, where a later insert replaces an earlier value of the same key.
 * A player without an account gets made-up figures or just his team and series, and the work ends
 * there. For an account, computed values come first, then the overrides kept in the account
 * itself. The convention profiles are worked out separately, from saved settings, then played
 * games, then defaults.
 */
#include "services/LocalProfileFields.h"

#include "services/LocalClubRoutes.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/LocalServerState.h"

#include "model/ConventionManager.h"

#include <QJsonDocument>

namespace qv::local {

namespace {

// Only these keys are taken from the account's `ranking` object.
const char* const kRankingKeys[] = {
    "quavindelPoints",       "quavindelPointsRank",    "quavindelPointsNbPlayers",   "averagePerformanceMP",
    "averagePerformanceIMP", "averagePerformanceRank", "averagePerformanceNbPlayers"};
// Works as a filter: a key that script() stored but that is not listed here stays in the account
// and never reaches the record.
const char* const kScriptedKeys[] = {
    "teamID",        "teamName",  "teamDivision",  "teamRank",         "teamNbTeams",
    "serieStatus",   "serieBest", "serieBestRank", "conventionProfil", "cardsConventionProfil",
    "duelsNotPublic"};

} // namespace

// The order of the steps is the precedence, so moving one changes who wins. For an account it
// runs, weakest first: computed standing, `ranking` keys, `team`, scripted keys, club membership.
// With 120 points computed and 500 in `ranking`, the record says 500.
void LocalProfileFields::addToPlayerRecord(LocalServerState& state, qint64 playerID, QJsonObject& record,
                                           const QJsonObject& team) {
    record.insert(QStringLiteral("conventionProfil"), kDefaultBidsProfile);
    record.insert(QStringLiteral("cardsConventionProfil"), kDefaultCardsProfile);
    const auto account = state.accounts().byPlayerID(playerID);
    if (!account) {
        // A generated player's profile says what his ranking rows show.
        if (const auto figures = localMadeUpFigures(playerID)) {
            record.insert(QStringLiteral("quavindelPoints"), figures->points);
            // The figure is a fraction and the record wants a percentage: 0.5 becomes 50.
            record.insert(QStringLiteral("averagePerformanceMP"), 100.0 * figures->performance);
            // Without a rank the four rank and count keys are not added at all, rather than set to
            // 0.
            if (figures->ranked) {
                const LocalMainPlace points = localMainPlace(state, QStringLiteral("PTS_QV"), playerID);
                const LocalMainPlace performance =
                    localMainPlace(state, QStringLiteral("PERFORMANCE"), playerID);
                record.insert(QStringLiteral("quavindelPointsRank"), points.rank);
                record.insert(QStringLiteral("quavindelPointsNbPlayers"), points.players);
                record.insert(QStringLiteral("averagePerformanceRank"), performance.rank);
                record.insert(QStringLiteral("averagePerformanceNbPlayers"), performance.players);
            }
            record.insert(QStringLiteral("serieStatus"), *LocalSeriesRanking::madeUpStatus(state, playerID));
        }
        // A team's robot.
        for (auto it = team.begin(); it != team.end(); ++it)
            record.insert(it.key(), it.value());
        // His series, as the team pages show it, without a rank.
        const QString serie =
            record.value(QLatin1String("profile")).toObject().value(QLatin1String("serie")).toString();
        // A status already in the record wins. The series is read from the record's own "profile",
        // so the caller must have put that in before; without it no status is added.
        if (!record.contains(QLatin1String("serieStatus")) && !serie.isEmpty())
            record.insert(QStringLiteral("serieStatus"), QJsonObject{{"serie", serie}, {"rank", -1}});
        return;
    }
    const std::pair<qint64, qint64> profiles = conventionsOf(state, *account);
    record.insert(QStringLiteral("conventionProfil"), profiles.first);
    record.insert(QStringLiteral("cardsConventionProfil"), profiles.second);
    const QJsonObject computed =
        LocalPlayerStanding::of(state, playerID)
            .recordFields(LocalSeriesRanking(state, LocalAccount::kSerie).statusOf(playerID),
                          localMainPlace(state, QStringLiteral("PTS_QV"), playerID),
                          localMainPlace(state, QStringLiteral("PERFORMANCE"), playerID));
    for (auto it = computed.begin(); it != computed.end(); ++it)
        record.insert(it.key(), it.value());
    // A key that is absent keeps its computed value, while a stored 0 replaces it; a value that is
    // not a number counts as 0.
    for (const char* key : kRankingKeys)
        if (account->ranking.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), account->ranking.value(QLatin1String(key)).toDouble(0));
    for (auto it = team.begin(); it != team.end(); ++it)
        record.insert(it.key(), it.value());
    const QJsonObject scripted = account->services.value(kProfileService).toObject();
    for (const char* key : kScriptedKeys)
        if (scripted.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), scripted.value(QLatin1String(key)));
    // Comes last, so a membership key replaces the same key from any earlier step.
    const QJsonObject membership = LocalClubRoutes::membership(*account);
    for (auto it = membership.begin(); it != membership.end(); ++it)
        record.insert(it.key(), it.value());
}

std::pair<qint64, qint64> LocalProfileFields::conventionsOf(const LocalServerState& state,
                                                            const LocalAccount& account) {
    // The Settings the player saved are what the client shows and plays.
    const QJsonObject settings =
        QJsonDocument::fromJson(account.settings.value_or(QString()).toUtf8()).object();
    // Missing or unreadable settings parse to an empty object, so both values become 0, which
    // means not chosen.
    qint64 bids = settings.value(QLatin1String("convention")).toInteger(0);
    qint64 cards = settings.value(QLatin1String("conventionCards")).toInteger(0);
    // The bidding profile alone decides whether games are searched; a saved one with no card
    // profile goes straight to the card default below.
    if (bids <= 0) {
        // Stored before the settings were read: the profiles the last game was played with.
        qint64 lastDate = -1;
        // Finds the latest game without relying on their order: dates 10, 30, 20 give the one of
        // 30, and of equal dates the first met stays. Starting from -1 lets a game without a date,
        // read as 0, still count.
        for (const auto& game : state.games().gamesOf(account.playerID)) {
            const qint64 date = game->record.value(QLatin1String("date")).toInteger(0);
            const qint64 played = game->record.value(QLatin1String("conventionProfil")).toInteger(0);
            if (played <= 0 || date <= lastDate)
                continue;
            lastDate = date;
            bids = played;
            // Both profiles come from the same game, so this replaces even a saved card profile.
            cards = game->record.value(QLatin1String("cardsConventionProfil")).toInteger(0);
        }
    }
    // Nothing chosen: the default the client's Settings show for the player's country.
    if (bids <= 0)
        bids = ConventionManager::getDefaultBidsProfile(account.countryCode());
    if (cards <= 0)
        cards = ConventionManager::getDefaultCardsProfile();
    return {bids, cards};
}

void LocalProfileFields::script(LocalAccount& account, const QJsonObject& fields) {
    QJsonObject scripted = account.services.value(kProfileService).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        scripted.insert(it.key(), it.value());
    // The object read above is a copy, so the merged result has to be put back to take effect.
    account.services.insert(kProfileService, scripted);
}

} // namespace qv::local
