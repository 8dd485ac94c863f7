/*
 * Shows the duels table with its two segments and drives the search for an opponent. Data flows
 * one way: refresh() copies the selected list and the search's end date from the session
 * summaries, asks for a new list if the rules call for it, and reloadData() hands each history to
 * the cells of its row. A list that arrives is remembered as answered and leads back into
 * refresh(). Notifications and the one-second search timer run only between viewWillAppear() and
 * viewWillDisappear(). Delete mode is a single flag that reloadData() turns into a visible trash
 * column.
 */
#include "ui/duels/QVXDuelPageViewController.h"

#include "duels/DuelPageRules.h"
#include "duels/DuelRowLook.h"
#include "duels/MatchMakingLook.h"
#include "model/QVHelper.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelsSummaryCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kRowHeight = 96;
constexpr int kOpponentColumn = 1;
constexpr int kStatusColumn = 5;
// Used twice: as the room fitOpponentColumn() reserves for the status, and as the least width the
// status is fixed at on entering delete mode.
constexpr int kStatusMinWidth = 180;
constexpr double kSearchCheckSeconds = 1.0;

using Column = DuelsSummaryCell::Column;
// The position in this array is the table's column number, so the order has to agree with
// kOpponentColumn (1), kStatusColumn (5) and kTrashColumn (6).
constexpr Column kColumns[QVXDuelPageViewController::kColumnCount] = {
    Column::border,  Column::opponent, Column::wins, Column::draws,
    Column::defeats, Column::status,   Column::trash};

// Gives null when the main screen is of another type; the callers check for it and then do
// nothing.
QVXMainViewController* mainOf(const QWidget* screen) {
    return dynamic_cast<QVXMainViewController*>(mainScreenFor(screen));
}

} // namespace

QVXDuelPageViewController::QVXDuelPageViewController(QWidget* parent)
    : QVXViewController(parent) {
    m_mmTimer.setInterval(int(kSearchCheckSeconds * 1000));
    connect(&m_mmTimer, &QTimer::timeout, this, &QVXDuelPageViewController::fire);
    // The other methods use the widgets without null checks, so the view has to be built before
    // any of them runs.
    loadViewIfNeeded();
}

QVXDuelPageViewController::~QVXDuelPageViewController() {
    // Covers a page destroyed while still on show. The observers capture a bare this, so they must
    // not outlive it; after an earlier viewWillDisappear() this call has nothing left to remove.
    stopObserving();
}

