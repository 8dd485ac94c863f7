/*
 * Finds the screen's own copy of a message by ID and rewrites it in place, so whoever shares that
 * pointer sees the new state without the hash changing.
 */
#include "ui/shell/DeletedChatMessage.h"

#include "platform/Localization.h"

namespace qv {

namespace {

// The copy of the message that the screen holds, if any.
ChatMessagePtr heldCopy(const std::optional<QHash<QString, ChatMessagePtr>>& held,
                        const ChatMessagePtr& message) {
    if (!message || !held)
        return nullptr;
    // An unknown ID gives a null pointer, which both callers turn into false.
    return held->value(message->ID());
}

} // namespace

bool showAsDeleted(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message) {
    const ChatMessagePtr copy = heldCopy(held, message);
    if (!copy)
        return false;
    copy->setBody(L(QStringLiteral("deletedMessage")));
    copy->setMediaID(std::nullopt);
    copy->setQuotedMessage(nullptr);
    copy->setMediaWidth(std::nullopt);
    copy->setMediaHeight(std::nullopt);
    return true;
}

bool takeChange(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message) {
    const ChatMessagePtr copy = heldCopy(held, message);
    if (!copy)
        return false;
    if (copy->type() == message->type())
        return false;
    copy->setType(message->type());
    // A deleted message that came without a body gets the local notice; one that brings its own
    // body keeps it, and so does any other type, even when the body is absent.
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
