#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;

// Player records set up beside the accounts (tests' friends).
using SeededPlayers = std::function<QJsonArray()>;

// Everyone the local server knows by player id: an account, a robot of the roster, the table robot
// (−2) or a seeded player. The one place that turns an id into a player, for every service.
struct LocalPlayer {
    static constexpr qint64 kTableRobotID = -2;

    qint64 playerID = 0;
    QString pseudo;
    bool avatar = false;
    bool connected = false;
    // The public profile: names, town, country, description, creation date.
    QJsonObject profile;
    // The table robot takes no relation.
    bool linkable = true;
    qint64 playedDeals = 0;
    bool messageOnlyFriend = false;

    static std::optional<LocalPlayer> find(LocalServerState& state, const SeededPlayers& seeded,
                                           qint64 playerID);
    // A player from a light record as lists carry it (profile keys beside the light ones).
    static LocalPlayer fromRecord(const QJsonObject& record);
    // The light record lists and chat messages carry.
    QJsonObject lightJson() const;
};

} // namespace qv::local
