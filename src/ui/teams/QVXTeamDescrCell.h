#pragma once

#include "ui/kit/QVXTableCellView.h"

namespace qv {

class TeamCellLabel;

// A team's description; the page sets the text and the separator.
class QVXTeamDescrCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTeamDescrCell(QWidget* parent = nullptr);

    TeamCellLabel* descr() const { return m_descr; }

    QSize sizeHint() const override { return {400, 60}; }

private:
    TeamCellLabel* m_descr;
};

} // namespace qv
