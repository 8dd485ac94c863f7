#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// The presentation text of private tournaments.
class QVXPTTextCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXPTTextCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    QSize sizeHint() const override;

private:
    QLabel* m_label;
};

} // namespace qv
