#pragma once

#include "ui/modes/BandedArchiveCell.h"

namespace qv {

// A row of the player's last elite or easy tournaments: date, rank and result, and an arrow.
class QVXChallengeElitesArchiveCell : public BandedArchiveCell {
    Q_OBJECT
public:
    explicit QVXChallengeElitesArchiveCell(QWidget* parent = nullptr);

    QLabel* date() const { return m_date; }
    QLabel* rank() const { return m_rank; }
    QLabel* result() const { return m_result; }

    void setTxtColor(const std::optional<QColor>& color) override;

    // Stretch of each column, shared with the legends above the list.
    static const QList<int>& columnStretches();

private:
    QLabel* m_date;
    QLabel* m_rank;
    QLabel* m_result;
};

} // namespace qv
