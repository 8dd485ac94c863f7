#pragma once

#include "ui/kit/QVXTableCellView.h"

class QLabel;

namespace qv {

class BidViewX;
class QVXAvatarView;
class QVXPlayerPseudo;
class TeamPlayer;

// A seat of a team: avatar, nickname, series badge and an arrow; the owner fills it with a member
// or a free seat.
class QVXTCTeamMemberCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit QVXTCTeamMemberCell(QWidget* parent = nullptr);

    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    BidViewX* serie() const { return m_serie; }
    QLabel* arrow() const { return m_arrow; }

    // A member of the team: profile link, captain mark, avatar with flag and presence, series.
    void showPlayer(const TeamPlayer& player);
    // A free seat with its text ("teamAvailableSpot", or with " - Search" for the captain).
    void showFreeSeat(const QString& text);

    QSize sizeHint() const override { return {400, 56}; }

private:
    QVXAvatarView* m_avatar;
    QVXPlayerPseudo* m_pseudo;
    BidViewX* m_serie;
    QLabel* m_arrow;
};

} // namespace qv
