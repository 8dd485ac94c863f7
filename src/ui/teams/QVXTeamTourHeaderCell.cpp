/*
 * Shows the legends over the figure columns of the result rows. Labels and widths are taken from
 * QVXTeamTourCell, and resizing runs the same fitFigures, so a legend stays above its figures as
 * long as margins and spacing match too.
 */
#include "ui/teams/QVXTeamTourHeaderCell.h"

#include "platform/Localization.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/QVXTeamTourCell.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

namespace {

// As the result lines.
constexpr int kMargin = 10;
constexpr int kSpacing = 6;

} // namespace

QVXTeamTourHeaderCell::QVXTeamTourHeaderCell(bool tourMode, QWidget* parent)
    : QWidget(parent)
    , m_tourMode(tourMode) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    QStringList keys = TeamResultRows::legendKeys(tourMode);
    if (tourMode)
        keys << QStringLiteral("Playeddeals");
    const QList<int> widths = QVXTeamTourCell::figureWidths(tourMode);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(kSpacing);
    // Fills the place that avatar and name take in a result row and pushes the legends to the
    // right edge.
    row->addStretch(1);
    // Keys and widths are paired by index: there must be no more keys than widths, five in tour
    // mode and four in period mode.
    for (int i = 0; i < keys.size(); ++i) {
        QLabel* label = QVXTeamTourCell::figureLabel(this, widths.at(i), UIDefs::legendFont());
        label->setWordWrap(true);
        label->setText(L(keys.at(i)));
        row->addWidget(label);
        m_labels.append(label);
    }
}

void QVXTeamTourHeaderCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QVXTeamTourCell::fitFigures(m_labels, m_tourMode, width());
}

} // namespace qv
