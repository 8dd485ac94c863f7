/*
 * Declares the row that adds a team's details to the base class's answer buttons.
 */
#pragma once

#include "records/PlayerRequest.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/teams/QVXTCInviteCellBase.h"

class QLabel;

namespace qv {

class FlagViewX;

// A request as the player sees it: the team's flag, name, captain and size.
class QVXTCInvitePlayerCell : public QVXTCInviteCellBase {
    Q_OBJECT
public:
    explicit QVXTCInvitePlayerCell(bool answers, QWidget* parent = nullptr);

    FlagViewX* country() const { return m_country; }
    ElidedLabel* teamName() const { return m_teamName; }
    QLabel* captain() const { return m_captain; }
    QLabel* members() const { return m_members; }
    const PlayerRequestPtr& request() const { return m_request; }

    // Call it for each request the row is to show; the texts stay empty until then. The base class
    // receives the screen even when the request is null.
    void setRequest(const PlayerRequestPtr& request, QVXTeamInvitesViewController* screen);

private:
    FlagViewX* m_country;
    ElidedLabel* m_teamName;
    QLabel* m_captain;
    QLabel* m_members;
    // Keeps the record alive for as long as the row shows it.
    PlayerRequestPtr m_request;
};

} // namespace qv
