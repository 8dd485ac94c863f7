/*
 * Installs itself on the application object, so eventFilter sees events ahead of their receivers
 * and calls the stored handler for input that came from the window system.
 */
#include "ui/shell/UserInputFilter.h"

#include <QCoreApplication>
#include <QEvent>

namespace qv {

UserInputFilter::UserInputFilter(std::function<void()> onInput, QObject* parent)
    : QObject(parent)
    , m_onInput(std::move(onInput)) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        // One press can pass through several objects, so the handler may run more than once for
        // it.
        if (event->spontaneous() && m_onInput)
            m_onInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
