#pragma once

#include "records/ChatMessage.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace qv {

class UserDefaults;

// What the player wrote that the server has not taken yet, per account and conversation, in the
// user's settings: the text left in a conversation's input and the messages whose sending failed.
// It outlives an outage, the end of a session and a restart of the client. Bounded: the conversations
// touched last, a few failed messages each, texts no longer than the input takes.
class ChatDrafts {
public:
    static constexpr int kMaxConversations = 50;
    static constexpr int kMaxUnsent = 20;
    static constexpr int kMaxText = 1024;

    ChatDrafts(UserDefaults& defaults, qint64 playerID);

    // A room's conversation, or the one with a player before their room exists.
    static QString roomKey(const QString& chatroomID);
    static QString playerKey(qint64 playerID);

    // A conversation's draft with what was typed before it was chosen, on a line of its own.
    static QString joined(const QString& draft, const QString& typed);

    QString draft(const QString& conversation) const;
    void setDraft(const QString& conversation, const QString& text);

    // Oldest first, each marked as not sent.
    QList<ChatMessagePtr> unsent(const QString& conversation) const;
    // Kept under its tempID; a second failure of the same message replaces the first.
    void addUnsent(const QString& conversation, const ChatMessagePtr& message);
    void removeUnsent(const QString& conversation, const QString& tempID);
    // What was kept for the chat with a player, once that chat has its room.
    void moveTo(const QString& from, const QString& to);

private:
    QString storeKey() const;
    QJsonObject load() const;
    void save(QJsonObject all) const;
    // The conversation's entry changed and moved to the newest; an empty one goes.
    void update(const QString& conversation, const std::function<void(QJsonObject&)>& change) const;

    UserDefaults& m_defaults;
    qint64 m_playerID;
};

} // namespace qv
