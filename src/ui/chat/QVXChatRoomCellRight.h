#pragma once

#include "ui/chat/MessageTextField.h"
#include "ui/chat/QVXChatRoomCellBase.h"

namespace qv {

// The player's own message: a blue-green bubble on the right.
class QVXChatRoomCellRight : public QVXChatRoomCellBase {
    Q_OBJECT
public:
    explicit QVXChatRoomCellRight(QWidget* parent = nullptr);

    MessageTextField* label() const { return m_label; }

    void setModerated(bool moderated) override;
    void fillWithMessage(const ChatMessagePtr& message) override;

private:
    MessageTextField* m_label = nullptr;
};

} // namespace qv
