/*
 * Shows the results of one deal and lets the user step to its neighbours or open a listed table.
 * refresh() fetches the results for the followed table and resultsArrived() keeps them in m_data,
 * so stepping between deals needs no further request. From there showDeal() picks one deal,
 * buildData() flattens it into m_allDatas, and reloadRows() draws one table row per entry. Row
 * numbers and list indexes are therefore the same, which selectRow() relies on to turn a click
 * into a table to load.
 */
#include "ui/live/QVXTVResultsViewController.h"

#include "calls/LiveService.h"
#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/LivePanelKit.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVHeaderResultCell.h"
#include "ui/live/QVXTVResultCell.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

QVXTVResultsViewController::QVXTVResultsViewController(QWidget* parent)
    : QVXTVViewController(parent) {}

QVXTVResultsViewController::~QVXTVResultsViewController() = default;

void QVXTVResultsViewController::initView() {
    auto* layout = LivePanelKit::panelLayout(this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    m_btnPrev = LivePanelKit::stepButton(this, false, L(QStringLiteral("previous")));
    m_btnNext = LivePanelKit::stepButton(this, true, L(QStringLiteral("next")));
    connect(m_btnPrev, &QPushButton::clicked, this, &QVXTVResultsViewController::onPrev);
    connect(m_btnNext, &QPushButton::clicked, this, &QVXTVResultsViewController::onNext);
    m_titleLabel = LivePanelKit::titleField(this);
    top->addWidget(m_btnPrev);
    top->addWidget(m_titleLabel, 1);
    top->addWidget(m_btnNext);
    layout->addLayout(top);
    auto* separator = new QWidget(this);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette line = separator->palette();
    line.setColor(QPalette::Window, QVColors::outlineGrey());
    separator->setPalette(line);
    layout->addWidget(separator);

    auto* stack = new QGridLayout;
    m_tableview = LivePanelKit::table(this, 1, kRowHeight, nullptr);
    m_tableview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_tableview, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    stack->addWidget(m_tableview, 0, 0);
    m_noResult = LivePanelKit::titleField(this);
    m_noResult->setText(L(QStringLiteral("No results...")));
    m_noResult->hide();
    stack->addWidget(m_noResult, 0, 0, Qt::AlignCenter);
    layout->addLayout(stack, 1);
    // With no data yet this gives zero rows, so the panel starts with the "No results..." label in
    // view.
    reloadRows();
    updateNavigation();
}

void QVXTVResultsViewController::viewWillAppear() {
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // Clears any earlier registration, so that a reload notice leads to one refresh however often
    // the panel has appeared.
    center.removeObserver(this);
    center.addObserver(kNotifQVTVReload, this, [this](const Notification&) { refresh(); });
    // The viewer may have moved to another deal while the panel was hidden, and the step buttons
    // depend on that deal. They are set right away instead of waiting for the answer.
    updateNavigation();
    refresh();
}

void QVXTVResultsViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The deal the viewer is at, or nullopt when there is no core, no state or no deal in it. It helps
// choose the deal to show and decides how far the step buttons go.
std::optional<qint64> QVXTVResultsViewController::viewerDeal() const {
    LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    if (!core || !core->coreData().state() || !core->coreData().state()->deal)
        return std::nullopt;
    return core->coreData().state()->deal->dealIndex();
}

void QVXTVResultsViewController::refresh() {
    loadViewIfNeeded();
    LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    // The table id is dereferenced for the request below, so it must be present here.
    if (!core || !core->table() || !core->table()->tableID())
        return;
    CoreServer& server = QVCore::sharedCore().coreServer();
    // Signed out, the call would never answer and the spinner would stay.
    if (!server.hasSession())
        return;
    // Started only once a request is certain to go out, because resultsArrived() is what removes
    // the spinner.
    ActivityOverlay::showActivityIndicator(m_tableview, QColor(), true, 0);
    // Guards against an answer that arrives after the panel is gone.
    const QPointer<QVXTVResultsViewController> self(this);
    LiveService(server).qvtvGetDealsResultsWithTableID(
        *core->table()->tableID(), [self](const QVTVDealResultsPtr& results, const ErrorPtr& error) {
            if (self)
                self->resultsArrived(results, error);
        });
}

void QVXTVResultsViewController::resultsArrived(const QVTVDealResultsPtr& results, const ErrorPtr& error) {
    ActivityOverlay::hideActivityIndicator(m_tableview);
    if (results) {
        m_data = results;
        // m_dealIndex is still -1 before the first answer, so the viewer's deal is passed along as
        // the other candidate.
        showDeal(LivePanelRules::dealToShow(m_dealIndex, viewerDeal()));
    } else {
        QVXMainWindowController::wController().handleError(error);
    }
    // Runs after an error too, so a failed request does not leave the buttons of the bar disabled.
    if (coreVC() && coreVC()->bar())
        coreVC()->bar()->setButtonsEnabled(true);
}

// The order matters: buildData() reads m_dealResult, reloadRows() reads the list it builds, and
// updateNavigation() reads m_dealIndex. The index and the title are set even when the deal has no
// result, so the panel still names the deal it stands on.
void QVXTVResultsViewController::showDeal(qint64 dealIndex) {
    loadViewIfNeeded();
    m_dealIndex = dealIndex;
    m_titleLabel->setText(L(QStringLiteral("Deal")) + QLatin1Char(' ') + QString::number(dealIndex));
    m_dealResult = m_data ? m_data->result(dealIndex) : nullptr;
    buildData();
    reloadRows();
    updateNavigation();
}

void QVXTVResultsViewController::updateNavigation() {
    if (!m_btnPrev)
        return;
    const LivePanelRules::StepButtons buttons =
        LivePanelRules::resultButtons(m_data.get(), m_dealIndex, viewerDeal());
    m_btnPrev->setHidden(!buttons.prevShown);
    m_btnNext->setHidden(!buttons.nextShown);
}

void QVXTVResultsViewController::buildData() {
    m_allDatas = LivePanelRules::flatten(m_dealResult.get());
}

std::optional<QString> QVXTVResultsViewController::tableIDOfRow(int row) const {
    return LivePanelRules::tableIDOfRow(m_allDatas, row);
}

void QVXTVResultsViewController::reloadRows() {
    const int rows = int(m_allDatas.size());
    // Emptying the table first discards the old cell widgets; a header cell could otherwise stay
    // where a result cell belongs.
    m_tableview->setRowCount(0);
    m_tableview->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const LivePanelRules::ResultRow& item = m_allDatas.at(row);
        // An entry is either a match, drawn as a header row, or a table, drawn as a result row;
        // the type held by the variant picks the cell class.
        if (const auto* match = std::get_if<QVTVMatchDealResultPtr>(&item)) {
            auto* cell = new QVXTVHeaderResultCell;
            cell->setup(**match);
            m_tableview->setCellWidget(row, 0, cell);
        } else if (const auto* table = std::get_if<QVTVTableDealResultPtr>(&item)) {
            auto* cell = new QVXTVResultCell;
            cell->setup(**table);
            // Only the very last row goes without a line: of 6 rows, that is row 5. Header cells
            // are not given this setting.
            cell->setDrawSeparator(row + 1 != rows);
            m_tableview->setCellWidget(row, 0, cell);
        }
    }
    // An empty table takes the light panel colour behind the label, and turns white again as soon
    // as there are rows.
    m_noResult->setHidden(rows > 0);
    QPalette palette = m_tableview->palette();
    palette.setColor(QPalette::Base, rows > 0 ? QColor(Qt::white) : QVColors::lightBackground());
    m_tableview->setPalette(palette);
}

void QVXTVResultsViewController::onPrev() {
    // -1 means no deal has been shown yet, so there is nothing to step from. The ends of the range
    // are not checked here: updateNavigation() keeps them by hiding the button.
    if (m_dealIndex != -1)
        showDeal(m_dealIndex - 1);
}

void QVXTVResultsViewController::onNext() {
    if (m_dealIndex != -1)
        showDeal(m_dealIndex + 1);
}

void QVXTVResultsViewController::selectRow(int row) {
    // The row comes from the view or from a direct caller, so it is checked against the list
    // before it is used as an index.
    if (row < 0 || row >= m_allDatas.size())
        return;
    // A header row stands for a whole match, not one table, so the click only has its highlight
    // removed.
    if (std::holds_alternative<QVTVMatchDealResultPtr>(m_allDatas.at(row))) {
        m_tableview->clearSelection();
        return;
    }
    const std::optional<QString> tableID = tableIDOfRow(row);
    if (!tableID || tableID->isEmpty() || !m_dealResult || !coreVC())
        return;
    // The shown deal goes along with the table id, so the viewer opens the other table at the deal
    // the user was comparing.
    coreVC()->loadTable(*tableID, m_dealResult->dealIndex());
}

} // namespace qv
