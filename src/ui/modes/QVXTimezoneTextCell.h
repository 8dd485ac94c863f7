#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class QVXRoundedButton;

// The list's text row: the no-archive message, or the see-more button after the last archives.
class QVXTimezoneTextCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTimezoneTextCell(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QVXRoundedButton* btn() const { return m_btn; }

private:
    QLabel* m_label;
    QVXRoundedButton* m_btn;
};

} // namespace qv
