#pragma once

#include "records/QVTVStatus.h"
#include "records/QVTVTableDeal.h"
#include "ui/kit/QVXTableCellView.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace qv {

class BidViewX;
class LiveTextField;

// One cell of a deal list row. The cell identifier decides which of the outlets the cell has
// ("IndexCell", "ContractCell", "ScoreNSCell", "ScoreEWCell", "ResultNSCell", "ResultEWCell",
// "ArrowCell"); fill sets those it has.
class QVXTVDealsCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVDealsCell(const QString& identifier, QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    void fill(const QVTVTableDeal& deal, QVTVLiveEventType contestType);

    QLabel* index() const { return m_index; }
    BidViewX* contract() const { return m_contract; }
    QLabel* declarer() const { return m_declarer; }
    LiveTextField* lead() const { return m_lead; }
    QLabel* tricks() const { return m_tricks; }
    QLabel* scoreNS() const { return m_scoreNS; }
    QLabel* scoreEW() const { return m_scoreEW; }
    QLabel* resultNS() const { return m_resultNS; }
    QLabel* resultEW() const { return m_resultEW; }
    QLabel* onGoingLabel() const { return m_onGoingLabel; }

    // Two lines instead of one, for a list narrower than its columns: the contract's pieces in
    // two rows, and a side's result under its score.
    void setStacked(bool stacked);
    bool isStacked() const { return m_stacked; }
    // A selected row shows the list's selection, in a tinted column too.
    void setRowSelected(bool selected);
    bool isRowSelected() const { return m_rowSelected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placePieces();

    QString m_identifier;
    QHBoxLayout* m_line = nullptr;
    QGridLayout* m_pieces = nullptr;
    QLabel* m_index = nullptr;
    BidViewX* m_contract = nullptr;
    QLabel* m_declarer = nullptr;
    LiveTextField* m_lead = nullptr;
    QLabel* m_tricks = nullptr;
    QLabel* m_scoreNS = nullptr;
    QLabel* m_scoreEW = nullptr;
    QLabel* m_resultNS = nullptr;
    QLabel* m_resultEW = nullptr;
    QLabel* m_onGoingLabel = nullptr;
    bool m_lightBackground = false;
    bool m_stacked = false;
    bool m_rowSelected = false;
};

} // namespace qv
