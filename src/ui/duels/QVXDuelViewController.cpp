/*
 * Shows the user's duel record against one opponent and, beside it, the deals of the duel picked
 * in the history list. initView builds the widgets, then asks the server for the history; the
 * answer becomes rows, the list is refilled and the first result row is selected. Selecting a row
 * starts a second request, whose answer sets the duel that the header, the arrow and the deal
 * table then draw. The callbacks hold a QPointer, so an answer that comes after the screen is
 * destroyed does not touch it. Table row numbers and indexes into m_sortedDuels are the same
 * throughout.
 */
#include "ui/duels/QVXDuelViewController.h"

#include "calls/TournamentService.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/DuelSummary.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelDealCell.h"
#include "ui/duels/DuelDealTable.h"
#include "ui/duels/DuelPlayersHeader.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kArrowSide = 16;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Cells inside the history table take their backing from a style sheet: the table's own style
// would paint over a palette.
void backing(QWidget* view, const QString& name, const QColor& color) {
    // The name doubles as the selector, so the sheet colours this widget and not the labels inside
    // it. For the name bgView and opaque white it reads #bgView { background: #ffffffff; }. The
    // first two digits are the alpha, which keeps a translucent tint translucent.
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, color.name(QColor::HexArgb)));
}

// Only the thickness is fixed, at one pixel; the layout that receives the line decides its length.
QWidget* line(QWidget* parent, Qt::Orientation orientation) {
    auto* l = new QWidget(parent);
    DuelArt::paintBackground(l, QVColors::averageGrey());
    if (orientation == Qt::Horizontal)
        l->setFixedHeight(1);
    else
        l->setFixedWidth(1);
    return l;
}

// A missing player and a player without a pseudo both give an empty string, so the caller needs no
// check of its own.
QString pseudoOf(const GamePlayerPtr& player) {
    return player ? player->pseudo().value_or(QString()) : QString();
}

// A header or month row of the history.
QWidget* groupCell(const QString& text, bool month) {
    auto* cell = new QWidget;
    // The month flag switches backing and text together: white on grey for a month, the normal
    // text colour on white for the header. Change them as a pair, or the text may no longer stand
    // out.
    backing(cell, QStringLiteral("groupCell"), month ? QVColors::buttonGrey() : QColor(Qt::white));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 0, 12, 0);
    QLabel* label = DuelArt::plainLabel(cell, UIDefs::fontOfSize(16),
                                        month ? QColor(Qt::white) : QVColors::textOnBackground(),
                                        Qt::AlignVCenter | Qt::AlignLeft);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1;")
                             .arg(month ? QStringLiteral("white") : QVColors::textOnBackground().name()));
    row->addWidget(label);
    return cell;
}

// A finished duel of the history: its date, its result on its colour, the arrow when selected.
QWidget* resultCell(const TournamentDuelResult& result, bool selected) {
    auto* cell = new QWidget;
    backing(cell, QStringLiteral("resultCell"), selected ? QVColors::lightBackground() : QColor(Qt::white));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 4, 4, 4);
    row->setSpacing(6);
    QLabel* date = DuelArt::plainLabel(cell, UIDefs::fontOfSize(16), QVColors::textOnBackground(),
                                       Qt::AlignVCenter | Qt::AlignLeft);
    date->setObjectName(QStringLiteral("date"));
    // A result without an end date keeps an empty label, which still takes the stretch given to it
    // below and holds the coloured result at the far side. The date is converted to local time
    // first: a duel that ended at 23:30 UTC shows the next day's date to a user two hours ahead.
    if (result.endDate())
        date->setText(QLocale().toString(result.endDate()->toLocalTime().date(), QLocale::ShortFormat));
    auto* bg = new QWidget(cell);
    backing(bg, QStringLiteral("bgView"),
            DuelArt::tint(DuelHistoryRows::tintOf(result.resultPlayer1(), result.resultPlayer2())));
    auto* inBg = new QHBoxLayout(bg);
    inBg->setContentsMargins(6, 2, 6, 2);
    QLabel* text = DuelArt::plainLabel(bg, UIDefs::fontOfSize(16), QVColors::textOnBackground());
    text->setObjectName(QStringLiteral("result"));
    text->setText(DuelHistoryRows::resultText(result.resultPlayer1(), result.resultPlayer2()));
    inBg->addWidget(text);
    auto* arrow = new QLabel(cell);
    // arrowShown finds the label by this name.
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setFixedSize(kArrowSide, kArrowSide);
    arrow->setPixmap(DuelArt::named(QStringLiteral("arrow-forward-grey"), QSize(kArrowSide, kArrowSide),
                                    QVColors::averageGrey()));
    arrow->setVisible(selected);
    row->addWidget(date, 1);
    row->addWidget(bg);
    row->addWidget(arrow);
    if (!selected) {
        // Keeps the row's layout the same with and without the arrow.
        QSizePolicy keep = arrow->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(keep);
    }
    return cell;
}

} // namespace

