/*
 * Shows a coming match as a title above one line with a flag and a name at either end. The widgets
 * are made once and setup overwrites the title and both sides from LiveHomeTexts, so one cell can
 * be filled again for another match, as the controller does when measuring heights.
 */
#include "ui/live/QVXTVHomeUpcomingMatchCell.h"

#include "live/LiveHomeTexts.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveHomeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTVHomeUpcomingMatchCell::QVXTVHomeUpcomingMatchCell(QWidget* parent)
    : QVXTableCellView(parent) {
    const QColor text = QVColors::textOnBackground();
    m_l1 = LiveHomeStyle::label(this, "l1", true, text);
    m_team1 = LiveHomeStyle::label(this, "team1", false, text);
    // Right-aligned so that the name ends beside its flag at the right edge.
    m_team2 = LiveHomeStyle::label(this, "team2", false, text, Qt::AlignRight | Qt::AlignVCenter);
    m_flag1 = new FlagViewX(this);
    m_flag2 = new FlagViewX(this);
    for (FlagViewX* flag : {m_flag1, m_flag2}) {
        flag->setFixedSize(LiveHomeTexts::kFlagWidth, 28);
        flag->setFlag(QStringLiteral("00"));
    }
    m_flag1->setObjectName(QStringLiteral("flag1"));
    m_flag2->setObjectName(QStringLiteral("flag2"));

    auto* teams = new QHBoxLayout;
    teams->setSpacing(10);
    teams->addWidget(m_flag1);
    teams->addWidget(m_team1, 1);
    teams->addWidget(m_team2, 1);
    teams->addWidget(m_flag2);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(6);
    column->addWidget(m_l1);
    column->addLayout(teams);
}

void QVXTVHomeUpcomingMatchCell::setup(const QVTVMatch& match) {
    m_l1->setText(LiveHomeTexts::upcomingTitle(match));
    const std::array<LiveHomeTexts::Side, 2> sides = LiveHomeTexts::upcomingSides(match);
    QLabel* names[2] = {m_team1, m_team2};
    FlagViewX* flags[2] = {m_flag1, m_flag2};
    for (int side = 0; side < 2; ++side) {
        names[side]->setText(sides[size_t(side)].name);
        flags[side]->setFlag(sides[size_t(side)].flag);
        // Unlike in the running match's cell, an absent flagWidth sets the width to 0 here, so a
        // side without one gives its flag no width and nothing stays behind from an earlier match.
        flags[side]->setFixedWidth(sides[size_t(side)].flagWidth.value_or(0));
    }
}

QSize QVXTVHomeUpcomingMatchCell::sizeHint() const {
    return layout()->sizeHint();
}

} // namespace qv
