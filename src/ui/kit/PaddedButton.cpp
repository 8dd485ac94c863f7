/*
 * Adds padding to the style's size hint; the setters call updateGeometry() so that a layout asks
 * for the hint again.
 */
#include "ui/kit/PaddedButton.h"

#include <cmath>

namespace qv {

PaddedButton::PaddedButton(QWidget* parent)
    : QPushButton(parent) {}

void PaddedButton::setHorizontalPadding(double padding) {
    m_horizontalPadding = padding;
    updateGeometry();
}

void PaddedButton::setVerticalPadding(double padding) {
    m_verticalPadding = padding;
    updateGeometry();
}

QSize PaddedButton::sizeHint() const {
    // A style height of 24 with padding 10.5 gives 35, as lround() takes 10.5 to 11.
    const QSize s = QPushButton::sizeHint();
    return {s.width() + int(std::lround(m_horizontalPadding)),
            s.height() + int(std::lround(m_verticalPadding))};
}

} // namespace qv
