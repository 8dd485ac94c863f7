/*
 * Builds a cell whose identifier decides once, in the constructor, which single child it gets. The
 * pointer to the other child stays null, so test it before use.
 */
#include "ui/results/ContractsResultCell.h"

#include "ui/kit/BidViewX.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/ResultCellLabel.h"

#include <QHBoxLayout>

namespace qv {

ContractsResultCell::ContractsResultCell(const QString& cellIdentifier, QWidget* parent)
    : QVXTableViewCell(parent)
    , m_identifier(cellIdentifier) {
    setObjectName(cellIdentifier);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    // The whole string is compared: ContractCell gives the picture, while another identifier, even
    // an empty one, gives the label.
    if (cellIdentifier == kContractCell) {
        m_bidViewCell = new BidViewX(this);
        m_bidViewCell->setObjectName(QStringLiteral("bidViewCell"));
        m_bidViewCell->setFixedSize(24, 24);
        row->addWidget(m_bidViewCell, 0, Qt::AlignCenter);
    } else {
        m_lblCell = new ResultCellLabel(this);
        m_lblCell->setObjectName(QStringLiteral("lblCell"));
        m_lblCell->setFont(UIDefs::fontOfSize(14));
        row->addWidget(m_lblCell);
    }
}

} // namespace qv
