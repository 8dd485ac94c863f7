/*
 * Switches one opacity effect between dimmed and full as the mouse enters and leaves.
 * setGraphicsEffect hands the effect to the button, so it lives as long as the button does.
 */
#include "ui/kit/QVXCoverButton.h"

#include <QGraphicsOpacityEffect>

namespace qv {

QVXCoverButton::QVXCoverButton(QWidget* parent)
    : QPushButton(parent)
    , m_opacity(new QGraphicsOpacityEffect(this)) {
    m_opacity->setOpacity(kCoverAlpha);
    setGraphicsEffect(m_opacity);
}

qreal QVXCoverButton::alpha() const {
    return m_opacity->opacity();
}

void QVXCoverButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    m_opacity->setOpacity(1.0);
}

void QVXCoverButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    m_opacity->setOpacity(kCoverAlpha);
}

} // namespace qv
