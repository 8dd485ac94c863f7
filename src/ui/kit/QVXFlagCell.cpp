/*
 * Keeps the flag view by weak pointer, so flag() returns null once that view is destroyed.
 */
#include "ui/kit/QVXFlagCell.h"

#include "ui/kit/FlagViewX.h"

namespace qv {

QVXFlagCell::QVXFlagCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

FlagViewX* QVXFlagCell::flag() const {
    return m_flag;
}

void QVXFlagCell::setFlag(FlagViewX* view) {
    m_flag = view;
}

} // namespace qv
