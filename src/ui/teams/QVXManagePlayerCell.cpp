/*
 * Shows one team member in a row with a starter switch and an exclude button. setPlayer() fills
 * the row and remembers the player and the screen; clicks on the two controls are then passed to
 * that screen with the player, and the cell itself changes nothing in the team. The column widths
 * come from the header cell, which keeps the titles and the rows aligned.
 */
#include "ui/teams/QVXManagePlayerCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/QVXTeamHeaderCompositionCell.h"
#include "ui/teams/QVXTeamManageViewController.h"

#include <QHBoxLayout>

namespace qv {

QVXManagePlayerCell::QVXManagePlayerCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_avatar(new QVXAvatarView(this))
    , m_pseudo(new QVXPlayerPseudo(this))
    , m_sw(new QVXSwitch(this))
    , m_btn(new QVXRoundedButton(this)) {
    using Header = QVXTeamHeaderCompositionCell;
    m_avatar->setFixedSize(40, 40);
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    m_sw->setFixedSize(m_sw->sizeHint());
    m_sw->defaultColor();
    m_sw->setClickHandler([this](QVXSwitch*) { switchClicked(); });
    m_btn->setTitle(L(QStringLiteral("exclude")));
    m_btn->setCommon(true);
    m_btn->setTitleColor(Qt::white);
    m_btn->setFont(UIDefs::buttonFont());
    m_btn->setColor(QVColors::red());
    // The button is as wide as its column, so it fills the column exactly.
    m_btn->setFixedSize(Header::kButtonColumn, 32);
    connect(m_btn, &QAbstractButton::clicked, this, &QVXManagePlayerCell::onExclude);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Header::kMargin, 5, Header::kMargin, 5);
    row->setSpacing(Header::kSpacing);
    row->addWidget(m_avatar);
    row->addWidget(m_pseudo, 1);
    // The switch sits in a holder of fixed width, which centres it in the header's column whatever
    // its own size.
    auto* switchColumn = new QWidget(this);
    switchColumn->setFixedWidth(Header::kSwitchColumn);
    auto* switchBox = new QHBoxLayout(switchColumn);
    switchBox->setContentsMargins(0, 0, 0, 0);
    switchBox->addWidget(m_sw, 0, Qt::AlignCenter);
    row->addWidget(switchColumn);
    // The captain's row keeps the button's room, so that every switch stands in one column.
    auto* buttonColumn = new QWidget(this);
    buttonColumn->setFixedWidth(Header::kButtonColumn);
    auto* buttonBox = new QHBoxLayout(buttonColumn);
    buttonBox->setContentsMargins(0, 0, 0, 0);
    buttonBox->addWidget(m_btn);
    row->addWidget(buttonColumn);
}

// Can be called again for another player, since each property is set both ways. A null player
// leaves the widgets as they were but makes both controls inert, as the click methods check for
// one.
void QVXManagePlayerCell::setPlayer(const TeamPlayerPtr& player, QVXTeamManageViewController* screen) {
    m_parentVC = screen;
    m_player = player;
    if (!player)
        return;
    // A member without an ID is shown with -1, and neither avatar nor pseudo can be clicked.
    const qint64 id = player->playerID().value_or(-1);
    m_avatar->setPlayerID(id, player->avatar());
    m_avatar->setCountryCode(player->countryCode());
    m_avatar->setClickable(player->playerID().has_value());
    m_pseudo->setText(player->pseudo());
    m_pseudo->setPlayerID(id);
    m_pseudo->setClickable(player->playerID().has_value());
    m_pseudo->setCaptain(player->captain());
    // Only the button is hidden, not its holder, so the captain's row keeps its layout.
    m_btn->setVisible(!player->captain());
    m_btn->setEnabled(!player->captain());
    // The switch means starter, the record says substitute, hence the negation: a substitute's
    // switch starts off.
    m_sw->setInitialState(!player->substitute());
}

void QVXManagePlayerCell::switchClicked() {
    // The screen is held through a QPointer and turns null when destroyed, so a late click does
    // nothing.
    if (m_parentVC && m_player)
        m_parentVC->switchClicked(m_sw, m_player);
}

void QVXManagePlayerCell::onExclude() {
    if (m_parentVC && m_player)
        m_parentVC->excludePlayer(m_player);
}

} // namespace qv
