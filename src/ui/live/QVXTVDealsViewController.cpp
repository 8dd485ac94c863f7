/*
 * Shows the deals of the followed table as a list and sends the viewer to the deal of a clicked
 * row. update asks the server, listArrived stores the answer in m_data and updateDisplay rebuilds
 * headers and rows from it, so a redraw without a fetch works on the last list received. Apart
 * from that, fitColumns runs when the viewport is resized and decides the column widths and
 * whether rows take two lines. New rows read that mode from m_stacked, and existing ones are told
 * when it changes. The selection is remembered by deal index, since rebuilding destroys the rows.
 */
#include "ui/live/QVXTVDealsViewController.h"

#include "calls/LiveService.h"
#include "live/LivePanelRules.h"
#include "live/LiveViewerCore.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/LivePanelKit.h"
#include "ui/live/LiveTableHeaderView.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVDealsCell.h"
#include "ui/shell/QVXMainWindowController.h"

#include <algorithm>
#include <cmath>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

QVXTVDealsViewController::QVXTVDealsViewController(QWidget* parent)
    : QVXTVViewController(parent) {}

QVXTVDealsViewController::~QVXTVDealsViewController() = default;

void QVXTVDealsViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new LiveTableHeaderView(this);
    m_tableview = LivePanelKit::table(this, int(kColumns.size()), kRowHeight, m_header);
    // A bar narrower than even the columns' contents scrolls to the teams' results rather than
    // cutting them off.
    m_tableview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_tableview);

    const QColor light = QVColors::lightBackground();
    const QStringList titles{L(QStringLiteral("Deal")),
                             L(QStringLiteral("Contract")),
                             L(QStringLiteral("NS")),
                             L(QStringLiteral("EW")),
                             QString(),
                             QString(),
                             QString()};
    for (int c = 0; c < kColumns.size(); ++c) {
        QVXTableHeaderCell cell(titles.at(c).trimmed());
        if (c == 2 || c == 4)
            cell.setBgColor(light);
        m_header->setHeaderCell(c, cell);
    }
    m_header->setSectionsMovable(true);
    m_header->setMinimumSectionSize(20);
    // The contract column never gets narrower than its pieces: a stretched column gave up the
    // width of the list's scroll bar, and the declarer and the lead slid over the contract's
    // picture. The last column takes what is left.
    const int contract = QVXTVDealsCell(QStringLiteral("ContractCell")).minimumSizeHint().width();
    // With a contract cell of at most 132 pixels these add up to 376: 36 + 132 + 50 + 50 + 44 + 44
    // + 20.
    m_designedWidths = {36, std::max(132, contract), 50, 50, 44, 44, 20};
    // What each column's widest content and title need, for a bar too narrow for the above.
    const QFontMetrics text(UIDefs::fontOfSize(14));
    const QFontMetrics legend(UIDefs::legendFont());
    constexpr int kCellMargins = 8;
    const auto needs = [&](const QString& widest, int column) {
        // Content and title share the column, so the wider of the two counts. An empty widest
        // text, as for the contract column, leaves the title's width.
        return std::max(text.horizontalAdvance(widest), legend.horizontalAdvance(titles.at(column))) +
               kCellMargins;
    };
    const QString score = formatGroupedInteger(2980);
    const QString result = QStringLiteral("+99");
    m_compactWidths = {needs(QStringLiteral("99"), 0),
                       std::max(contract, needs(QString(), 1)),
                       needs(score, 2),
                       needs(score, 3),
                       needs(result, 4),
                       needs(result, 5),
                       m_header->minimumSectionSize()};
    // Two lines a row: the results go under the scores, their columns away.
    QVXTVDealsCell stacked(QStringLiteral("ContractCell"));
    // Stacked before it is measured, because the minimum width follows from the layout in use.
    stacked.setStacked(true);
    const int stackedContract = stacked.minimumSizeHint().width();
    const int stackedScore = std::max(needs(score, 2), needs(result, 4));
    m_stackedWidths = {m_compactWidths[0],
                       stackedContract,
                       stackedScore,
                       stackedScore,
                       0,
                       0,
                       m_header->minimumSectionSize()};
    for (int c = 0; c < kColumns.size(); ++c)
        m_header->setSectionResizeMode(c, QHeaderView::Fixed);
    fitColumns();
    m_tableview->viewport()->installEventFilter(this);
    m_header->setStretchLastSection(true);
    connect(m_header, &QHeaderView::sectionMoved, this, &QVXTVDealsViewController::onSectionMoved);
    connect(m_tableview, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    // The cells paint their own tint, so they have to hear of a selection made by updateDisplay as
    // well as of one made by a click.
    connect(m_tableview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QVXTVDealsViewController::markSelection);
}

