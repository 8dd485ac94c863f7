/*
 * Shows three captioned values side by side and refills them from a team, or blanks them when the
 * team is null. update loads the view before it touches a widget, so it can be called before the
 * panel is first shown.
 */
#include "ui/teams/QVXTeamHeaderView.h"

#include "platform/Localization.h"
#include "teams/TeamPanelTexts.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamHeaderView::QVXTeamHeaderView(QWidget* parent)
    : QVXViewController(parent) {}

void QVXTeamHeaderView::initView() {
    auto* bg = TeamPanelLabel::plate(this);
    auto* row = new QHBoxLayout(bg);
    row->setContentsMargins(20, 10, 20, 10);
    const auto column = [bg, row](const char* caption, QWidget* value) {
        auto* box = new QVBoxLayout;
        box->addWidget(new TeamPanelLabel(16, L(QLatin1String(caption)).toUpper(), bg));
        box->addWidget(value, 0, Qt::AlignHCenter);
        row->addLayout(box, 1);
    };
    m_rankValue = new TeamPanelLabel(28, {}, bg);
    m_country = new FlagViewX(bg);
    m_country->setFixedSize(45, 30);
    m_country->setBorder(false);
    m_divisionView = new DivisionViewX(bg);
    m_divisionView->setFixedSize(50, 50);
    column("Rank", m_rankValue);
    column("Country", m_country);
    column("Division", m_divisionView);
    // Starts the panel blank. update calls loadViewIfNeeded again while initView is still running,
    // so the base class has to count the view as loaded by now.
    update(nullptr);
}

void QVXTeamHeaderView::update(const TeamPtr& team) {
    loadViewIfNeeded();
    if (!team) {
        m_rankValue->clear();
        m_divisionView->clear();
        // The flag is hidden rather than emptied, which is why the other branch has to show it
        // again.
        m_country->hide();
        return;
    }
    m_divisionView->setDivision(team->division());
    m_rankValue->setText(TeamPanelTexts::rankText(team->rank(), team->divisionNbTeam()));
    m_country->setFlag(team->countryCode());
    m_country->show();
}

} // namespace qv
