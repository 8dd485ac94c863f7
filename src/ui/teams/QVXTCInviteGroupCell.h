#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The header of a section of the invitations screen: a band above its bold title, absent on the
// first section.
class QVXTCInviteGroupCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTCInviteGroupCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QWidget* separator() const { return m_separator; }
    void setSeparatorHeight(int height);

    QSize sizeHint() const override { return {400, 46}; }

private:
    QLabel* m_label;
    QWidget* m_separator;
};

} // namespace qv
