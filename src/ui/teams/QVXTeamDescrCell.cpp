/*
 * Builds a table cell around one word-wrapped label, inset by 15 pixels at the sides and 8 above
 * and below.
 */
#include "ui/teams/QVXTeamDescrCell.h"

#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCellLabel.h"

#include <QVBoxLayout>

namespace qv {

QVXTeamDescrCell::QVXTeamDescrCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_descr(new TeamCellLabel(UIDefs::fontOfSize(14), {}, this)) {
    m_descr->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(15, 8, 15, 8);
    column->addWidget(m_descr);
}

} // namespace qv
