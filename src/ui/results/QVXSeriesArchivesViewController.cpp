/*
 * Shows the player's series tournaments grouped by period and loads them page by page. Appearing
 * starts a new visit and requests offset 0; pageArrived appends the answer to m_rawDatas, regroups
 * it into m_sortedDatas, flattens that into m_rows and refills the table. checkEndOfList then
 * requests the next page if the rows do not fill the view or the scroll bar stands at its end, so
 * short pages chain until the view is full or nothing is left. Clicking a tournament opens its
 * last played deal, or starts play if it has none.
 */
#include "ui/results/QVXSeriesArchivesViewController.h"

#include "calls/ResultService.h"
#include "platform/Localization.h"
#include "results/DateSkeleton.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/QVXSeriesArchivesCell.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* legend(QWidget* parent, const QString& key, Qt::Alignment alignment) {
    auto* label = new QLabel(L(key), parent);
    label->setFont(UIDefs::legendFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
    return label;
}

} // namespace

QVXSeriesArchivesViewController::QVXSeriesArchivesViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXSeriesArchivesViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXSeriesArchivesViewController; });
}

void QVXSeriesArchivesViewController::initView() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 0, 10, 0);
    outer->addStretch(1);
    auto* columnWidget = new QWidget(this);
    columnWidget->setMaximumWidth(800);
    // With stretches of 1, 100 and 1 the column takes nearly the whole width of a narrow window;
    // once it reaches its 800 maximum, the two outer stretches share the rest and keep it centred.
    outer->addWidget(columnWidget, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 14, 0, 10);
    column->setSpacing(8);

    m_titleLabel = ScreenTitle::make(columnWidget, L(QStringLiteral("VosDerniersTournois")));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    column->addWidget(m_titleLabel);

    auto* legends = new QHBoxLayout;
    // The legends repeat the geometry of the cells: 64 is the cell's left margin of 16, the 36
    // badge and a gap of 12, so the date legend starts where the dates do. The fixed widths of 120
    // and 160 below match the cell's result and rank labels and have to change with them.
    legends->setContentsMargins(64, 0, 58, 0);
    legends->setSpacing(12);
    QLabel* date = legend(columnWidget, QStringLiteral("date"), Qt::AlignLeft);
    QLabel* result = legend(columnWidget, QStringLiteral("Result"), Qt::AlignRight);
    QLabel* rank = legend(columnWidget, QStringLiteral("Rank"), Qt::AlignRight);
    date->setObjectName(QStringLiteral("lgdDate"));
    result->setObjectName(QStringLiteral("lgdResult"));
    rank->setObjectName(QStringLiteral("lgdRank"));
    result->setFixedWidth(120);
    rank->setFixedWidth(160);
    legends->addWidget(date, 1);
    legends->addWidget(result);
    legends->addWidget(rank);
    column->addLayout(legends);

    m_tableView = new QTableWidget(0, 1, columnWidget);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    ListTable::setUp(m_tableView);
    // checkEndOfList multiplies the row count by kRowHeight to measure the content, so the rows
    // must really have this height.
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_tableView, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QVXSeriesArchivesViewController::checkEndOfList);

    m_noResult = new QLabel(L(QStringLiteral("No archives available...")), columnWidget);
    m_noResult->setObjectName(QStringLiteral("noResult"));
    m_noResult->setFont(UIDefs::fontOfSize(16));
    m_noResult->setAlignment(Qt::AlignCenter);
    QPalette green = m_noResult->palette();
    green.setColor(QPalette::WindowText, QVColors::green());
    m_noResult->setPalette(green);
    m_noResult->hide();
    // An empty page's notice reads under the legends, not at the screen's foot below the list.
    column->addWidget(m_noResult);
    column->addWidget(m_tableView, 1);

    m_activityIndicator = new QVXActivityIndicator(columnWidget);
    m_activityIndicator->setObjectName(QStringLiteral("activityIndicator"));
    m_activityIndicator->setFixedSize(30, 30);
    column->addWidget(m_activityIndicator, 0, Qt::AlignHCenter);
}

void QVXSeriesArchivesViewController::viewWillAppear() {
    loadViewIfNeeded();
    // Answers to requests of an earlier visit carry the old number and are dropped in pageArrived.
    // The rows already in the table stay until the first page of this visit replaces them.
    ++m_visit;
    m_rawDatas.reset();
    loadArchives(0);
}

void QVXSeriesArchivesViewController::loadArchives(qint64 offset) {
    // Blocks checkEndOfList until the answer is handled, so that scrolling cannot request the same
    // page twice.
    m_loading = true;
    m_activityIndicator->show();
    m_activityIndicator->startAnimating();
    const QPointer<QVXSeriesArchivesViewController> self(this);
    const quint64 visit = m_visit;
    ResultService(QVCore::sharedCore().coreServer())
        .getTournamentArchivesWithCategoryID(
            kSeriesCategory, offset, kPageSize, std::nullopt,
            [self, visit](const std::optional<Archives>& page, const ErrorPtr& error) {
                if (self)
                    self->pageArrived(page, error, visit);
            });
}

