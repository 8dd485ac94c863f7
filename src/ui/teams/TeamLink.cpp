#include "ui/teams/TeamLink.h"

#include "session/QVCore.h"
#include "teams/TeamRankingRules.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/TeamScreens.h"

#include <QPainter>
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

bool TeamLink::isOwnTeam(const std::optional<QString>& teamID) {
    return TeamRankingRules::isOwnTeam(QVCore::sharedCore().teamData().get(), teamID);
}

void TeamLink::paintMark(QWidget* row, bool own) {
    if (own)
        QPainter(row).fillRect(row->rect(), QVColors::QVColorMainGreenLight());
}

} // namespace qv
