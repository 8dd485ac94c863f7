/*
 * Gives the views of the teams home their shared list of entries, drawn as table lines and opened
 * as screens. A derived view sets the entries, asks entryCell for a line and passes the clicked
 * index to runEntry; both read the same list, so a line and its action must use the same index.
 * New screens pass through showScreen, which hands them to the main screen or deletes them.
 */
#include "ui/teams/QVXTeamsHomeViewControllerBase.h"

#include "platform/Localization.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/TeamArt.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamInvitesSetup.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/shell/TeamSearchSetup.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamScreens.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace qv {

QVXTeamsHomeViewControllerBase::QVXTeamsHomeViewControllerBase(QWidget* parent)
    : QVXViewController(parent) {}

QVXTeamsHomeViewController* QVXTeamsHomeViewControllerBase::parentVC() const {
    // Null once the home has disappeared, since it clears the link then, so callers have to check
    // the result.
    return static_cast<QVXTeamsHomeViewController*>(m_parentVC.data());
}

void QVXTeamsHomeViewControllerBase::setParentVC(QVXTeamsHomeViewController* home) {
    m_parentVC = home;
}

QVXTCLineCell* QVXTeamsHomeViewControllerBase::entryCell(int i, bool separator) const {
    auto* cell = new QVXTCLineCell;
    // The index must lie within the entries: unlike runEntry, this method doesn't check it.
    const TeamHomeRules::Entry entry = m_entries.at(i);
    cell->label()->setText(L(TeamHomeRules::titleKey(entry)));
    cell->icon()->setPixmap(TeamArt::named(TeamHomeRules::icon(entry), QSizeF(30, 30)));
    cell->badgeview()->setNumber(TeamHomeRules::badge(entry, m_data.get()));
    cell->setDrawSeparator(separator);
    return cell;
}

void QVXTeamsHomeViewControllerBase::runEntry(int i) {
    // An index outside the list is ignored, so a caller may pass one computed from a row without
    // checking it first.
    if (i < 0 || i >= m_entries.size())
        return;
    switch (m_entries.at(i)) {
    case TeamHomeRules::Entry::createTeam:
        showScreen(ScreenFactory::create(TeamScreens::kCreateTeam));
        break;
    case TeamHomeRules::Entry::joinTeam:
        showScreen(ScreenFactory::create(TeamScreens::kTeamSearch, TeamSearchSetup{}));
        break;
    case TeamHomeRules::Entry::invitations:
        showScreen(ScreenFactory::create(TeamScreens::kTeamInvites, TeamInvitesSetup{true, m_data}));
        break;
    case TeamHomeRules::Entry::rankings:
        // A team without a division, and a player without a team, open on the first division.
        openRankings(m_data && m_data->team() && m_data->team()->hasDivision() ? m_data->team()->division()
                                                                               : QStringLiteral("D01"));
        break;
    case TeamHomeRules::Entry::writeToTeam:
        openTeamChat();
        break;
    case TeamHomeRules::Entry::manageTeam:
        openTeamManagement();
        break;
    case TeamHomeRules::Entry::teamResults:
        showCurrentPeriodResults();
        break;
    }
}

void QVXTeamsHomeViewControllerBase::openRankings(const QString& division) {
    if (!m_data)
        return;
    // The period is optional, and without one no ranking screen opens. When there is one, it is
    // passed to the setup twice, on both sides of the list of available periods.
    const auto period = TeamHomeRules::rankingPeriod(*m_data);
    if (!period)
        return;
    showScreen(ScreenFactory::create(
        TeamScreens::kTeamRanking,
        TeamRankingSetup{division, *period, m_data, m_data->listAvailablePeriodID(), *period}));
}

void QVXTeamsHomeViewControllerBase::showScreen(QVXViewController* screen) {
    // A null screen is ignored, so callers can pass on what the factory returns without a check.
    if (!screen)
        return;
    // The caller gives up the screen here. With no main screen to take it, it is deleted at once,
    // as nothing else would own it.
    if (MainScreen* main = mainScreenFor(this))
        main->showViewController(screen);
    else
        delete screen;
}

void QVXTeamsHomeViewControllerBase::openTeamSearch() {
    showScreen(ScreenFactory::create(TeamScreens::kTeamSearch, TeamSearchSetup{false}));
}

QTableWidget* QVXTeamsHomeViewControllerBase::makeTable(QWidget* parent) {
    auto* table = new QTableWidget(0, 1, parent);
    ListTable::setUp(table);
    // The cells draw their own selection, none here.
    table->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    return table;
}

void QVXTeamsHomeViewControllerBase::fillTable(QTableWidget* table, int rows,
                                               const std::function<int(int)>& height,
                                               const std::function<QWidget*(int)>& cell) {
    // Old contents are cleared before the row count changes, so each refill starts from an empty
    // table and doesn't mix old lines with new ones.
    table->clearContents();
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        table->setRowHeight(r, height(r));
        // The table takes ownership of the widget, so the callback must return a new one for each
        // row. A null result leaves the row empty but keeps its height.
        if (QWidget* w = cell(r))
            table->setCellWidget(r, 0, w);
    }
}

} // namespace qv
