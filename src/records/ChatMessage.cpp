#include "records/ChatMessage.h"

#include "platform/JsonReader.h"

namespace qv {

ChatMessagePtr ChatMessage::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto m = std::make_shared<ChatMessage>();
    m->m_ID = r.text("ID").value_or(QString());
    m->m_type = r.text("type").value_or(QString());
    m->m_tempID = r.text("tempID");
    m->m_chatroomID = r.text("chatroomID");
    return m;
}

} // namespace qv
