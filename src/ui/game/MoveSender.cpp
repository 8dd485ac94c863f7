/*
 * Sends the user's bids, cards, claims and claim answers through the game service and turns
 * failures into a resend, a message or a closed table. Bids and cards carry a count of attempts
 * and leave their failures to sendFailed, while claims and claim answers loop in untilReached and
 * hand the final answer to the asker. Both paths use neverReached to pick out failures that merely
 * wait and go again. Every answer passes through forTable, and each delayed resend checks the
 * closed flag itself.
 */
#include "ui/game/MoveSender.h"

#include "game/BiddingRules.h"
#include "game/TableState.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace qv {

namespace {

// Failures that say the request never got to the server: sending it again cannot play it twice.
bool neverReached(const Error& error) {
    // Error codes are compared only within the transport domain, as the same number from another
    // domain need not mean the same failure.
    if (error.domain() != kErrorDomainTransport)
        return false;
    switch (error.code()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    // A timeout, for example, lands here: the server may already have handled the move, so it does
    // not count as unreached.
    default:
        return false;
    }
}

} // namespace

MoveSender::MoveSender(Table& table, const TableState& state, GameService game, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state)
    , m_game(std::move(game)) {}

MoveSender::Answer MoveSender::forTable(Answer answer) {
    return [self = QPointer<MoveSender>(this), answer = std::move(answer)](bool ok, const ErrorPtr& error) {
        // The pointer is tested before the state is read through it; the wrapped answers capture a
        // bare this and rely on this guard.
        if (self && !self->m_state.closed)
            answer(ok, error);
    };
}

void MoveSender::playBid(const QString& text, unsigned attempts) {
    // Stopping at zero also keeps the unsigned subtraction in sendFailed from wrapping round.
    if (attempts == 0) {
        m_table.close();
        return;
    }
    m_game.playBid(text, m_state.gameID.value_or(QString()), m_state.deal->step(),
                   forTable([this, text, attempts](bool, const ErrorPtr& error) {
                       if (error)
                           sendFailed(error, attempts, [this, text](unsigned left) { playBid(text, left); });
                   }));
}

void MoveSender::playCard(const QString& text, unsigned attempts) {
    if (attempts == 0) {
        m_table.close();
        return;
    }
    m_game.playCard(text, m_state.gameID.value_or(QString()),
                    forTable([this, text, attempts](bool, const ErrorPtr& error) {
                        if (error)
                            sendFailed(error, attempts,
                                       [this, text](unsigned left) { playCard(text, left); });
                    }));
}

void MoveSender::claim(qint64 numTricks, Answer answer, std::function<void()> waiting) {
    // Game and step are fixed once here, so a claim resent after a wait still names the position
    // it was made in, whereas playBid reads them afresh on each send.
    const QString gameID = m_state.gameID.value_or(QString());
    const qint64 step = m_state.deal->step();
    untilReached([this, numTricks, gameID,
                  step](Answer sent) { m_game.claimWithNumTricks(numTricks, gameID, step, std::move(sent)); },
                 std::move(answer), std::move(waiting));
}

void MoveSender::answerClaim(bool accept, Answer answer) {
    const QString gameID = m_state.gameID.value_or(QString());
    untilReached([this, accept,
                  gameID](Answer sent) { m_game.setClaimSpreadResponse(accept, gameID, std::move(sent)); },
                 std::move(answer), {});
}

void MoveSender::untilReached(std::function<void(Answer sent)> send, Answer answer,
                              std::function<void()> waiting) {
    send(forTable([this, send, answer, waiting](bool ok, const ErrorPtr& error) {
        if (!error || !neverReached(*error)) {
            answer(ok, error);
            return;
        }
        if (waiting)
            waiting();
        // Having this as context drops the timer with the sender; the closed check covers a table
        // that closes during the wait, which forTable cannot, as it guards only answers.
        QTimer::singleShot(m_unreachedDelay, this, [this, send, answer, waiting] {
            if (!m_state.closed)
                untilReached(send, answer, waiting);
        });
    }));
}

void MoveSender::sendFailed(const ErrorPtr& error, unsigned attempts,
                            const std::function<void(unsigned attempts)>& resend) {
    if (neverReached(*error)) {
        // The window's line tells that the server is away; the move stays on the table until
        // it is back, and the attempt is not spent.
        QTimer::singleShot(m_unreachedDelay, this, [this, resend, attempts] {
            if (!m_state.closed)
                resend(attempts);
        });
        return;
    }
    // With 2 attempts, a first Retry failure resends with 1; a second leaves 0, so the error is
    // shown and the table closes.
    const unsigned attemptsLeft = attempts - 1;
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
        resend(attemptsLeft);
        return;
    }
}

} // namespace qv
