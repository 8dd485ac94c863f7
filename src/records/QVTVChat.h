#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace qv {

class QVTVChat;
using QVTVChatPtr = std::shared_ptr<QVTVChat>;

// One commentary chat room of a broadcast table, with its language.
class QVTVChat {
public:
    QVTVChat() = default;
    // A room announced by a CHATROOM event rather than read from a table.
    QVTVChat(std::optional<QString> chatroomID, std::optional<QString> lng)
        : m_chatroomID(std::move(chatroomID))
        , m_lng(std::move(lng)) {}

    static QVTVChatPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& chatroomID() const { return m_chatroomID; }
    void setChatroomID(const std::optional<QString>& v) { m_chatroomID = v; }
    const std::optional<QString>& lng() const { return m_lng; }
    void setLng(const std::optional<QString>& v) { m_lng = v; }

private:
    std::optional<QString> m_chatroomID;
    std::optional<QString> m_lng;
};

} // namespace qv
