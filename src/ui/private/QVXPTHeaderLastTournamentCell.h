#pragma once

#include <QWidget>

class QLabel;

namespace qv {

// The title of the last private tournaments with the legends of their three columns.
class QVXPTHeaderLastTournamentCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXPTHeaderLastTournamentCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* lgdTour() const { return m_lgdTour; }
    QLabel* lgdResult() const { return m_lgdResult; }
    QLabel* lgdRank() const { return m_lgdRank; }

    QSize sizeHint() const override { return {600, 60}; }

private:
    QLabel* m_titleLabel;
    QLabel* m_lgdTour;
    QLabel* m_lgdResult;
    QLabel* m_lgdRank;
};

} // namespace qv
