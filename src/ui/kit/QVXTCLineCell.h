#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class QVXBadgeView;

// A menu or link row: an icon, a label and a count badge that shows "9+" above nine. The owner
// fills all three and says whether the row draws its separator.
class QVXTCLineCell : public QVXTableCellView {
    Q_OBJECT
public:
    static constexpr qint64 kNumMax = 9;

    explicit QVXTCLineCell(QWidget* parent = nullptr);

    QLabel* icon() const { return m_icon; }
    QLabel* label() const { return m_label; }
    QVXBadgeView* badgeview() const { return m_badgeview; }

    QSize sizeHint() const override { return {300, 50}; }

private:
    QLabel* m_icon;
    QLabel* m_label;
    QVXBadgeView* m_badgeview;
};

} // namespace qv
