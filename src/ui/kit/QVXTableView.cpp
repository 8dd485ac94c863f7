/*
 * Shows one window of a long list as table rows and puts a widget into each cell of a row when
 * that row comes into view. Signals from the window start reloads, header updates and scrolling
 * here, while scroll positions travel back to it so that it can page at the edges. A reload resets
 * the model and forgets which rows were built, then the visible ones are built again; scrolling
 * and resizing build whatever they uncover. The set of built rows and the reloading flag tie these
 * paths together. Set up the locator first, then columns and keys.
 */
#include "ui/kit/QVXTableView.h"

#include "ui/kit/QVXScroller.h"

#include "platform/NotificationCenter.h"
#include "shell/RecordRowLocator.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/PagedTableCell.h"
#include "ui/kit/PagedTableModel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXTableHeaderView.h"
#include "ui/kit/QVXTableRowView.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/kit/UINotifications.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace qv {

// The helpers get this view or its viewport as parent, so Qt deletes them with it. The order in
// the body matters: the scroll bar and the model must be in place before the connections at the
// end, because those attach to the current scroll bar and to the selection model that setModel
// creates.
QVXTableView::QVXTableView(QWidget* parent)
    : QTableView(parent)
    , m_window(new PagedWindow(this))
    , m_model(new PagedTableModel(m_window, this))
    , m_header(new QVXTableHeaderView(this))
    , m_rowView(new QVXTableRowView(this))
    , m_noResult(new NoResultViewX(viewport())) {
    setVerticalScrollBar(new QVXScroller(Qt::Vertical, this));
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_rowView);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_noResult->hide();

    // The delegate is looked up at each question, so one set later is still asked; with no
    // delegate every row may be selected.
    m_model->setSelectionGate(
        [this](qint64 row) { return !m_delegate || m_delegate->shouldSelectRow(this, row); });
    connect(m_window, &PagedWindow::reloadRequested, this, &QVXTableView::reloadData);
    connect(m_window, &PagedWindow::headerUpdateRequested, this, &QVXTableView::updateTableHeaderView);
    connect(m_window, &PagedWindow::overlayRequested, this, [this](bool shown) {
        if (shown)
            showActivityIndicator();
        else
            hideActivityIndicator();
    });
    connect(m_window, &PagedWindow::scrollRequested, this, &QVXTableView::scrollRowTo);
    connect(m_window, &PagedWindow::didLoadResult, this, [this](const QVariant& info, const QString& key) {
        if (m_delegate)
            m_delegate->didLoadResult(info, key);
    });
    connect(m_window, &PagedWindow::loadFinished, this, &QVXTableView::pageAfterLoad);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QVXTableView::viewDidScroll);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateSelectedCells();
        if (m_delegate)
            m_delegate->tableViewSelectionDidChange(this);
    });
}

QVXTableView::~QVXTableView() = default;

// The locator is shared with the window and also supplies the player's ID. A null one is replaced
// first, since it is dereferenced right after.
void QVXTableView::initialize(std::shared_ptr<RowLocator> locator) {
    if (!locator)
        locator = std::make_shared<RecordRowLocator>();
    m_window->setRowLocator(locator);
    m_window->setMyPlayerID(locator->myPlayerID());
    m_window->setNumResultLoad(100);
    m_window->setOverlap(20);
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { updateTableHeaderView(); });
}

// Reaches only a RecordRowLocator; with any other kind the cast gives null and the call does
// nothing. Call it after initialize, which installs a new locator that would not know a team set
// earlier.
void QVXTableView::setMyTeamID(const QString& teamID) {
    if (auto* locator = dynamic_cast<RecordRowLocator*>(m_window->rowLocator().get()))
        locator->setMyTeamID(teamID);
}

// The model needs the new identifiers first, because the widths and the rebuilt cells are both
// worked out from its column list.
void QVXTableView::setColumnIdentifiers(const QStringList& identifiers) {
    m_model->setColumnIdentifiers(identifiers);
    applyColumnWidths();
    reloadData();
}

QStringList QVXTableView::columnIdentifiers() const {
    return m_model->columnIdentifiers();
}

// Gives -1 for an identifier that is not among the columns.
int QVXTableView::columnForIdentifier(const QString& identifier) const {
    return int(m_model->columnIdentifiers().indexOf(identifier));
}

