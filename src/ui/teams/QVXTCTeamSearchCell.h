#pragma once

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVXTableViewCell.h"

class QLabel;

namespace qv {

class DivisionViewX;
class FlagViewX;
class TeamCellLabel;
class TeamLight;

// A team of the team search: flag, name, captain, member count, division badge and an arrow. The
// search fills it.
class QVXTCTeamSearchCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXTCTeamSearchCell(QWidget* parent = nullptr);

    FlagViewX* country() const { return m_country; }
    ElidedLabel* teamName() const { return m_teamName; }
    TeamCellLabel* captain() const { return m_captain; }
    TeamCellLabel* members() const { return m_members; }
    DivisionViewX* division() const { return m_division; }
    QLabel* arrow() const { return m_arrow; }

    // What the team search shows of one team.
    void showTeam(const TeamLight& team);

    QSize sizeHint() const override { return {500, 60}; }

private:
    FlagViewX* m_country;
    ElidedLabel* m_teamName;
    TeamCellLabel* m_captain;
    TeamCellLabel* m_members;
    DivisionViewX* m_division;
    QLabel* m_arrow;
};

} // namespace qv
