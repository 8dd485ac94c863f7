/*
 * Runs a callback when an open list closes.
 */
#include "ui/live/LiveLanguageComboBox.h"

#include "ui/kit/ComboBoxExtensions.h"

namespace qv {

LiveLanguageComboBox::LiveLanguageComboBox(QWidget* parent)
    : QComboBox(parent) {}

void LiveLanguageComboBox::hidePopup() {
    // Asked first, since the base call closes the list.
    const bool wasOpen = ComboBoxExtensions::isExpanded(this);
    QComboBox::hidePopup();
    if (wasOpen && m_willDismiss)
        m_willDismiss();
}

} // namespace qv