void QVXDuelPageViewController::initView() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    root->setSpacing(12);

    auto* top = new QHBoxLayout;
    m_titleLabel = new QLabel(L(QStringLiteral("Challenges")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::fontOfSize(22));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    m_trashBtn = new QVXRoundedButton(this);
    m_trashBtn->setImage(
        DuelArt::named(QStringLiteral("trash_bin_2"), {24, 24}, QVColors::textOnBackground()));
    m_trashBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_trashBtn->setTitle(QString());
    m_trashBtn->setImageOffset({0, 0});
    m_trashBtn->setRadius(0);
    m_trashBtn->setDrawShadow(false);
    m_trashBtn->setColor(Qt::transparent);
    m_trashBtn->setFixedSize(36, 36);
    // The title row keeps its height on the friends' segment, where the button is hidden.
    QSizePolicy keep = m_trashBtn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_trashBtn->setSizePolicy(keep);
    m_trashBtn->setClickHandler([this](QVXRoundedButton*) { onErase(); });
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The title stays clear of the back button on the left and the help button on the right.
    top->addSpacing(76);
    top->addWidget(m_titleLabel, 1);
    top->addWidget(m_trashBtn);
    top->addSpacing(40);
    root->addLayout(top);

    m_segmentedControl = new QVXTintedSegmentedControl(this);
    m_segmentedControl->setColor(QVColors::purple());
    m_segmentedControl->addButtonWithTitle(L(QStringLiteral("MyDuels")));
    m_segmentedControl->addButtonWithTitle(L(QStringLiteral("My friends")));
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setFixedHeight(32);
    root->addWidget(m_segmentedControl);

    m_tableView = new QTableWidget(0, kColumnCount, this);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    QHeaderView* header = m_tableView->horizontalHeader();
    // First: the style's own least would widen the thin border column, at the status's cost.
    header->setMinimumSectionSize(8);
    // A temporary cell of each kind is built just to read its preferred width, so the columns
    // follow the cells' own sizes.
    for (int c = 0; c < kColumnCount; ++c)
        header->resizeSection(c, DuelsSummaryCell(kColumns[c]).sizeHint().width());
    // The status and its buttons take the room a wide window gives.
    header->setSectionResizeMode(kStatusColumn, QHeaderView::Stretch);
    // The opponent column depends on the viewport's width, so eventFilter() has to hear of its
    // resizes.
    m_tableView->viewport()->installEventFilter(this);
    root->addWidget(m_tableView, 1);

    m_noResult = new NoResultViewX(m_tableView->rect(), m_tableView);
    // The layout sits on the table itself, so the message view follows the table's size without
    // any code of its own.
    auto* cover = new QVBoxLayout(m_tableView);
    cover->setContentsMargins(0, 0, 0, 0);
    cover->addWidget(m_noResult);
    m_noResult->message()->setText(L(QStringLiteral("No results...")));
    QPalette messagePalette = m_noResult->message()->palette();
    messagePalette.setColor(QPalette::WindowText, QVColors::purple());
    m_noResult->message()->setPalette(messagePalette);
    m_noResult->hide();

    auto* bottom = new QHBoxLayout;
    m_matchMakingBtn = new QVXRoundedButton(this);
    m_matchMakingBtn->setColor(QVColors::purple());
    m_matchMakingBtn->setTitleColor(Qt::white);
    m_matchMakingBtn->setFont(UIDefs::fontOfSize(16));
    m_matchMakingBtn->setAlignment(Qt::AlignCenter);
    m_matchMakingBtn->setTextOffset({10, 3});
    m_matchMakingBtn->setImage(DuelArt::named(QStringLiteral("unknow"), {30, 30}, QVColors::purple()));
    m_matchMakingBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_matchMakingBtn->setFakeImageToCenter(false);
    m_matchMakingBtn->setImageBackgroundColor(QColor(Qt::white));
    m_matchMakingBtn->setImageExtended(false);
    m_matchMakingBtn->setImageSize({30, 30});
    m_matchMakingBtn->setTextIsCentered(true);
    m_matchMakingBtn->setFittingForced(false);
    m_matchMakingBtn->setMinimumSize(320, 52);
    m_matchMakingBtn->setClickHandler([this](QVXRoundedButton*) { onMatchMaking(); });
    m_rankingsBtn = new QVXRoundedButton(this);
    m_rankingsBtn->setTitle(L(QStringLiteral("Rankings")));
    m_rankingsBtn->setColor(QVColors::buttonGrey());
    m_rankingsBtn->setTitleColor(Qt::white);
    m_rankingsBtn->setFont(UIDefs::buttonFontMedium());
    m_rankingsBtn->setCommon(true);
    m_rankingsBtn->setMinimumSize(160, 52);
    m_rankingsBtn->setClickHandler([this](QVXRoundedButton*) { onRankings(); });
    bottom->addWidget(m_matchMakingBtn);
    bottom->addStretch(1);
    bottom->addWidget(m_rankingsBtn);
    root->addLayout(bottom);

    addHelpButton(QStringLiteral("&q=challenge"));

    m_segmentedControl->setSelectedIndex(0);
    // The first fill comes last because it reaches the trash button, the table, the message view
    // and the search button. It can already request a list, but the search timer stays off, since
    // m_observing is still false.
    segmentedValueChanged(m_segmentedControl);
}

void QVXDuelPageViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The flag keeps a repeated appearance from registering the observers twice, which would run
    // each handler twice per notification.
    if (!m_observing) {
        m_observing = true;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(kDuelsListChanged, this, [this](const Notification&) { refreshDuelsList(); });
        center.addObserver(kMatchMakingStatusChanged, this, [this](const Notification&) { refresh(); });
    }
    // A search that ended while the page was away ends without a word.
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    // With the date cleared before refresh(), the timer is not started for it and fire() finds
    // nothing to report, so no popup appears.
    if (const auto date = summaries.matchMakingExpirationDate(); date && QVHelper::dateHasPassed(*date, true))
        summaries.setMatchMakingExpirationDate(std::nullopt);
    refresh();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(QStringLiteral("NEW_CHALLENGE_ULVANE"), true);
    defaults.synchronize();
}

void QVXDuelPageViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    stopObserving();
}

void QVXDuelPageViewController::stopObserving() {
    // The exchange clears the flag and tells whether observers were registered, so a second call
    // skips the removal. The timer is stopped in either case.
    if (std::exchange(m_observing, false)) {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.removeObserver(this, kDuelsListChanged);
        center.removeObserver(this, kMatchMakingStatusChanged);
    }
    m_mmTimer.stop();
}

