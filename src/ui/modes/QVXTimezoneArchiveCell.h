#pragma once

#include "ui/modes/BandedArchiveCell.h"

namespace qv {

class ResultFigureLabel;

// A row of the player's last day tournaments: zone, date, rank and result, and an arrow.
class QVXTimezoneArchiveCell : public BandedArchiveCell {
    Q_OBJECT
public:
    explicit QVXTimezoneArchiveCell(QWidget* parent = nullptr);

    QLabel* zone() const { return m_zone; }
    QLabel* date() const { return m_date; }
    QLabel* rank() const { return m_rank; }
    ResultFigureLabel* result() const { return m_result; }

    double numResult() const { return m_numResult; }
    void setNumResult(double value) { m_numResult = value; }
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }

    void setTxtColor(const std::optional<QColor>& color) override;
    // Recolours the texts and writes the result afresh.
    void refresh();

    // Stretch of each column, shared with the legends above the list.
    static const QList<int>& columnStretches();

private:
    QLabel* m_zone;
    QLabel* m_date;
    QLabel* m_rank;
    ResultFigureLabel* m_result;
    double m_numResult = 0;
    qint64 m_type = 0;
};

} // namespace qv
