#include "ui/game/MoveSender.h"
#include "game/GameEventPump.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableVoice.h"
#include "ui/game/TapisView.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/StopItemX.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/TableCenterView.h"

#include "game/BiddingRules.h"
#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "session/QVCore.h"
#include "ui/shell/QVXMainWindowController.h"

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
