/*
 * Builds a row around one centred, wrapping message; the label starts without text and is filled
 * through label().
 */
#include "ui/teams/QVXTeamNoResultCell.h"

#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCellLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamNoResultCell::QVXTeamNoResultCell(QWidget* parent)
    : QWidget(parent) {
    m_label = new TeamCellLabel(UIDefs::fontOfSize(16), {}, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_label);
}

} // namespace qv
