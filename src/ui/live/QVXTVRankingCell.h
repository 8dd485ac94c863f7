#pragma once

#include "records/QVTVRanking.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class FlagViewX;

// One cell of a ranking row; the cell identifier ("RankCell", "NameCell", "TotalCell") decides
// which outlets it has, and fill sets those.
class QVXTVRankingCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTVRankingCell(const QString& identifier, QWidget* parent = nullptr);

    void fill(const QVTVRanking& ranking);

    QLabel* rank() const { return m_rank; }
    QLabel* total() const { return m_total; }
    QLabel* name() const { return m_name; }
    FlagViewX* flag() const { return m_flag; }

private:
    QLabel* m_rank = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_name = nullptr;
    FlagViewX* m_flag = nullptr;
};

} // namespace qv