// A second factory for the same identifier replaces the first; cells already made stay until a
// reload.
void QVXTableView::registerCell(const QString& cellIdentifier, CellFactory factory) {
    m_factories.insert(cellIdentifier, std::move(factory));
}

// Only stores the range. It takes effect at the next applyColumnWidths, which a resize or new
// column identifiers bring about.
void QVXTableView::setColumnWidthRange(const QString& identifier, int min, int max) {
    m_widthRanges.insert(identifier, {min, max});
}

// Starts each column at its minimum and deals out the spare width in rounds. With a 500 wide
// viewport, three minimums of 100 and a maximum of 150 on the first, 200 is spare: round one adds
// 50, 67 and 66, round two shares the remaining 17 as 9 and 8, giving 150, 176 and 174.
void QVXTableView::applyColumnWidths() {
    const QStringList columns = m_model->columnIdentifiers();
    if (columns.isEmpty())
        return;
    QList<int> widths;
    int used = 0;
    for (const QString& c : columns) {
        // A column without a range counts as minimum 0 and no maximum, so it lives from the spare
        // width alone.
        const int min = m_widthRanges.value(c, {0, -1}).first;
        widths.append(min);
        used += min;
    }
    // Minimums wider than the viewport leave nothing to share, and the columns then keep their
    // minimums and run past the right edge.
    int extra = std::max(0, viewport()->width() - used);
    // The room left is shared evenly by the columns that can still grow, as a uniform resize does;
    // a capped column gives its unused share back to the others.
    for (int round = 0; round < columns.size() && extra > 0; ++round) {
        QList<int> open;
        for (int i = 0; i < columns.size(); ++i) {
            const int max = m_widthRanges.value(columns.at(i), {0, -1}).second;
            if (max < 0 || widths.at(i) < max)
                open.append(i);
        }
        // Every column is at its maximum, so the rest of the width stays empty. Otherwise a round
        // either uses up the spare width or caps at least one column, which is why as many rounds
        // as columns are enough.
        if (open.isEmpty())
            break;
        const int share = extra / int(open.size());
        // The pixels that do not divide evenly go one each to the first open columns.
        int remainder = extra % int(open.size());
        for (int i : open) {
            const int max = m_widthRanges.value(columns.at(i), {0, -1}).second;
            int add = share + (remainder > 0 ? 1 : 0);
            remainder = std::max(0, remainder - 1);
            if (max >= 0)
                add = std::min(add, max - widths.at(i));
            widths[i] += add;
            extra -= add;
        }
    }
    for (int i = 0; i < columns.size(); ++i)
        m_header->resizeSection(i, widths.at(i));
}

void QVXTableView::addKey(const QString& key, const QHash<QString, QString>& cellIdentifiers,
                          const std::optional<QHash<QString, QString>>& columnLegends,
                          const QString& noResultText, const QColor& color) {
    m_window->addKey(key, cellIdentifiers, columnLegends, noResultText);
    m_noResultColors.insert(key, color);
}

void QVXTableView::setLoadingBlock(PagedWindow::LoadingBlock block, const QString& key) {
    m_window->setLoadingBlock(std::move(block), key);
}

void QVXTableView::setLoadingBlock(const PagedWindow::LoadingBlock& block, const QStringList& keys) {
    m_window->setLoadingBlock(block, keys);
}

void QVXTableView::selectKey(const QString& key) {
    m_window->selectKey(key);
}

void QVXTableView::clearKey(const QString& key) {
    m_window->clearKey(key);
}

// For a key that is not current the text is only stored; reloadData reads it once that key is
// shown.
void QVXTableView::updateNoResultText(const QString& text, const QString& key) {
    m_window->setNoResultText(key, text);
    if (key == getKey())
        reloadData();
}

// The view is a child of the viewport without a layout, so its geometry is set by hand. Without a
// current key it stays hidden whatever is asked.
void QVXTableView::setBackgroundViewVisible(bool visible) {
    m_noResult->setGeometry(viewport()->rect());
    m_noResult->setVisible(visible && !getKey().isEmpty());
}

void QVXTableView::loadForKey(const QString&, qint64 offset, qint64 num, qint64 scrollIndex, int position) {
    m_window->load(offset, num, scrollIndex, position);
}

void QVXTableView::replaceValuesForKey(const QString& key, const QVariantList& items) {
    m_window->replaceValues(key, items);
}

void QVXTableView::replaceValuesForKey(const QString& key, const QVariantList& items, qint64 offset,
                                       qint64 total) {
    m_window->replaceValues(key, items, offset, total);
}