QVXDuelViewController::QVXDuelViewController(DuelHistoryPtr duelHistory, QWidget* parent)
    : QVXViewController(parent)
    , m_duelHistory(std::move(duelHistory)) {
    // Loading comes after the history is stored, because initView reads it for the title, the
    // partner's ID and the first request. Virtual calls made from a constructor reach this class's
    // overrides, not those of a subclass.
    loadViewIfNeeded();
}

QVXDuelViewController::~QVXDuelViewController() {
    // The observers registered in initView capture this, so they have to go before the object
    // does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXDuelViewController::initView() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kDuelHistoryChangedForPlayer, this, [this](const Notification& n) {
        const QVariant id = n.userInfo.value(QStringLiteral("playerID"));
        // Without this check an event that carries no player ID would be read as player 0, since
        // toLongLong gives 0 for an invalid variant.
        if (id.isValid())
            duelHistoryChanged(id.toLongLong());
    });
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 12, 20, 12);
    root->setSpacing(10);
    m_titleLabel = DuelArt::plainLabel(this, UIDefs::lightFontOfSize(30), QVColors::textOnBackground());
    // Centred, clear of the back button.
    m_titleLabel->setContentsMargins(76, 0, 76, 0);
    if (m_duelHistory) {
        // In the record player 1 is the user and player 2 the opponent. The ID stays -1 without an
        // opponent, and duelHistoryChanged compares incoming events with it.
        m_partnerID = m_duelHistory->player2() ? m_duelHistory->player2()->playerID() : -1;
        // The opponent's pseudo is plain text inside our own sentence.
        m_titleLabel->setText(LF(QStringLiteral("DefisVersus"), pseudoOf(m_duelHistory->player2())));
    }
    root->addWidget(m_titleLabel);
    buildSummary(root);
    root->addWidget(line(this, Qt::Horizontal));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    // Starts with no rows; reloadHistory sets their number. Each row gets both an item, whose
    // flags decide whether it can be selected, and a cell widget, which gives it its look.
    m_historyTable = new QTableWidget(0, 1, this);
    m_historyTable->setObjectName(QStringLiteral("duelHistoryTableView"));
    m_historyTable->setFixedWidth(kHistoryWidth);
    m_historyTable->horizontalHeader()->hide();
    m_historyTable->horizontalHeader()->setStretchLastSection(true);
    m_historyTable->verticalHeader()->hide();
    m_historyTable->verticalHeader()->setDefaultSectionSize(kHistoryRowHeight);
    m_historyTable->setShowGrid(false);
    m_historyTable->setFrameShape(QFrame::NoFrame);
    m_historyTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_historyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyTable->setFocusPolicy(Qt::NoFocus);
    // Runs for a click and for selectRow alike. With single selection and one column there is at
    // most one chosen item, and an empty list means that the selection was cleared, which loads
    // nothing.
    connect(m_historyTable, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> chosen = m_historyTable->selectedItems();
        if (!chosen.isEmpty())
            selectDuel(chosen.first()->row());
    });
    bottom->addWidget(m_historyTable);
    bottom->addWidget(line(this, Qt::Vertical));

    // Holds two children that both start hidden: the detail view appears with the first loaded
    // duel, the message when the history has no result. The area itself stays in the layout, so
    // its width can be measured before either is shown.
    m_detailArea = new QWidget(this);
    auto* area = new QVBoxLayout(m_detailArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_detailView = new QWidget(m_detailArea);
    m_detailView->setObjectName(QStringLiteral("detailView"));
    auto* detail = new QVBoxLayout(m_detailView);
    detail->setContentsMargins(0, 10, 0, 0);
    detail->setSpacing(10);
    m_replayButton = new QVXRoundedButton(m_detailView);
    m_replayButton->setColor(QVColors::buttonGrey());
    m_replayButton->setTitle(L(QStringLiteral("Playagainadeal")));
    m_replayButton->setTitleColor(Qt::white);
    m_replayButton->setFont(UIDefs::buttonFontMedium());
    m_replayButton->setCommon(true);
    m_replayButton->setMinimumSize(200, 36);
    m_replayButton->setClickHandler([this](QVXRoundedButton*) { onReplayButton(); });
    m_razButton = new QVXRoundedButton(m_detailView);
    m_razButton->setColor(QVColors::red());
    m_razButton->setTitle(L(QStringLiteral("reset")));
    m_razButton->setTitleColor(Qt::white);
    m_razButton->setFont(UIDefs::fontOfSize(14));
    m_razButton->setCommon(true);
    m_razButton->setClickHandler([this](QVXRoundedButton*) { onRAZ(); });
    // Nothing on the screen offers the reset.
    m_razButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_replayButton);
    buttons->addWidget(m_razButton);
    buttons->addStretch();
    detail->addLayout(buttons);
    m_dealTable = new DuelDealTable(m_detailView);
    detail->addWidget(m_dealTable, 1);
    area->addWidget(m_detailView);
    m_detailView->hide();

    m_noResultView = new NoResultViewX(m_detailArea);
    m_noResultView->message()->setText(L(QStringLiteral("NoRecentDuel")));
    QPalette message = m_noResultView->message()->palette();
    message.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_noResultView->message()->setPalette(message);
    area->addWidget(m_noResultView);
    m_noResultView->hide();
    bottom->addWidget(m_detailArea, 1);
    root->addLayout(bottom, 1);

    // Draws the names and counts from the record given to the constructor, so they stand while the
    // request runs. Both calls come last because they, or the answer they lead to, write to the
    // widgets built above.
    updateDuelHistoryDisplay();
    loadPage();
}

