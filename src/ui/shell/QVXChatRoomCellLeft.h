/*
 * Declares the row for another player's message; its constants give the header's full size and its
 * getters report the sizes in force. setHeaderHidden() switches the header between those constants
 * and zero, while setMessageHeight() fixes the bubble's height.
 */
#pragma once

#include "ui/shell/MessageTextField.h"
#include "ui/shell/QVXChatRoomCellBase.h"

class QLabel;

namespace qv {

class QVXAvatarView;

// Another player's message: nickname and avatar over a grey bubble; the header collapses when the
// same author goes on.
class QVXChatRoomCellLeft : public QVXChatRoomCellBase {
    Q_OBJECT
public:
    static constexpr int kPseudoHeight = 17;
    static constexpr int kPseudoBottom = 5;

    explicit QVXChatRoomCellLeft(QWidget* parent = nullptr);

    QLabel* pseudo() const { return m_pseudo; }
    QVXAvatarView* avatar() const { return m_avatar; }
    MessageTextField* label() const { return m_label; }
    int pseudoHeight() const { return m_pseudoHeight; }
    int pseudoBottom() const { return m_pseudoBottom; }
    int messageHeight() const { return m_messageHeight; }
    void setMessageHeight(int height);

    void setModerated(bool moderated) override;
    void fillWithMessage(const ChatMessagePtr& message) override;
    void setHeaderHidden(bool hidden);

private:
    QLabel* m_pseudo = nullptr;
    QWidget* m_pseudoGap = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    MessageTextField* m_label = nullptr;
    // The header's sizes in force: 17 and 5 while it is shown, 0 for both while it is hidden.
    int m_pseudoHeight = kPseudoHeight;
    int m_pseudoBottom = kPseudoBottom;
    int m_messageHeight = 0;
};

} // namespace qv
