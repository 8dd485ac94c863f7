#pragma once

#include "records/QVPlayerLight.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class ChatMessage;
using ChatMessagePtr = std::shared_ptr<ChatMessage>;

// One message of a chat room. Shared between the chat caches and the screens, so a change made by
// one holder (read flag, delivery state) is seen by all.
class ChatMessage {
public:
    static inline const QString kTypePlayer = QStringLiteral("PLAYER");
    static inline const QString kTypeSystem = QStringLiteral("SYSTEM");
    static inline const QString kTypeLive = QStringLiteral("LIVE");
    static inline const QString kTypeComment = QStringLiteral("COMMENT");
    static inline const QString kTypeModerated = QStringLiteral("MODERATED");
    static inline const QString kTypeDeleted = QStringLiteral("DELETED");

    ChatMessage() = default;

    // Never fails: a key that is missing or of another JSON type keeps its field's default.
    static ChatMessagePtr fromDictionary(const QJsonObject& dictionary);

    // Same message: same ID, whatever the other fields.
    bool isEqual(const ChatMessage& other) const { return m_ID == other.m_ID; }
    size_t hash(size_t seed = 0) const { return qHash(m_ID, seed); }

    // Takes the server copy's identity and content over this one; media, quote and local state stay.
    void updateFrom(const ChatMessage& other);

    // Width "x" height in decimal, when both are known: what "mediaSize" sends.
    std::optional<QString> mediaSize() const;

    const QString& ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }
    const std::optional<QDateTime>& date() const { return m_date; }
    void setDate(const std::optional<QDateTime>& v) { m_date = v; }
    const std::optional<QString>& body() const { return m_body; }
    void setBody(const std::optional<QString>& v) { m_body = v; }
    // One of the kinds above, or whatever the server sends.
    const QString& type() const { return m_type; }
    void setType(const QString& v) { m_type = v; }
    bool isModerated() const { return m_type == kTypeModerated; }
    const QVPlayerLightPtr& author() const { return m_author; }
    void setAuthor(QVPlayerLightPtr v) { m_author = std::move(v); }
    bool read() const { return m_read; }
    void setRead(bool v) { m_read = v; }
    const QString& chatroomID() const { return m_chatroomID; }
    void setChatroomID(const QString& v) { m_chatroomID = v; }
    const std::optional<QString>& gameID() const { return m_gameID; }
    void setGameID(const std::optional<QString>& v) { m_gameID = v; }
    // The live-broadcast event the message is about; 0 for none.
    qint64 qvtvEventID() const { return m_qvtvEventID; }
    void setQvtvEventID(qint64 v) { m_qvtvEventID = v; }
    // A side read beyond this is taken as this.
    static constexpr qint64 kMaxMediaSide = 8192;
    // The attached picture on the image-hosting service, and its size in pixels.
    const std::optional<QString>& mediaID() const { return m_mediaID; }
    void setMediaID(const std::optional<QString>& v) { m_mediaID = v; }
    const std::optional<qint64>& mediaWidth() const { return m_mediaWidth; }
    void setMediaWidth(const std::optional<qint64>& v) { m_mediaWidth = v; }
    const std::optional<qint64>& mediaHeight() const { return m_mediaHeight; }
    void setMediaHeight(const std::optional<qint64>& v) { m_mediaHeight = v; }
    // The message this one answers.
    const ChatMessagePtr& quotedMessage() const { return m_quotedMessage; }
    void setQuotedMessage(ChatMessagePtr v) { m_quotedMessage = std::move(v); }
    // The id this client gave a message it sent; the server echoes it back.
    const std::optional<QString>& tempID() const { return m_tempID; }
    void setTempID(const std::optional<QString>& v) { m_tempID = v; }
    // Local only: true once the server took a message sent from here, false when sending failed.
    const std::optional<bool>& distributionStatus() const { return m_distributionStatus; }
    void setDistributionStatus(const std::optional<bool>& v) { m_distributionStatus = v; }
    // Local only: addresses of the message that are not to be previewed.
    const std::optional<QSet<QString>>& ignoredURL() const { return m_ignoredURL; }
    void setIgnoredURL(const std::optional<QSet<QString>>& v) { m_ignoredURL = v; }

private:
    QString m_ID;
    std::optional<QDateTime> m_date;
    std::optional<QString> m_body;
    QString m_type;
    QVPlayerLightPtr m_author;
    bool m_read = false;
    QString m_chatroomID;
    std::optional<QString> m_gameID;
    qint64 m_qvtvEventID = 0;
    std::optional<QString> m_mediaID;
    std::optional<qint64> m_mediaWidth;
    std::optional<qint64> m_mediaHeight;
    ChatMessagePtr m_quotedMessage;
    std::optional<QString> m_tempID;
    std::optional<bool> m_distributionStatus;
    std::optional<QSet<QString>> m_ignoredURL;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ChatMessagePtr)
