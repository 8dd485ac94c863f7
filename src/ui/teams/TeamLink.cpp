/*
 * Connects team rows and screens with the session's summary and the main screen. Opening a page
 * needs a team, a summary, a main screen and a page from the factory; without one of them the call
 * ends silently.
 */
#include "ui/teams/TeamLink.h"

#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "teams/TeamRankingRules.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/TeamScreens.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace qv {

void TeamLink::openTeamPage(const QWidget* from, const std::optional<QString>& teamID) {
    const TeamChampionshipDataPtr data = QVCore::sharedCore().teamData();
    if (!teamID || !data)
        return;
    MainScreen* main = mainScreenFor(from);
    if (!main)
        return;
    if (QVXViewController* page =
            ScreenFactory::create(TeamScreens::kTeamPage, TeamPageSetup{*teamID, nullptr, data}))
        main->showViewController(page);
}

void TeamLink::warnWithoutSummary(QWidget* screen, bool toHome) {
    // The popup's handler may run after the screen is gone, so it holds the screen weakly and then
    // does nothing.
    const QPointer<QWidget> self(screen);
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Warning")), QVErrors::stringForError(10217), L(QStringLiteral("Close")),
        [self, toHome] {
            MainScreen* main = self ? mainScreenFor(self) : nullptr;
            if (main && toHome)
                main->showHome(false);
            else if (main)
                main->showPrevious();
        });
}

bool TeamLink::isOwnTeam(const std::optional<QString>& teamID) {
    return TeamRankingRules::isOwnTeam(QVCore::sharedCore().teamData().get(), teamID);
}

void TeamLink::paintMark(QWidget* row, bool own) {
    // The temporary painter ends with this statement, which leaves the row free to open its own
    // painter afterwards. Call this from the row's paint event, before its other drawing.
    if (own)
        QPainter(row).fillRect(row->rect(), QVColors::QVColorMainGreenLight());
}

} // namespace qv
