/*
 * Builds and drives the page of one team, from a setup that holds a team, only its id, or neither.
 * On appearing, the page draws a team it already holds, or fetches it by id, and both paths end in
 * updatePage, which fills the title, header, table and join button. Table rows come from
 * TeamPageRows: the same layout is computed for drawing, for sizing and for clicks, so a row index
 * means the same thing in each. Server calls and popups hold the page weakly, because it may be
 * gone when they finish.
 */
#include "ui/teams/QVXTeamViewController.h"

#include "calls/TeamService.h"
#include "events/EventNotifications.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "records/TeamPlayer.h"
#include "session/QVCore.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/teams/QVXTCGroupCell.h"
#include "ui/teams/QVXTCTeamMemberCell.h"
#include "ui/teams/QVXTeamDescrCell.h"
#include "ui/teams/QVXTeamDivisionHistoryCell.h"
#include "ui/teams/QVXTeamHeaderView.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamScreens.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The table stops growing here; a wider window turns into margins on both sides.
constexpr int kMaxTableWidth = 900;

// Empty while no player info is loaded, so callers must cope with an unknown player.
std::optional<qint64> myID() {
    const auto info = QVCore::sharedCore().playerInfo();
    return info ? std::optional<qint64>(info->playerID()) : std::nullopt;
}

} // namespace

// Only stores the setup. Widgets are built in initView, so their pointers stay null until the view
// is loaded.
QVXTeamViewController::QVXTeamViewController(const TeamPageSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_team(setup.team)
    , m_teamID(setup.teamID)
    , m_teamData(setup.teamData)
    , m_dontShowJoin(setup.dontShowJoin) {}

QVXTeamViewController::~QVXTeamViewController() = default;

void QVXTeamViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(0);

    m_titleLabel = new ElidedLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_titleLabel);
    column->addSpacing(10);

    m_header = new QVXTeamHeaderView(this);
    m_header->setObjectName(QStringLiteral("header"));
    // Loaded before its size hint is read on the next line, because that hint becomes the fixed
    // height.
    m_header->loadViewIfNeeded();
    m_header->setFixedHeight(m_header->sizeHint().height());
    column->addWidget(m_header);

    m_tableview = new QTableWidget(0, 1, this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    ListTable::setUp(m_tableview);
    // Rows draw no selection of their own.
    m_tableview->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    m_tableview->setMaximumWidth(kMaxTableWidth);
    // clearSelection makes this handler run a second time with no rows, and the empty check ends
    // that pass. The row number is read before clearing, since the selection no longer holds it
    // afterwards.
    connect(m_tableview->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_tableview->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        const int r = rows.first().row();
        // Never left selected, so that the same row can be chosen again.
        m_tableview->clearSelection();
        selectRow(r);
    });
    // Centred, as wide as the screen allows up to its maximum.
    auto* centre = new QHBoxLayout;
    // The stretches 1, 100 and 1 give the table nearly all the width until its maximum takes over.
    // At 800 it gets about 784; at 1200 it stops at 900 and each side takes about 150.
    centre->addStretch(1);
    centre->addWidget(m_tableview, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);

    m_bottomSpace = new QWidget(this);
    column->addWidget(m_bottomSpace);
    m_bottomBtn = new QVXRoundedButton(this);
    m_bottomBtn->setObjectName(QStringLiteral("bottomBtn"));
    m_bottomBtn->setColor(QVColors::green());
    m_bottomBtn->setTitleColor(Qt::white);
    m_bottomBtn->setTitle(L(QStringLiteral("joinThisTeam")));
    m_bottomBtn->setFont(UIDefs::buttonFontBig());
    m_bottomBtn->setCommon(true);
    m_bottomBtn->setFixedWidth(320);
    connect(m_bottomBtn, &QAbstractButton::clicked, this, &QVXTeamViewController::onBtn);
    column->addWidget(m_bottomBtn, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // Starts collapsed; updatePage opens the room once it knows that the player may join.
    setJoinRoom(false);
}

// Sets the gap, the button's height and its visibility together, so that a hidden button takes no
// room: 5 above and 50 for the button when shown, 0 and 0 otherwise. The spacing of 12 under the
// button stays in both cases.
void QVXTeamViewController::setJoinRoom(bool shown) {
    m_bottomBtnHeight = shown ? kJoinHeight : 0;
    m_bottomSpace->setFixedHeight(shown ? kJoinTop : 0);
    m_bottomBtn->setFixedHeight(m_bottomBtnHeight);
    m_bottomBtn->setVisible(shown);
}

