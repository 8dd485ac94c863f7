#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The date row over a run of messages; the screen writes the date text.
class QVXMultiChatRoomGroupCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomGroupCell");
    static QColor textColor() { return QColor::fromRgbF(0.49f, 0.53f, 0.55f); }

    explicit QVXMultiChatRoomGroupCell(QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_messageLabel; }
    QSize sizeHint() const override { return {300, 30}; }

private:
    QLabel* m_messageLabel = nullptr;
};

} // namespace qv