void QVXDuelPageViewController::segmentedValueChanged(QVXTintedSegmentedControl* control) {
    const bool mine = control->selectedIndex() == 0;
    // Only a first setting: on the user's own segment refresh() goes on to updateTrashButton(),
    // which disables the button again if no row can be removed.
    m_trashBtn->setEnabled(mine);
    m_trashBtn->setVisible(mine);
    if (!mine)
        m_deleteMode = false;
    // Set before refresh(), because updateNoResult() only shows or hides the message and never
    // changes its text.
    m_noResult->message()->setText(
        L(mine ? QStringLiteral("No results...") : QStringLiteral("No friends...")));
    refresh();
}

// Null means that the segment's list has not been loaded, which updateNoResult() treats
// differently from a loaded but empty list.
DuelSummaryPtr QVXDuelPageViewController::selectedPage() const {
    switch (m_segmentedControl->selectedIndex()) {
    case 0:
        return m_myDuels;
    case 1:
        return m_friendsDuels;
    default:
        return nullptr;
    }
}

QList<DuelHistoryPtr> QVXDuelPageViewController::rows() const {
    const DuelSummaryPtr page = selectedPage();
    return page ? page->duelHistories() : QList<DuelHistoryPtr>();
}

// Brings the whole page in line with the session's current state. It runs after notifications,
// segment changes, answers and expiry, so it must stay harmless when nothing has changed.
void QVXDuelPageViewController::refresh() {
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    setMatchMakingExpirationDate(summaries.matchMakingExpirationDate());
    const bool mine = m_segmentedControl->selectedIndex() == 0;
    bool reload = false;
    if (mine) {
        m_myDuels = summaries.duels();
        reload = DuelPageRules::needsReload(m_myDuels, m_answeredMine);
    } else {
        m_friendsDuels = summaries.duelsFriends();
        reload = DuelPageRules::needsReload(m_friendsDuels, m_answeredFriends);
    }
    // One flag covers both segments. If the user switches while a request runs, none is started
    // here; when that list arrives, refresh() runs for the segment then selected and asks for its
    // list if needed.
    if (reload && !m_loading)
        refreshDuelsList();
    // Has to precede reloadData(): an empty or missing list ends delete mode here, and
    // reloadData() reads that flag to decide on the trash column.
    updateNoResult();
    reloadData();
    if (mine)
        updateTrashButton();

    // The timer is stopped first and started again only for a search still running while the page
    // observes, so it never ticks without a date to check.
    m_mmTimer.stop();
    if (const auto date = summaries.matchMakingExpirationDate()) {
        if (QVHelper::dateHasPassed(*date, true))
            summaries.resetMatchMaking();
        else if (m_observing)
            m_mmTimer.start();
    }
}

void QVXDuelPageViewController::refreshDuelsList() {
    const qint64 index = m_segmentedControl->selectedIndex();
    if (index != 0 && index != 1)
        return;
    const bool friends = index == 1;
    ActivityOverlay::showActivityIndicator(m_tableView, QVColors::orange(), false, 2);
    m_loading = true;
    // The answer may come after the page is destroyed; the guarded pointer is then null and the
    // callback returns before touching any member.
    const QPointer<QVXDuelPageViewController> self(this);
    QVCore::sharedCore().summaries().getDuels(
        friends, 0, 0, [self, friends](const DuelSummaryPtr& page, const ErrorPtr& error) {
            if (!self)
                return;
            ActivityOverlay::hideActivityIndicator(self->m_tableView);
            // Cleared before refresh() below, which would otherwise be barred from requesting the
            // other segment's list.
            self->m_loading = false;
            // Recorded under the segment that was asked for, not the one selected now. It must be
            // set before refresh(), whose needsReload() check compares the held list with it.
            if (page) {
                (friends ? self->m_answeredFriends : self->m_answeredMine) = page;
                self->refresh();
            } else {
                // The rows held stay on show.
                QVXMainWindowController::wController().handleError(error);
            }
            // After a failure refresh() has not run, so the message view is brought up to date
            // here.
            self->updateNoResult();
        });
}

void QVXDuelPageViewController::updateNoResult() {
    const DuelSummaryPtr page = selectedPage();
    // A missing list and an empty one both end delete mode, but only the empty one shows the
    // message.
    if (!page || page->duelHistories().isEmpty())
        m_deleteMode = false;
    // Only a list the server gave says "no results"; one never loaded is not an empty one.
    if (page && page->duelHistories().isEmpty()) {
        m_noResult->show();
        m_noResult->raise();
    } else {
        m_noResult->hide();
    }
}

