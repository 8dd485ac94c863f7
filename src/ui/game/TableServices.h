#pragma once

#include "calls/GameService.h"
#include "game/DealEndRules.h"
#include "model/Contract.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "server/Error.h"

#include <QString>

#include <functional>

namespace qv {

class EventManager;
class QVCore;

// What the table asks of the session and the window: the game calls, the event channel, the
// signed-in player and the popups. Whoever opens the table gives it the session it plays in; a test
// replaces the entries it watches.
class TableServices {
public:
    // Asks the server to start the game.
    using Starter = std::function<void(const QString& gameID, bool sendConvention,
                                       std::function<void(bool ok, const ErrorPtr& error)> completion)>;
    // Title, message, button, handler (may be empty); the handler also runs should the popup go
    // unpressed.
    using InfoPopup =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;
    // Title, message, yes, no, yes handler, no handler.
    using ChoicePopup = std::function<void(const QString&, const QString&, const QString&, const QString&,
                                           std::function<void()>, std::function<void()>)>;
    // The contract panel: the contract and its buttons; play, close and restart as handlers.
    using ContractPanel = std::function<void(const Contract&, const DealEndRules::PanelButtons&,
                                             std::function<void()> play, std::function<void()> close)>;
    // The claim choice: tricks remaining and the claim to call with the number chosen.
    using ClaimPopup = std::function<void(qint64 remaining, std::function<void(qint64)> claim)>;

    explicit TableServices(QVCore& core);

    Starter start;
    InfoPopup infoPopup;
    // Empty: the window's own popups and panels.
    ChoicePopup choicePopup;
    ContractPanel contractPanel;
    ClaimPopup claimPopup;

    QVCore& core() const;
    GameService game() const;
    EventManager* events() const;
    PlayerInfoPtr player() const;
    // The signed-in player's settings, or the defaults without one: the table's one source of them.
    PlayerSettings settings() const;
    // The signed-in player's own settings, to change; null without one.
    PlayerSettingsPtr playerSettings() const;
    // The user pressed somewhere on the table: the session's idle time starts again.
    void userActive() const;

private:
    QVCore* m_core;
};

} // namespace qv
