#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class ChatRoom;
using ChatRoomPtr = std::shared_ptr<ChatRoom>;

// One chat room. Shared between the chat caches and the screens.
class ChatRoom {
public:
    ChatRoom() = default;

    // Never fails: what cannot be read keeps its default.
    static ChatRoomPtr fromDictionary(const QJsonObject& dictionary);

    const QString& ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }
    // The player switched the room's alerts off.
    bool muted() const { return m_muted; }
    void setMuted(bool v) { m_muted = v; }

private:
    QString m_ID;
    bool m_muted = false;
};

} // namespace qv
