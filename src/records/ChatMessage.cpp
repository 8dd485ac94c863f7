/*
 * Reads a chat message, and the message it quotes, from JSON, and can later copy another message's
 * main fields into an object that others already hold. Each field is checked by itself, so one bad
 * value does not spoil the rest. The picture size arrives as one text, is kept as two numbers and
 * is joined again by mediaSize().
 */
#include "records/ChatMessage.h"

#include "platform/JsonReader.h"
#include "records/JsonRead.h"

#include <algorithm>

namespace qv {

ChatMessagePtr ChatMessage::fromDictionary(const QJsonObject& dictionary) {
    auto m = std::make_shared<ChatMessage>();
    const auto value = [&](const char* key) { return dictionary.value(QLatin1String(key)); };
    m->m_ID = json::string(value("ID")).value_or(QString());
    if (const auto ms = json::number(value("date")))
        m->m_date = JsonReader::dateFromMSecs(*ms);
    m->m_body = json::string(value("body"));
    m->m_type = json::string(value("type")).value_or(QString());
    if (value("author").isObject())
        m->m_author = QVPlayerLight::playerWithDictionary(value("author").toObject());
    m->m_read = json::boolean(value("read")).value_or(false);
    m->m_chatroomID = json::string(value("chatroomID")).value_or(QString());
    m->m_gameID = json::string(value("gameID"));
    m->m_qvtvEventID = json::integer(value("liveID")).value_or(0);
    m->m_mediaID = json::string(value("mediaID"));
    if (const auto size = json::string(value("mediaSize"))) {
        // "640x480" gives 640 and 480; "640" or "1x2x3" gives one or three pieces, and both sides
        // stay unset.
        const QStringList pieces = size->split(QLatin1Char('x'));
        if (pieces.size() == 2) {
            const auto width = json::decimal(pieces.at(0));
            const auto height = json::decimal(pieces.at(1));
            // Another player's text: no side beyond what any picture has.
            if (width && height) {
                // Each side is capped by itself, so "20000x600" becomes 8192 by 600 and the
                // proportions may change.
                m->m_mediaWidth = std::min(*width, kMaxMediaSide);
                m->m_mediaHeight = std::min(*height, kMaxMediaSide);
            }
        }
    }
    // Qt's JSON reader bounds the nesting, so the quotes cannot recurse without end.
    if (value("quotedMessage").isObject())
        m->m_quotedMessage = fromDictionary(value("quotedMessage").toObject());
    m->m_tempID = json::string(value("tempID"));
    return m;
}

// Assigns in place, so those who share this object see the change. An unset optional in the other
// message clears the one here, and the author object is shared, not cloned.
void ChatMessage::updateFrom(const ChatMessage& other) {
    m_ID = other.m_ID;
    m_date = other.m_date;
    m_body = other.m_body;
    m_type = other.m_type;
    m_author = other.m_author;
    m_read = other.m_read;
    m_chatroomID = other.m_chatroomID;
    m_gameID = other.m_gameID;
}

std::optional<QString> ChatMessage::mediaSize() const {
    if (!m_mediaWidth || !m_mediaHeight)
        return std::nullopt;
    return QString::number(*m_mediaWidth) + QLatin1Char('x') + QString::number(*m_mediaHeight);
}

} // namespace qv