void QVXSeriesArchivesViewController::pageArrived(const std::optional<Archives>& page, const ErrorPtr& error,
                                                  quint64 visit) {
    // A stale answer returns before it touches the indicator or m_loading, which by now belong to
    // the newer visit's request.
    if (visit != m_visit)
        return;
    m_activityIndicator->stopAnimating();
    m_activityIndicator->hide();
    if (!page) {
        // Reaching the end of the list again asks for the page again.
        m_loading = false;
        QVXMainWindowController::wController().handleError(error);
        return;
    }
    if (!m_rawDatas)
        m_rawDatas.emplace();
    // A page without a list is treated as an empty one, so a first page of that kind still brings
    // up the notice that there are no archives.
    const QList<TournamentArchivePtr> archives = page->archives().value_or(QList<TournamentArchivePtr>());
    m_rawDatas->append(archives);
    buildPeriods();
    reloadData();
    // Cleared only after the table is refilled: a scroll bar movement caused by reloadData runs
    // checkEndOfList, which would otherwise decide on the previous page's m_hasMore.
    m_loading = false;
    m_hasMore = ArchivePeriods::hasMore(page->offset(), archives.size(), page->totalSize());
    // A list that does not scroll never reports reaching its end.
    checkEndOfList();
}

void QVXSeriesArchivesViewController::buildPeriods() {
    // Grouping runs over all archives loaded in this visit, not just the new page. The rows refer
    // to periods by their index in m_sortedDatas, so both lists are always rebuilt together.
    m_sortedDatas = ArchivePeriods::buildPeriods(
        m_rawDatas.value_or(QList<TournamentArchivePtr>()),
        [](const QDateTime& date) { return DateSkeleton::format(date, QStringLiteral("MMMMd")); });
    m_rows = ArchivePeriods::rows(m_sortedDatas);
}

void QVXSeriesArchivesViewController::reloadData() {
    const int count = int(m_rows.size());
    m_tableView->setRowCount(count);
    m_noResult->setVisible(count == 0);
    for (int row = 0; row < count; ++row) {
        // Rows that already have a cell keep it and are only refilled; a row added by setRowCount
        // has none yet and gets a new one, which the table then owns.
        auto* cell = qobject_cast<QVXSeriesArchivesCell*>(m_tableView->cellWidget(row, 0));
        if (!cell) {
            cell = new QVXSeriesArchivesCell;
            m_tableView->setCellWidget(row, 0, cell);
        }
        const ArchivePeriods::Row& r = m_rows.at(row);
        if (r.isPeriod()) {
            cell->configureWithPeriod(m_sortedDatas.at(r.period));
            cell->setDrawSeparator(false);
        } else {
            cell->configureWithArchive(*r.archive);
            // Period headers and the last row have no separator. With a header and two
            // tournaments, row 1 draws one because 2 < 3, and row 2 does not because 3 < 3 fails.
            cell->setDrawSeparator(row + 1 < count);
        }
        cell->update();
    }
}

void QVXSeriesArchivesViewController::checkEndOfList() {
    // Nothing is requested before the first page of a visit has arrived, after the last one, or
    // while a request is pending.
    if (!m_rawDatas || !m_hasMore || m_loading)
        return;
    // The scroll bar's range follows the rows only after the next layout, so whether the rows
    // fill the view is measured here.
    const bool scrolls = qint64(m_tableView->rowCount()) * kRowHeight > m_tableView->viewport()->height();
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    // A maximum of 0 although the rows overflow means the range is not up to date; without that
    // test, a value of 0 would pass for the end of the list.
    if (!scrolls || (bar->maximum() > 0 && bar->value() >= bar->maximum()))
        loadArchives(m_rawDatas->size());
}

void QVXSeriesArchivesViewController::selectRow(int row) {
    // Period headers have to be excluded here, because the code below dereferences the row's
    // archive.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).isPeriod())
        return;
    const TournamentArchive& archive = *m_rows.at(row).archive;
    const auto& deals = archive.listPlayedDeals();
    if (!deals || deals->isEmpty()) {
        startSeriesPlay();
        return;
    }
    DealResultSetup setup;
    setup.categoryID = archive.categoryID();
    setup.isClosedOrPlayed = archive.isFinished();
    setup.isFromArchive = true;
    // The list is known to be non-empty at this point. An entry that is not a string leaves the
    // deal unset instead of passing on an empty identifier.
    const QJsonValue last = deals->last();
    setup.dealID = last.isString() ? std::optional<QString>(last.toString()) : std::nullopt;
    QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass, setup);
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

void QVXSeriesArchivesViewController::startSeriesPlay() {
    QVCore::sharedCore().starters().playSeriesTournament(
        [busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            QVXMainWindowController& window = QVXMainWindowController::wController();
            // An answer without a table cannot be opened, so it takes the same path as a failed
            // request.
            if (!answer || !answer->table()) {
                window.handleError(error);
                return;
            }
            GameTableOpening::show(*answer);
        });
}

} // namespace qv
