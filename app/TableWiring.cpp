/*
 * Hands concrete implementations to the static install points of the kit and the card table, so
 * that these reach the window and the session without naming their classes. main runs it before
 * the session is installed, so the callbacks look up QVCore::sharedCore() and the sound manager
 * each time they run and hold on to neither.
 */
#include "TableWiring.h"

#include "calls/ResultService.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/WindowTableBubbles.h"
#include "ui/shell/KitShellAdapter.h"
#include "ui/shell/SessionAvatarSource.h"
#include "ui/shell/SessionPlayerDirectory.h"
#include "ui/shell/SignedInPlayerSettings.h"
#include "ui/shell/WindowTableShell.h"
#include "ui/table/GameSideBarSettingsViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/QVXBidAdvisorViewController.h"

#include <memory>

namespace qv {

void installTableWiring() {
    KitShell::install(std::make_shared<KitShellAdapter>());
    AvatarSource::install(std::make_shared<SessionAvatarSource>());
    PlayerDirectory::install(std::make_shared<SessionPlayerDirectory>());
    TableShell::install(std::make_shared<WindowTableShell>());
    PlayerSettingsSource::install(std::make_shared<SignedInPlayerSettings>());
    TableBubbles::install(std::make_shared<WindowTableBubbles>());
    GameSideBarViewController::setSummaryFetcher([](const QString& dealID, qint64 categoryID, qint64 nbMax,
                                                    GameSideBarViewController::SummaryHandler handler) {
        // The service lives until its answer has been handed on.
        auto service = std::make_shared<ResultService>(QVCore::sharedCore().coreServer());
        service->getDealResultSummaryWithDealID(
            dealID, categoryID, nbMax,
            [service, handler](const std::optional<DealResultSummary>& summary, const ErrorPtr& error) {
                // The handler gets the error as plain text, an empty string standing for no error;
                // the summary is passed on as it came, possibly without a value.
                handler(summary, error ? error->localizedDescription() : QString());
            });
    });
    GameSideBarViewController::setBidAdvisorFactory([] { return new QVXBidAdvisorViewController; });
    // The hooks go by position: read the player's settings, save the settings text, switch the
    // music.
    GameSideBarSettingsViewController::setHooks({
        [] {
            // Without a player the hook answers a null settings pointer.
            const PlayerInfoPtr player = QVCore::sharedCore().player();
            return player ? player->settings() : PlayerSettingsPtr();
        },
        [](const QString& settingsText) { QVCore::sharedCore().saveSettings(settingsText); },
        [](bool on) {
            if (on)
                QVXSoundManager::sharedManager().startMusic();
            else
                QVXSoundManager::sharedManager().stopMusic();
        },
    });
}

} // namespace qv
