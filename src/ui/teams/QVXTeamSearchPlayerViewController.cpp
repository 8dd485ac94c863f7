/*
 * Lets the user look for players, among friends or by text and country, and lists them in a table
 * of cell widgets. The triggers, which are the segment, the text after a delay, the button, the
 * country and a change of the team, meet in search; it reads the controls as they stand and sends
 * a query if the rules give one. The answer is kept in m_results and reloadResults rebuilds the
 * rows from it in the same order, which rowSelected relies on. Column widths are fitted after a
 * rebuild and when the viewport is resized.
 */
#include "ui/teams/QVXTeamSearchPlayerViewController.h"

#include "calls/TeamService.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "teams/TeamSearchRules.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/teams/QVXTeamSearchPlayerCell.h"
#include "ui/teams/TeamCountryFilter.h"
#include "ui/teams/TeamSearchRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace qv {

QVXTeamSearchPlayerViewController::QVXTeamSearchPlayerViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXTeamSearchPlayerViewController::~QVXTeamSearchPlayerViewController() {
    std::puts("TeamSearchPlayer Deinit");
}

// Builds the screen, connects the triggers, then picks the first segment and runs its search. That
// step has to stay last, since it uses the search row, the gap and the table made before it.
void QVXTeamSearchPlayerViewController::initView() {
    PlainWidgets::paintBackground(this, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 5, 20, 10);
    column->setSpacing(8);
    m_titleLabel =
        PlainWidgets::label(this, UIDefs::lightFontOfSize(22), QVColors::textOnBackground(), Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(QStringLiteral("Search user")));
    column->addWidget(m_titleLabel);

    m_segmentedControl = new QVXTintedSegmentedControl(this);
    m_segmentedControl->setColor(QVColors::green());
    m_segmentedControl->addButtonWithTitle(L(QStringLiteral("My friends")));
    m_segmentedControl->addButtonWithTitle(L(QStringLiteral("Search")));
    m_segmentedControl->setFixedSize(320, 30);
    m_segmentedControl->setDelegate(this);
    column->addWidget(m_segmentedControl, 0, Qt::AlignHCenter);

    // Field, button and country filter are parts of this row. They are kept in pointers of their
    // own because textDidChange, search and updateSegmentView work on them directly.
    auto* searchRow = new TeamSearchRow(TeamSearchRules::kPlayerSearchMinimum, this);
    m_searchView = searchRow;
    m_searchView->setObjectName(QStringLiteral("searchView"));
    m_searchBar = searchRow->searchBar();
    m_searchBtn = searchRow->searchBtn();
    m_country = searchRow->countryFilter();
    column->addWidget(m_searchView);
    // Hidden, the search controls still leave their collapsed height.
    m_searchGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_searchGap);

    m_tableView = new QTableWidget(0, 4, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ListTable::setUp(m_tableView);
    // The selection serves here to notice a click on a row, so its highlight is made invisible.
    m_tableView->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    m_tableView->setHorizontalHeaderLabels({L(QStringLiteral("PlayerMaj")), L(QStringLiteral("Serie")),
                                            L(QStringLiteral("averagePerformance")), QString()});
    m_tableView->horizontalHeader()->show();
    // The names take whatever the other columns leave; those are fixed, so that the widths set by
    // fitColumns hold.
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        m_tableView->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    fitColumns();
    m_tableView->viewport()->installEventFilter(this);
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    column->addWidget(m_tableView, 1);
    // A child of the viewport, outside any layout, so its place is set by hand here and again in
    // eventFilter when the width changes.
    m_noResultLabel = PlainWidgets::label(m_tableView->viewport(), UIDefs::fontOfSize(15), QVColors::green(),
                                          Qt::AlignCenter);
    m_noResultLabel->setText(L(QStringLiteral("No results...")));
    // The table's style sheet reaches this label on its viewport and would draw it in the sheet's colour.
    m_noResultLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::green().name()));
    m_noResultLabel->setGeometry(0, 40, m_tableView->viewport()->width(), 30);

    m_timer = new QTimer(this);
    // Fires once per pause in typing; textDidChange starts it anew.
    m_timer->setSingleShot(true);
    m_timer->setInterval(TeamSearchRules::kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXTeamSearchPlayerViewController::search);
    connect(m_searchBar, &QLineEdit::textChanged, this, &QVXTeamSearchPlayerViewController::textDidChange);
    // Return does what the button does, and is ignored while the button is disabled.
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
        if (m_searchBtn->isEnabled())
            onSearchButton();
    });
    connect(m_searchBtn, &QAbstractButton::clicked, this, &QVXTeamSearchPlayerViewController::onSearchButton);
    connect(m_country, &TeamCountryFilter::countryChosen, this, &QVXTeamSearchPlayerViewController::search);
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this,
            &QVXTeamSearchPlayerViewController::rowSelected);

    // Opens on the friends if the session has some, otherwise on the search, as a friends list
    // would come up empty.
    const bool hasFriends = !QVCore::sharedCore().players().getPlayersWithType(0).isEmpty();
    m_segmentedControl->setSelectedIndex(hasFriends ? kFriends : kSearch);
    segmentedValueChanged(m_segmentedControl);
}

void QVXTeamSearchPlayerViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    // Without this, a click on the row chosen before would not change the selection, and
    // itemSelectionChanged would not be emitted for it.
    m_tableView->clearSelection();
    // A player who joins or leaves the team changes who can be invited and who is invited already.
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    // The removal just before keeps a repeated appearance from leaving two observers, which would
    // search twice for one change.
    NotificationCenter::defaultCenter().addObserver(kNotifTeamSummaryChanged, this,
                                                    [this](const Notification&) { search(); });
}

// Ends the observer and the typing delay, so neither starts a search while the screen is away.
// m_timer is null if the view was never loaded.
void QVXTeamSearchPlayerViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this, kNotifTeamSummaryChanged);
    if (m_timer)
        m_timer->stop();
    QVXViewController::viewWillDisappear();
}

int QVXTeamSearchPlayerViewController::segment() const {
    return int(m_segmentedControl->selectedIndex());
}

// updateSegmentView goes first, because it empties the text or resets the country and search reads
// both.
void QVXTeamSearchPlayerViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    updateSegmentView();
    search();
}

// In the search segment the row has its full height and the gap is 0. Among friends the row is
// hidden, and as a hidden widget takes no room in a layout, the gap stands in for it with
// kCollapsedHeight.
void QVXTeamSearchPlayerViewController::updateSegmentView() {
    if (segment() == kSearch) {
        m_searchView->show();
        m_searchView->setFixedHeight(kSearchViewHeight);
        m_searchGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        {
            // clear() would emit textChanged and run textDidChange on the emptied text. As that is
            // blocked, the button is disabled by hand below.
            const QSignalBlocker quiet(m_searchBar);
            m_searchBar->clear();
        }
        m_searchBtn->setEnabled(false);
    } else {
        m_country->reset();
        m_searchView->hide();
        m_searchView->setFixedHeight(kCollapsedHeight);
        m_searchGap->changeSize(0, kCollapsedHeight, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // A spacer's new size takes effect once its layout has been invalidated.
    if (QLayout* column = layout())
        column->invalidate();
}

// The timer is stopped first, so the delay counts from the last keystroke. The rules then decide
// from the text whether to wait, empty the list, search at once or leave the list alone.
void QVXTeamSearchPlayerViewController::textDidChange() {
    m_timer->stop();
    const TeamSearchRules::Typing typing = TeamSearchRules::playerSearchTyping(m_searchBar->text());
    m_searchBtn->setEnabled(typing.buttonEnabled);
    switch (typing.action) {
    case TeamSearchRules::Action::armTimer:
        m_timer->start();
        break;
    case TeamSearchRules::Action::clearList:
        // Before the first answer there is nothing to clear. Afterwards m_results stays set but
        // empty, and reloadResults shows the label for no results.
        if (m_results) {
            m_results->clear();
            reloadResults();
        }
        break;
    case TeamSearchRules::Action::searchNow:
        search();
        break;
    case TeamSearchRules::Action::keep:
        break;
    }
}

void QVXTeamSearchPlayerViewController::onSearchButton() {
    // The pending delay stays: it searches once more when it runs out.
    search();
}

// The rules may give no query for the present text and segment; nothing is sent then and the list
// stays as it was.
void QVXTeamSearchPlayerViewController::search() {
    const auto query =
        TeamSearchRules::playerQuery(segment() == kFriends, m_searchBar->text(), m_country->countryCode());
    if (query)
        performSearch(query->friendsOnly, query->search, query->countryCode);
}

// Holds the activity for the length of the call. A failure shows the error and leaves the former
// results in the table.
void QVXTeamSearchPlayerViewController::performSearch(bool friendsOnly, const QString& text,
                                                      const QString& countryCode) {
    const auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXTeamSearchPlayerViewController> self(this);
    TeamService(QVCore::sharedCore().coreServer())
        .searchPlayerWithSearch(
            text, friendsOnly, countryCode,
            [self, busy](const std::optional<QList<TeamPlayerPtr>>& players, const ErrorPtr& error) {
                // Ahead of the check of self, so the activity ends even when the screen was closed
                // before the answer.
                busy->release();
                if (!self)
                    return;
                if (!players) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->m_results = players;
                self->reloadResults();
            });
}

// Rebuilds the rows from m_results, where unset counts as empty. The kinds are laid in the order
// of the header labels, and fitColumns uses the same indexes: player 0, serie 1, perf 2, button 3.
// setCellWidget hands the cells over to the table.
void QVXTeamSearchPlayerViewController::reloadResults() {
    const QList<TeamPlayerPtr> players = m_results.value_or(QList<TeamPlayerPtr>());
    m_tableView->clearContents();
    m_tableView->setRowCount(int(players.size()));
    using Kind = QVXTeamSearchPlayerCell::Kind;
    for (int r = 0; r < players.size(); ++r) {
        int c = 0;
        for (const Kind kind : {Kind::player, Kind::serie, Kind::perf, Kind::button}) {
            auto* cell = new QVXTeamSearchPlayerCell(kind);
            cell->setPlayer(players.at(r));
            m_tableView->setCellWidget(r, c++, cell);
        }
        m_tableView->setRowHeight(r, kRowHeight);
    }
    m_noResultLabel->setVisible(players.isEmpty());
    // Comes after the loop because it measures the cells made there.
    fitColumns();
}

// The stretched first column follows a resize by itself; the fixed columns and the label do not.
bool QVXTeamSearchPlayerViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        // Centred across the list as wide as it is now, not across a fixed width off its right side.
        m_noResultLabel->setGeometry(0, 40, m_tableView->viewport()->width(), 30);
    }
    return QVXViewController::eventFilter(watched, event);
}

