/*
 * Draws one team found by the search as a row. The constructor sets up everything that is the same
 * for each team, such as sizes, colours and the arrow, and showTeam fills in the rest. No team is
 * kept in the cell, so a change in the record shows only after another call.
 */
#include "ui/teams/QVXTCTeamSearchCell.h"

#include "records/TeamLight.h"
#include "teams/TeamPanelTexts.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamCellLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

// The widgets are created as children of the cell in the initializer list and then placed from
// left to right. The separator colour is set on the base class.
QVXTCTeamSearchCell::QVXTCTeamSearchCell(QWidget* parent)
    : QVXTableViewCell(parent)
    , m_country(new FlagViewX(this))
    , m_teamName(new ElidedLabel(this))
    , m_captain(new TeamCellLabel(UIDefs::fontOfSize(14), {}, this))
    , m_members(new TeamCellLabel(UIDefs::fontOfSize(14), {}, this))
    , m_division(new DivisionViewX(this))
    , m_arrow(new QLabel(this)) {
    setSeparatorLineColor(QVColors::outlineGrey());
    m_teamName->setFont(UIDefs::boldFontOfSize(14));
    ViewUtils::setPaletteColor(m_teamName, QPalette::WindowText, QVColors::textOnBackground());
    m_country->setBorder(true);
    m_country->setFixedSize(30, 20);
    m_division->setWhite(false);
    m_division->setFixedSize(40, 40);
    m_arrow->setPixmap(ListTable::chevron(12, 2));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 5, 15, 5);
    row->setSpacing(12);
    row->addWidget(m_country);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_teamName);
    texts->addWidget(m_captain);
    texts->addWidget(m_members);
    // Only the text column stretches, which keeps the division badge and the arrow at the right
    // edge whatever the length of the name.
    row->addLayout(texts, 1);
    row->addWidget(m_division);
    row->addWidget(m_arrow);
}

// Overwrites each team-dependent part, so a cell can be filled again for another team with nothing
// left over from the last one. The reference is needed only during the call.
void QVXTCTeamSearchCell::showTeam(const TeamLight& team) {
    m_country->setFlag(team.countryCode());
    m_teamName->setText(team.name());
    m_division->setDivision(team.division());
    m_captain->setText(team.captainPseudo());
    // One line built from two counts, the team's players and the friends among them.
    m_members->setText(TeamPanelTexts::membersText(team.nbPlayers(), team.nbFriends()));
}

} // namespace qv
