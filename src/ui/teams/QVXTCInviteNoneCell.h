#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The row of a section with nothing waiting.
class QVXTCInviteNoneCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTCInviteNoneCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    QSize sizeHint() const override { return {400, 70}; }

private:
    QLabel* m_label;
};

} // namespace qv
