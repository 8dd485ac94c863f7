/*
 * Builds a panel with a picture beside three stacked lines of text, the middle one being the large
 * number. The outer lines are localized once; the number starts empty and is written through
 * nbTeamLabel2().
 */
#include "ui/teams/QVXTeamChampionshipHeader.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTeamChampionshipHeader::QVXTeamChampionshipHeader(QWidget* parent)
    : QVXViewController(parent) {}

// Creates the widgets, so the accessors return null until this has run.
void QVXTeamChampionshipHeader::initView() {
    auto* bg = TeamPanelLabel::plate(this);
    auto* row = new QHBoxLayout(bg);
    row->setContentsMargins(20, 10, 20, 10);
    // This stretch and the equal one at the end keep picture and texts centred together.
    row->addStretch(1);
    m_img = new QLabel(bg);
    // The whole championship, whatever division the player's team is in.
    m_img->setPixmap(TeamArt::named(QStringLiteral("championshipw"), QSizeF(60, 60)));
    row->addWidget(m_img);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_nbTeamLabel1 = new TeamPanelLabel(14, L(QStringLiteral("actually")).toUpper(), bg);
    m_nbTeamLabel2 = new TeamPanelLabel(26, {}, bg);
    m_nbTeamLabel3 = new TeamPanelLabel(14, L(QStringLiteral("teams")).toUpper(), bg);
    for (TeamPanelLabel* l : {m_nbTeamLabel1, m_nbTeamLabel2, m_nbTeamLabel3})
        texts->addWidget(l);
    row->addLayout(texts);
    row->addStretch(1);
}

} // namespace qv
