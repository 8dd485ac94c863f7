#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The date row over a run of a chat room's messages.
class QVXChatRoomGroupCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXChatRoomGroupCell(QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};

} // namespace qv
