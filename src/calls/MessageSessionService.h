#pragma once

#include "records/QVPlayerLight.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QList>

#include <functional>
#include <optional>

namespace qv {

// The calls of the service "message" whose answers are session player records; the others are in
// server/MessageService.h.
//
// A light handle on a CoreServer (the shared one by default); it holds no state. Every call goes
// through CoreServer::send: its completion runs later, on the main thread, at most once, and never
// when the session guard refuses the call.
class MessageSessionService {
public:
    // No list when "players" is missing or holds anything but objects; an empty list stays empty.
    using PlayersHandler =
        std::function<void(const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error)>;

    explicit MessageSessionService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // The players suggested as participants of a new chat room.
    void getSuggestedParticipants(PlayersHandler completion);

private:
    CoreServer& m_server;
};

} // namespace qv
