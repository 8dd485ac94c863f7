/*
 * Runs the live home screen: it fetches events, or the matches of one event, hands them to
 * LiveHomeData and rebuilds the table from it. LiveHomeData decides how many rows a segment has,
 * what kind of cell a row is and what a click leads to, while the controller turns these answers
 * into widgets, heights and screens. Server replies arrive in eventsArrived or matchesArrived and
 * end in reloadData or failed. reloadData goes through each row's kind twice, in makeRow to show
 * it and in rowHeight to measure it, so a new cell kind needs a branch in both.
 */
#include "ui/live/QVXTVHomeViewController.h"

#include "calls/LiveService.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "session/QVCore.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/QVXTVHomeArchiveCell.h"
#include "ui/live/QVXTVHomeMatchCell.h"
#include "ui/live/QVXTVHomeTableCell.h"
#include "ui/live/QVXTVHomeUpcomingMatchCell.h"
#include "ui/live/QVXTVHomeUpcomingTransmissionCell.h"
#include "ui/shell/LiveViewerSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The viewer is created by its class name through ScreenFactory, so no header of it is needed
// here.
const QString kViewerClass = QStringLiteral("QVXTVCoreViewController");

// The measuring rows live outside any layout and are never shown.
template <typename Cell> Cell* measuring(Cell*& cell, QWidget* owner) {
    // The pointer is taken by reference, so the first call fills the caller's member and later
    // calls reuse the same cell; the owner, as parent, deletes it.
    if (!cell) {
        cell = new Cell(owner);
        cell->hide();
    }
    return cell;
}

} // namespace

