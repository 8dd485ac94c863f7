/*
 * Shows one team's result as a table row. The constructor builds the fixed layout, and
 * setupWithResult fills it and can be called again for another team. It also stores the team id
 * and the own-team flag, which the click handler and paintEvent read later.
 */
#include "ui/teams/QVXTeamRankingCell.h"

#include "model/NumberFormat.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamLink.h"
#include "ui/teams/TeamNameLink.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTeamRankingCell::QVXTeamRankingCell(bool withTrend, QWidget* parent)
    : QVXTableViewCell(parent)
    , m_rank(new QLabel(this))
    , m_team(new TeamNameLink(this))
    , m_flag(new FlagViewX(this))
    , m_total(new QLabel(this)) {
    setSeparatorLineColor(QVColors::outlineGrey());
    for (QLabel* label : {m_rank, static_cast<QLabel*>(m_team), m_total}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::fontOfSize(16));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    }
    m_rank->setFixedWidth(70);
    m_rank->setAlignment(Qt::AlignCenter);
    m_flag->setBorder(true);
    m_flag->setFixedSize(30, 20);
    m_total->setFixedWidth(90);
    m_total->setAlignment(Qt::AlignCenter);
    // The id is read at the time of the click, so the link follows the latest result.
    m_team->setClickHandler([this](QVXClickableTextField*) { TeamLink::openTeamPage(this, m_teamID); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(m_rank);
    row->addWidget(m_team, 1);
    row->addWidget(m_flag);
    row->addSpacing(30);
    row->addWidget(m_total);
    // Without a trend the pointer stays null, which setupWithResult checks before using it.
    if (withTrend) {
        m_trend = new QVXArrowView(this);
        m_trend->setFixedSize(40, 20);
        row->addWidget(m_trend);
    }
}

void QVXTeamRankingCell::setupWithResult(const TeamResult& result) {
    // A rank of -1 stands for no rank and is shown as a dash.
    m_rank->setText(result.rank() == -1 ? QStringLiteral("-") : formatGroupedNumber(result.rank()));
    m_teamID = result.teamID();
    m_team->setName(result.name().value_or(QString()));
    m_team->setUnderline(true);
    m_flag->setFlag(result.countryCode().value_or(QString()));
    m_total->setText(QString::number(result.points()));
    if (m_trend)
        m_trend->setTrend(int(result.trend()));
    // Worked out once per result, not at each paint; update() then has the mark redrawn.
    m_ownTeam = TeamLink::isOwnTeam(m_teamID);
    update();
}

void QVXTeamRankingCell::paintEvent(QPaintEvent* event) {
    // Painted first, so that what the base class draws lies on top of the mark.
    TeamLink::paintMark(this, m_ownTeam);
    QVXTableViewCell::paintEvent(event);
}

} // namespace qv
