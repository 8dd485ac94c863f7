/*
 * Sends the player's bids, cards and claim messages to the game service and deals with failed
 * sends. Answers pass through forTable(), which drops them once the sender is gone or the table is
 * closed. A bid or card that fails goes to sendFailed(), which closes the table, checks for expiry
 * or sends again until the attempts run out; claims hand their answer to the caller and aren't
 * repeated.
 */
#include "ui/game/MoveSender.h"

#include "game/BiddingRules.h"
#include "game/TableState.h"

#include <QPointer>

namespace qv {

MoveSender::MoveSender(Table& table, const TableState& state, GameService game, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state)
    , m_game(std::move(game)) {}

// Callbacks wrapped here may capture a bare this, because the QPointer is tested before they run.
MoveSender::Answer MoveSender::forTable(Answer answer) {
    return [self = QPointer<MoveSender>(this), answer = std::move(answer)](bool ok, const ErrorPtr& error) {
        if (self && !self->m_state.closed)
            answer(ok, error);
    };
}

void MoveSender::playBid(const QString& text, unsigned attempts) {
    if (attempts == 0) {
        m_table.close();
        return;
    }
    m_game.playBid(text, m_state.gameID.value_or(QString()), m_state.deal->step(),
                   forTable([this, text, attempts](bool, const ErrorPtr& error) {
                       // Just the error decides; ok is ignored. With attempts = 2, a first failure
                       // leaves 1 and sends again, and a second leaves 0, so sendFailed() shows
                       // the error and closes.
                       if (error)
                           sendFailed(error, attempts - 1,
                                      [this, text, attempts] { playBid(text, attempts - 1); });
                   }));
}

void MoveSender::playCard(const QString& text, unsigned attempts) {
    if (attempts == 0) {
        m_table.close();
        return;
    }
    // Unlike a bid or a claim, a card is sent without the deal's step.
    m_game.playCard(text, m_state.gameID.value_or(QString()),
                    forTable([this, text, attempts](bool, const ErrorPtr& error) {
                        if (error)
                            sendFailed(error, attempts - 1,
                                       [this, text, attempts] { playCard(text, attempts - 1); });
                    }));
}

void MoveSender::claim(qint64 numTricks, Answer answer) {
    m_game.claimWithNumTricks(numTricks, m_state.gameID.value_or(QString()), m_state.deal->step(),
                              forTable(std::move(answer)));
}

void MoveSender::answerClaim(bool accept, Answer answer) {
    m_game.setClaimSpreadResponse(accept, m_state.gameID.value_or(QString()), forTable(std::move(answer)));
}

void MoveSender::sendFailed(const ErrorPtr& error, unsigned attemptsLeft,
                            const std::function<void()>& retry) {
    switch (BiddingRules::afterSendError(error->code())) {
    case BiddingRules::Failure::Close:
        m_table.showError(error);
        m_table.close();
        return;
    case BiddingRules::Failure::Expiry:
        m_table.checkTournamentExpired(error);
        return;
    case BiddingRules::Failure::Retry:
        if (attemptsLeft == 0) {
            // The last attempt failed too: say why before the table goes.
            m_table.showError(error);
            m_table.close();
            return;
        }
        // Sends again at once, with no pause between attempts.
        retry();
        return;
    }
}

} // namespace qv
