#include "ui/kit/FormWheelGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>

namespace qv {

FormWheelGuard::FormWheelGuard(QWidget* field)
    : QObject(field) {
    // A wheel turn must not hand it the focus, or the next turn would change it.
    if (field->focusPolicy() == Qt::WheelFocus)
        field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(this);
}

FormWheelGuard* FormWheelGuard::install(QWidget* field) {
    if (!field)
        return nullptr;
    if (auto* existing = field->findChild<FormWheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FormWheelGuard(field);
}

QAbstractScrollArea* FormWheelGuard::enclosingScrollArea(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return area;
    return nullptr;
}

bool FormWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || field->hasFocus())
        return false;
    if (QAbstractScrollArea* form = enclosingScrollArea(field))
        QApplication::sendEvent(form->viewport(), event);
    // Without a form around it the wheel is simply not the field's.
    return true;
}

} // namespace qv
