#pragma once

#include "records/ChatMessage.h"

#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace qv {

class ChatSection;
using ChatSectionPtr = std::shared_ptr<ChatSection>;

// A run of messages under one date row. Shared by reference: the same section is an element of a
// screen's section list and a row of its row list.
class ChatSection {
public:
    ChatSection() = default;

    const std::optional<QDateTime>& date() const { return m_date; }
    void setDate(const std::optional<QDateTime>& v) { m_date = v; }
    const QList<ChatMessagePtr>& messages() const { return m_messages; }
    QList<ChatMessagePtr>& messages() { return m_messages; }
    void setMessages(const QList<ChatMessagePtr>& v) { m_messages = v; }

private:
    std::optional<QDateTime> m_date;
    QList<ChatMessagePtr> m_messages;
};

} // namespace qv
