/*
 * Takes the visibility of the list's view as the open state and acts just on a change; a null
 * combo box counts as closed.
 */
#include "ui/kit/ComboBoxExtensions.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace qv {

bool ComboBoxExtensions::isExpanded(const QComboBox* combo) {
    return combo && combo->view() && combo->view()->isVisible();
}

void ComboBoxExtensions::setExpanded(QComboBox* combo, bool expanded) {
    if (!combo || expanded == isExpanded(combo))
        return;
    if (expanded)
        combo->showPopup();
    else
        combo->hidePopup();
}

} // namespace qv
