#include "ui/modes/QVXTimezoneTableRowView.h"

#include "ui/kit/QVColors.h"
#include "ui/modes/ModesArt.h"
#include "ui/modes/QVXTimezoneArchiveCell.h"

#include <QLabel>

namespace qv {

QVXTimezoneTableRowView::QVXTimezoneTableRowView(QObject* parent)
    : QVXTableRowView(parent) {
    setSelectionColor(QVColors::green());
}

void QVXTimezoneTableRowView::applySelection(QWidget* cell, bool selected) {
    auto* archive = qobject_cast<QVXTimezoneArchiveCell*>(cell);
    if (!archive)
        return;
    archive->setTxtColor(selected ? QColor(Qt::white) : QVColors::textOnBackground());
    archive->imageView()->setPixmap(ModesArt::named(
        selected ? QStringLiteral("arrow-forward") : QStringLiteral("arrow-forward-grey"), QSizeF(24, 24)));
    // The running row's own band gives way to the selection.
    archive->setBandHidden(selected);
}

} // namespace qv
