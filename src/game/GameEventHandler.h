#pragma once

#include "model/Card.h"
#include "model/Contract.h"
#include "model/QVBid.h"

#include <QString>

namespace qv {

// What the table does with each game event the pump hands over. Handlers called from the queue
// restart the pump (GameEventPump::setProcessEvent with true) when their work, animations
// included, is done; the pump restarts itself where the dispatch says so.
class GameEventHandler {
public:
    virtual ~GameEventHandler() = default;

    // A player's state changed (CHANGE_PLAYER_STATUS_2).
    virtual void playerID(qint64 playerID, qint32 stateChangedTo) = 0;
    virtual void playerLeftGame(qint64 playerID) = 0;
    virtual void spreadAcceptedByPlayer(qint64 seat) = 0;
    virtual void receivedAdvice(const QString& advice) = 0;
    virtual void gameClaimedByPlayer(qint64 seat, qint64 numTrick) = 0;
    virtual void setCurrentPlayer(qint64 seat) = 0;
    virtual void gameEngineError() = 0;
    virtual void bidPlayed(const QVBidPtr& bid) = 0;
    virtual void cardPlayed(const CardPtr& card) = 0;
    virtual void contractSet(const Contract& contract) = 0;
    virtual void endTrick(qint64 winner) = 0;
    virtual void endGame(qint64 score) = 0;
    virtual void tournamentFinished() = 0;
    virtual void spreadClaimedByPlayer(qint64 seat) = 0;
};

} // namespace qv
