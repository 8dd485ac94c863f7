#pragma once

#include "records/TournamentArchive.h"
#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class AttributedLabel;
class QVXBadgeView;

// One private tournament the player played: date, name, result, rank (or in progress) and the
// unread badge of its chat room.
class QVXPTLastTournamentsCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXPTLastTournamentsCell(QWidget* parent = nullptr);

    void setupWithArchive(const TournamentArchive& archive);

    QLabel* date() const { return m_date; }
    QLabel* name() const { return m_name; }
    AttributedLabel* result() const { return m_result; }
    QLabel* rank() const { return m_rank; }
    QVXBadgeView* badge() const { return m_badge; }

    QSize sizeHint() const override { return {600, 50}; }

private:
    QLabel* m_date;
    QLabel* m_name;
    AttributedLabel* m_result;
    QLabel* m_rank;
    QVXBadgeView* m_badge;
};

} // namespace qv
