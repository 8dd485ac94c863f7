/*
 * Sets the row selection colour and passes a row's selected state on to its cell, ignoring a null
 * cell or one that is not a BandedArchiveCell.
 */
#include "ui/modes/QVXTimezoneTableRowView.h"

#include "ui/kit/QVColors.h"
#include "ui/modes/BandedArchiveCell.h"

namespace qv {

QVXTimezoneTableRowView::QVXTimezoneTableRowView(QObject* parent)
    : QVXTableRowView(parent) {
    setSelectionColor(QVColors::green());
}

void QVXTimezoneTableRowView::applySelection(QWidget* cell, bool selected) {
    if (auto* archive = qobject_cast<BandedArchiveCell*>(cell))
        archive->showSelected(selected);
}

} // namespace qv
