#pragma once

#include "records/QVTVTableDealResult.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class BidViewX;
class LiveScoreLabel;
class LiveTextField;

// A table row of the deal results: contract, declarer, lead, tricks and the North-South score
// there (gains and 0 in the first label, losses in the second), or the ongoing mark; an arrow
// when the viewer can open that table.
class QVXTVResultCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVResultCell(QWidget* parent = nullptr);

    void setup(const QVTVTableDealResult& tableResult);

    BidViewX* contract() const { return m_contract; }
    QLabel* declarer() const { return m_declarer; }
    LiveTextField* lead() const { return m_lead; }
    QLabel* tricks() const { return m_tricks; }
    LiveScoreLabel* score1() const { return m_score1; }
    LiveScoreLabel* score2() const { return m_score2; }
    QLabel* status() const { return m_status; }
    QLabel* arrow() const { return m_arrow; }

    QSize sizeHint() const override { return {300, 50}; }

private:
    BidViewX* m_contract = nullptr;
    QLabel* m_declarer = nullptr;
    LiveTextField* m_lead = nullptr;
    QLabel* m_tricks = nullptr;
    LiveScoreLabel* m_score1 = nullptr;
    LiveScoreLabel* m_score2 = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_arrow = nullptr;
};

} // namespace qv
