#pragma once

#include "records/ChatMessage.h"
#include "records/ChatRoom.h"

#include <QImage>

class QObject;

namespace qv {

// What the conversation's message cells ask of their screen. The cells hold the screen weakly
// through hostObject(), so an answer that arrives after the screen closed reaches nobody.
class MultiChatCellHost {
public:
    virtual ~MultiChatCellHost() = default;

    // The screen as a QObject, for the weak reference.
    virtual QObject* hostObject() = 0;
    virtual ChatRoomPtr chatroom() const = 0;
    // Offers to send a message again after sending failed.
    virtual void askResendMessage(const ChatMessagePtr& message) = 0;
    // Quotes the message in the one being written.
    virtual void setQuote(const ChatMessagePtr& message) = 0;
    // Shows the message as deleted.
    virtual void markMessageDeleted(const ChatMessagePtr& message) = 0;
    // The picture to send with the message being written; a null image removes it.
    virtual void setAttachment(const QImage& image) = 0;
};

} // namespace qv