void QVXDuelPageViewController::reloadData() {
    const QList<DuelHistoryPtr> histories = rows();
    // The trash column is added beside the others, not taken from the status: the table grows
    // wider than its view and scrolls.
    QHeaderView* header = m_tableView->horizontalHeader();
    // The column's hidden state tells whether delete mode was already applied, so the status width
    // is fixed once on entering and later reloads leave it alone.
    const bool entering = m_deleteMode && header->isSectionHidden(kTrashColumn);
    if (entering) {
        // Read before the trash column is shown, while the status still has its stretched width. A
        // status of 400 stays 400 and the table scrolls; one of 150 becomes 180.
        const int width = qMax(header->sectionSize(kStatusColumn), kStatusMinWidth);
        header->setSectionResizeMode(kStatusColumn, QHeaderView::Interactive);
        header->resizeSection(kStatusColumn, width);
    } else if (!m_deleteMode) {
        header->setSectionResizeMode(kStatusColumn, QHeaderView::Stretch);
    }
    m_tableView->setColumnHidden(kTrashColumn, !m_deleteMode);
    // A true result also proves that every cell exists, which is why the cells are used below
    // without a null check.
    if (showsSameOpponents(histories)) {
        // A reload comes at any moment: cells rebuilt under a press would take the click with them.
        for (int r = 0; r < histories.size(); ++r)
            for (int c = 0; c < kColumnCount; ++c)
                cell(r, c)->setRow(histories.at(r), this);
    } else {
        m_tableView->clearContents();
        m_tableView->setRowCount(int(histories.size()));
        for (int r = 0; r < histories.size(); ++r)
            for (int c = 0; c < kColumnCount; ++c) {
                auto* cell = new DuelsSummaryCell(kColumns[c]);
                cell->setRow(histories.at(r), this);
                // The table takes ownership of the cell, so the page keeps no pointer to it and
                // looks it up through cell().
                m_tableView->setCellWidget(r, c, cell);
            }
    }
    // Runs after the cells are filled, because it measures their layouts with the new pseudos.
    fitOpponentColumn();
    update();
}

// Decides whether cells can be kept. With opponents 7 and 9 on show, a new list 7, 9 with other
// scores reuses them, while 9, 7 or a third row forces a rebuild. An empty list over an empty
// table also counts as the same.
bool QVXDuelPageViewController::showsSameOpponents(const QList<DuelHistoryPtr>& histories) const {
    if (m_tableView->rowCount() != histories.size())
        return false;
    const auto opponentOf = [](const DuelHistoryPtr& history) {
        return history && history->player2() ? history->player2()->playerID() : qint64(0);
    };
    for (int r = 0; r < histories.size(); ++r) {
        for (int c = 0; c < kColumnCount; ++c)
            if (!cell(r, c))
                return false;
        // One cell is enough to identify the row, since reloadData() gives the same history to all
        // cells of a row.
        const DuelHistoryPtr shown = cell(r, kStatusColumn)->duelHistory();
        if (!shown || opponentOf(shown) != opponentOf(histories.at(r)))
            return false;
    }
    return true;
}

bool QVXDuelPageViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tableView->viewport() && event->type() == QEvent::Resize)
        fitOpponentColumn();
    // The resize is only observed, not consumed, so the table still handles it.
    return QVXViewController::eventFilter(watched, event);
}

void QVXDuelPageViewController::fitOpponentColumn() {
    // The opponents' column widens to the longest pseudo where the window has room for it beside
    // the status's least.
    QHeaderView* header = m_tableView->horizontalHeader();
    const int least = DuelsSummaryCell(Column::opponent).sizeHint().width();
    int wanted = least;
    for (int r = 0; r < m_tableView->rowCount(); ++r)
        if (DuelsSummaryCell* opponent = cell(r, kOpponentColumn); opponent && opponent->layout())
            wanted = std::max(wanted, opponent->layout()->sizeHint().width());
    // The status counts with its least width, not its present one, so the opponent column may take
    // the stretch the status now has. The loop adds the trash column only while it is shown.
    int others = kStatusMinWidth;
    for (int c = 0; c < kColumnCount; ++c)
        if (c != kOpponentColumn && c != kStatusColumn && !header->isSectionHidden(c))
            others += header->sectionSize(c);
    const int room = m_tableView->viewport()->width() - others;
    // Say least is 200, wanted 320 and the other columns need 480. A viewport of 900 leaves 420,
    // giving 320; one of 700 leaves 220, giving 220; one of 600 leaves 120, giving 200. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int width = std::clamp(wanted, least, std::max(least, room));
    if (header->sectionSize(kOpponentColumn) != width)
        header->resizeSection(kOpponentColumn, width);
}

