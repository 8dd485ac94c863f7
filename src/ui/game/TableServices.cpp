/*
 * Passes the table's requests on to one QVCore, which is kept by address and not owned, so it must
 * outlive this object and the two functions built in the constructor. Those two are start and
 * infoPopup; the other popup functions stay empty, and callers test them before use. Player and
 * settings are looked up anew at each call, so nothing here goes stale when the player changes.
 */
#include "ui/game/TableServices.h"

#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"

namespace qv {

TableServices::TableServices(QVCore& core)
    : start([&core](const QString& gameID, bool send, std::function<void(bool, const ErrorPtr&)> completion) {
        core.starters().startGame(gameID, send, std::move(completion));
    })
    , infoPopup([&core](const QString& title, const QString& message, const QString& button,
                        std::function<void()> handler) {
        // The table's handlers are what it waits for.
        if (SessionShell* shell = core.shell())
            shell->showAwaitedInfoPopup(title, message, button, std::move(handler));
    })
    , m_core(&core) {}

QVCore& TableServices::core() const {
    return *m_core;
}

void TableServices::userActive() const {
    m_core->popActivity();
}

GameService TableServices::game() const {
    return GameService(core().coreServer());
}

EventManager* TableServices::events() const {
    return core().eventManager();
}

PlayerInfoPtr TableServices::player() const {
    return core().player();
}

PlayerSettingsPtr TableServices::playerSettings() const {
    const PlayerInfoPtr signedIn = player();
    return signedIn ? signedIn->settings() : nullptr;
}

// The caller gets a value and needs no null check; a change meant for the player goes through
// playerSettings() instead.
PlayerSettings TableServices::settings() const {
    const PlayerSettingsPtr own = playerSettings();
    return own ? *own : PlayerSettings();
}

} // namespace qv
