/*
 * Tells how partner training stands with the shown player and offers one button for the next step.
 * updateBlock takes the text, button title and tag from ProfileActionRules::trainingState and
 * keeps the tag in m_tag. A click later runs onAction, which branches on that kept tag but reads
 * the challenge from the player record at that moment. The two can differ by then, which is why
 * the challenge branches check the status again.
 */
#include "ui/community/ProfilePairTrainingViewController.h"

#include "community/ProfileActionRules.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kButtonHeight = 44;
// Added to the ordinary bottom margin of 12 while the button is shown, making 17; without the
// button the margin goes back to 12.
constexpr int kButtonBottomMargin = 5;

} // namespace

ProfilePairTrainingViewController::ProfilePairTrainingViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfilePairTrainingViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    m_btn = new QVXRoundedButton(this);
    m_btn->setMinimumWidth(200);
    m_btn->setClickHandler([this](QVXRoundedButton*) { onAction(); });
    column->addWidget(m_btn, 0, Qt::AlignHCenter);
    column->setContentsMargins(16, 12, 16, 12 + kButtonBottomMargin);
}

// Leaves the button without a title or an action of its own. Until updateBlock has found a state,
// m_tag is 0 and a click ends in the default branch of onAction.
void ProfilePairTrainingViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("pairTraining")));
    ProfileBlockParts::style(m_label, blockLineFont());
    m_label->clear();
    m_btn->setColor(QVColors::green());
    m_btn->setTitleColor(Qt::white);
}

// Without a player, or when the rules give no state, the method returns early and the label, tag
// and button keep what they had.
void ProfilePairTrainingViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    if (!player)
        return;
    // The rules compare against the user's own player ID; with no player info in the session, 0 is
    // passed instead.
    const auto info = QVCore::sharedCore().playerInfo();
    const auto state =
        ProfileActionRules::trainingState(player->trainingPartnerStatus().get(), info ? info->playerID() : 0);
    if (!state)
        return;
    m_label->setText(state->labelKey.isEmpty() ? QString() : L(state->labelKey));
    m_tag = state->tag;
    // The cast is unchecked and holds only while this block's layout is a QVBoxLayout, so a change
    // of layout in initView has to be followed here.
    auto* column = static_cast<QVBoxLayout*>(layout());
    QMargins margins = column->contentsMargins();
    if (state->tag == 0) {
        // Gone, and taking no room.
        m_btn->hide();
        m_btn->setFixedHeight(0);
        margins.setBottom(12);
    } else {
        m_btn->setTitle(L(state->titleKey));
        // Undoes the fixed height of 0 from the other branch; without this line a button hidden
        // once would come back with no height.
        m_btn->setFixedHeight(kButtonHeight);
        m_btn->show();
        margins.setBottom(12 + kButtonBottomMargin);
    }
    column->setContentsMargins(margins);
}

void ProfilePairTrainingViewController::onAction() {
    // A copy of the pointer, so the whole action works on the same record even if the block is
    // given another player meanwhile.
    const QVQuaPlayerPtr shown = player();
    if (!shown)
        return;
    const TrainingPartnerStatusPtr& status = shown->trainingPartnerStatus();
    QVXMainWindowController& wc = QVXMainWindowController::wController();
    switch (m_tag) {
    case 3: {
        if (!status)
            return;
        // The answer arrives later, when this block may already be destroyed; the QPointer is then
        // null and the callback can tell.
        const QPointer<ProfilePairTrainingViewController> self(this);
        // The session lets the overlay go when the table answers.
        ActivityToken busy = wc.holdActivity();
        QVCore::sharedCore().summaries().setChallengeResponse(
            status->challengeID(), true, shown->playerID(),
            [self, busy](bool ok, const ErrorPtr& error) mutable {
                // An error is reported even when the block is gone, because it goes through the
                // window controller. A success with the block gone starts nothing. The overlay is
                // released on this path as well as at the end.
                if (!ok || !self) {
                    busy.release();
                    if (!ok)
                        QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // The status is read afresh instead of being captured at the click, since the
                // player or his challenge may have changed while the request was under way. With
                // no status left, no challenge is started.
                const QVQuaPlayerPtr& now = self->player();
                const TrainingPartnerStatusPtr current = now ? now->trainingPartnerStatus() : nullptr;
                if (current)
                    QVCore::sharedCore().summaries().playTournamentChallenge(current->challengeID());
                busy.release();
            });
        break;
    }
    case 2:
        if (!status)
            return;
        QVCore::sharedCore().summaries().playTournamentChallenge(status->challengeID());
        shown->setDirty(true);
        break;
    case 1: {
        // A player who is not connected can't be invited: the popup says so and the settings
        // screen isn't opened.
        if (!shown->connected()) {
            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                           L(QStringLiteral("invitationImpossible")),
                                                           L(QStringLiteral("Ok")), nullptr);
            return;
        }
        PerPairSettingSetup setup;
        setup.player = GamePlayer::initWithPseudo(shown->pseudo(), shown->playerID());
        if (QVXViewController* screen =
                ScreenFactory::create(QStringLiteral("QVXPerPairSettingViewController"), setup)) {
            // The new screen is handed to the main screen. Where there is none, nothing takes it
            // over, so it is deleted here.
            if (MainScreen* main = mainScreen())
                main->showViewController(screen);
            else
                delete screen;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace qv
