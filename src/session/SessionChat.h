#pragma once

#include <QtGlobal>

#include <QString>

namespace qv {

// The chat controller as the session starts it. The chat core implements it.
class SessionChat {
public:
    virtual ~SessionChat() = default;
    // Empties the chat state and takes the signed-in player's id.
    virtual void initializeWithPlayerID(qint64 playerID) = 0;
    // The server took the player out of that room.
    virtual void playerKickedFromChatroomWithChatroomID(const QString& chatroomID) = 0;
};

} // namespace qv
