/*
 * Shows one seat of a team in a fixed layout of avatar, pseudo, series badge and arrow. The
 * constructor only builds the widgets; showPlayer or showFreeSeat then writes the content, and
 * either can be called on the same cell.
 */
#include "ui/teams/QVXTCTeamMemberCell.h"

#include "records/TeamPlayer.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTCTeamMemberCell::QVXTCTeamMemberCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_avatar(new QVXAvatarView(this))
    , m_pseudo(new QVXPlayerPseudo(this))
    , m_serie(new BidViewX(this))
    , m_arrow(new QLabel(this)) {
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    m_avatar->setFixedSize(40, 40);
    m_serie->setFixedSize(40, 26);
    m_arrow->setPixmap(ListTable::chevron(12, 2));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 5, 15, 5);
    row->setSpacing(12);
    row->addWidget(m_avatar);
    // The pseudo takes all the spare width, so badge and arrow line up at the right from row to
    // row.
    row->addWidget(m_pseudo, 1);
    row->addWidget(m_serie);
    row->addWidget(m_arrow);
}

void QVXTCTeamMemberCell::showPlayer(const TeamPlayer& player) {
    m_pseudo->setText(player.pseudo());
    // A member without an id links to nobody.
    m_pseudo->setPlayerID(player.playerID().value_or(-1));
    m_pseudo->setClickable(player.playerID().has_value());
    if (player.captain())
        m_pseudo->setCaptain(true);
    m_avatar->setCountryCode(player.countryCode());
    // Takes the same -1 as the pseudo when the member has no id; the avatar itself is still passed
    // on.
    m_avatar->setPlayerID(player.playerID().value_or(-1), player.avatar());
    m_avatar->setConnected(player.connected());
    m_serie->displaySerie(player.serie());
}

// Presence, flag, link and series are reset one by one, so that a cell which showed a member
// before keeps none of them beside the free seat's text.
void QVXTCTeamMemberCell::showFreeSeat(const QString& text) {
    m_avatar->setAvailableSpot();
    m_avatar->setConnected(false);
    m_avatar->setCountryCode(std::nullopt);
    m_pseudo->setText(text);
    m_pseudo->setPlayerID(-1);
    m_pseudo->setClickable(false);
    m_serie->displaySerie(std::nullopt);
}

} // namespace qv
