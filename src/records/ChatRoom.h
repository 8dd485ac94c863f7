#pragma once

#include "records/ChatMessage.h"
#include "records/QVPlayerLight.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class ChatRoom;
using ChatRoomPtr = std::shared_ptr<ChatRoom>;

// One chat room. Shared between the chat caches and the screens, so a change made by one holder
// (unread count, last message, name) is seen by all.
class ChatRoom {
public:
    enum class ChatRoomType { undefined, single, group, team, live, tournament };

    ChatRoom() = default;

    // Never fails: a key that is missing or of another JSON type keeps its field's default.
    static ChatRoomPtr fromDictionary(const QJsonObject& dictionary);

    // The server's text of a type, and back (an unknown text gives undefined; case matters).
    static QString typeRawValue(ChatRoomType type);
    static ChatRoomType typeFromRawValue(const QString& text);

    // Same room: same ID, whatever the other fields.
    bool isEqual(const ChatRoom& other) const { return m_ID == other.m_ID; }
    size_t hash(size_t seed = 0) const { return qHash(m_ID, seed); }

    bool isAdministrator(qint64 playerID) const { return m_administrators.contains(playerID); }
    // The other player of a private chat: the first participant who is not the signed-in player.
    QVPlayerLightPtr otherParticipant() const;
    bool isChatWithPlayer(qint64 playerID) const;
    // The name to show: the room's name, or the text of its name template (empty when the
    // template is not understood).
    std::optional<QString> displayName() const;
    // The deal number of a deal comment room ("deal_comment:<n>").
    std::optional<qint64> commentedDealIndex() const;

    const QString& ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }
    const std::optional<QString>& name() const { return m_name; }
    void setName(const std::optional<QString>& v) { m_name = v; }
    // "general", or "deal_comment:<deal number>".
    const std::optional<QString>& nameTemplate() const { return m_nameTemplate; }
    void setNameTemplate(const std::optional<QString>& v) { m_nameTemplate = v; }
    // Time of the last change (last message).
    const std::optional<QDateTime>& updateDate() const { return m_updateDate; }
    void setUpdateDate(const std::optional<QDateTime>& v) { m_updateDate = v; }
    const ChatMessagePtr& lastMessage() const { return m_lastMessage; }
    void setLastMessage(ChatMessagePtr v) { m_lastMessage = std::move(v); }
    const QList<QVPlayerLightPtr>& participants() const { return m_participants; }
    void setParticipants(const QList<QVPlayerLightPtr>& v) { m_participants = v; }
    qint64 nbUnreadMessages() const { return m_nbUnreadMessages; }
    void setNbUnreadMessages(qint64 v) { m_nbUnreadMessages = v; }
    // Whether the room may be opened; set by the screens that list comment rooms.
    bool available() const { return m_available; }
    void setAvailable(bool v) { m_available = v; }
    const std::optional<QString>& lng() const { return m_lng; }
    void setLng(const std::optional<QString>& v) { m_lng = v; }
    ChatRoomType type() const { return m_type; }
    void setType(ChatRoomType v) { m_type = v; }
    // The player switched the room's alerts off.
    bool muted() const { return m_muted; }
    void setMuted(bool v) { m_muted = v; }
    // The room's picture on the image-hosting service.
    const std::optional<QString>& imageID() const { return m_imageID; }
    void setImageID(const std::optional<QString>& v) { m_imageID = v; }
    const QSet<qint64>& administrators() const { return m_administrators; }
    void setAdministrators(const QSet<qint64>& v) { m_administrators = v; }
    // Made on this client; the server does not know it yet.
    bool temporary() const { return m_temporary; }
    void setTemporary(bool v) { m_temporary = v; }

private:
    QString m_ID;
    std::optional<QString> m_name;
    std::optional<QString> m_nameTemplate;
    std::optional<QDateTime> m_updateDate;
    ChatMessagePtr m_lastMessage;
    QList<QVPlayerLightPtr> m_participants;
    qint64 m_nbUnreadMessages = 0;
    bool m_available = true;
    std::optional<QString> m_lng;
    ChatRoomType m_type = ChatRoomType::undefined;
    bool m_muted = false;
    std::optional<QString> m_imageID;
    QSet<qint64> m_administrators;
    bool m_temporary = false;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ChatRoomPtr)