void QVXDuelViewController::buildSummary(QVBoxLayout* root) {
    // resizeEvent turns the direction of this layout. The counters sit in a layout of their own,
    // so they stay side by side when the summary is stacked.
    m_summary = new QBoxLayout(QBoxLayout::LeftToRight);
    m_summary->setSpacing(10);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(10);
    m_header = new DuelPlayersHeader(this);
    m_summary->addWidget(m_header, 1);

    // Builds one white box with a large number above its caption. The number's label is handed
    // back through the reference, so each call fills a member that updateDuelHistoryDisplay writes
    // to later; until then the number is empty.
    const auto counter = [&](const QString& caption, QLabel*& value) {
        auto* bg = new QWidget(this);
        DuelArt::paintBackground(bg, Qt::white);
        bg->setMinimumWidth(100);
        auto* column = new QVBoxLayout(bg);
        column->setContentsMargins(6, 2, 6, 4);
        column->setSpacing(0);
        value = DuelArt::plainLabel(bg, UIDefs::fontOfSize(45), QVColors::textOnBackground());
        QLabel* label = DuelArt::plainLabel(bg, UIDefs::fontOfSize(16), QVColors::textOnBackground());
        label->setText(L(caption));
        column->addWidget(value);
        column->addWidget(label);
        counters->addWidget(bg);
    };
    counter(QStringLiteral("Mesvictoires"), m_victoriesValue);
    counter(QStringLiteral("Mesnuls"), m_drawsValue);
    // This key has an accented letter and is decoded as UTF-8, so the source file has to stay in
    // that encoding for the key to be found.
    counter(QString::fromUtf8("Mesdéfaites"), m_defeatsValue);
    m_summary->addLayout(counters);
    root->addLayout(m_summary);
}

void QVXDuelViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // The layout may have settled since the last resize event, so the deal table is given the
    // area's width again once the screen is up.
    windowResized();
}

void QVXDuelViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can arrive before the widgets exist. The detail area is created after the summary
    // and the history table, so its presence shows that those two are there as well.
    if (!m_detailArea)
        return;
    // A narrow screen puts the counts under the players and gives the deals the room.
    const bool narrow = width() < kNarrowScreen;
    // The limit itself counts as wide: at 900 the counts stand beside the players, at 899 they go
    // below.
    m_summary->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The order matters: fit the history, let the layout apply the new width, then tell the deal
    // table. Otherwise the table would be sized from the area's width before the change.
    fitHistoryWidth();
    // The detail area's width follows from the history's.
    layout()->activate();
    windowResized();
}

// Without a record or a duel ID there is nothing to ask for, and the screen keeps what it shows. A
// later call refills the list but does not replace an existing selection with the first row.
void QVXDuelViewController::loadPage() {
    if (!m_duelHistory || m_duelHistory->duelID().isEmpty())
        return;
    // The answer can come after the user has left; the pointer turns null when the screen is
    // destroyed.
    const QPointer<QVXDuelViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .getDuelHistoryWithPlayerDuelID(
            m_duelHistory->duelID(),
            [self](const DuelHistoryPtr& history,
                   const std::optional<QList<TournamentDuelResultPtr>>& results, const ErrorPtr& error) {
                if (!self)
                    return;
                // Both parts are needed: a record without a result list is handled as a failure
                // too, and the screen keeps its earlier content.
                if (!history || !results) {
                    wc().handleError(error);
                    return;
                }
                self->m_duelHistory = history;
                self->m_partnerID = history->player2() ? history->player2()->playerID() : -1;
                // Each step feeds the next: the filtered results make the rows, the rows fill the
                // table, and the first result is then looked up among the new rows.
                self->m_tournamentDuelResult = DuelHistoryRows::finished(*results);
                self->rebuildData();
                self->reloadHistory();
                self->updateDuelHistoryDisplay();
                const int first = DuelHistoryRows::firstResultRow(self->m_sortedDuels);
                // Applies only while no duel has been loaded. With the header at row 0 and a month
                // at row 1, the first result is row 2. Selecting it here, outside the signal block
                // of reloadHistory, fires the selection handler and so loads that duel. A negative
                // row means there is no result to select.
                if (self->m_selectedDuelIndex == -1 && first >= 0)
                    self->m_historyTable->selectRow(first);
            });
}

void QVXDuelViewController::rebuildData() {
    m_sortedDuels = DuelHistoryRows::build(m_tournamentDuelResult);
}

void QVXDuelViewController::reloadHistory() {
    // Refilling clears the selection and sets it again. Without the block the handler would call
    // selectDuel, whose answer calls this method again, and the requests would never end.
    const QSignalBlocker quiet(m_historyTable);
    const int count = int(m_sortedDuels.size());
    m_historyTable->clearContents();
    m_historyTable->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const DuelHistoryRows::Row& row = m_sortedDuels.at(r);
        auto* item = new QTableWidgetItem;
        QWidget* cell = nullptr;
        switch (row.kind) {
        case DuelHistoryRows::Kind::header:
            // Enabled but not selectable, here and for months, so a click on such a row does not
            // start a request.
            item->setFlags(Qt::ItemIsEnabled);
            cell = groupCell(L(QStringLiteral("History")), false);
            break;
        case DuelHistoryRows::Kind::month: {
            item->setFlags(Qt::ItemIsEnabled);
            // The month of the group's first result.
            const DuelHistoryRows::Row& next = m_sortedDuels.value(r + 1);
            // value() returns a default row when the month is the last entry, where at() would go
            // out of range. A row with no result or no end date leads to an invalid date.
            const QDateTime date =
                next.result && next.result->endDate() ? next.result->endDate()->toLocalTime() : QDateTime();
            cell = groupCell(QLocale().toString(date.date(), QStringLiteral("MMMM yyyy")), true);
            break;
        }
        case DuelHistoryRows::Kind::result:
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The arrow is drawn from m_selectedDuelIndex, so the index has to be set before the
            // list is refilled.
            cell = resultCell(*row.result, r == m_selectedDuelIndex);
            break;
        }
        // The table takes ownership of the item and of the cell widget, so neither is deleted
        // here.
        m_historyTable->setItem(r, 0, item);
        m_historyTable->setCellWidget(r, 0, cell);
    }
    // Puts back the selection that clearing removed. An index of -1, or one beyond a list that has
    // become shorter, leaves no row selected.
    if (m_selectedDuelIndex >= 0 && m_selectedDuelIndex < count)
        m_historyTable->selectRow(m_selectedDuelIndex);
    // A single row is the header standing alone, with no month or result below it.
    m_noResultView->setVisible(count == 1);
    fitHistoryWidth();
}

