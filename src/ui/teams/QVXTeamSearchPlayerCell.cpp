/*
 * Shows one column of a candidate's row, with the widgets for that column made once in the
 * constructor. setPlayer fills whichever of them exist, so one call serves the four kinds. In a
 * button cell a click runs onInvite: a confirmation, then the service call, then the swap of the
 * button for a note.
 */
#include "ui/teams/QVXTeamSearchPlayerCell.h"

#include "calls/TeamService.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "teams/TeamTextRules.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace qv {

namespace {

// The service's refusal of a second invitation, told by its code: its text is the server's own.
constexpr qint64 kRequestAlreadyExists = 10213;

} // namespace

// Makes just the widgets of the given kind. The other pointers stay null, and setPlayer tells the
// kinds apart by that.
QVXTeamSearchPlayerCell::QVXTeamSearchPlayerCell(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    switch (kind) {
    case Kind::player:
        m_avatar = new QVXAvatarView(this);
        m_avatar->setFixedSize(44, 44);
        row->addWidget(m_avatar);
        m_pseudo = new QVXPlayerPseudo(this);
        m_pseudo->setFont(UIDefs::fontOfSize(16));
        row->addWidget(m_pseudo, 1);
        break;
    case Kind::serie:
        m_serie = new BidViewX(this);
        m_serie->setFixedSize(40, 26);
        row->addWidget(m_serie, 0, Qt::AlignCenter);
        break;
    case Kind::perf:
        m_perf =
            PlainWidgets::label(this, UIDefs::fontOfSize(16), QVColors::textOnBackground(), Qt::AlignCenter);
        row->addWidget(m_perf, 1);
        break;
    case Kind::button:
        m_btn = new QVXRoundedButton(this);
        m_btn->setTitle(L(QStringLiteral("Invite")));
        m_btn->setTitleColor(Qt::white);
        m_btn->setColor(QVColors::green());
        m_btn->setFont(UIDefs::buttonFont());
        m_btn->setRadius(2);
        m_btn->setFixedSize(110, 32);
        row->addWidget(m_btn, 0, Qt::AlignCenter);
        connect(m_btn, &QAbstractButton::clicked, this, &QVXTeamSearchPlayerCell::onInvite);
        m_sentNote =
            PlainWidgets::label(this, UIDefs::fontOfSize(15), QVColors::textOnBackground(), Qt::AlignCenter);
        m_sentNote->setText(L(QStringLiteral("inviteSent")));
        // A hidden widget takes no room in the layout, so button and note can share the row, one
        // shown at a time.
        m_sentNote->hide();
        row->addWidget(m_sentNote, 1);
        break;
    }
}

// A null player is remembered but leaves the widgets untouched, and onInvite then does nothing.
void QVXTeamSearchPlayerCell::setPlayer(const TeamPlayerPtr& player) {
    m_player = player;
    if (!player)
        return;
    // Without an id there is no one to invite: the button is hidden and the name cannot be
    // clicked. A pending request shows the note in the button's place; with neither id nor request
    // both are hidden.
    const bool known = player->playerID().has_value();
    if (m_btn)
        m_btn->setVisible(known && !player->requestPending());
    if (m_sentNote)
        m_sentNote->setVisible(player->requestPending());
    if (m_avatar) {
        // -1 stands for a missing id, here and for the pseudo below.
        m_avatar->setPlayerID(player->playerID().value_or(-1), player->avatar());
        m_avatar->setCountryCode(player->countryCode());
    }
    if (m_pseudo) {
        m_pseudo->setText(player->pseudo());
        m_pseudo->setPlayerID(player->playerID().value_or(-1));
        m_pseudo->setClickable(known);
    }
    if (m_serie)
        m_serie->displaySerie(player->serie());
    if (m_perf)
        m_perf->setText(TeamTextRules::performanceText(player->averagePerformance()));
}

void QVXTeamSearchPlayerCell::onInvite() {
    if (!m_player || !m_player->playerID())
        return;
    // The popup's callback may run after this cell was destroyed or given another player, so it
    // holds a guarded pointer and a copy of the id.
    const QPointer<QVXTeamSearchPlayerCell> self(this);
    const qint64 playerID = *m_player->playerID();
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    popups.showChoicePopup(
        L(QStringLiteral("Warning")), LF(QStringLiteral("inviteConfirmation"), m_player->pseudo()),
        L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [self, playerID] {
            QVXPopupManager::sharedManager().closePopup();
            QVXMainWindowController& wc = QVXMainWindowController::wController();
            // Shared, so the answer's callback keeps the token until the answer comes.
            const auto busy = std::make_shared<ActivityToken>(wc.holdActivity());
            TeamService(QVCore::sharedCore().coreServer())
                .sendRequestToPlayerWithPlayerID(
                    playerID, [self, busy](const PlayerRequestPtr& request, const ErrorPtr& error) {
                        // Released before the check of self: the activity must end even if the
                        // cell has gone in the meantime.
                        busy->release();
                        if (!self)
                            return;
                        // If the request exists already the player is invited all the same, so the
                        // note replaces the button as after a success.
                        if (request || (error && error->code() == kRequestAlreadyExists)) {
                            self->m_btn->hide();
                            self->m_sentNote->show();
                        }
                        // That refusal passes here too, so the user gets both the note and the
                        // error.
                        if (!request)
                            QVXMainWindowController::wController().handleError(error);
                    });
        },
        {});
}

} // namespace qv
