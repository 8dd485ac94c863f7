/*
 * Fills a one-column table with one cell widget per event of the queue taken from the live core,
 * and answers a selected row by replaying the table to that event. Row numbers are indexes into
 * the queue, so the two must be read together. viewWillAppear fetches the queue and starts
 * listening for window resizes; viewDidAppear fills the rows again and scrolls to the last one.
 * Every reload builds the cells anew and measures each row at the current viewport width.
 */
#include "ui/live/QVXTVDebugViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVXSelectionTableRowView.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LivePanelHost.h"
#include "ui/live/QVXTVDebugCell.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// Long values have no blanks: let them break after their separators.
QString wrappable(QString text) {
    // A zero-width space goes in after each comma: "12,34" looks the same on screen but may now
    // wrap between the comma and the 3.
    text.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
    return text;
}

} // namespace

QVXTVDebugViewController::QVXTVDebugViewController(LivePanelHost* host, QWidget* parent)
    : QVXTVViewController(parent)
    , m_host(host) {}

QVXTVDebugViewController::~QVXTVDebugViewController() {
    // The resize observer captures this, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    ConsoleLog::line(QStringLiteral("QVXTVDebugVC deinit"));
}

void QVXTVDebugViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_tableview = new QTableWidget(0, 1, this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    ListTable::setUp(m_tableview);
    m_tableview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableview->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the header could raise a small row height to the style's own minimum.
    m_tableview->verticalHeader()->setMinimumSectionSize(1);
    m_tableview->setItemDelegate(new QVXSelectionTableRowView(m_tableview));
    ViewUtils::setPaletteColor(m_tableview->viewport(), QPalette::Base, Qt::white);
    connect(m_tableview, &QTableWidget::itemSelectionChanged, this,
            &QVXTVDebugViewController::tableViewSelectionDidChange);
    // The viewport is watched rather than the table, because the cells have its width, which also
    // changes when a scroll bar comes or goes.
    m_tableview->viewport()->installEventFilter(this);
    root->addWidget(m_tableview);
}

bool QVXTVDebugViewController::eventFilter(QObject* watched, QEvent* event) {
    // Wrapped values change height with the list's width.
    if (m_tableview && watched == m_tableview->viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A change of height alone leaves the wrapping as it was, so the costly measuring of every
        // row is skipped.
        if (resize->size().width() != resize->oldSize().width())
            for (int r = 0; r < m_tableview->rowCount(); ++r)
                m_tableview->setRowHeight(r, heightOfRow(r));
    }
    return QVXViewController::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXTVDebugViewController::viewWillAppear() {
    // reloadQueue fills nothing while m_tableview is null, so the view has to exist first.
    loadViewIfNeeded();
    reloadQueue();
    auto& center = NotificationCenter::defaultCenter();
    // Removing first keeps a single observer even if the view appears twice without disappearing
    // in between.
    center.removeObserver(this, kWindowDidResize);
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
}

void QVXTVDebugViewController::viewDidAppear() {
    // Row heights depend on the viewport width, which may have changed since viewWillAppear
    // measured them.
    reloadData();
    scrollToBottom();
    if (m_host)
        m_host->setButtonsEnabled(true);
}

void QVXTVDebugViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTVDebugViewController::windowResized() {
    reloadData();
}

// ---------------------------------------------------------------------------------------------
// Rows

void QVXTVDebugViewController::reloadQueue() {
    // The host, its core, the followed table and the table's id may each be absent; any gap leads
    // to an empty queue and so to no rows.
    LiveViewerCore* core = m_host ? m_host->core() : nullptr;
    // Without a table to follow the list stays empty.
    if (core && core->table() && core->table()->tableID())
        m_queue = core->coreData().queueForTable(*core->table()->tableID());
    else
        m_queue.reset();
    reloadData();
    scrollToBottom();
}

int QVXTVDebugViewController::numberOfRows() const {
    // Reads the queue as it is now. The table widget's own row count follows only at the next
    // reloadData, so the two can differ in between.
    return m_queue ? int(m_queue->events().size()) : 0;
}

// Gives back a new cell without a parent, which the caller must own: setCellWidget takes it over
// in reloadData, a unique_ptr holds it in heightOfRow. A row outside the queue yields a blank
// cell, never null.
QVXTVDebugCell* QVXTVDebugViewController::makeCell(int row) const {
    auto* cell = new QVXTVDebugCell;
    if (!m_queue || row < 0 || row >= m_queue->events().size())
        return cell;
    const QVTVGameEventPtr& event = m_queue->events().at(row);
    cell->l1()->setText(QString::number(event->Id()));
    cell->l2()->setText(wrappable(event->shortDescription()));
    return cell;
}

// Builds a throwaway cell just to measure it. The width is at least 100, so a viewport still 40
// wide is measured as 100 and does not give an absurdly tall row; the height is at least 1.
int QVXTVDebugViewController::heightOfRow(int row) const {
    std::unique_ptr<QVXTVDebugCell> cell(makeCell(row));
    const int width = m_tableview ? m_tableview->viewport()->width() : 300;
    return std::max(1, cell->heightForWidth(std::max(width, 100)));
}

QVXTVDebugCell* QVXTVDebugViewController::cellAt(int row) const {
    return m_tableview ? qobject_cast<QVXTVDebugCell*>(m_tableview->cellWidget(row, 0)) : nullptr;
}

void QVXTVDebugViewController::reloadData() {
    if (!m_tableview)
        return;
    // Clearing the contents drops the selection too. With signals blocked, that does not reach
    // tableViewSelectionDidChange and start a replay in the middle of a rebuild.
    const QSignalBlocker quiet(m_tableview);
    m_tableview->clearContents();
    m_tableview->setRowCount(numberOfRows());
    for (int r = 0; r < m_tableview->rowCount(); ++r) {
        m_tableview->setCellWidget(r, 0, makeCell(r));
        m_tableview->setRowHeight(r, heightOfRow(r));
    }
}

void QVXTVDebugViewController::scrollToBottom() {
    if (!m_tableview || m_tableview->rowCount() == 0)
        return;
    m_tableview->scrollToBottom();
}

void QVXTVDebugViewController::tableViewSelectionDidChange() {
    const QList<QTableWidgetSelectionRange> ranges = m_tableview->selectedRanges();
    // An empty selection gives -1, which the check below turns away.
    const int row = ranges.isEmpty() ? -1 : ranges.first().topRow();
    if (row < 0 || row >= m_tableview->rowCount())
        return;
    ConsoleLog::line(QString::number(row));
    LiveViewerCore* core = m_host ? m_host->core() : nullptr;
    // The row is checked against the queue as well as the table, since the queue may have changed
    // after the last reload.
    if (!m_queue || row >= m_queue->events().size() || !core || !core->table() || !core->table()->tableID())
        return;
    // Copied out of the list, so that the value does not hang on the list while the core is at
    // work.
    const QVTVGameEventPtr event = m_queue->events().at(row);
    // Live mode ends before the earlier state is shown; the navigation buttons are refreshed last,
    // once that state is in place.
    core->setLive(false);
    const GameStatePtr state = core->replayState(*core->table()->tableID(), 0, event->Id());
    core->displayState(state);
    core->updateNavigationButtons();
}

} // namespace qv
