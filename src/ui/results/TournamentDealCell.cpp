/*
 * Chooses the cell's single child from the column identifier: a contract picture, a badge or, for
 * any other identifier, a text label. The pointers to the other two stay null, so callers must
 * test an accessor's result or know the column.
 */
#include "ui/results/TournamentDealCell.h"

#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/ResultCellLabel.h"

#include <QHBoxLayout>

namespace qv {

TournamentDealCell::TournamentDealCell(const QString& cellIdentifier, QWidget* parent)
    : QVXTableViewCell(parent)
    , m_identifier(cellIdentifier)
    , m_textColor(QVColors::textOnBackground()) {
    setObjectName(cellIdentifier);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    if (cellIdentifier == kContractCell) {
        m_contractCell = new BidViewX(this);
        m_contractCell->setObjectName(QStringLiteral("contractCell"));
        m_contractCell->setFixedSize(24, 24);
        row->addWidget(m_contractCell, 0, Qt::AlignCenter);
    } else if (cellIdentifier == kBadgeCell) {
        m_badge = new QVXBadgeView(this);
        m_badge->setObjectName(QStringLiteral("badge"));
        m_badge->setNumMax(9);
        m_badge->setColor(QVColors::red());
        m_badge->setFontSize(16);
        m_badge->setFixedSize(24, 24);
        row->addWidget(m_badge, 0, Qt::AlignCenter);
    } else {
        m_lblCell = new ResultCellLabel(this);
        m_lblCell->setObjectName(QStringLiteral("lblCell"));
        m_lblCell->setFont(UIDefs::fontOfSize(14));
        row->addWidget(m_lblCell);
    }
}

void TournamentDealCell::setTextColor(const QColor& color) {
    // The colour is kept even in cells without a label. ResultCellLabel merely stores it for its
    // next setText, so set the colour before the text; a text already there keeps its old colour.
    m_textColor = color;
    if (m_lblCell)
        m_lblCell->setTextColor(color);
}

} // namespace qv
