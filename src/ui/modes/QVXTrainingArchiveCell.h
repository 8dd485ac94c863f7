/*
 * A table row widget whose date and rank are written through its labels, while the result goes
 * through setResult, which keeps number, type and text in step.
 */
#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

// A row of the last free-training tournaments: date, result and rank.
class QVXTrainingArchiveCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTrainingArchiveCell(QWidget* parent = nullptr);

    QLabel* date() const { return m_date; }
    QLabel* result() const { return m_result; }
    QLabel* rank() const { return m_rank; }
    double numResult() const { return m_numResult; }
    qint64 type() const { return m_type; }
    void setResult(double result, qint64 type);
    void setRowColor(const QColor& color);

    void setTxtColor(const std::optional<QColor>& color) override;
    QSize sizeHint() const override { return {480, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels are children of the cell and are deleted with it.
    QLabel* m_date;
    QLabel* m_result;
    QLabel* m_rank;
    QLabel* m_arrow;
    double m_numResult = 0;
    qint64 m_type = 0;
    // Transparent means that no row fill is painted.
    QColor m_rowColor = Qt::transparent;
};

} // namespace qv
