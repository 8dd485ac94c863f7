/*
 * Builds a heading above a row of five legends in its constructor; the texts are looked up once
 * there, so a later change of language does not reach an existing cell by itself.
 */
#include "ui/teams/QVXTeamHeaderArchiveCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCellLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamHeaderArchiveCell::QVXTeamHeaderArchiveCell(QWidget* parent)
    : QWidget(parent) {
    m_titleLabel =
        new TeamCellLabel(UIDefs::boldFontOfSize(16), L(QStringLiteral("VosDerniersTournois")), this);
    // The key passed in is a localisation key, not the text shown.
    const auto legend = [this](const char* key) {
        auto* label = new TeamCellLabel(UIDefs::legendFont(), L(QLatin1String(key)), this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    m_lgdPeriod = legend("Period");
    m_lgdTour = legend("Tour");
    m_lgdScore = legend("Score");
    m_lgdRank = legend("Rank");
    m_lgdPoints = legend("Points");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 4);
    column->addWidget(m_titleLabel);
    auto* legends = new QHBoxLayout;
    // Equal stretch factors share the width among the legends, and the order of this list is their
    // order on screen.
    for (TeamCellLabel* l : {m_lgdPeriod, m_lgdTour, m_lgdScore, m_lgdRank, m_lgdPoints})
        legends->addWidget(l, 1);
    column->addLayout(legends);
}

} // namespace qv
