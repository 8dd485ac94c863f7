#pragma once

#include "records/TeamResult.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/teams/TeamNameLink.h"

class QLabel;

namespace qv {

class FlagViewX;
class QVXArrowView;

// One team's line of a championship ranking: rank, the team's name as a link to its page, flag,
// points and, when built with it, the trend arrow. The session's own team is marked.
class QVXTeamRankingCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXTeamRankingCell(bool withTrend, QWidget* parent = nullptr);

    QLabel* rank() const { return m_rank; }
    TeamNameLink* team() const { return m_team; }
    FlagViewX* flag() const { return m_flag; }
    QLabel* total() const { return m_total; }
    QVXArrowView* trend() const { return m_trend; }
    const std::optional<QString>& teamID() const { return m_teamID; }
    // Marked light green: the session's own team's row.
    bool ownTeam() const { return m_ownTeam; }

    void setupWithResult(const TeamResult& result);

    QSize sizeHint() const override { return {500, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_rank;
    TeamNameLink* m_team;
    FlagViewX* m_flag;
    QLabel* m_total;
    QVXArrowView* m_trend = nullptr;
    std::optional<QString> m_teamID;
    bool m_ownTeam = false;
};

} // namespace qv
