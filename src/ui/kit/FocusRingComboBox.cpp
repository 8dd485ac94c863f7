#include "ui/kit/FocusRingComboBox.h"

#include "ui/kit/FocusRingView.h"

#include <QFocusEvent>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qv {

FocusRingComboBox::FocusRingComboBox(QWidget* parent)
    : QComboBox(parent) {}

bool FocusRingComboBox::becomeFirstResponder() {
    const QPointer<FocusRingComboBox> alive(this);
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

void FocusRingComboBox::updateFocusRing(bool focused) {
    FocusRingView::reportFocus(this, focused);
}

bool FocusRingComboBox::isEditableOrSelectable() const {
    return isEnabled() && (isEditable() || (focusPolicy() & Qt::ClickFocus));
}

void FocusRingComboBox::paintEvent(QPaintEvent* event) {
    if (qobject_cast<FocusRingView*>(parentWidget())) {
        // The container draws the one border; the style would add a button panel of its own
        // whatever the frame flag says, so only the label and the arrow are drawn here.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.frame = false;
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        QStyleOption arrow = option;
        arrow.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    } else {
        QComboBox::paintEvent(event);
    }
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
