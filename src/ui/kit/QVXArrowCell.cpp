/*
 * Holds the arrow view through a guarded pointer, which reads null once the view is destroyed.
 */
#include "ui/kit/QVXArrowCell.h"

#include "ui/kit/QVXArrowView.h"

namespace qv {

QVXArrowCell::QVXArrowCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

QVXArrowView* QVXArrowCell::arrow() const {
    return m_arrow;
}

void QVXArrowCell::setArrow(QVXArrowView* view) {
    m_arrow = view;
}

} // namespace qv
