#pragma once

#include "ui/shell/MessageTextField.h"
#include "ui/shell/QVXChatRoomCellBase.h"

#include <QRect>

class QPushButton;

namespace qv {

// The player's own message: a blue-green bubble on the right, with an options button while the
// pointer is over the bubble or just left of it.
class QVXChatRoomCellRight : public QVXChatRoomCellBase {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 26;
    static constexpr int kButtonGap = 4;

    explicit QVXChatRoomCellRight(QWidget* parent = nullptr);

    MessageTextField* label() const { return m_label; }
    QPushButton* optionsBtn() const { return m_optionsBtn; }

    void setModerated(bool moderated) override;
    void fillWithMessage(const ChatMessagePtr& message) override;

    // The zone that shows the options button, in the row's coordinates.
    QRect hoverZone() const;
    void updateTrackingAreas();
    // Shows or hides the options button for a pointer at pos.
    void updateHover(const QPoint& pos);
    void mouseEntered();
    void mouseExited();
    // The "Options" popup; deleting is its second button.
    void showOptions();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MessageTextField* m_label = nullptr;
    QPushButton* m_optionsBtn = nullptr;
};

} // namespace qv
