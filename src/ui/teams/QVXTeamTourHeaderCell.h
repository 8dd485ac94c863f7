/*
 * Declares the legend row, whose labels are kept in one list in column order; the getters depend
 * on that order.
 */
#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace qv {

// The legend row above a team's results.
class QVXTeamTourHeaderCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamTourHeaderCell(bool tourMode, QWidget* parent = nullptr);

    // at() requires the label to exist, while value(4) further down returns null when the list is
    // shorter.
    QLabel* lgdResult() const { return m_labels.at(0); }
    QLabel* lgdRank() const { return m_labels.at(1); }
    QLabel* lgdPoints() const { return m_labels.at(2); }
    QLabel* lgdGroup() const { return m_labels.at(3); }
    // Tour mode only.
    QLabel* lgdPlayedDeals() const { return m_labels.value(4); }

    QSize sizeHint() const override { return {700, 38}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QLabel*> m_labels;
    bool m_tourMode = true;
};

} // namespace qv
