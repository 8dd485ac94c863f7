#include "ui/kit/FocusRingComboBox.h"

#include "ui/kit/FocusRingView.h"

#include <QFocusEvent>

namespace qv {

FocusRingComboBox::FocusRingComboBox(QWidget* parent)
    : QComboBox(parent) {}

bool FocusRingComboBox::becomeFirstResponder() {
    if (m_firstResponderHandler)
        m_firstResponderHandler(this);
    m_becoming = true;
    setFocus(Qt::OtherFocusReason);
    m_becoming = false;
    return window()->focusWidget() == this;
}

void FocusRingComboBox::updateFocusRing(bool focused) {
    FocusRingView::reportFocus(this, focused);
}

bool FocusRingComboBox::isEditableOrSelectable() const {
    return isEnabled() && (isEditable() || (focusPolicy() & Qt::ClickFocus));
}

void FocusRingComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    if (isHidden())
        return;
    updateFocusRing(window()->focusWidget() == this);
}

void FocusRingComboBox::focusInEvent(QFocusEvent* event) {
    if (!m_becoming && !FocusRingView::isTemporaryFocusChange(event->reason()) && m_firstResponderHandler)
        m_firstResponderHandler(this);
    QComboBox::focusInEvent(event);
}

} // namespace qv
