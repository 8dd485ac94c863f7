#pragma once

#include "services/LocalPlayers.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace qv::local {

class GameServer;
class LocalServerState;

// Players and the relations between them, from the state's relation store: "getPlayer" from the
// caller's side, "setLink" through the store's steps with a CHANGE_LINK event to the other player
// (a ranked player the server makes up accepts a friend request at once, and the event goes to the
// caller), and "getLinkedPlayersLight". `seeded` gives player records set up beside the accounts (tests'
// friends), listed after the store's and found by "getPlayer".
// `trainingStatus` gives the partner-training status between the caller and the player shown,
// `teamFields` the record's team keys of the player shown.
using TrainingStatusOf = std::function<QJsonObject(qint64 caller, qint64 other)>;
using TeamFieldsOf = std::function<QJsonObject(qint64 playerID)>;
class LocalRelationRoutes : public QObject {
public:
    LocalRelationRoutes(GameServer& server, LocalServerState& state, SeededPlayers seeded,
                        TrainingStatusOf trainingStatus, TeamFieldsOf teamFields = {});
};

} // namespace qv::local
