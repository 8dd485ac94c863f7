#pragma once

#include "ui/shell/MessageTextField.h"
#include "ui/shell/QVXChatRoomCellBase.h"

class QLabel;

namespace qv {

// A notice of the room or a live broadcast's line: a green-framed box, the icon on the first of a run.
class QVXChatRoomCellMessage : public QVXChatRoomCellBase {
    Q_OBJECT
public:
    explicit QVXChatRoomCellMessage(QWidget* parent = nullptr);

    QLabel* icon() const { return m_icon; }
    MessageTextField* label() const { return m_label; }
    int trailing() const { return m_trailing; }
    void setTrailing(int trailing);

    void fillWithMessage(const ChatMessagePtr& message) override;

private:
    QLabel* m_icon = nullptr;
    MessageTextField* m_label = nullptr;
    int m_trailing = 75;
};

} // namespace qv
