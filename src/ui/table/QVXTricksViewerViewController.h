#pragma once

#include "model/Deal.h"
#include "model/Table.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qv {

class QVXRoundedButton;
class QVXTableCellView;
class QVXTricksViewerCell;

// The list of the tricks of a finished deal over the side bar, one row per trick and a last row for
// the claim. The owner sets the deal, table, point of view and close handler before showing it.
class QVXTricksViewerViewController : public QWidget {
    Q_OBJECT
public:
    using CloseHandler = std::function<void(QVXRoundedButton*)>;

    explicit QVXTricksViewerViewController(QWidget* parent = nullptr);

    void setDeal(const DealPtr& deal) { m_deal = deal; }
    void setTable(const TablePtr& table) { m_table = table; }
    void setPlayerID(qint64 playerID) { m_playerID = playerID; }
    void setInvertNS(bool invert) { m_invertNS = invert; }
    void setCloseBtnHandler(CloseHandler handler) { m_closeBtnHandler = std::move(handler); }
    const DealPtr& deal() const { return m_deal; }
    qint64 playerID() const { return m_playerID; }
    bool invertNS() const { return m_invertNS; }

    // Builds the rows; the count of tricks is taken once, here.
    void reloadData();
    qint64 numRows() const { return m_numRows; }
    qint64 numberOfRows() const;
    QVXTableCellView* cellForRow(qint64 row) const { return m_cells.value(row); }
    // Brings the trick into view: nothing for a negative index, the last row beyond the end.
    void showTrickWithIndex(qint64 index);
    // The row last brought into view; -1 before any.
    qint64 shownRow() const { return m_shownRow; }
    void onCloseWithSender();

    QLabel* titleLabel() const { return m_titleLabel; }
    QVXRoundedButton* closeButton() const { return m_closeButton; }
    QScrollArea* tableview() const { return m_scroll; }

    QSize sizeHint() const override { return {320, 600}; }
    QSize minimumSizeHint() const override { return {240, 300}; }

private:
    DealPtr m_deal;
    TablePtr m_table;
    qint64 m_playerID = -1;
    bool m_invertNS = false;
    qint64 m_numRows = -1;
    qint64 m_shownRow = -1;
    CloseHandler m_closeBtnHandler;
    QLabel* m_titleLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QVXRoundedButton* m_closeButton = nullptr;
    QList<QVXTableCellView*> m_cells;
};

} // namespace qv
