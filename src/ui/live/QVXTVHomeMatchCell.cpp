/*
 * Builds the row of a running match from labels, flags and a separator block made once in the
 * constructor. setup asks LiveHomeTexts for the title, the two sides and the date line, and passes
 * both sides through showSide, so the left and right halves are filled alike. The widget is a
 * plain QWidget with a layout, and QWidget's own sizeHint already reports that layout's size,
 * which the controller uses for the row height.
 */
#include "ui/live/QVXTVHomeMatchCell.h"

#include "live/LiveHomeTexts.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveHomeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* scoreLabel(QWidget* parent, const char* name, const QColor& background) {
    QLabel* label = LiveHomeStyle::label(parent, name, true, Qt::white, Qt::AlignCenter, background);
    label->setMinimumWidth(72);
    label->setFixedHeight(30);
    return label;
}

void showSide(const LiveHomeTexts::Side& side, QLabel* team, QLabel* score, FlagViewX* flag) {
    team->setText(side.name);
    score->setText(side.score);
    flag->setFlag(side.flag);
    // Without a flagWidth the flag keeps its present width, which is kFlagWidth until a side
    // brings another.
    if (side.flagWidth)
        flag->setFixedWidth(*side.flagWidth);
}

} // namespace

QVXTVHomeMatchCell::QVXTVHomeMatchCell(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("QVXTVHomeMatchCell"));
    LiveHomeStyle::fill(this, LiveHomeStyle::darkBackground());
    m_line1 = LiveHomeStyle::label(this, "line1", true, Qt::white);
    m_line2 = LiveHomeStyle::label(this, "line2", true, Qt::white);
    m_team1 = LiveHomeStyle::label(this, "team1", true, Qt::white);
    m_team2 = LiveHomeStyle::label(this, "team2", true, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    m_score1 = scoreLabel(this, "score1", LiveHomeStyle::homeColor());
    m_score2 = scoreLabel(this, "score2", LiveHomeStyle::awayColor());
    m_flag1 = new FlagViewX(this);
    m_flag2 = new FlagViewX(this);
    for (FlagViewX* flag : {m_flag1, m_flag2}) {
        flag->setFixedSize(LiveHomeTexts::kFlagWidth, 28);
        flag->setFlag(QStringLiteral("00"));
    }
    m_flag1->setObjectName(QStringLiteral("flag1"));
    m_flag2->setObjectName(QStringLiteral("flag2"));
    QWidget* separator = LiveHomeStyle::block(this, "separator", QVColors::lightBackground());
    separator->setFixedHeight(6);

    auto* teams = new QHBoxLayout;
    teams->setSpacing(10);
    teams->addWidget(m_flag1);
    // Both names have stretch 1 and share the width that the flags and scores leave over.
    teams->addWidget(m_team1, 1);
    teams->addWidget(m_score1);
    teams->addSpacing(4);
    teams->addWidget(m_score2);
    teams->addWidget(m_team2, 1);
    teams->addWidget(m_flag2);

    auto* column = new QVBoxLayout(this);
    // The outer column has no side margins so that the separator reaches both edges; the inner one
    // insets the texts by 16.
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(8);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(16, 0, 16, 4);
    inner->setSpacing(8);
    inner->addWidget(m_line1);
    inner->addLayout(teams);
    inner->addWidget(m_line2);
    column->addLayout(inner);
    column->addWidget(separator);
}

void QVXTVHomeMatchCell::setup(const QVTVMatch& match, const QVTVLiveEvent* event) {
    m_line1->setText(LiveHomeTexts::matchTitle(match, event));
    const std::array<LiveHomeTexts::Side, 2> sides = LiveHomeTexts::matchSides(match);
    // The first side goes to the left half with the home colour, the second to the right with the
    // away colour.
    showSide(sides[0], m_team1, m_score1, m_flag1);
    showSide(sides[1], m_team2, m_score2, m_flag2);
    m_line2->setText(LiveHomeTexts::matchDateLine(match));
}

} // namespace qv
