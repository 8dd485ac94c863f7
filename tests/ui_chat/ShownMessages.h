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

} // namespace qv::test
