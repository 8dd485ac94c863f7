#pragma once

#include "records/TournamentResultForPlayer.h"
#include "ui/kit/QVXTableViewCell.h"

class QLabel;

namespace qv {

class QVXAvatarView;
class QVXClickableTextField;
class QVXPlayerPseudo;

// One player's line of a group's ranking: rank, avatar, pseudo with the captain mark, the team's
// name as a link to its page, the IMP result and the team's points. The own team is marked.
class QVXPlayerRankingCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXPlayerRankingCell(QWidget* parent = nullptr);

    QLabel* rank() const { return m_rank; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* player() const { return m_player; }
    QVXClickableTextField* team() const { return m_team; }
    QLabel* result() const { return m_result; }
    QLabel* points() const { return m_points; }
    const std::optional<QString>& teamID() const { return m_teamID; }
    // Marked light green: the session's own team's row.
    bool ownTeam() const { return m_ownTeam; }

    void setupWithResult(const TournamentResultForPlayer& entry);

    QSize sizeHint() const override { return {500, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_rank;
    QVXAvatarView* m_avatar;
    QVXPlayerPseudo* m_player;
    QVXClickableTextField* m_team;
    QLabel* m_result;
    QLabel* m_points;
    std::optional<QString> m_teamID;
    bool m_ownTeam = false;
};

} // namespace qv
