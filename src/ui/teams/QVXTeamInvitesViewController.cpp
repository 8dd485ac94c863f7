/*
 * Lists open requests in a table of one column, for either a player or a team, and opens a page
 * for the request that is chosen. An appearance asks the server for the list; the answer is split
 * into two groups, kept in m_player or m_team, counted into the shared summary and drawn.
 * TeamInviteRows maps row numbers to those groups, and cellFor and select both go through it, so a
 * click reaches the request that the row shows. m_listForPlayer comes from the setup and decides
 * which of the two stores is used.
 */
#include "ui/teams/QVXTeamInvitesViewController.h"

#include "calls/TeamService.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/QVXTCInviteGroupCell.h"
#include "ui/teams/QVXTCInviteNoneCell.h"
#include "ui/teams/QVXTCInvitePlayerCell.h"
#include "ui/teams/QVXTCInviteTeamCell.h"
#include "ui/teams/TeamHeaderBand.h"
#include "ui/teams/TeamScreens.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace qv {

namespace {

constexpr int kMaxTableWidth = 900;
using Kind = TeamInviteRows::Kind;

} // namespace

QVXTeamInvitesViewController::QVXTeamInvitesViewController(const TeamInvitesSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_listForPlayer(setup.listForPlayer)
    , m_data(setup.data) {}

QVXTeamInvitesViewController::~QVXTeamInvitesViewController() {
    std::puts("TeamInvitesVC Deinit");
}

void QVXTeamInvitesViewController::initView() {
    const TeamHeaderBand header = TeamHeaderBand::install(this, L(QStringLiteral("manageTeamInvites")));
    m_bgHeader = header.band;
    m_titleLabel = header.title;
    QVBoxLayout* column = header.column;

    m_tableview = new QTableWidget(0, 1, this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    ListTable::setUp(m_tableview);
    // No highlight: a row opens a page and keeps no look of its own.
    m_tableview->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    m_tableview->setMaximumWidth(kMaxTableWidth);
    // The handler ignores an empty selection, which is what clearing the selection produces.
    connect(m_tableview->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_tableview->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            select(rows.first().row());
    });
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(20, 0, 20, 20);
    centre->addStretch(1);
    // With stretch 100 against 1 on either side the table gets almost the whole width until it
    // reaches its maximum of 900; what is left over goes to the sides and centres it.
    centre->addWidget(m_tableview, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);
    // Draws the table for the time before the first answer, when layoutNow returns a default
    // layout.
    reloadTable();
}

void QVXTeamInvitesViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    loadRequests();
}

// The first count is for requests and the second for pendingRequests, the same order as sections 0
// and 1 in cellFor and select.
TeamInviteRows::Layout QVXTeamInvitesViewController::layoutNow() const {
    if (m_listForPlayer)
        return m_player ? TeamInviteRows::Layout{int(m_player->requests.size()),
                                                 int(m_player->pendingRequests.size())}
                        : TeamInviteRows::Layout{};
    return m_team ? TeamInviteRows::Layout{int(m_team->requests.size()), int(m_team->pendingRequests.size())}
                  : TeamInviteRows::Layout{};
}

void QVXTeamInvitesViewController::loadRequests() {
    // Becomes null when the screen is destroyed, which is how the callbacks notice that an answer
    // has come too late.
    const QPointer<QVXTeamInvitesViewController> self(this);
    // Shared, so that the callback can be copied and still refer to the same hold on the activity
    // display.
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService service(QVCore::sharedCore().coreServer());
    // A failed list keeps what the table shows.
    const auto failed = [](const ErrorPtr& error) {
        QVXMainWindowController::wController().handleError(error);
    };
    if (m_listForPlayer) {
        service.listRequestsForPlayer(
            [self, busy, failed](const std::optional<QList<PlayerRequestPtr>>& list, const ErrorPtr& error) {
                // Released before the other checks, so the display ends also when the screen is
                // gone or the list failed.
                busy->release();
                if (!self)
                    return;
                if (!list)
                    return failed(error);
                // The flag tells split whose list it receives; received in cellFor takes the same
                // flag.
                self->m_player = TeamInviteRows::split(*list, true);
                // Just the first group counts: with 3 requests and 2 pending requests the summary
                // gets 3.
                if (self->m_data)
                    self->m_data->setNbRequests(self->m_player->requests.size());
                self->reloadTable();
            });
    } else {
        service.listRequestsForTeam(
            [self, busy, failed](const std::optional<QList<TeamRequestPtr>>& list, const ErrorPtr& error) {
                // Same order as for the player's list: release, check the screen, check the list,
                // then store and draw.
                busy->release();
                if (!self)
                    return;
                if (!list)
                    return failed(error);
                self->m_team = TeamInviteRows::split(*list, false);
                if (self->m_data)
                    self->m_data->setNbRequests(self->m_team->requests.size());
                self->reloadTable();
            });
    }
}

