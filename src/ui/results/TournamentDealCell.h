#pragma once

#include "ui/kit/BidViewX.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/results/ResultCellLabel.h"

#include <QPointer>

namespace qv {

// A cell of the tournament's deals: the contract picture, the unread-messages badge or a text,
// by column.
class TournamentDealCell : public QVXTableViewCell {
    Q_OBJECT
public:
    static inline const QString kContractCell = QStringLiteral("ContractCell");
    static inline const QString kBadgeCell = QStringLiteral("BadgeCell");

    explicit TournamentDealCell(const QString& cellIdentifier, QWidget* parent = nullptr);

    const QString& identifier() const { return m_identifier; }
    ResultCellLabel* lblCell() const { return m_lblCell; }
    BidViewX* contractCell() const { return m_contractCell; }
    QVXBadgeView* badge() const { return m_badge; }
    // The text colour the row gives its cells: white on the shown deal.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QSize sizeHint() const override { return {60, 30}; }

private:
    QString m_identifier;
    QPointer<ResultCellLabel> m_lblCell;
    QPointer<BidViewX> m_contractCell;
    QPointer<QVXBadgeView> m_badge;
    QColor m_textColor;
};

} // namespace qv
