/*
 * Shows a player's request to join or an invitation to one, with avatar, pseudo and the base's
 * buttons. setRequest fills the widgets and gives the base the screen, the request id and the
 * joined word, which accept later uses.
 */
#include "ui/teams/QVXTCInviteTeamCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>

namespace qv {

QVXTCInviteTeamCell::QVXTCInviteTeamCell(bool answers, QWidget* parent)
    : QVXTCInviteCellBase(answers, parent)
    , m_avatar(new QVXAvatarView(this))
    , m_pseudo(new QVXPlayerPseudo(this)) {
    m_avatar->setFixedSize(50, 50);
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 5, 15, 5);
    row->setSpacing(12);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    // Only the pseudo stretches, which keeps the buttons at the right end.
    row->addWidget(m_pseudo, 1);
    addButtons(row);
}

void QVXTCInviteTeamCell::setRequest(const TeamRequestPtr& request, QVXTeamInvitesViewController* screen) {
    m_request = request;
    setParentController(screen);
    if (!request)
        return;
    setRequestID(request->ID());
    setJoinedWord(
        Localization::format(L(QStringLiteral("teamMemberJoined")), {request->pseudo().value_or(QString())}));
    // A request without a player id uses -1 for both avatar and pseudo, and the pseudo is then not
    // clickable.
    const qint64 id = request->playerID().value_or(-1);
    m_avatar->setPlayerID(id, request->avatar());
    m_avatar->setCountryCode(request->countryCode());
    m_pseudo->setText(request->pseudo().value_or(QString()));
    m_pseudo->setPlayerID(id);
    m_pseudo->setClickable(request->playerID().has_value());
}

} // namespace qv
