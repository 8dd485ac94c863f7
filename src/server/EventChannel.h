#pragma once

#include "server/TargetServer.h"

#include <QString>

namespace qv {

class CoreServer;

// What the server client needs of the event channel. The session layer's EventManager implements
// it; the client owns its channel.
class EventChannel {
public:
    virtual ~EventChannel() = default;
    // Keeps the server and derives the socket URL from its host and folder.
    virtual void setServer(const TargetServer& server) = 0;
    // True only while the WebSocket is open.
    virtual bool isOpen() const = 0;
    // Sends one text frame when the socket is open; false otherwise.
    virtual bool send(const QString& text) = 0;
};

} // namespace qv