// Rows are filled by the item delegate at paint time, so a repaint is enough and no cell has to be
// rebuilt.
void QVXTableView::setSelectionColor(const QColor& color) {
    m_selectionColor = color;
    m_rowView->setSelectionColor(color);
    viewport()->update();
}

void QVXTableView::setDefaultRowHeight(int height) {
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    reloadData();
}

void QVXTableView::reloadData() {
    // Resetting the model and updating geometries can move the scroll bar and so lead back here
    // through the window. Such a nested call is dropped, not queued.
    if (m_reloading)
        return;
    m_reloading = true;
    // A reset destroys the index widgets; they are made again for the rows that show.
    m_model->reload();
    // Must follow the reset: a row still listed here would be skipped by buildVisibleCells and
    // stay without its widgets.
    m_builtRows.clear();
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_window->isLoadingRow(row))
            verticalHeader()->resizeSection(row, kLoadingRowHeight);
    // A key without a stored colour keeps the colour that was last applied.
    const QString key = getKey();
    m_noResult->message()->setText(m_window->noResultText(key));
    if (m_noResultColors.contains(key)) {
        QPalette pal = m_noResult->message()->palette();
        pal.setColor(QPalette::WindowText, m_noResultColors.value(key));
        m_noResult->message()->setPalette(pal);
    }
    m_noResult->setGeometry(viewport()->rect());
    m_noResult->setVisible(m_window->showsNoResult() && !key.isEmpty());
    // Brings the scroll range in line with the new rows, including the taller loading rows sized
    // above, before the visible rows are looked up.
    updateGeometries();
    // Cleared before the build, because buildVisibleCells returns at once while the flag is set.
    m_reloading = false;
    buildVisibleCells();
}

// The cell has no parent yet; setIndexWidget hands it to the view, which deletes it at the next
// reset.
QWidget* QVXTableView::loadingCell() {
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), cell);
    spinner->setObjectName(QStringLiteral("loadingSpinner"));
    spinner->setFixedSize(kSpinnerSide, kSpinnerSide);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->startAnimating();
    return cell;
}

int QVXTableView::lastVisibleRow() const {
    return rowAt(viewport()->height() - 1);
}

QWidget* QVXTableView::cellAt(int row, int column) const {
    return indexWidget(m_model->index(row, column));
}

// In content coordinates, independent of scrolling: a row 20 pixels above the viewport's top at
// scroll value 100 has y 80. This relies on the bar counting pixels, as ScrollPerPixel sets it.
QRect QVXTableView::rowRect(int row) const {
    return QRect(0, rowViewportPosition(row) + verticalScrollBar()->value(), viewport()->width(),
                 QTableView::rowHeight(row));
}

// Runs on every scroll step, so rows already in m_builtRows are passed over and only newly
// uncovered ones cost anything.
void QVXTableView::buildVisibleCells() {
    const int rows = m_model->rowCount();
    if (rows == 0 || m_reloading)
        return;
    const QStringList columns = m_model->columnIdentifiers();
    const int first = std::max(0, rowAt(0));
    const int lastVisible = lastVisibleRow();
    // No row at the bottom edge means the rows end above it, so the build goes through to the last
    // one.
    const int last = lastVisible < 0 ? rows - 1 : lastVisible;
    const QString key = getKey();
    const QHash<QString, QString> identifiers = m_window->cellIdentifiers(key);
    const bool prev = m_window->hasPrevResults();
    const QVariantList window = m_window->valuesForKey(key);
    bool built = false;
    for (int row = first; row <= last; ++row) {
        if (m_builtRows.contains(row))
            continue;
        // Marked before any cell is made, so a row that ends up with no widget is not tried again
        // until a reload.
        m_builtRows.insert(row);
        built = true;
        if (m_window->isLoadingRow(row)) {
            const int column = columns.indexOf(kSpinnerColumn);
            if (column >= 0)
                setIndexWidget(m_model->index(row, column), loadingCell());
            continue;
        }
        // A loading row on top shifts the items down by one: table row 5 then shows window item 4.
        // Without it, row and item numbers agree.
        const qint64 p = prev ? row - 1 : row;
        if (p < 0 || p >= window.size())
            continue;
        for (int column = 0; column < columns.size(); ++column) {
            const QString id = identifiers.value(columns.at(column));
            const auto factory = m_factories.constFind(id);
            // A column with no registered factory for this key stays empty, and the others are
            // still built.
            if (factory == m_factories.cend())
                continue;
            QWidget* cell = (*factory)();
            if (!cell)
                continue;
            if (m_dataSource)
                m_dataSource->configureCell(cell, window.at(p), key, columns.at(column), p, this);
            // The first row gets no separator, as the line runs along a row's top edge. Widgets
            // that are not a PagedTableCell are left as they are.
            if (auto* paged = dynamic_cast<PagedTableCell*>(cell))
                paged->setDontDrawSeparator(row == 0);
            setIndexWidget(m_model->index(row, column), cell);
        }
    }
    // New cells have missed earlier selection signals, so they get their state here; a selected
    // row scrolled into view shows as selected.
    updateSelectedCells();
    // The delegate hears of it only when this pass took in a new row, not on each scroll step.
    if (built && m_delegate)
        m_delegate->allCellsLoaded();
}

