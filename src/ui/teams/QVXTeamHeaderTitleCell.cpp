/*
 * Holds one bold label, created empty, in a row with 15 pixels at the sides, 8 above and 4 below.
 */
#include "ui/teams/QVXTeamHeaderTitleCell.h"

#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCellLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamHeaderTitleCell::QVXTeamHeaderTitleCell(QWidget* parent)
    : QWidget(parent) {
    m_titleLabel = new TeamCellLabel(UIDefs::boldFontOfSize(16), {}, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 8, 15, 4);
    row->addWidget(m_titleLabel);
}

} // namespace qv
