/*
 * Keeps a decoration in place over a control by filtering the control's events. A change of parent
 * goes to adopt(), which moves the decoration along and then calls update(); the other watched
 * events go straight to update(), which works out rectangle, visibility and stacking afresh.
 */
#include "ui/kit/Overhang.h"

#include <QEvent>

namespace qv {

Overhang::Overhang(QWidget* control, QWidget* decoration, Placement place)
    : QObject(control)
    , m_control(control)
    , m_decoration(decoration)
    , m_place(std::move(place)) {
    control->installEventFilter(this);
    adopt();
}

Overhang::~Overhang() {
    // Living in another widget, the decoration would outlive its control.
    if (m_decoration && m_decoration->parentWidget() != m_control)
        delete m_decoration;
}

void Overhang::adopt() {
    if (!m_decoration)
        return;
    QWidget* host = m_control->parentWidget() ? m_control->parentWidget() : m_control;
    if (m_decoration->parentWidget() != host)
        m_decoration->setParent(host);
    // Qt hides a widget when it gets a new parent, so update() must follow to show it again.
    update();
}

void Overhang::setWanted(bool wanted) {
    m_wanted = wanted;
    update();
}

void Overhang::update() {
    if (!m_decoration)
        return;
    QRect r = m_place(m_control);
    // A sibling is placed in the parent's coordinates: with the control at (40, 10), a rectangle
    // at (30, -5) moves to (70, 5).
    if (m_decoration->parentWidget() != m_control)
        r.translate(m_control->pos());
    m_decoration->setGeometry(r);
    const bool visible = m_wanted && (m_decoration->parentWidget() == m_control || !m_control->isHidden());
    m_decoration->setVisible(visible);
    if (visible)
        m_decoration->raise();
}

bool Overhang::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::ParentChange:
            adopt();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::LayoutRequest:
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
