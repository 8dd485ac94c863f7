#include "ui/kit/FocusRingTextfield.h"

#include "ui/kit/FocusRingView.h"

#include <QFocusEvent>
#include <QPointer>

namespace qv {

FocusRingTextfield::FocusRingTextfield(QWidget* parent)
    : QLineEdit(parent) {}

bool FocusRingTextfield::becomeFirstResponder() {
    const QPointer<FocusRingTextfield> alive(this);
    if (m_firstResponderHandler)
        m_firstResponderHandler(this);
    // A handler that opened another screen took this one away: a hidden field keeps no focus,
    // which would pass to the next control in sight.
    if (!alive || !isVisible())
        return false;
    m_becoming = true;
    setFocus(Qt::OtherFocusReason);
    m_becoming = false;
    return window()->focusWidget() == this;
}

void FocusRingTextfield::updateFocusRing(bool focused) {
    FocusRingView::reportFocus(this, focused);
}

bool FocusRingTextfield::isEditableOrSelectable() const {
    return isEnabled() && (!isReadOnly() || (focusPolicy() & Qt::ClickFocus));
}

void FocusRingTextfield::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (isHidden())
        return;
    // The window's focus widget, not the application's, so the key state of the window plays no part.
    updateFocusRing(window()->focusWidget() == this);
}

void FocusRingTextfield::focusInEvent(QFocusEvent* event) {
    if (!m_becoming && !FocusRingView::isTemporaryFocusChange(event->reason()) && m_firstResponderHandler)
        m_firstResponderHandler(this);
    QLineEdit::focusInEvent(event);
}

} // namespace qv
