#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class ChatMessage;
using ChatMessagePtr = std::shared_ptr<ChatMessage>;

// One message of a chat room. Shared between the chat caches and the screens.
class ChatMessage {
public:
    static inline const QString kTypeModerated = QStringLiteral("MODERATED");

    ChatMessage() = default;

    // Never fails: what cannot be read keeps its default.
    static ChatMessagePtr fromDictionary(const QJsonObject& dictionary);

    const QString& ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }
    // "PLAYER", "SYSTEM", "LIVE", "COMMENT", "MODERATED", "DELETED" or whatever the server sends.
    const QString& type() const { return m_type; }
    void setType(const QString& v) { m_type = v; }
    bool isModerated() const { return m_type == kTypeModerated; }
    // The id this client gave a message it sent; the server echoes it back.
    const std::optional<QString>& tempID() const { return m_tempID; }
    void setTempID(const std::optional<QString>& v) { m_tempID = v; }
    // The room the message belongs to.
    const std::optional<QString>& chatroomID() const { return m_chatroomID; }
    void setChatroomID(const std::optional<QString>& v) { m_chatroomID = v; }

private:
    QString m_ID;
    QString m_type;
    std::optional<QString> m_tempID;
    std::optional<QString> m_chatroomID;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ChatMessagePtr)
