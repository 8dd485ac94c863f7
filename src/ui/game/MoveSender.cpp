#include "ui/game/MoveSender.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/GameIDSetup.h"
#include "ui/shell/PromptSetup.h"
#include "ui/table/FocusView.h"

#include "calls/GameService.h"
#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "game/BiddingRules.h"
#include "game/CardPlayRules.h"
#include "game/GameTableRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/BridgeUtils.h"
#include "model/ConventionManager.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "records/AuthorComments.h"
#include "records/ChallengeSerieData.h"
#include "records/PlayerInfo.h"
#include "records/SerieRankingForPlayer2.h"
#include "results/ReplayResultScreen.h"
#include "server/ContextInfo.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "shell/QVTooltipManager.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameTableActions.h"
#include "ui/game/GameViewerController.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableBubbles.h"
#include "ui/game/TableVoice.h"
#include "ui/game/TapisView.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/QVXInvertNSWarningView.h"
#include "ui/table/TableCenterView.h"
#include "ui/table/TableShell.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPen>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

MoveSender::MoveSender(GameViewControllerX& screen, TableState& state)
    : m_screen(screen)
    , m_state(state) {}

void MoveSender::playBid(const QString& text, unsigned retryCounter) {
    if (retryCounter == 0) {
        m_screen.close();
        return;
    }
    QPointer<GameViewControllerX> self(&m_screen);
    m_screen.m_services.game().playBid(
        text, m_state.gameID.value_or(QString()), m_state.deal->step(),
        [self, text, retryCounter](bool, const ErrorPtr& error) {
            if (!self || self->m_state.closed || !error)
                return;
            self->sendFailed(error, retryCounter - 1,
                             [self, text, retryCounter] { self->playBid(text, retryCounter - 1); });
        });
}

void MoveSender::sendFailed(const ErrorPtr& error, unsigned attemptsLeft, std::function<void()> retry) {
    switch (BiddingRules::afterSendError(error->code())) {
    case BiddingRules::Failure::Close:
        QVXMainWindowController::wController().handleError(error);
        m_screen.close();
        return;
    case BiddingRules::Failure::Expiry:
        m_screen.checkTournamentExpired(error);
        return;
    case BiddingRules::Failure::Retry:
        if (attemptsLeft == 0) {
            // The last attempt failed too: say why before the table goes.
            QVXMainWindowController::wController().handleError(error);
            m_screen.close();
            return;
        }
        retry();
        return;
    }
}

void MoveSender::playCard(const QString& text, unsigned retryCounter) {
    if (retryCounter == 0) {
        m_screen.close();
        return;
    }
    QPointer<GameViewControllerX> self(&m_screen);
    m_screen.m_services.game().playCard(
        text, m_state.gameID.value_or(QString()), [self, text, retryCounter](bool, const ErrorPtr& error) {
            if (!self || self->m_state.closed || !error)
                return;
            self->sendFailed(error, retryCounter - 1,
                             [self, text, retryCounter] { self->playCard(text, retryCounter - 1); });
        });
}

} // namespace qv
