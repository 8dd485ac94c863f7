#pragma once

#include "chat/MessageIDAndDate.h"
#include "records/ChatMessage.h"

#include <QTableWidget>

#include <functional>
#include <optional>

namespace qv {

// The list of messages of a chat screen: its scroll range follows new row heights at once, so a
// scroll made right after a reload lands where asked.
class ChatMessageTable : public QTableWidget {
public:
    explicit ChatMessageTable(QWidget* parent);

    using QTableWidget::updateGeometries;

    // The unread message that the rows now shown make read; messageAt gives a row's message (null
    // for a date row).
    std::optional<MessageIDAndDate>
    shownUnread(const std::function<ChatMessagePtr(int row)>& messageAt) const;
};

} // namespace qv
