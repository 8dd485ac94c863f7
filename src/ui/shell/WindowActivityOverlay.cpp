/*
 * Paints a translucent grey over its own area, keeps a running spinner centred and swallows mouse,
 * wheel and key events before QWidget can handle them.
 */
#include "ui/shell/WindowActivityOverlay.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"

#include <QEvent>
#include <QPainter>

namespace qv {

WindowActivityOverlay::WindowActivityOverlay(QWidget* parent)
    : QWidget(parent)
    , m_spinner(new QVXActivityIndicator(QRect(0, 0, kSpinnerSize, kSpinnerSize), this)) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    m_spinner->setFixedSize(kSpinnerSize, kSpinnerSize);
    m_spinner->startAnimating();
}

void WindowActivityOverlay::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    QColor c = QVColors::averageGrey();
    c.setAlphaF(float(kAlpha));
    p.fillRect(rect(), c);
}

void WindowActivityOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At 200 by 200 the spinner's corner lands at 100 - 45 = 55 on both axes.
    m_spinner->move(width() / 2 - kSpinnerSize / 2, height() / 2 - kSpinnerSize / 2);
}

bool WindowActivityOverlay::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Accepting the override makes Qt send the key here as a plain key press instead of triggering
    // a shortcut. Returning before QWidget::event also keeps Tab from moving the focus away.
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace qv
