/*
 * Lays out a notice row with a badge on the left and a title above a wrapping subtitle on the
 * right; its user sets the texts and hides the parts it does not need.
 */
#include "ui/teams/QVXTeamNoPeriodCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCellLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTeamNoPeriodCell::QVXTeamNoPeriodCell(QWidget* parent)
    : QWidget(parent) {
    m_titleLabel = new TeamCellLabel(UIDefs::boldFontOfSize(16), {}, this);
    m_subtitleLabel = new TeamCellLabel(UIDefs::fontOfSize(16), L(QStringLiteral("teamNeeds4Players")), this);
    m_subtitleLabel->setWordWrap(true);
    m_img = new QLabel(this);
    m_img->setPixmap(TeamArt::named(QStringLiteral("division0"), QSizeF(kBadgeSide, kBadgeSide)));
    auto* row = new QHBoxLayout(this);
    // The member view computes the row height from the same constants: 10 + 40 + 10 = 60 at least.
    row->setContentsMargins(15, kMargin, 15, kMargin);
    row->addWidget(m_img, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_subtitleLabel);
    row->addLayout(texts, 1);
}

} // namespace qv