// The widgets are made in initView, not here, so the widget members stay null until then.
QVXTVHomeViewController::QVXTVHomeViewController(const LiveHomeSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_data(setup.event) {}

QVXTVHomeViewController::~QVXTVHomeViewController() = default;

void QVXTVHomeViewController::registerScreen() {
    ScreenFactory::registerScreen<LiveHomeSetup>(
        kScreenClass, [](const LiveHomeSetup& setup) { return new QVXTVHomeViewController(setup); });
}

void QVXTVHomeViewController::initView() {
    PlainWidgets::paintBackground(this, Qt::white);
    addHelpButton(QStringLiteral("&q=live"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 0, 10, 0);
    // The column takes 100 of 102 parts until it reaches 820, then the side stretches take the
    // rest: of 1020 in width, 1000 remain after the margins, and 180 go to the sides.
    outer->addStretch(1);
    auto* columnWidget = new QWidget(this);
    columnWidget->setMaximumWidth(820);
    outer->addWidget(columnWidget, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 14, 0, 10);
    column->setSpacing(10);

    m_titleLabel = ScreenTitle::make(columnWidget, L(QStringLiteral("Quavindel Live")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_titleLabel);

    m_segmentedControl = new QVXTintedSegmentedControl(columnWidget);
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setColor(QVColors::red());
    // The button order sets the segment numbers that LiveHomeData is asked with: 0 for ongoing, 1
    // for coming, 2 for archives.
    for (const char* key : {"ongoingMaj", "coming", "Archives"})
        m_segmentedControl->addButtonWithTitle(L(QLatin1String(key)));
    m_segmentedControl->setSelectedIndex(0);
    m_segmentedControl->setFixedSize(420, 28);
    column->addWidget(m_segmentedControl, 0, Qt::AlignHCenter);
    if (m_data.isOneEvent()) {
        m_segmentedControl->setFixedHeight(0);
        m_segmentedControl->hide();
    }

    m_tableView = new QTableWidget(0, 1, columnWidget);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ListTable::setUp(m_tableView);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_tableView, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    column->addWidget(m_tableView, 1);

    m_noResultLabel = PlainWidgets::label(columnWidget, UIDefs::fontOfSize(18), QVColors::textOnBackground(),
                                          Qt::AlignCenter);
    m_noResultLabel->setObjectName(QStringLiteral("noResultLabel"));
    m_noResultLabel->setText(L(QStringLiteral("No results...")));
    m_noResultLabel->hide();
    column->addWidget(m_noResultLabel);
    column->addStretch(0);
}

qint64 QVXTVHomeViewController::currentSegment() const {
    // A single event has no segments to pick from and counts as segment 0, as does a screen whose
    // control is not made yet.
    return m_data.isOneEvent() || !m_segmentedControl ? 0 : m_segmentedControl->selectedIndex();
}

void QVXTVHomeViewController::viewWillAppear() {
    // The view comes first because the reply handlers use its widgets. The reload right after the
    // request shows the data already held while the answer is pending.
    loadViewIfNeeded();
    loadData();
    reloadData();
}

void QVXTVHomeViewController::viewDidAppear() {
    UsageTracker::shared().logEvent(QStringLiteral("QV Live"),
                                    {{QStringLiteral("screen"), QStringLiteral("home")}});
}

void QVXTVHomeViewController::loadData() {
    // The reply may come after the screen is gone, so the callbacks hold a QPointer and test it.
    // They release the activity token before that test, so the token is given back even when no
    // screen is left to take the answer.
    const QPointer<QVXTVHomeViewController> self(this);
    ActivityToken busy = QVXMainWindowController::wController().holdActivity();
    LiveService live(QVCore::sharedCore().coreServer());
    if (m_data.isOneEvent()) {
        live.getMatchesWithEventID(
            m_data.event()->id().value_or(QString()),
            [self, busy](const std::optional<QList<QVTVMatchPtr>>& matches, const ErrorPtr& error) mutable {
                busy.release();
                if (self)
                    self->matchesArrived(matches, error);
            });
        return;
    }
    live.qvtvGetLiveEvents([self, busy](const LiveEventsPtr& events, const ErrorPtr& error) mutable {
        busy.release();
        if (self)
            self->eventsArrived(events, error);
    });
}

void QVXTVHomeViewController::eventsArrived(const LiveEventsPtr& events, const ErrorPtr& error) {
    if (!events) {
        failed(error);
        return;
    }
    // takeLiveEvents gets the selected segment and returns the one to select; it has to be set
    // before reloadData, which reads it through currentSegment.
    m_segmentedControl->setSelectedIndex(m_data.takeLiveEvents(events, m_segmentedControl->selectedIndex()));
    reloadData();
}

void QVXTVHomeViewController::matchesArrived(const std::optional<QList<QVTVMatchPtr>>& matches,
                                             const ErrorPtr& error) {
    // A missing list means failure, while an empty one is a valid answer and simply reloads the
    // table.
    if (!matches) {
        failed(error);
        return;
    }
    m_data.takeMatches(*matches);
    reloadData();
}

void QVXTVHomeViewController::failed(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
    if (MainScreen* main = mainScreenFor(this))
        main->showHome(false);
}

void QVXTVHomeViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    reloadData();
}

void QVXTVHomeViewController::reloadData() {
    // A reload before initView has made the table has nothing to fill.
    if (!m_tableView)
        return;
    const qint64 segment = currentSegment();
    const int count = int(m_data.rowCount(segment));
    m_noResultLabel->setVisible(count == 0);
    m_tableView->clearContents();
    m_tableView->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        auto* item = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // This only affects selection: cellClicked reaches selectRow for other rows too, and
        // LiveHomeData::choose settles what happens.
        if (m_data.shouldSelect(segment, row))
            flags |= Qt::ItemIsSelectable;
        item->setFlags(flags);
        m_tableView->setItem(row, 0, item);
        m_tableView->setCellWidget(row, 0, makeRow(row));
        m_tableView->verticalHeader()->resizeSection(row, rowHeight(row));
    }
}

QWidget* QVXTVHomeViewController::makeRow(int row) {
    const qint64 segment = currentSegment();
    const LiveHomeRow element = m_data.row(segment, row);
    // With 3 rows, row 2 gives 3 >= 3 and is last, so its separator is turned off.
    const bool last = row + 1 >= m_data.rowCount(segment);
    // The cell kind must match the type held in element, since std::get throws
    // std::bad_variant_access on another type.
    switch (m_data.cell(segment, row)) {
    case LiveHomeData::Cell::match: {
        // This cell brings its own separator block, so there is no setDrawSeparator call.
        auto* cell = new QVXTVHomeMatchCell;
        const QVTVMatchPtr& match = std::get<QVTVMatchPtr>(element);
        const QVTVLiveEventPtr event = m_data.eventOfMatch(*match);
        cell->setup(*match, event.get());
        return cell;
    }
    case LiveHomeData::Cell::upcomingMatch: {
        auto* cell = new QVXTVHomeUpcomingMatchCell;
        cell->setup(*std::get<QVTVMatchPtr>(element));
        cell->setDrawSeparator(!last);
        return cell;
    }
    case LiveHomeData::Cell::table: {
        auto* cell = new QVXTVHomeTableCell;
        const QVTVMatchPtr match = m_data.matchAbove(segment, row);
        cell->setup(*std::get<QVTVTablePtr>(element), match.get());
        cell->setDrawSeparator(!last);
        return cell;
    }
    case LiveHomeData::Cell::transmission: {
        auto* cell = new QVXTVHomeUpcomingTransmissionCell;
        cell->setup(*std::get<QVTVLiveEventPtr>(element));
        cell->setDrawSeparator(!last);
        return cell;
    }
    case LiveHomeData::Cell::archive: {
        auto* cell = new QVXTVHomeArchiveCell;
        cell->setup(*std::get<QVTVLiveEventPtr>(element));
        cell->setDrawSeparator(!last);
        return cell;
    }
    case LiveHomeData::Cell::empty:
        break;
    }
    // An empty row still gets a widget, a blank one, and rowHeight gives it kDefaultRowHeight.
    return new QWidget;
}

int QVXTVHomeViewController::rowHeight(int row) {
    const qint64 segment = currentSegment();
    const LiveHomeRow element = m_data.row(segment, row);
    QWidget* cell = nullptr;
    switch (m_data.cell(segment, row)) {
    case LiveHomeData::Cell::match: {
        const QVTVMatchPtr& match = std::get<QVTVMatchPtr>(element);
        const QVTVLiveEventPtr event = m_data.eventOfMatch(*match);
        measuring(m_measureMatch, this)->setup(*match, event.get());
        cell = m_measureMatch;
        break;
    }
    case LiveHomeData::Cell::upcomingMatch:
        measuring(m_measureUpcoming, this)->setup(*std::get<QVTVMatchPtr>(element));
        cell = m_measureUpcoming;
        break;
    case LiveHomeData::Cell::table:
        // Measured without its match: the marks' colours do not change the height.
        measuring(m_measureTable, this)->setup(*std::get<QVTVTablePtr>(element), nullptr);
        cell = m_measureTable;
        break;
    case LiveHomeData::Cell::transmission:
        measuring(m_measureTransmission, this)->setup(*std::get<QVTVLiveEventPtr>(element));
        cell = m_measureTransmission;
        break;
    case LiveHomeData::Cell::archive:
        measuring(m_measureArchive, this)->setup(*std::get<QVTVLiveEventPtr>(element));
        cell = m_measureArchive;
        break;
    case LiveHomeData::Cell::empty:
        return kDefaultRowHeight;
    }
    // The branches that get here have set cell; the empty kind has already returned. The height
    // comes from the texts just put in by setup.
    return cell->sizeHint().height();
}

void QVXTVHomeViewController::selectRow(int row) {
    const LiveHomeData::Choice choice = m_data.choose(currentSegment(), row);
    switch (choice.kind) {
    case LiveHomeData::Choice::Kind::viewer: {
        QVXViewController* viewer =
            ScreenFactory::create(kViewerClass, LiveViewerSetup{choice.event, choice.table, choice.match});
        QVXMainWindowController::wController().showViewController(viewer);
        break;
    }
    case LiveHomeData::Choice::Kind::eventHome:
        // Opens this same screen class again for the chosen event; without a main screen the click
        // does nothing.
        if (MainScreen* main = mainScreenFor(this))
            main->showViewController(ScreenFactory::create(kScreenClass, LiveHomeSetup{choice.event}));
        break;
    case LiveHomeData::Choice::Kind::nothing:
        break;
    }
}

} // namespace qv
