/*
 * Builds the ranking screens' shared frame from two stateless helpers.
 */
#include "ui/results/RankingLayout.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVBoxLayout* RankingLayout::centredColumn(QWidget* screen, QWidget* column, int spacing) {
    auto* outer = new QHBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addWidget(column);
    outer->addStretch();
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 14, 0, 10);
    v->setSpacing(spacing);
    return v;
}

QColor RankingLayout::categoryColor(qint64 categoryID) {
    const QColor* color = UIDefs::colorForCategory(categoryID, false);
    // Category 0 is decided before the looked-up colour counts, so it stays light whatever the
    // lookup found; otherwise a null pointer means dark blue.
    return categoryID == 0 ? QVColors::lightBackground() : color ? *color : QVColors::darkBlue();
}

} // namespace qv
