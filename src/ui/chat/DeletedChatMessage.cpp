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

} // namespace qv