void QVXTableView::updateSelectedCells() {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    QSet<int> rows;
    for (const QModelIndex& i : selected)
        rows.insert(i.row());
    // Unbuilt rows have no widgets to tell. An empty cell gives null, which the cast passes
    // through.
    for (int row : std::as_const(m_builtRows))
        for (int column = 0; column < m_model->columnCount(); ++column)
            if (auto* paged = dynamic_cast<PagedTableCell*>(cellAt(row, column)))
                paged->setRowSelected(rows.contains(row));
}

void QVXTableView::showActivityIndicator() {
    ActivityOverlay::showActivityIndicator(this, QVColors::orange(), false, 1, viewport());
}

void QVXTableView::hideActivityIndicator() {
    ActivityOverlay::hideActivityIndicator(viewport());
}

// The header shows only if the current key has legends. Its height or visibility changes the room
// left for rows, hence the geometry update at the end.
void QVXTableView::updateTableHeaderView() {
    const bool legends = !m_window->columnLegends(getKey()).isEmpty();
    m_header->setVisible(legends);
    if (legends) {
        m_header->setFixedHeight(std::max(1, m_header->legendsHeight()));
        m_header->viewport()->update();
    }
    updateGeometries();
}

void QVXTableView::scrollRowTo(qint64 row, int position) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The row position and the bar's maximum used below must reflect the current rows and header,
    // or the target could be cut to an old range.
    updateGeometries();
    const QRect r = rowRect(int(row));
    int target = int(PagedWindow::scrollTarget(r.y(), r.height(), viewport()->height(), position));
    // A row cut near its edge would leave a sliver of itself under the header: the centred row moves
    // by less than half a row so that the first row shows whole.
    if (position == PagedWindow::Centre && target > 0) {
        const int offset = verticalScrollBar()->value();
        const int first = rowAt(target - offset);
        if (first >= 0) {
            const int top = rowViewportPosition(first) + offset;
            const int height = QTableView::rowHeight(first);
            // With 40 pixel rows, a target of 130 lies 10 into the row at 120 and moves back to
            // 120; a target of 150 lies 30 into it and moves on to 160. The maximum caps the move
            // down.
            target = std::min(target - top < height / 2 ? top : top + height, verticalScrollBar()->maximum());
        }
    }
    verticalScrollBar()->setValue(target);
}

// Both edges are reported at once when all rows fit, since the bar's minimum and maximum are then
// equal.
void QVXTableView::viewDidScroll() {
    QScrollBar* bar = verticalScrollBar();
    m_window->pageAtEdges(bar->value() == bar->minimum(), bar->value() == bar->maximum());
}

void QVXTableView::pageAfterLoad(const QString& key, bool edgeMoved) {
    // Qt reports no scroll when nothing moves, so a window shorter than the view asks again here;
    // only when the edge moved, or a server whose total exceeds its rows would be asked forever.
    if (edgeMoved && key == getKey())
        viewDidScroll();
}

// The order counts: widths and header follow the new viewport first, then cells are built for the
// rows it uncovers, and last the edges are checked, because a taller view can reach the end
// without any scrolling.
void QVXTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyColumnWidths();
    m_noResult->setGeometry(viewport()->rect());
    updateTableHeaderView();
    buildVisibleCells();
    viewDidScroll();
}

// The base class moves the contents first, so that rowAt finds the rows at their new places.
void QVXTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    buildVisibleCells();
}

QSize QVXTableView::sizeHint() const {
    return {600, 400};
}

} // namespace qv
