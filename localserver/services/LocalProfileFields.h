#pragma once

#include <QJsonObject>
#include <QString>

namespace qv::local {

class LocalServerState;
struct LocalAccount;

// What "getPlayer" tells of a player's standing: the ranking the account keeps, the series status
// and best series, the team, the federation and club, and the convention profiles. Tests script the
// series, team and conventions through the account's kProfileService object, whose keys are the
// record's own ("teamID", "teamDivision", "serieStatus", "serieBest", "conventionProfil",
// "duelsNotPublic"...).
class LocalProfileFields {
public:
    LocalProfileFields() = delete;

    static inline const QString kProfileService = QStringLiteral("profileRecord");
    // What the table robot (and an account that chose nothing) plays.
    static constexpr qint64 kDefaultBidsProfile = 5;
    static constexpr qint64 kDefaultCardsProfile = 2;

    static void addToPlayerRecord(LocalServerState& state, qint64 playerID, QJsonObject& record);
    // The scripted part, for tests: merged over what the account keeps.
    static void script(LocalAccount& account, const QJsonObject& fields);
};

} // namespace qv::local