// Null when the table has no cell widget at that place, so callers that have not checked the table
// first must test the result.
DuelsSummaryCell* QVXDuelPageViewController::cell(int row, int column) const {
    return qobject_cast<DuelsSummaryCell*>(m_tableView->cellWidget(row, column));
}

void QVXDuelPageViewController::fire() {
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    const auto date = summaries.matchMakingExpirationDate();
    if (!date || !QVHelper::dateHasPassed(*date, true))
        return;
    // Cleared before refresh(), so that refresh() finds no passed date and leaves the timer
    // stopped; the popup is thus shown once per search.
    summaries.setMatchMakingExpirationDate(std::nullopt);
    refresh();
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("noPartnerFound")),
                                                   L(QStringLiteral("noPartnerFoundMessage")),
                                                   L(QStringLiteral("Close")), {});
}

void QVXDuelPageViewController::scrollToRight() {
    // Forces the pending layout now; otherwise the scroll bar's maximum might not yet include the
    // trash column just shown.
    m_tableView->doItemsLayout();
    QScrollBar* bar = m_tableView->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

// Dresses the button only and leaves the session's date untouched. The look decides between a
// running countdown and a plain title, and the second case also clears the end date and subtitle
// left by an earlier countdown.
void QVXDuelPageViewController::setMatchMakingExpirationDate(const std::optional<QDateTime>& date) {
    m_expirationDate = date;
    const MatchMakingLook look = MatchMakingLook::of(date);
    m_matchMakingBtn->setHasPressed(look.pressed);
    m_matchMakingBtn->setIsSelected(look.pressed);
    m_matchMakingBtn->setTitle(look.title);
    if (look.pattern) {
        m_matchMakingBtn->setTextPattern(*look.pattern);
        m_matchMakingBtn->setEndDate(look.endDate);
        m_matchMakingBtn->start();
    } else {
        m_matchMakingBtn->stop();
        m_matchMakingBtn->setEndDate(std::nullopt);
        m_matchMakingBtn->setSubtitle(QString());
    }
    // Undoes the disabling done by onMatchMaking(), whatever the outcome of the request was.
    m_matchMakingBtn->setEnabled(true);
}

void QVXDuelPageViewController::onMatchMaking() {
    // Blocks a second click while the request is under way; setMatchMakingExpirationDate() enables
    // the button again.
    m_matchMakingBtn->setEnabled(false);
    // The pressed state was set from the last known date, so it stands for a running search and
    // the click asks for the opposite. The event logs the state asked for: "NO" when a search was
    // running.
    const bool searching = m_matchMakingBtn->hasPressed();
    UsageTracker::shared().logEvent(
        QStringLiteral("Match Making"),
        {{QStringLiteral("enabled"), searching ? QStringLiteral("NO") : QStringLiteral("YES")}});
    QVCore::sharedCore().summaries().setMatchMakingEnabled(
        !searching, [](const std::optional<QDateTime>&, const ErrorPtr& error) {
            // The session's notification sets the button again, also after a failure.
            if (error)
                QVXMainWindowController::wController().handleError(error);
        });
}

void QVXDuelPageViewController::updateTrashButton() {
    // A delete mode with no row to remove would show nothing but push the rows aside; one entered
    // keeps its way out.
    bool removable = false;
    // The list is null until the first one is held; the button then stays disabled unless delete
    // mode is on.
    if (m_myDuels)
        for (const DuelHistoryPtr& history : m_myDuels->duelHistories())
            removable = removable || DuelRowLook::of(*history).trashShown;
    m_trashBtn->setEnabled(removable || m_deleteMode);
}

void QVXDuelPageViewController::onErase() {
    m_deleteMode = !m_deleteMode;
    // Shows or hides the trash column at once from the rows already held, without a request to the
    // server.
    reloadData();
    updateTrashButton();
    // Once the table has laid out its wider columns.
    if (m_deleteMode)
        QTimer::singleShot(0, this, &QVXDuelPageViewController::scrollToRight);
}

void QVXDuelPageViewController::onRankings() {
    if (QVXMainViewController* main = mainOf(this))
        main->showRankingsWithCategoryID(5, QStringLiteral("CURRENT_PERIOD"));
}

// Called by the cells, which know the page but not the main screen; the page passes the history
// on.
void QVXDuelPageViewController::showDuel(const DuelHistoryPtr& history) {
    if (QVXMainViewController* main = mainOf(this))
        main->showDuel(history);
}

void QVXDuelPageViewController::playDuel(const DuelHistoryPtr& history) {
    if (QVXMainViewController* main = mainOf(this))
        main->playDuel(history);
}

} // namespace qv
