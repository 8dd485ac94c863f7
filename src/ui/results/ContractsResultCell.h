#pragma once

#include "ui/kit/BidViewX.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/results/ResultCellLabel.h"

#include <QPointer>

namespace qv {

// A cell of the most played contracts: the contract picture in the contract column, a text in
// every other one.
class ContractsResultCell : public QVXTableViewCell {
    Q_OBJECT
public:
    static inline const QString kContractCell = QStringLiteral("ContractCell");

    explicit ContractsResultCell(const QString& cellIdentifier, QWidget* parent = nullptr);

    const QString& identifier() const { return m_identifier; }
    ResultCellLabel* lblCell() const { return m_lblCell; }
    BidViewX* bidViewCell() const { return m_bidViewCell; }

    QSize sizeHint() const override { return {70, 30}; }

private:
    QString m_identifier;
    QPointer<ResultCellLabel> m_lblCell;
    QPointer<BidViewX> m_bidViewCell;
};

} // namespace qv
