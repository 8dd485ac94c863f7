#pragma once

#include <QWidget>

namespace qv {

class TeamCellLabel;

// A row with a single message; its view sets the text.
class QVXTeamNoResultCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamNoResultCell(QWidget* parent = nullptr);

    TeamCellLabel* label() const { return m_label; }

    QSize sizeHint() const override { return {400, 44}; }

private:
    TeamCellLabel* m_label = nullptr;
};

} // namespace qv
