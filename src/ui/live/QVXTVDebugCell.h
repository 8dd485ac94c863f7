#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// A row of the event debug list: the step id, then its type and value.
class QVXTVDebugCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVDebugCell(QWidget* parent = nullptr);

    QLabel* l1() const { return m_l1; }
    QLabel* l2() const { return m_l2; }

    // The height that fits the texts at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

private:
    QLabel* m_l1 = nullptr;
    QLabel* m_l2 = nullptr;
};

} // namespace qv