// Depends on the cells as well as the screen, so it runs after each refill and on each resize. On
// a screen 850 wide it starts from 190; a cell that asks for 215 raises that to 215. Twelve rows
// of 42 make 504, so in a table 400 high the scroll bar's width is added too.
void QVXDuelViewController::fitHistoryWidth() {
    // A row's date and result are never cut: a long date in the locale widens the list.
    int needed = width() < kNarrowScreen ? kNarrowHistoryWidth : kHistoryWidth;
    int rowsHeight = 0;
    for (int r = 0; r < m_historyTable->rowCount(); ++r) {
        rowsHeight += m_historyTable->rowHeight(r);
        if (const QWidget* cell = m_historyTable->cellWidget(r, 0))
            needed = std::max(needed, cell->sizeHint().width());
    }
    // The bar takes its room from the cells, so its width goes on top of the widest one.
    if (rowsHeight > m_historyTable->height())
        needed += m_historyTable->verticalScrollBar()->sizeHint().width();
    m_historyTable->setFixedWidth(needed);
}

bool QVXDuelViewController::arrowShown(int row) const {
    QWidget* cell = m_historyTable->cellWidget(row, 0);
    auto* arrow = cell ? cell->findChild<QLabel*>(QStringLiteral("arrow")) : nullptr;
    // isHidden reports whether the label itself was hidden. isVisible would also be false while
    // the screen around it is not on show.
    return arrow && !arrow->isHidden();
}

void QVXDuelViewController::selectDuel(int index) {
    if (index < 0 || index >= m_sortedDuels.size())
        return;
    // Header and month rows carry no result, so they end here without a request.
    const TournamentDuelResultPtr result = m_sortedDuels.at(index).result;
    if (!result)
        return;
    // Remembers the latest request, since answers may come back in another order. If row 3 and
    // then row 5 are chosen, the answer for 3 finds 5 here and is dropped.
    m_askedIndex = index;
    const QPointer<QVXDuelViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .getDuelWithTournamentID(result->tournamentID().value_or(QString()),
                                 [self, index](const DuelPtr& duel, const ErrorPtr&) {
                                     // Only the latest selection is shown.
                                     if (!self || !duel || index != self->m_askedIndex)
                                         return;
                                     self->m_detailView->show();
                                     // The index goes in before reloadHistory, which draws the
                                     // arrow from it, and the duel goes in before the two calls
                                     // after it, which read it. Until this point the earlier duel
                                     // stays on show.
                                     self->m_selectedDuelIndex = index;
                                     self->reloadHistory();
                                     self->m_selectedDuel = duel;
                                     self->updateDuelHistoryDisplay();
                                     self->reloadDeals();
                                 });
}

void QVXDuelViewController::updateDuelHistoryDisplay() {
    // A loaded duel replaces the overall record in the header. Player 2 is not set in this branch:
    // it was drawn from the history before any duel could be selected, and it stays.
    if (m_selectedDuel) {
        m_header->showPlayer1(m_selectedDuel->player1());
        m_header->showScore(m_selectedDuel->scoreForPlayer1(), m_selectedDuel->scoreForPlayer2());
    } else if (m_duelHistory) {
        m_header->showPlayer1(m_duelHistory->player1());
        m_header->showPlayer2(m_duelHistory->player2(), true);
        m_header->showNoScore();
    }
    if (m_duelHistory) {
        m_victoriesValue->setText(formatInt(m_duelHistory->nbWinPlayer1()));
        // The opponent's wins are the user's defeats: 5 wins for player 1, 3 for player 2 and 2
        // draws show as 5 victories, 2 draws and 3 defeats.
        m_defeatsValue->setText(formatInt(m_duelHistory->nbWinPlayer2()));
        m_drawsValue->setText(formatInt(m_duelHistory->nbDraw()));
    }
}

