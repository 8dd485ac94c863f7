#pragma once

#include "records/QVTVTableDeals.h"
#include "server/Error.h"
#include "ui/live/QVXTVViewController.h"

#include <array>
#include <optional>

class QTableWidget;

namespace qv {

class LiveTableHeaderView;
class QVXTVDealsCell;

// The deals tab of the live bar: the deals played or under way at the followed table, one row
// each, with the teams' flags (or names) over their result columns. A click shows that deal.
class QVXTVDealsViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static inline const QStringList kColumns{"Column1", "Column2", "Column3", "Column4",
                                             "Column5", "Column6", "Column7"};
    static inline const QStringList kCellIdentifiers{"IndexCell",   "ContractCell", "ScoreNSCell",
                                                     "ScoreEWCell", "ResultNSCell", "ResultEWCell",
                                                     "ArrowCell"};

    explicit QVXTVDealsViewController(QWidget* parent = nullptr);
    ~QVXTVDealsViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTVDealsViewController"); }

    // Fetches the followed table's deals.
    void update();
    // Team headers, rows, and the last row scrolled into view while the table plays.
    void updateDisplay();
    void reloadPanel() override { update(); }

    // What the answer of the list does; public for the tests' sake.
    void listArrived(const QVTVTableDealsPtr& deals, const ErrorPtr& error);
    // The row clicked: the board's auction is cleared and the viewer shows the row's deal.
    void selectRow(int row);
    bool shouldReorderColumn(int column, int toColumn) const;

    const QVTVTableDealsPtr& data() const { return m_data; }
    QTableWidget* tableview() const { return m_tableview; }
    LiveTableHeaderView* header() const { return m_header; }
    QVXTVDealsCell* cell(int row, int column) const;
    // Rows of two lines, the results under the scores.
    bool isStacked() const { return m_stacked; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    void markSelection();
    void onSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

    QTableWidget* m_tableview = nullptr;
    LiveTableHeaderView* m_header = nullptr;
    QVTVTableDealsPtr m_data;
    // The deal of the row chosen last; its row stays selected through the list's reloads.
    std::optional<qint64> m_selectedDeal;
    bool m_movingBack = false;
    std::array<int, 7> m_designedWidths{};
    std::array<int, 7> m_compactWidths{};
    std::array<int, 7> m_stackedWidths{};
    bool m_stacked = false;
};

} // namespace qv