void QVXTeamViewController::viewWillAppear() {
    loadViewIfNeeded();
    // A member joining or leaving (the captain's choice) reaches the open page.
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    // The removal just before keeps a single registration if the page appears twice without
    // disappearing in between.
    NotificationCenter::defaultCenter().addObserver(kNotifTeamSummaryChanged, this,
                                                    [this](const Notification&) {
                                                        // With an id the change is fetched from the server.
                                                        // Without one there is nothing to ask for, so the
                                                        // page is redrawn from the team it already holds.
                                                        if (!m_teamID.isEmpty())
                                                            loadTeam();
                                                        else
                                                            updatePage();
                                                    });
    // A team already held is drawn without a call, also when the page comes back after an earlier
    // load. An empty id takes this path too, as it can't be fetched.
    if (m_team || m_teamID.isEmpty()) {
        updatePage();
        return;
    }
    loadTeam();
}

// A hidden page stops following team changes; viewWillAppear registers again.
void QVXTeamViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    QVXViewController::viewWillDisappear();
}

void QVXTeamViewController::loadTeam() {
    // The reply can arrive after the page has been deleted, so the callback tests this weak
    // pointer before touching any member.
    const QPointer<QVXTeamViewController> self(this);
    // Shared so that each copy of the callback refers to the same token.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    TeamService(QVCore::sharedCore().coreServer())
        .getTeam(m_teamID, [self, busy](const TeamPtr& team, const ErrorPtr& error) {
            // Released before the page is checked, so the activity ends even if the page has gone.
            busy->release();
            if (!self)
                return;
            // On failure m_team keeps its earlier value and the page stays as it was.
            if (!team) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            self->m_team = team;
            self->updatePage();
        });
}

void QVXTeamViewController::updatePage() {
    // Drawing needs both the team and the championship data. If either is missing, title, header
    // and table are left alone and m_canJoin keeps its last value, which is false at first.
    if (m_team && m_teamData) {
        m_titleLabel->setText(m_team->name());
        // The session's own summary and the player's id are read afresh on each update, so the
        // answer follows the session and not just the data the page was opened with.
        m_canJoin = TeamPageRows::canJoin(*m_team, *m_teamData, QVCore::sharedCore().teamData().get(), myID(),
                                          m_dontShowJoin);
        m_header->update(m_team);
        reloadTable();
    }
    setJoinRoom(m_canJoin);
}

// No value means that the team has no description, which is different from a height of 0. The
// result is the text height alone, without the cell's margins.
std::optional<int> QVXTeamViewController::descriptionHeight() const {
    if (!m_team || m_team->teamDescription().isEmpty())
        return std::nullopt;
    // The 20 is the left and right margin of 10 that cellFor gives the description cell: a
    // viewport of 900 wraps the text at 880. The two must change together. The minimum of 1 keeps
    // the width positive while the table is still very narrow.
    const int width = std::max(1, m_tableview->viewport()->width() - 20);
    // The very tall rectangle lets the text wrap to as many lines as it needs. The measured height
    // fits only if the cell draws with this same font.
    return QFontMetrics(UIDefs::fontOfSize(14))
        .boundingRect(QRect(0, 0, width, 1'000'000), Qt::TextWordWrap, m_team->teamDescription())
        .height();
}

void QVXTeamViewController::reloadTable() {
    // An incomplete page shows no rows.
    if (!m_team || !m_teamData) {
        m_tableview->setRowCount(0);
        return;
    }
    const TeamPageRows::Layout l = TeamPageRows::layout(*m_team, *m_teamData);
    const int rows = TeamPageRows::rowCount(l);
    // Measured once, before the loop, because the row heights are computed from it.
    const std::optional<int> description = descriptionHeight();
    m_tableview->clearContents();
    m_tableview->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        m_tableview->setRowHeight(r, TeamPageRows::height(l, r, description));
        // Cells are created without a parent; setCellWidget hands them to the table, which then
        // owns them.
        if (QWidget* cell = cellFor(l, r))
            m_tableview->setCellWidget(r, 0, cell);
    }
}

