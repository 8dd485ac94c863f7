/*
 * Declares a list row whose widgets are built once and then refilled by either configure method,
 * in any order and as often as needed. The accessors expose those widgets and the current
 * background for reading the row's state.
 */
#pragma once

#include "records/TournamentArchive.h"
#include "results/QVXArchivePeriod.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVXTableCellView.h"

#include <QLabel>
#include <QPointer>

namespace qv {

// A row of the series archives: one tournament (badge, date, result, rank, arrow) or the header
// of a period.
class QVXSeriesArchivesCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXSeriesArchivesCell(QWidget* parent = nullptr);

    BidViewX* serie() const { return m_serie; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* rankLabel() const { return m_rankLabel; }
    QLabel* resultLabel() const { return m_resultLabel; }
    QLabel* arrow() const { return m_arrow; }
    QLabel* periodLabel() const { return m_periodLabel; }
    QColor background() const { return m_background; }

    void configureWithArchive(const TournamentArchive& archive);
    void configureWithPeriod(const QVXArchivePeriod& period);

    QSize sizeHint() const override { return {600, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBackground(const QColor& color);

    // The widgets are children of the cell and die with it; these pointers own nothing and turn
    // null if a widget is deleted earlier.
    QPointer<BidViewX> m_serie;
    QPointer<QLabel> m_dateLabel;
    QPointer<QLabel> m_rankLabel;
    QPointer<QLabel> m_resultLabel;
    QPointer<QLabel> m_arrow;
    QPointer<QLabel> m_periodLabel;
    QColor m_background;
};

} // namespace qv
