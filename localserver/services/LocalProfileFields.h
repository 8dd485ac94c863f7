#pragma once

#include <QJsonObject>
#include <QString>

#include <utility>

namespace qv::local {

class LocalServerState;
struct LocalAccount;

// What "getPlayer" tells of a player's standing: the points, averages and series status his own
// games give (LocalPlayerStanding), the team he plays in, the federation and club, and the convention
// profiles. Tests set ranking keys through the account's `ranking` object and script the series,
// team and conventions through its kProfileService object, whose keys are the record's own
// ("teamID", "teamDivision", "serieStatus", "serieBest", "conventionProfil", "duelsNotPublic"...);
// both win over what is computed.
class LocalProfileFields {
public:
    LocalProfileFields() = delete;

    static inline const QString kProfileService = QStringLiteral("profileRecord");
    // What the table robot plays; an account that chose nothing has the client's default.
    static constexpr qint64 kDefaultBidsProfile = 5;
    static constexpr qint64 kDefaultCardsProfile = 2;

    // `team` holds the record's team keys ("teamID", "teamName", "teamDivision", "teamRank",
    // "teamNbTeams"), empty for a player without a team.
    static void addToPlayerRecord(LocalServerState& state, qint64 playerID, QJsonObject& record,
                                  const QJsonObject& team = {});
    // The bidding and card-play profiles the player's Settings show: those saved, else those of the
    // last game, else the client's defaults for the player's country.
    static std::pair<qint64, qint64> conventionsOf(const LocalServerState& state,
                                                   const LocalAccount& account);
    // The scripted part, for tests: merged over what the account keeps.
    static void script(LocalAccount& account, const QJsonObject& fields);
};

} // namespace qv::local
