#include "ui/modes/QVXElitesTableRowView.h"

#include "ui/kit/QVColors.h"
#include "ui/modes/ModesArt.h"
#include "ui/modes/QVXChallengeElitesArchiveCell.h"

#include <QLabel>

namespace qv {

QVXElitesTableRowView::QVXElitesTableRowView(QObject* parent)
    : QVXTableRowView(parent) {
    setSelectionColor(QVColors::orange());
}

void QVXElitesTableRowView::applySelection(QWidget* cell, bool selected) {
    auto* archive = qobject_cast<QVXChallengeElitesArchiveCell*>(cell);
    if (!archive)
        return;
    archive->setTxtColor(selected ? QColor(Qt::white) : QVColors::textOnBackground());
    archive->imageView()->setPixmap(ModesArt::named(
        selected ? QStringLiteral("arrow-forward") : QStringLiteral("arrow-forward-grey"), QSizeF(24, 24)));
    // The running row's own band gives way to the selection.
    archive->setBandHidden(selected);
}

} // namespace qv
