#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class QVXRoundedButton;

// The row after the last ten tournaments ("see more") or the one row of an empty list.
class QVXTrainingTextCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTrainingTextCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QVXRoundedButton* btn() const { return m_btn; }

    QSize sizeHint() const override { return {480, 44}; }

private:
    QLabel* m_label;
    QVXRoundedButton* m_btn;
};

} // namespace qv