QLabel* QVXDuelViewController::duelResult() const {
    return m_header->duelResult();
}

QWidget* QVXDuelViewController::duelResultColorView() const {
    return m_header->duelResultColorView();
}

int QVXDuelViewController::tableViewWidth() const {
    return m_dealTable->tableWidth();
}

bool QVXDuelViewController::bigCell() const {
    return m_dealTable->bigCell();
}

const QList<DuelDealCell*>& QVXDuelViewController::dealCells() const {
    return m_dealTable->cells();
}

void QVXDuelViewController::windowResized() {
    // The area is measured, not the detail view inside it, because the area is laid out even while
    // that view is hidden.
    m_dealTable->setAreaWidth(m_detailArea->width());
}

void QVXDuelViewController::reloadDeals() {
    m_dealTable->setDuel(m_selectedDuel, m_duelHistory);
    // Gives the table the current width again for the deals just set.
    windowResized();
}

void QVXDuelViewController::duelHistoryChanged(qint64 playerID) {
    if (playerID != m_partnerID)
        return;
    // The session holds the newer record.
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    // Either list can be null, and the partner may stand in either one. The first match wins, with
    // duels() searched before duelsFriends(), and the whole record is replaced, not merged.
    for (const DuelSummaryPtr& list : {summaries.duels(), summaries.duelsFriends()})
        if (list)
            for (const DuelHistoryPtr& row : list->duelHistories())
                if (row && row->player2() && row->player2()->playerID() == m_partnerID) {
                    m_duelHistory = row;
                    updateDuelHistoryDisplay();
                    return;
                }
    // Reached when neither list has the partner; the record already held is drawn again.
    updateDuelHistoryDisplay();
}

void QVXDuelViewController::onReplayButton() {
    // The button sits in the detail view, which stays hidden until a duel has loaded, so a click
    // finds m_selectedDuel set.
    QVXPopupManager::sharedManager().showReplaySelect(m_selectedDuel, m_duelHistory);
}

void QVXDuelViewController::onRAZ() {
    if (!m_duelHistory)
        return;
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // A value other than zero means that a reset is already waiting, so the user is told and no
    // second request goes out.
    if (m_duelHistory->resetRequest() != 0) {
        popups.showInfoPopup(L(QStringLiteral("Information")),
                             L(QStringLiteral("duelHistoryResetAlreadyPending")), L(QStringLiteral("Close")),
                             {});
        return;
    }
    // The user may confirm, and the server may answer, after the screen has gone, so the pointer
    // is tested at both points.
    const QPointer<QVXDuelViewController> self(this);
    popups.showChoicePopup(L(QStringLiteral("Warning")), L(QStringLiteral("razConfirmationDuel")),
                           L(QStringLiteral("Yes")), L(QStringLiteral("No")),
                           [self] {
                               if (!self || !self->m_duelHistory)
                                   return;
                               QVCore::sharedCore().summaries().resetPlayerDuelHistory(
                                   self->m_duelHistory->duelID(),
                                   [self, busy = wc().holdActivity()](const DuelHistoryPtr& history,
                                                                      const ErrorPtr& error) mutable {
                                       // Comes before the test of the screen, so that the hold
                                       // ends even when the screen no longer exists. The lambda is
                                       // mutable because release changes the captured hold.
                                       busy.release();
                                       if (!self)
                                           return;
                                       if (!history) {
                                           wc().handleError(error);
                                           return;
                                       }
                                       self->m_duelHistory = history;
                                       QVXPopupManager::sharedManager().showInfoPopup(
                                           L(QStringLiteral("Information")),
                                           L(QStringLiteral("historyReset")), L(QStringLiteral("Close")), {});
                                   });
                           },
                           {});
}

} // namespace qv