// Goes over all the rows, so the row that lost the selection is reset in the same pass. Cells not
// yet created while updateDisplay fills the list come back null and are skipped.
void QVXTVDealsViewController::markSelection() {
    for (int row = 0; row < m_tableview->rowCount(); ++row) {
        const bool selected = m_tableview->selectionModel()->isRowSelected(row);
        for (int c = 0; c < kColumns.size(); ++c)
            if (QVXTVDealsCell* item = cell(row, c))
                item->setRowSelected(selected);
    }
}

// Watches the viewport rather than this widget, because a vertical scroll bar that appears narrows
// the viewport alone. The event is passed on afterwards.
bool QVXTVDealsViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableview && watched == m_tableview->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QVXTVViewController::eventFilter(watched, event);
}

// The designed widths while the list has room for them (the bar of a 1280-wide window). Narrower,
// each column gives up its width in proportion to what it can spare over its content, so that the
// teams' results stay in view. A list too narrow for the contents on one line takes two lines a
// row; only one too narrow for those scrolls.
void QVXTVDealsViewController::fitColumns() {
    const int room = m_tableview->viewport()->width();
    int compact = 0;
    for (size_t c = 0; c < m_designedWidths.size(); ++c)
        compact += std::min(m_compactWidths[c], m_designedWidths[c]);
    const bool stacked = room < compact;
    std::array<int, 7> least{};
    std::array<int, 7> most = m_designedWidths;
    // Capped at the designed width, so least never exceeds most and the share below can only add
    // to it.
    for (size_t c = 0; c < least.size(); ++c)
        least[c] = std::min(stacked ? m_stackedWidths[c] : m_compactWidths[c], m_designedWidths[c]);
    if (stacked)
        most[4] = most[5] = 0;
    int lower = 0;
    int upper = 0;
    for (size_t c = 0; c < least.size(); ++c) {
        lower += least[c];
        upper += most[c];
    }
    // Zero keeps the least widths and one gives the full ones. With a lower sum of 300, an upper
    // sum of 376 and room for 338, the share is 38 / 76 = 0.5, and a column between 24 and 36 gets
    // 24 + 6 = 30. The first test avoids a division by zero when no column has anything to spare.
    const double share = upper <= lower ? 1.0 : std::clamp(double(room - lower) / (upper - lower), 0.0, 1.0);
    for (size_t c = 0; c < least.size(); ++c) {
        // Rounded down, so that rounding alone cannot push the columns past the room; the
        // stretched last one takes the lost pixels.
        const int width = least[c] + int(std::floor((most[c] - least[c]) * share));
        if (!m_header->isSectionHidden(int(c)) && m_header->sectionSize(int(c)) != width)
            m_header->resizeSection(int(c), width);
    }
    // From here on only a change of mode matters. Rows built later take m_stacked in
    // updateDisplay.
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_header->setSectionHidden(4, stacked);
    m_header->setSectionHidden(5, stacked);
    for (int row = 0; row < m_tableview->rowCount(); ++row)
        for (int c = 0; c < kColumns.size(); ++c)
            if (QVXTVDealsCell* item = cell(row, c))
                item->setStacked(stacked);
}

void QVXTVDealsViewController::viewWillAppear() {
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // Dropped first, so that appearing twice in a row does not leave each notification handled
    // twice.
    center.removeObserver(this);
    center.addObserver(kNotifQVTVReload, this, [this](const Notification&) { update(); });
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { updateDisplay(); });
    updateDisplay();
    update();
}

void QVXTVDealsViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTVDealsViewController::update() {
    loadViewIfNeeded();
    LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    if (!core || !core->table() || !core->table()->tableID())
        return;
    CoreServer& server = QVCore::sharedCore().coreServer();
    // Signed out, the call would never answer and the spinner would stay.
    if (!server.hasSession())
        return;
    ActivityOverlay::showActivityIndicator(m_tableview, QColor(), true, 0);
    // The answer may come after this panel is gone; the guarded pointer is then null and the
    // answer is dropped.
    const QPointer<QVXTVDealsViewController> self(this);
    LiveService(server).qvtvListDealsWithTableID(
        *core->table()->tableID(), [self](const QVTVTableDealsPtr& deals, const ErrorPtr& error) {
            if (self)
                self->listArrived(deals, error);
        });
}

