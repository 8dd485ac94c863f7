#pragma once

// The messages a conversation screen holds with a given text, local copies included. Header-only.

#include "ui/chat/QVXMultiChatViewController.h"

namespace qv::test {

inline QList<ChatMessagePtr> messagesWithBody(const QVXMultiChatViewController& screen, const QString& body) {
    QList<ChatMessagePtr> out;
    if (screen.messages())
        for (const ChatMessagePtr& m : *screen.messages())
            if (m->body() == body)
                out << m;
    return out;
}

// Shown once, marked as not sent.
inline bool failedOnce(const QVXMultiChatViewController& screen, const QString& body) {
    const QList<ChatMessagePtr> found = messagesWithBody(screen, body);
    return found.size() == 1 && found.first()->distributionStatus() == std::optional<bool>(false);
}

} // namespace qv::test
