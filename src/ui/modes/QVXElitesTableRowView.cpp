/*
 * Gives the list's rows an orange selection colour and hands a row's selection state to its cell
 * when that is a BandedArchiveCell.
 */
#include "ui/modes/QVXElitesTableRowView.h"

#include "ui/kit/QVColors.h"
#include "ui/modes/BandedArchiveCell.h"

namespace qv {

QVXElitesTableRowView::QVXElitesTableRowView(QObject* parent)
    : QVXTableRowView(parent) {
    setSelectionColor(QVColors::orange());
}

void QVXElitesTableRowView::applySelection(QWidget* cell, bool selected) {
    if (auto* archive = qobject_cast<BandedArchiveCell*>(cell))
        archive->showSelected(selected);
}

} // namespace qv