// Builds the widget for row r of the given layout. The caller must have checked m_team, which is
// used here without a test.
QWidget* QVXTeamViewController::cellFor(const TeamPageRows::Layout& l, int r) {
    const TeamPageRows::Row row = TeamPageRows::row(l, r);
    switch (row.kind) {
    case TeamPageRows::Kind::description: {
        auto* cell = new QVXTeamDescrCell;
        cell->descr()->setText(m_team->teamDescription());
        // The row's height is the text's within 20 of the width, and 10.
        cell->layout()->setContentsMargins(10, 5, 10, 5);
        cell->setDrawSeparator(row.separator);
        return cell;
    }
    case TeamPageRows::Kind::results: {
        auto* cell = new QVXTCLineCell;
        cell->icon()->setPixmap(TeamArt::named(QStringLiteral("icon-tour-classement"), QSizeF(30, 30)));
        cell->badgeview()->setNumber(0);
        cell->setDrawSeparator(false);
        // The title comes from the session's summary, not from m_teamData. Without a current
        // period the label gets no text here, and selectRow ignores a click on the line for the
        // same reason.
        const TeamChampionshipDataPtr session = QVCore::sharedCore().teamData();
        if (session && session->period())
            cell->label()->setText(L(TeamResultRows::titleKey(session.get(), m_team->ID())));
        return cell;
    }
    case TeamPageRows::Kind::group: {
        auto* cell = new QVXTCGroupCell;
        cell->groupLabel()->setText(L(row.groupKey));
        return cell;
    }
    case TeamPageRows::Kind::member: {
        auto* cell = new QVXTCTeamMemberCell;
        cell->arrow()->hide();
        cell->setDrawSeparator(row.separator);
        // A free place has no player behind it, so row.member may be used as an index only in the
        // other branch.
        if (row.freePlace)
            cell->showFreeSeat(L(QStringLiteral("teamAvailableSpot")));
        else
            cell->showPlayer(*m_team->players().at(row.member));
        return cell;
    }
    case TeamPageRows::Kind::history: {
        auto* cell = new QVXTeamDivisionHistoryCell;
        cell->setHistory(m_team->history());
        cell->scrollView()->setSuperScrollView(m_tableview);
        return cell;
    }
    }
    // Reached only for a kind with no case above; reloadTable then leaves the row without a
    // widget.
    return nullptr;
}

void QVXTeamViewController::selectRow(int r) {
    if (!m_team || !m_teamData || r < 0)
        return;
    // Computed again instead of being kept from the last reload, so the row is checked against the
    // team as it is now.
    const TeamPageRows::Layout l = TeamPageRows::layout(*m_team, *m_teamData);
    if (r >= TeamPageRows::rowCount(l))
        return;
    const TeamPageRows::Row row = TeamPageRows::row(l, r);
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    if (row.kind == TeamPageRows::Kind::results) {
        const TeamChampionshipDataPtr session = QVCore::sharedCore().teamData();
        // The results screen is built from the period, so without one the click does nothing.
        if (!session || !session->period())
            return;
        if (QVXViewController* results = ScreenFactory::create(
                TeamScreens::kTeamTour,
                TeamScreens::TeamTourSetup{session->period(), m_team->ID(), m_team->name(),
                                           session->period()->currentTourID(), true}))
            main->showViewController(results);
    } else if (row.kind == TeamPageRows::Kind::member && !row.freePlace) {
        // A player without an id has no profile to open, and the click is ignored.
        if (const auto id = m_team->players().at(row.member)->playerID())
            main->showCDV(*id);
    }
}

void QVXTeamViewController::onBtn() {
    // Nothing to join before the team is loaded.
    if (!m_team)
        return;
    const QPointer<QVXTeamViewController> self(this);
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    // Runs when the popup is closed, possibly after the page has gone, hence the weak pointer.
    const auto collapse = [self] {
        if (self)
            self->hideJoinButton();
    };
    TeamService(QVCore::sharedCore().coreServer())
        .sendRequestToTeamWithTeamID(
            m_team->ID(), [self, busy, collapse](const TeamRequestPtr& request, const ErrorPtr& error) {
                busy->release();
                if (!self)
                    return;
                // A new request and error 10213, reported as a request that already exists, end
                // the same way: a message, then the button collapses. Any other error goes to the
                // common handler and leaves the button in place, so the player can try again.
                if (request || (error && error->code() == 10213))
                    QVXPopupManager::sharedManager().showInfoPopup(
                        L(QStringLiteral("Information")),
                        L(request ? QStringLiteral("requestSucceeded")
                                  : QStringLiteral("teamJoinRequestAlreadyExists")),
                        L(QStringLiteral("Ok")), collapse);
                else
                    QVXMainWindowController::wController().handleError(error);
            });
}

// Leaves m_canJoin untouched, so the next updatePage decides again whether the button shows.
void QVXTeamViewController::hideJoinButton() {
    setJoinRoom(false);
}

void QVXTeamViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    m_titleLabel->keepClearOf(this, mainBackButton(), helpButton());
}

void QVXTeamViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can come before initView has created the widgets, so the pointers are tested here
    // and below.
    if (m_titleLabel)
        m_titleLabel->keepClearOf(this, mainBackButton(), helpButton());
    // The description wraps to the new width.
    if (m_tableview && m_team && m_teamData && m_tableview->rowCount() > 0)
        m_tableview->setRowHeight(
            0, TeamPageRows::height(TeamPageRows::layout(*m_team, *m_teamData), 0, descriptionHeight()));
}

} // namespace qv
