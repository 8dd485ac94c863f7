/*
 * Logs requests in call order as short strings, so a test can compare the whole list: quoting a
 * message with ID 12 adds "quote:12".
 */
#pragma once

// A conversation screen as the message cells see it: records what they ask. Header-only.

#include "ui/chat/MultiChatCellHost.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace qv::test {

class ChatCellHostStub : public QObject, public MultiChatCellHost {
public:
    ChatRoomPtr room;
    QStringList calls;
    std::function<void(const ChatMessagePtr&)> onDeleted;

    QObject* hostObject() override { return this; }
    ChatRoomPtr chatroom() const override { return room; }
    void askResendMessage(const ChatMessagePtr& m) override { calls << QStringLiteral("resend:") + m->ID(); }
    void setQuote(const ChatMessagePtr& m) override { calls << QStringLiteral("quote:") + m->ID(); }
    // The entry is logged before the optional callback runs, so the callback already finds it in
    // the list. An empty std::function would throw if called, hence the check.
    void markMessageDeleted(const ChatMessagePtr& m) override {
        calls << QStringLiteral("deleted:") + m->ID();
        if (onDeleted)
            onDeleted(m);
    }
    // A null image is logged as "attachment:none".
    void setAttachment(const QImage& image) override {
        calls << (image.isNull() ? QStringLiteral("attachment:none") : QStringLiteral("attachment"));
    }
};

} // namespace qv::test
