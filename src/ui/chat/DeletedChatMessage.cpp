/*
 * Brings held messages up to date in place after a deletion or a change of type. Both functions
 * find the copy by message ID and write into the shared object, so whoever else holds that pointer
 * sees the new content too. The result says whether a copy was altered.
 */
#include "ui/chat/DeletedChatMessage.h"

#include "platform/Localization.h"

namespace qv {

bool showAsDeleted(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message) {
    if (!message || !held)
        return false;
    const auto it = held->constFind(message->ID());
    if (it == held->constEnd())
        return false;
    const ChatMessagePtr& copy = *it;
    copy->setBody(L(QStringLiteral("deletedMessage")));
    copy->setMediaID(std::nullopt);
    copy->setQuotedMessage(nullptr);
    copy->setMediaWidth(std::nullopt);
    copy->setMediaHeight(std::nullopt);
    return true;
}

// Only a different type counts as a change: a message whose type matches the held copy returns
// false, even if its text differs.
bool takeChange(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message) {
    if (!message || !held)
        return false;
    const auto it = held->constFind(message->ID());
    if (it == held->constEnd())
        return false;
    const ChatMessagePtr& copy = *it;
    if (copy->type() == message->type())
        return false;
    copy->setType(message->type());
    // A deleted message that arrives without text gets the local deletion notice; otherwise the
    // incoming text is taken as it is.
    copy->setBody(message->type() == ChatMessage::kTypeDeleted && !message->body()
                      ? std::optional(L(QStringLiteral("deletedMessage")))
                      : message->body());
    copy->setMediaID(message->mediaID());
    copy->setMediaWidth(message->mediaWidth());
    copy->setMediaHeight(message->mediaHeight());
    copy->setQuotedMessage(message->quotedMessage());
    return true;
}

} // namespace qv
