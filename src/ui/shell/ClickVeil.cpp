/*
 * Fills its rectangle with one colour at a settable opacity and consumes mouse presses, releases,
 * moves and wheel turns, reporting presses through pressed().
 */
#include "ui/shell/ClickVeil.h"

#include <QEvent>
#include <QPainter>

namespace qv {

ClickVeil::ClickVeil(const QColor& color, qreal opacity, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_opacity(opacity) {
    setAttribute(Qt::WA_NoMousePropagation);
}

void ClickVeil::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void ClickVeil::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    QColor c = m_color;
    c.setAlphaF(float(m_opacity));
    p.fillRect(rect(), c);
}

// Qt delivers a double click as press, release, double click, release, so pressed() is emitted
// once for it, not twice.
bool ClickVeil::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        event->accept();
        Q_EMIT pressed();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace qv
