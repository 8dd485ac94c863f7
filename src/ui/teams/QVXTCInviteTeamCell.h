#pragma once

#include "records/TeamRequest.h"
#include "ui/teams/QVXTCInviteCellBase.h"

namespace qv {

class QVXAvatarView;
class QVXPlayerPseudo;

// A request as the captain sees it: the player's avatar and pseudo, which opens the profile.
class QVXTCInviteTeamCell : public QVXTCInviteCellBase {
    Q_OBJECT
public:
    explicit QVXTCInviteTeamCell(bool answers, QWidget* parent = nullptr);

    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    const TeamRequestPtr& request() const { return m_request; }

    void setRequest(const TeamRequestPtr& request, QVXTeamInvitesViewController* screen);

private:
    QVXAvatarView* m_avatar;
    QVXPlayerPseudo* m_pseudo;
    TeamRequestPtr m_request;
};

} // namespace qv
