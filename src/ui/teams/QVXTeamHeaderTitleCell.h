#pragma once

#include <QWidget>

namespace qv {

class TeamCellLabel;

// A section heading of the championship lists; its view sets the text.
class QVXTeamHeaderTitleCell : public QWidget {
    Q_OBJECT
public:
    explicit QVXTeamHeaderTitleCell(QWidget* parent = nullptr);

    TeamCellLabel* titleLabel() const { return m_titleLabel; }

    QSize sizeHint() const override { return {400, 44}; }

private:
    TeamCellLabel* m_titleLabel = nullptr;
};

} // namespace qv
