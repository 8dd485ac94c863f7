#include "records/ChatRoom.h"

#include "platform/JsonReader.h"

namespace qv {

ChatRoomPtr ChatRoom::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto room = std::make_shared<ChatRoom>();
    room->m_ID = r.text("ID").value_or(QString());
    room->m_muted = r.boolean("muted").value_or(false);
    return room;
}

} // namespace qv
