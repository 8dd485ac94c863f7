/*
 * Password entry that reports its focus to the FocusRingView around it each time it paints, so the
 * ring follows the focus without a focus event handler here.
 */
#include "ui/kit/FocusRingSecureTextfield.h"

#include "ui/kit/FocusRingView.h"

namespace qv {

FocusRingSecureTextfield::FocusRingSecureTextfield(QWidget* parent)
    : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
}

bool FocusRingSecureTextfield::becomeFirstResponder() {
    setFocus(Qt::OtherFocusReason);
    // Asks the window rather than trusting setFocus(), which does nothing on a disabled field.
    return window()->focusWidget() == this;
}

void FocusRingSecureTextfield::updateFocusRing(bool focused) {
    FocusRingView::reportFocus(this, focused);
}

bool FocusRingSecureTextfield::isEditableOrSelectable() const {
    return isEnabled() && (!isReadOnly() || (focusPolicy() & Qt::ClickFocus));
}

void FocusRingSecureTextfield::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (isHidden())
        return;
    updateFocusRing(window()->focusWidget() == this);
}

} // namespace qv
