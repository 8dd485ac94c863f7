#pragma once

#include "ui/kit/QVXTableCellView.h"

namespace qv {

class QVXRoundedButton;

// A row holding one button that asks for more of a list; the screen connects the button.
class QVXSeeMoreCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXSeeMoreCell(QWidget* parent = nullptr);

    QVXRoundedButton* btn() const { return m_btn; }

    QSize sizeHint() const override { return {600, 50}; }

private:
    QVXRoundedButton* m_btn;
};

} // namespace qv
