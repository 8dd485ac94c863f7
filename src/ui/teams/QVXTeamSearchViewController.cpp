/*
 * Shows the championship's teams in a paged table and reloads it as the filters change. Typing,
 * the button, a country choice, a team change notification and each appearance of the screen all
 * end in reloadFirstPage(), which runs one load at a time and remembers whether another is due.
 * The loading block reads the filters only when a load starts, so a delayed reload sends the
 * newest text. Choosing a row opens that team's page, or a warning when the championship data is
 * absent.
 */
#include "ui/teams/QVXTeamSearchViewController.h"

#include "calls/TeamService.h"
#include "events/EventNotifications.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/TeamLight.h"
#include "records/TeamSearchResult.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "shell/PagedWindow.h"
#include "teams/TeamSearchRules.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/QVXTCTeamSearchCell.h"
#include "ui/teams/QVXTeamChampionshipHeader.h"
#include "ui/teams/TeamCountryFilter.h"
#include "ui/teams/TeamPanelLabel.h"
#include "ui/teams/TeamScreens.h"
#include "ui/teams/TeamSearchRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

// The table has a single column, and addKey() ties it to the cell registered under kCell; both
// names must match in all the calls that set up the table.
const QString kColumn = QStringLiteral("Column1");
const QString kCell = QStringLiteral("QVXTCTeamSearchCell");

} // namespace

QVXTeamSearchViewController::QVXTeamSearchViewController(const TeamSearchSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_searchMode(setup.searchMode) {}

QVXTeamSearchViewController::~QVXTeamSearchViewController() {
    std::puts("TeamSearchVC Deinit");
}

// The base class handles the event first, then the title is placed. The same is done after each
// resize, as the layout may have moved the title by then.
void QVXTeamSearchViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    keepTitleOnBackLine();
}

void QVXTeamSearchViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    keepTitleOnBackLine();
}

void QVXTeamSearchViewController::keepTitleOnBackLine() {
    // The main screen's back button lies over this page's top left corner: the title shares its
    // line instead of riding above it.
    keepOnBackButtonLine(m_titleLabel, m_column);
}

// Builds the view from top to bottom: title, header, search row, table. The signals are connected
// last, once the widgets and the timer they use exist.
void QVXTeamSearchViewController::initView() {
    PlainWidgets::paintBackground(this, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(20, 5, 20, 10);
    column->setSpacing(10);

    m_titleLabel =
        PlainWidgets::label(this, UIDefs::lightFontOfSize(22), QVColors::textOnBackground(), Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(m_searchMode ? QStringLiteral("joinTeam") : QStringLiteral("SeeAllTeams")));
    column->addWidget(m_titleLabel);

    m_header = new QVXTeamChampionshipHeader(this);
    // The header's view is loaded before its size hint and its label are used below.
    m_header->loadViewIfNeeded();
    m_header->setFixedHeight(m_header->sizeHint().height());
    const TeamChampionshipDataPtr data = QVCore::sharedCore().teamData();
    // The number of teams is read once, while the view is built; without championship data a dash
    // stands in for it.
    m_header->nbTeamLabel2()->setText(data ? formatGroupedInteger(data->nbTeams()) : QStringLiteral("-"));
    column->addWidget(m_header);

    auto* searchRow = new TeamSearchRow(TeamSearchRules::kTeamSearchMinimum, this);
    // The row makes the three controls; the screen keeps pointers to them to read the filters and
    // connect their signals.
    m_searchBar = searchRow->searchBar();
    m_searchBtn = searchRow->searchBtn();
    m_country = searchRow->countryFilter();
    column->addWidget(searchRow);

    m_tableView = new QVXTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setSelectionColor(QVColors::lightBackground());
    m_tableView->setDefaultRowHeight(60);
    m_tableView->setColumnIdentifiers({kColumn});
    m_tableView->registerCell(kCell, [] { return new QVXTCTeamSearchCell; });
    m_tableView->addKey(kKey, {{kColumn, kCell}}, std::nullopt, L(QStringLiteral("No results...")),
                        QVColors::textOnBackground());
    // The loading block captures this guarded pointer instead of the bare one: it becomes null
    // when the screen is destroyed, and the block tests it before touching any member.
    const QPointer<QVXTeamSearchViewController> self(this);
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (!self) {
                // The completion is answered even without a screen, with no items and zero counts,
                // so that the load does not stay open.
                completion(std::nullopt, 0, 0, QVariant());
                return;
            }
            // Text and country are read here, at the start of the load. If the text goes from "ab"
            // to "abc" while a load runs, the reload that waited for it asks for "abc". The reply
            // handler captures only the completion, so it needs neither the screen nor this
            // temporary service object.
            TeamService(QVCore::sharedCore().coreServer())
                .listTeamsWithSearch(self->m_searchBar->text(), offset, count, self->m_searchMode,
                                     self->m_country->countryCode(),
                                     [completion](const TeamSearchResultPtr& result, const ErrorPtr&) {
                                         if (!result) {
                                             // A missing result is reported like a missing screen;
                                             // the error itself is not passed on.
                                             completion(std::nullopt, 0, 0, QVariant());
                                             return;
                                         }
                                         QVariantList teams;
                                         for (const TeamLightPtr& team : result->teams())
                                             teams.append(QVariant::fromValue(team));
                                         // The offset and the total come from the reply, not from
                                         // the request, so the table places the rows where the
                                         // server says they belong.
                                         completion(teams, result->offset(), result->totalSize(), teams);
                                     });
        },
        kKey);
    m_tableView->selectKey(kKey);
    // The queued connection runs the handler from the event loop, after the code that emitted
    // loadFinished has returned. A waiting reload therefore does not start a new load from inside
    // the end of the old one.
    connect(
        m_tableView->pagedWindow(), &PagedWindow::loadFinished, this,
        [this] {
            if (m_reloadWaiting)
                reloadFirstPage();
        },
        Qt::QueuedConnection);
    column->addWidget(m_tableView, 1);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(TeamSearchRules::kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXTeamSearchViewController::reloadFirstPage);
    connect(m_searchBar, &QLineEdit::textChanged, this, &QVXTeamSearchViewController::textDidChange);
    // The Return key obeys the button's state, so a text that textDidChange() has ruled out for
    // the button cannot be sent from the keyboard either.
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
        if (m_searchBtn->isEnabled())
            onSearchBtn();
    });
    connect(m_searchBtn, &QAbstractButton::clicked, this, &QVXTeamSearchViewController::onSearchBtn);
    // A country choice asks for a reload at once, without the typing delay.
    connect(m_country, &TeamCountryFilter::countryChosen, this,
            &QVXTeamSearchViewController::reloadFirstPage);
}