void QVXTeamSearchPlayerViewController::fitColumns() {
    // The figures keep their usual widths while the names read whole; in a narrow table they give
    // back what their own cells do not need.
    constexpr int kUsual[] = {0, 80, 170, 130};
    // The widest size hint per column over the present rows. Column 0 has a usual width of 0
    // because it stretches and is never set here.
    int need[] = {0, 0, 0, 0};
    for (int r = 0; r < m_tableView->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (const QWidget* cell = m_tableView->cellWidget(r, c); cell && cell->layout())
                need[c] = qMax(need[c], cell->layout()->sizeHint().width());
    // How far the names' need and the 80 + 170 + 130 = 380 of the other columns exceed the
    // viewport; zero or less means that they fit. With needs of 300, 60, 100 and 110 in a viewport
    // of 600, missing is 300 + 380 - 600 = 80.
    int missing = need[0] + kUsual[1] + kUsual[2] + kUsual[3] - m_tableView->viewport()->width();
    // With those numbers column 2 can spare 170 - 100 = 70 and gives it, column 1 gives the last
    // 10 of its 20 and column 3 nothing. The widths become 100, 70 and 130, which leaves 300 for
    // the names. A negative missing is bounded to 0, so a wide table keeps the usual widths. The
    // inner qMax covers a cell that needs more than its usual width. Whatever is still missing at
    // the end is taken from the names.
    for (const int c : {2, 1, 3}) {
        const int give = qBound(0, missing, qMax(0, kUsual[c] - need[c]));
        m_tableView->setColumnWidth(c, kUsual[c] - give);
        missing -= give;
    }
}

// Also runs when the selection is cleared, as in viewWillAppear, hence the test for no rows.
void QVXTeamSearchPlayerViewController::rowSelected() {
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty() || !m_results)
        return;
    // The row is used as an index into m_results, so it is checked against the list's present
    // size.
    const int row = rows.first().row();
    if (row < 0 || row >= m_results->size())
        return;
    const TeamPlayerPtr player = m_results->at(row);
    // A player without an id is listed but cannot be opened.
    if (!player || !player->playerID())
        return;
    if (MainScreen* main = mainScreenFor(this))
        main->showCDV(*player->playerID());
}

} // namespace qv
