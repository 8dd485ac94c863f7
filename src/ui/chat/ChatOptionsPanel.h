#pragma once

#include "records/ChatRoom.h"

#include <functional>

namespace qv {

// What the openers of the chat options set before showing them: laid over a conversation with a
// close action, or pushed while a group is being made.
class ChatOptionsPanel {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChatOptionsViewController");

    virtual ~ChatOptionsPanel() = default;

    virtual void setChatroom(const ChatRoomPtr& chatroom) = 0;
    virtual void setIsChatCreation(bool creation) = 0;
    // Run when the options close; they remove nothing themselves.
    virtual void setCloseHandler(std::function<void()> handler) = 0;
};

} // namespace qv