// Removing the observer before adding it keeps a single registration even if the screen appears
// twice without disappearing in between. The view is loaded first, because the reload at the end
// needs the table.
void QVXTeamSearchViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    // The member counts follow the teams' changes while the list is shown.
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    NotificationCenter::defaultCenter().addObserver(kNotifTeamSummaryChanged, this,
                                                    [this](const Notification&) { reloadFirstPage(); });
    reloadFirstPage();
}

void QVXTeamSearchViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    // The timer is null if the view was never built. Stopping it keeps a delayed search from
    // firing on a hidden screen.
    if (m_timer)
        m_timer->stop();
    QVXViewController::viewWillDisappear();
}

// Each edit cancels the pending search first, then the rules choose: search now, start the delay
// again, or do neither. Three keys typed quickly thus restart the timer twice and lead to one
// delayed search, counted from the last key.
void QVXTeamSearchViewController::textDidChange() {
    m_timer->stop();
    const TeamSearchRules::Typing typing = TeamSearchRules::teamSearchTyping(m_searchBar->text());
    m_searchBtn->setEnabled(typing.buttonEnabled);
    if (typing.action == TeamSearchRules::Action::searchNow)
        reloadFirstPage();
    else if (typing.action == TeamSearchRules::Action::armTimer)
        m_timer->start();
}

void QVXTeamSearchViewController::onSearchBtn() {
    // Without this stop, a search pending from typing would load the same text a second time.
    m_timer->stop();
    reloadFirstPage();
}

void QVXTeamSearchViewController::reloadFirstPage() {
    // The paged table skips a load while the key loads: the newest search waits for it instead.
    if (m_tableView->isLoadingForKey(kKey)) {
        // One flag is enough for any number of calls: three requests during a load leave it set
        // once, and a single reload follows, with the filters as they are then.
        m_reloadWaiting = true;
        return;
    }
    // Cleared before the load starts; left set, it would make the end of this load start yet
    // another one, without end.
    m_reloadWaiting = false;
    m_tableView->loadAround(0);
}

void QVXTeamSearchViewController::configureCell(QWidget* cell, const QVariant& item, const QString&,
                                                const QString&, qint64, QVXTableView*) {
    // A cell of another type or an item that holds no team leaves the cell as it is.
    auto* row = qobject_cast<QVXTCTeamSearchCell*>(cell);
    const TeamLightPtr team = item.value<TeamLightPtr>();
    if (row && team)
        row->showTeam(*team);
}

void QVXTeamSearchViewController::tableViewSelectionDidChange(QVXTableView* tableView) {
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    // Ends the call when nothing is selected, including one set off by the clearing of the
    // selection further down.
    if (rows.isEmpty())
        return;
    // The team is fetched before the selection is cleared, while the row is still known.
    const TeamLightPtr team =
        tableView->objectAtIndex(rows.first().row(), tableView->getKey()).value<TeamLightPtr>();
    if (!team)
        return;
    // Cleared, so that the same team opens again once back here.
    tableView->clearSelection();
    MainScreen* main = mainScreenFor(this);
    if (!main)
        return;
    const TeamChampionshipDataPtr data = QVCore::sharedCore().teamData();
    if (!data) {
        // The popup can outlive the screen, so its button's handler holds a guarded pointer. The
        // main screen is looked up again when the button is used, and nothing happens if either is
        // gone.
        const QPointer<QVXTeamSearchViewController> self(this);
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Warning")), QVErrors::stringForError(10217), L(QStringLiteral("Close")),
            [self] {
                if (MainScreen* home = self ? mainScreenFor(self) : nullptr)
                    home->showHome(false);
            });
        return;
    }
    TeamPageSetup setup;
    setup.teamID = team->ID();
    setup.teamData = data;
    // The factory may give no page, in which case the list simply stays.
    if (QVXViewController* page = ScreenFactory::create(TeamScreens::kTeamPage, setup))
        main->showViewController(page);
}

} // namespace qv