// A failed fetch keeps the former m_data, so the old rows stay on view. The spinner goes and the
// bar's buttons are enabled either way.
void QVXTVDealsViewController::listArrived(const QVTVTableDealsPtr& deals, const ErrorPtr& error) {
    ActivityOverlay::hideActivityIndicator(m_tableview);
    if (deals)
        m_data = deals;
    else
        QVXMainWindowController::wController().handleError(error);
    updateDisplay();
    if (coreVC() && coreVC()->bar())
        coreVC()->bar()->setButtonsEnabled(true);
}

void QVXTVDealsViewController::updateDisplay() {
    loadViewIfNeeded();
    if (m_data) {
        const LivePanelRules::TeamHeaders headers =
            LivePanelRules::dealListHeaders(m_data->teamNS().get(), m_data->teamEW().get());
        const auto apply = [this](int column, const std::optional<LivePanelRules::TeamHeader>& header,
                                  std::optional<QColor> background) {
            // Without a new header the column keeps the one it has.
            if (!header)
                return;
            QVXTableHeaderCell cell(header->title, true);
            cell.setBgColor(background);
            cell.setCountryCode(header->countryCode);
            m_header->setHeaderCell(column, cell);
        };
        apply(4, headers.ns, QVColors::lightBackground());
        apply(5, headers.ew, std::nullopt);
    }

    const LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    const QVTVLiveEventType type = core && core->match() && core->match()->contest()
                                       ? core->match()->contest()->type()
                                       : QVTVLiveEventType::teams;
    const qsizetype rows = m_data ? m_data->deals().size() : 0;
    // Going through zero removes the old rows with their cell widgets, and the selection with
    // them, which is why it is set again below.
    m_tableview->setRowCount(0);
    m_tableview->setRowCount(int(rows));
    for (int row = 0; row < rows; ++row) {
        const QVTVTableDealPtr& deal = m_data->deals().at(row);
        for (int c = 0; c < kColumns.size(); ++c) {
            auto* cell = new QVXTVDealsCell(kCellIdentifiers.at(c));
            // A null deal still gets its row, with unfilled cells, so that row numbers match
            // positions in the list.
            if (deal)
                cell->fill(*deal, type);
            cell->setStacked(m_stacked);
            cell->setDrawSeparator(row != rows - 1);
            m_tableview->setCellWidget(row, c, cell);
        }
        // This is the table's own selectRow, which raises no cellClicked: the row is marked
        // without sending the viewer to the deal again. It comes after the row's cells exist, so
        // that markSelection can reach them.
        if (deal && m_selectedDeal == deal->index())
            m_tableview->selectRow(row);
    }
    m_header->viewport()->update();
    // A finished table's list is not scrolled to its end. With no table known the list counts as
    // unfinished and does scroll down.
    const bool finished = core && core->table() && core->table()->liveStatus() == QVTVStatus::finished;
    if (!finished && rows > 0)
        m_tableview->scrollToBottom();
}

QVXTVDealsCell* QVXTVDealsViewController::cell(int row, int column) const {
    return m_tableview ? qobject_cast<QVXTVDealsCell*>(m_tableview->cellWidget(row, column)) : nullptr;
}

void QVXTVDealsViewController::selectRow(int row) {
    if (!m_data || row < 0 || row >= m_tableview->rowCount() || row >= m_data->deals().size())
        return;
    const QVTVTableDealPtr& deal = m_data->deals().at(row);
    if (!deal || !coreVC())
        return;
    // Copied: clearing the board may lead to a reload of this list.
    const qint64 index = deal->index();
    // Stored before the host is called, so that a reload it sets off finds the deal to select.
    m_selectedDeal = index;
    LiveBarHost* host = coreVC();
    host->clearBids();
    host->showDeal(index);
}

bool QVXTVDealsViewController::shouldReorderColumn(int column, int toColumn) const {
    return LivePanelRules::columnMoveAllowed(column, toColumn, int(kColumns.size()));
}

void QVXTVDealsViewController::onSectionMoved(int, int oldVisualIndex, int newVisualIndex) {
    // The moveSection call below raises sectionMoved again, and m_movingBack makes that second
    // call return at once. A refused move from 6 to 2 is thus undone by one from 2 to 6.
    if (m_movingBack || shouldReorderColumn(oldVisualIndex, newVisualIndex))
        return;
    // The arrow column stays last.
    m_movingBack = true;
    m_header->moveSection(newVisualIndex, oldVisualIndex);
    m_movingBack = false;
}

} // namespace qv
