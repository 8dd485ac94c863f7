#include "ui/live/QVXTVRankingViewController.h"

#include "calls/LiveService.h"
#include "live/LivePanelRules.h"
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
#include "ui/live/LiveTableHeaderView.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVRankingCell.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

QVXTVRankingViewController::QVXTVRankingViewController(QWidget* parent)
    : QVXTVViewController(parent) {}

QVXTVRankingViewController::~QVXTVRankingViewController() = default;

void QVXTVRankingViewController::initView() {
    auto* layout = LivePanelKit::panelLayout(this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    m_btnPrev = LivePanelKit::stepButton(this, false, L(QStringLiteral("previous")));
    m_btnNext = LivePanelKit::stepButton(this, true, L(QStringLiteral("next")));
    m_titleLabel = LivePanelKit::titleField(this);
    m_titleLabel->setText(L(QStringLiteral("Ranking")));
    connect(m_btnPrev, &QPushButton::clicked, this, &QVXTVRankingViewController::onPrev);
    connect(m_btnNext, &QPushButton::clicked, this, &QVXTVRankingViewController::onNext);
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
    m_header = new LiveTableHeaderView(this);
    m_tableView = LivePanelKit::table(this, 3, kRowHeight, m_header);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_header->setHeaderCell(0, QVXTableHeaderCell(L(QStringLiteral("Rank"))));
    m_header->setHeaderCell(1, QVXTableHeaderCell(L(QStringLiteral("team"))));
    m_header->setHeaderCell(2, QVXTableHeaderCell(L(QStringLiteral("Total"))));
    m_header->setSectionResizeMode(0, QHeaderView::Fixed);
    m_header->resizeSection(0, kRankWidth);
    m_header->setSectionResizeMode(1, QHeaderView::Stretch);
    m_header->setSectionResizeMode(2, QHeaderView::Fixed);
    m_header->resizeSection(2, kTotalWidth);
    stack->addWidget(m_tableView, 0, 0);
    m_noResultLabel = LivePanelKit::titleField(this);
    m_noResultLabel->setText(L(QStringLiteral("No results...")));
    m_noResultLabel->hide();
    stack->addWidget(m_noResultLabel, 0, 0, Qt::AlignCenter);
    layout->addLayout(stack, 1);
    updateContestButtons();
}

void QVXTVRankingViewController::viewWillAppear() {
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // Dropping the old registration first keeps a single one when the panel appears twice in a
    // row; otherwise one reload notice would send two requests.
    center.removeObserver(this);
    center.addObserver(kNotifQVTVReload, this, [this](const Notification&) { update(); });
    LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    // Without a core or an event the list becomes empty, which leaves onPrev() and onNext()
    // nothing to step to.
    m_contests = core && core->event() ? core->event()->contests() : QList<QVTVContestPtr>();
    updateContestButtons();
    // A contest chosen earlier wins over the one of the followed match, so coming back to the tab
    // keeps the user's place. Selecting it again also asks for fresh rows.
    if (m_currentContest)
        selectContest(m_currentContest);
    else if (core && core->match())
        selectContest(core->match()->contest());
}

void QVXTVRankingViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXTVRankingViewController::selectContest(const QVTVContestPtr& contest) {
    loadViewIfNeeded();
    m_currentContest = contest;
    m_titleLabel->setText(contest ? contest->name().value_or(QString()) : QString());
    updateContestButtons();
    // update() sends no request for a contest without a ranking, so no answer would replace the
    // old rows. The data becomes an empty list rather than nullopt because only an empty list
    // brings up the "No results..." label.
    if (contest && !contest->rankingAvailable() && m_data) {
        // The rows of the contest shown before would read as this one's.
        m_data = QList<QVTVRankingPtr>();
        reloadRows();
        updateNoResultLabel();
    }
    update();
}

void QVXTVRankingViewController::updateContestButtons() {
    // The method is public and can run before initView() has made the buttons.
    if (!m_btnPrev)
        return;
    const LivePanelRules::StepButtons buttons =
        LivePanelRules::contestButtons(m_contests, m_currentContest.get());
    m_btnPrev->setHidden(!buttons.prevShown);
    m_btnNext->setHidden(!buttons.nextShown);
}

void QVXTVRankingViewController::update() {
    loadViewIfNeeded();
    if (!m_currentContest || !m_currentContest->rankingAvailable())
        return;
    // The request carries the followed table's id beside the contest's, so without a table there
    // is nothing to ask.
    LiveViewerCore* core = coreVC() ? coreVC()->core() : nullptr;
    if (!core || !core->table())
        return;
    CoreServer& server = QVCore::sharedCore().coreServer();
    // Signed out, the call would never answer and the spinner would stay.
    if (!server.hasSession())
        return;
    // The spinner starts after the last early return, because rankingArrived() is what takes it
    // down again.
    ActivityOverlay::showActivityIndicator(m_tableView, QColor(), true, 0);
    // The answer can come after the panel is destroyed; the QPointer is null by then and the
    // answer is dropped.
    const QPointer<QVXTVRankingViewController> self(this);
    LiveService(server).qvtvGetRankingWithContestID(
        m_currentContest->id().value_or(QString()), core->table()->tableID().value_or(QString()),
        [self](const std::optional<QList<QVTVRankingPtr>>& ranking, const ErrorPtr& error) {
            if (self)
                self->rankingArrived(ranking, error);
        });
}

// On an error m_data is left alone, so rows already on screen stay and the label is judged by
// them.
void QVXTVRankingViewController::rankingArrived(const std::optional<QList<QVTVRankingPtr>>& ranking,
                                                const ErrorPtr& error) {
    ActivityOverlay::hideActivityIndicator(m_tableView);
    if (ranking) {
        m_data = ranking;
        reloadRows();
    } else {
        QVXMainWindowController::wController().handleError(error);
    }
    updateNoResultLabel();
}

void QVXTVRankingViewController::reloadRows() {
    const qsizetype rows = m_data ? m_data->size() : 0;
    m_tableView->setRowCount(0);
    m_tableView->setRowCount(int(rows));
    for (int row = 0; row < rows; ++row) {
        const QVTVRankingPtr& ranking = m_data->at(row);
        for (int c = 0; c < kCellIdentifiers.size(); ++c) {
            auto* cell = new QVXTVRankingCell(kCellIdentifiers.at(c));
            if (ranking)
                cell->fill(*ranking);
            cell->setDrawSeparator(row != rows - 1);
            m_tableView->setCellWidget(row, c, cell);
        }
    }
    fitColumns();
}

void QVXTVRankingViewController::fitColumns() {
    // The rank and the total take what their header and widest figure need, no more, so that in a
    // small window's bar the teams' names keep the rest.
    const QFontMetrics legend(UIDefs::legendFont());
    const qsizetype rows = m_data ? m_data->size() : 0;
    for (int c : {0, 2}) {
        const QVXTableHeaderCell* header = m_header->headerCell(c);
        const QRectF probe(0, 0, 100, m_header->height());
        int width = header ? legend.horizontalAdvance(header->title()) +
                                 int(std::ceil(probe.width() - header->titleRectForBounds(probe).width()))
                           : 0;
        for (int row = 0; row < rows; ++row)
            if (QVXTVRankingCell* rankingCell = cell(row, c))
                if (QLabel* label = c == 0 ? rankingCell->rank() : rankingCell->total()) {
                    const QMargins margins = rankingCell->layout()->contentsMargins();
                    width = std::max(width, label->sizeHint().width() + margins.left() + margins.right());
                }
        m_header->resizeSection(c, std::min(width, c == 0 ? kRankWidth : kTotalWidth));
    }
}

void QVXTVRankingViewController::updateNoResultLabel() {
    // Shown only for an answer with no rows. While m_data is nullopt, nothing has arrived yet and
    // the label stays hidden.
    m_noResultLabel->setHidden(!(m_data && m_data->isEmpty()));
}

QVXTVRankingCell* QVXTVRankingViewController::cell(int row, int column) const {
    // Null before the view is loaded and for a position that holds no ranking cell.
    return m_tableView ? qobject_cast<QVXTVRankingCell*>(m_tableView->cellWidget(row, column)) : nullptr;
}

void QVXTVRankingViewController::onPrev() {
    const std::optional<qsizetype> i = LivePanelRules::indexOfContest(m_contests, m_currentContest.get());
    // The first contest has no step back: index 0 gives -1 and nothing happens, while index 2
    // selects contest 1.
    if (i && *i - 1 >= 0)
        selectContest(m_contests.at(*i - 1));
}

void QVXTVRankingViewController::onNext() {
    const std::optional<qsizetype> i = LivePanelRules::indexOfContest(m_contests, m_currentContest.get());
    // With 4 contests, index 3 gives 4, which is past the end, so the last contest stays selected.
    if (i && *i + 1 < m_contests.size())
        selectContest(m_contests.at(*i + 1));
}

} // namespace qv
