/*
 * Turns a player id into one LocalPlayer, whatever kind of player stands behind it. The sources
 * are asked in a fixed order: the table robot, the accounts, the roster and seeded records, then
 * the players made up for rankings and teams; the first that knows the id wins. An account is read
 * from its own profile, sessions and games, while the other records go through one conversion and
 * then get a creation date if they have none. Each lookup builds a fresh value, so changing the
 * result changes no source.
 */
#include "services/LocalPlayers.h"

#include "canned/PlayerRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/LocalServerState.h"

#include <QDateTime>

namespace qv::local {

namespace {

// Everyone the server makes up joined on a day of his own, years back and the same at every read,
// as an account's profile tells the day it was made.
LocalPlayer joined(LocalPlayer player) {
    if (!player.profile.contains(QLatin1String("dateCreation"))) {
        constexpr qint64 kDays = 10 * 365;
        // The id alone decides the day, so nothing has to be stored. Id 1 gives 7919 % 3650 = 619
        // days, which is 12 September 2015. Without qAbs a negative id would give a negative
        // remainder and a day before 2014.
        const QDate day = QDate(2014, 1, 1).addDays(qAbs(player.playerID * 7919) % kDays);
        player.profile.insert(QStringLiteral("dateCreation"),
                              QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    }
    return player;
}

} // namespace

LocalPlayer LocalPlayer::fromRecord(const QJsonObject& p) {
    LocalPlayer out;
    out.playerID = p.value(QLatin1String("playerID")).toInteger();
    out.pseudo = p.value(QLatin1String("pseudo")).toString();
    out.avatar = p.value(QLatin1String("avatar")).toBool();
    out.connected = p.value(QLatin1String("connected")).toBool();
    out.profile = p.value(QLatin1String("profile")).toObject();
    // A key already in the nested profile wins; the one beside it only fills a gap.
    for (const char* key : {"countryCode", "serie", "town", "firstName", "lastName", "description"})
        if (p.contains(QLatin1String(key)) && !out.profile.contains(QLatin1String(key)))
            out.profile.insert(QLatin1String(key), p.value(QLatin1String(key)));
    out.playedDeals = p.value(QLatin1String("nbDealPlayed")).toInteger();
    out.messageOnlyFriend = p.value(QLatin1String("messageOnlyFriend")).toBool();
    return out;
}

std::optional<LocalPlayer> LocalPlayer::find(LocalServerState& state, const SeededPlayers& seeded,
                                             qint64 playerID) {
    // Answered before any store is asked, with an empty profile: this robot gets no creation date
    // and no country.
    if (playerID == kTableRobotID) {
        LocalPlayer robot;
        robot.playerID = kTableRobotID;
        robot.pseudo = QStringLiteral("Ulvane");
        robot.connected = true;
        robot.linkable = false;
        return robot;
    }
    if (const auto account = state.accounts().byPlayerID(playerID)) {
        LocalPlayer out;
        out.playerID = playerID;
        out.pseudo = account->pseudo;
        out.avatar = !account->avatar.isEmpty();
        out.connected = state.isOnline(playerID);
        out.profile = account->profile;
        // These inserts go into the copy in out; the account's own profile stays as it is.
        out.profile.insert(QStringLiteral("avatarPresent"), out.avatar);
        out.profile.insert(QStringLiteral("serie"), LocalAccount::kSerie);
        if (account->createdAt != 0)
            out.profile.insert(QStringLiteral("dateCreation"), account->createdAt);
        out.messageOnlyFriend = account->profile.value(QLatin1String("messageOnlyFriend")).toBool();
        // A deal left (forfeited) is finished but was not played.
        out.playedDeals = 0;
        // Each comparison adds 1 or 0: three finished games, one of them forfeited, count as 2.
        // Games still under way add nothing.
        for (const auto& game : state.games().gamesOf(playerID))
            out.playedDeals += game->finished && game->record.value(QLatin1String("score")).toInteger() !=
                                                     LocalResultRoutes::kForfeitScore;
        return out;
    }
    // Roster entries come first, so a seeded record with the same id as a roster robot is never
    // reached. An empty seeded function is skipped, as calling it would throw.
    QJsonArray others = localRoster();
    if (seeded)
        for (const QJsonValue& v : seeded())
            others.append(v);
    for (const QJsonValue& v : others)
        if (v.toObject().value(QLatin1String("playerID")).toInteger() == playerID)
            return joined(fromRecord(v.toObject()));
    // The players the rankings list open on a profile like everyone else.
    if (const auto generated = localGeneratedPlayer(playerID))
        return joined(fromRecord(*generated));
    if (const auto robot = state.teamRobot(playerID))
        return joined(fromRecord(*robot));
    // The series ranking keeps tournaments, not deals, so the deals are worked out from the deals
    // per tournament. The pair holds the series first and the ranking row second.
    if (const auto member = LocalSeriesRanking::generatedPlayer(playerID)) {
        const LocalSeriesRanking::Row& row = member->second;
        return joined(
            fromRecord(QJsonObject{{"playerID", row.playerID},
                                   {"pseudo", row.pseudo},
                                   {"avatar", row.avatar},
                                   {"connected", row.connected},
                                   {"countryCode", row.countryCode},
                                   {"serie", member->first},
                                   {"nbDealPlayed", row.tournaments * LocalGameRoutes::kDealCount}}));
    }
    return std::nullopt;
}

QJsonObject LocalPlayer::lightJson() const {
    QJsonObject out{{"playerID", playerID}, {"pseudo", pseudo}, {"avatar", avatar}, {"connected", connected}};
    const QString country = profile.value(QLatin1String("countryCode")).toString();
    // The country code "00" counts as no country, so the key is left out just as for an empty
    // code.
    if (!country.isEmpty() && country != QLatin1String("00"))
        out.insert(QStringLiteral("countryCode"), country);
    return out;
}

} // namespace qv::local