void QVXTeamInvitesViewController::reloadTable() {
    // Callers may come before initView has made the table; initView draws it itself at its end.
    if (!m_tableview)
        return;
    const TeamInviteRows::Layout l = layoutNow();
    const int rows = TeamInviteRows::rowCount(l);
    {
        // A rebuilt list starts unselected, so that any row can be chosen again.
        const QSignalBlocker quiet(m_tableview->selectionModel());
        m_tableview->clearSelection();
    }
    // Drops the old contents before the rows are set again. The table owns the widgets handed to
    // setCellWidget, so they are not deleted here.
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        m_tableview->setRowHeight(r, TeamInviteRows::height(l, r));
        m_tableview->setCellWidget(r, 0, cellFor(r, l));
    }
}

// Returns a new widget without a parent, which the table takes over. The layout passed in must
// have been counted from the current lists, because row.index is used on them without a further
// check.
QWidget* QVXTeamInvitesViewController::cellFor(int r, const TeamInviteRows::Layout& l) {
    const TeamInviteRows::Row row = TeamInviteRows::row(l, r);
    switch (row.kind) {
    case Kind::header: {
        auto* cell = new QVXTCInviteGroupCell;
        cell->label()->setText(L(TeamInviteRows::headerKey(m_listForPlayer, row.section)));
        cell->setSeparatorHeight(TeamInviteRows::separatorHeight(row.section));
        return cell;
    }
    case Kind::none:
        return new QVXTCInviteNoneCell;
    case Kind::request:
        // Request rows leave the switch and are built below, as their cell class depends on whose
        // list it is.
        break;
    }
    QVXTCInviteCellBase* cell = nullptr;
    if (m_listForPlayer) {
        const auto& list = row.section == 0 ? m_player->requests : m_player->pendingRequests;
        const PlayerRequestPtr& request = list.at(row.index);
        // Whether a request counts as received depends both on whose list this is and on who sent
        // it, so both are passed.
        auto* playerCell = new QVXTCInvitePlayerCell(TeamInviteRows::received(true, request->isFromPlayer()));
        playerCell->setRequest(request, this);
        cell = playerCell;
    } else {
        const auto& list = row.section == 0 ? m_team->requests : m_team->pendingRequests;
        const TeamRequestPtr& request = list.at(row.index);
        auto* teamCell = new QVXTCInviteTeamCell(TeamInviteRows::received(false, request->isFromPlayer()));
        teamCell->setRequest(request, this);
        cell = teamCell;
    }
    cell->setDrawSeparator(row.separator);
    return cell;
}

void QVXTeamInvitesViewController::select(int r) {
    const TeamInviteRows::Layout l = layoutNow();
    // Guards the lookup below against a row number outside the current lists.
    if (r < 0 || r >= TeamInviteRows::rowCount(l))
        return;
    const TeamInviteRows::Row row = TeamInviteRows::row(l, r);
    // Headings and the placeholder for an empty group can be selected too, but they open nothing.
    if (row.kind != Kind::request)
        return;
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    if (m_listForPlayer) {
        const auto& list = row.section == 0 ? m_player->requests : m_player->pendingRequests;
        const PlayerRequestPtr& request = list.at(row.index);
        // The team page is opened by id, so a request without one has nothing to open.
        if (!request->teamID())
            return;
        if (QVXViewController* page = ScreenFactory::create(
                TeamScreens::kTeamPage, TeamPageSetup{*request->teamID(), nullptr, m_data, true}))
            main->showViewController(page);
    } else {
        // In a team's list the request leads to the player behind it, whichever side sent it;
        // without a player id nothing happens.
        const auto& list = row.section == 0 ? m_team->requests : m_team->pendingRequests;
        if (const auto id = list.at(row.index)->playerID())
            main->showCDV(*id);
    }
}

} // namespace qv
