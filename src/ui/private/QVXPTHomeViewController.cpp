/*
 * Runs the private tournaments home screen, made of three list tables filled from rows that
 * PTHomeRows works out. loadData asks the server for the tournament summary and the archives; when
 * both have answered, buildItems renews the fixed entries and windowDidResize picks the narrow or
 * wide arrangement and rebuilds the tables. rowsOf is the common source: reloadTable turns its
 * rows into cells through cellFor, and clickRow maps a clicked index back to a row and its action.
 * The view must be loaded before any table is touched.
 */
#include "ui/private/QVXPTHomeViewController.h"

#include "calls/TournamentService.h"
#include "model/EnvInfo.h"
#include "model/QVHelper.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTAccess.h"
#include "ui/private/PTArt.h"
#include "ui/private/PTScreens.h"
#include "ui/private/QVXPTHeaderLastTournamentCell.h"
#include "ui/private/QVXPTHeaderMyTournamentCell.h"
#include "ui/private/QVXPTLastTournamentsCell.h"
#include "ui/private/QVXPTMyTournamentsCell.h"
#include "ui/private/QVXPTNoResultCell.h"
#include "ui/private/QVXPTSeparatorCell.h"
#include "ui/private/QVXPTTextCell.h"
#include "ui/private/QVXSeeMoreCell.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {

using Kind = PTHomeRows::Kind;
using HomeTable = PTHomeRows::Table;

const QString kNewPrivateTournaments = QStringLiteral("NEW_PRIVATE_TOURNAMENTS");
// Width limit of one list; the top table in the wide arrangement spans two of them plus 20.
constexpr int kTableWidth = 600;

QListWidget* makeTable(QWidget* parent, const char* name) {
    auto* table = new QListWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    // A click reacts and leaves nothing selected.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setMaximumWidth(kTableWidth);
    return table;
}

QWidget* band(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // Makes Qt draw the border and background of the style sheet on a plain widget. The #name
    // selector limits the style to this band.
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; background: %3; }")
                         .arg(QString::fromLatin1(name), QVColors::outlineGrey().name(),
                              QVColors::lightBackground().name()));
    // Stays hidden until windowDidResize finds the window wide enough for two columns.
    w->hide();
    return w;
}

} // namespace

QVXPTHomeViewController::QVXPTHomeViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXPTHomeViewController::~QVXPTHomeViewController() {
    // The observer's callback holds a raw pointer to this screen, so no registration may remain
    // after it is destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXPTHomeViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bgHeader = new QWidget(this);
    m_bgHeader->setObjectName(QStringLiteral("bgHeader"));
    m_bgHeader->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_bgHeader, QPalette::Window, *UIDefs::colorForCategory(kCategory, false));
    m_bgHeader->setFixedHeight(60);
    auto* headerRow = new QHBoxLayout(m_bgHeader);
    headerRow->setContentsMargins(20, 0, 20, 0);
    m_titleLabel = new QLabel(m_bgHeader);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setText(L(QStringLiteral("privateTournaments")));
    headerRow->addStretch(1);
    headerRow->addWidget(m_titleLabel);
    headerRow->addStretch(1);
    column->addWidget(m_bgHeader);
    addHelpButton(QStringLiteral("&q=tournament_privates"));

    m_seeAll = new QVXRoundedButton(this);
    m_seeAll->setObjectName(QStringLiteral("seeAllTournamentsButton"));
    m_seeAll->setColor(*UIDefs::colorForCategory(kCategory, false));
    m_seeAll->setTitleColor(Qt::white);
    m_seeAll->setFont(UIDefs::buttonFontBig());
    m_seeAll->setTitle(L(QStringLiteral("accessPrivateTournaments")));
    m_seeAll->setCommon(true);
    m_seeAll->setFixedSize(440, 50);
    connect(m_seeAll, &QAbstractButton::clicked, this, &QVXPTHomeViewController::openSearch);
    column->addSpacing(12);
    column->addWidget(m_seeAll, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_top = makeTable(this, "topTableView");
    // No scroll bar is needed, because windowDidResize fixes the height to fit the rows.
    m_top->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_top->hide();
    column->addWidget(m_top, 0, Qt::AlignHCenter);
    m_hSeparator = band(this, "hSeparator");
    column->addWidget(m_hSeparator);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(10);
    lists->addStretch(1);
    m_left = makeTable(this, "leftTableView");
    // A stretch of 10 against 1 on each side gives the lists most of the width until they reach
    // their maximum; the outer stretches then centre them.
    lists->addWidget(m_left, 10);
    m_vSeparator = band(this, "vSeparator");
    m_vSeparator->setFixedWidth(10);
    lists->addWidget(m_vSeparator);
    m_right = makeTable(this, "rightTableView");
    m_right->hide();
    lists->addWidget(m_right, 10);
    lists->addStretch(1);
    column->addLayout(lists, 1);

    // The lambda copies the table's identity, so one click handler serves all three lists.
    for (QListWidget* table : {m_left, m_right, m_top}) {
        const HomeTable which = table == m_left    ? HomeTable::left
                                : table == m_right ? HomeTable::right
                                                   : HomeTable::top;
        connect(table, &QListWidget::itemClicked, this,
                [this, table, which](QListWidgetItem* item) { clickRow(which, table->row(item)); });
    }
    // Comes before windowDidResize, which counts the entries made here to size the top table and
    // to build the rows.
    buildItems();
    windowDidResize();
}

void QVXPTHomeViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    // Registered only while the screen is shown; viewWillDisappear takes it off again.
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { windowDidResize(); });
    // Every appearance asks the server again, so changes made on another screen show up on return.
    loadData();
}

void QVXPTHomeViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    UserDefaults& defaults = UserDefaults::standard();
    // Records that the player has seen this screen; synchronize follows at once.
    defaults.setBool(kNewPrivateTournaments, true);
    defaults.synchronize();
}

void QVXPTHomeViewController::viewWillDisappear() {
    NotificationCenter::defaultCenter().removeObserver(this, kWindowDidResize);
    QVXViewController::viewWillDisappear();
}

void QVXPTHomeViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // Resize events can arrive before initView has made the tables.
    if (isViewLoaded())
        windowDidResize();
}

// Starts two independent requests with a shared countdown of 2. The previous summary and archives
// are kept, and the tables are not rebuilt until both requests have answered. Each call has its
// own countdown, so overlapping loads finish separately.
void QVXPTHomeViewController::loadData() {
    loadViewIfNeeded();
    // Both answers land here; the last one to arrive finishes the load, exactly once.
    struct Load {
        ActivityToken busy;
        int pending = 2;
    };
    auto load = std::make_shared<Load>();
    load->busy = QVXMainWindowController::wController().holdActivity();
    m_myTournaments.clear();
    m_lastTournaments.clear();
    // Either answer may arrive after the screen has been destroyed, hence the guarded pointer.
    const QPointer<QVXPTHomeViewController> self(this);
    const auto done = [self, load] {
        if (--load->pending > 0)
            return;
        // Ends the busy state before looking at the screen, so that it does not depend on the
        // screen still being there.
        load->busy.release();
        if (!self)
            return;
        // After a failed request this is still the summary of an earlier load, so the old
        // tournaments come back rather than an empty list.
        if (self->m_data)
            self->m_myTournaments = self->m_data->tournaments();
        if (self->m_archives)
            self->m_lastTournaments = self->m_archives->archives().value_or(QList<TournamentArchivePtr>());
        self->buildItems();
        self->windowDidResize();
    };
    QVCore& core = QVCore::sharedCore();
    TournamentService(core.coreServer())
        .getPrivateTournamentSummaryWithNbMaxTournaments(
            m_nbMaxTournaments,
            [self, done](const PrivateTournamentsDataPtr& summary, const ErrorPtr& error) {
                if (self) {
                    if (summary)
                        self->m_data = summary;
                    else
                        QVXMainWindowController::wController().handleError(error);
                }
                // Must run on every path, failure and destroyed screen included; otherwise the
                // countdown would not reach 0 and the busy state would stay.
                done();
            });
    core.starters().getArchives(kCategory, 0, kNbMaxArchives, std::nullopt,
                                [self, done](const std::optional<Archives>& archives, const ErrorPtr&) {
                                    // A failed page is not reported; the last one stays.
                                    if (self && archives)
                                        self->m_archives = archives;
                                    done();
                                });
}

// Adds the total, grouped as the default locale writes it, once a summary is there: 1234 becomes "
// (1,234)" in US English. Before that the title has no number.
QString QVXPTHomeViewController::accessTitle() const {
    QString title = L(QStringLiteral("accessPrivateTournaments"));
    if (m_data)
        title +=
            QStringLiteral(" (") + QLocale().toString(m_data->nbTotalTournaments()) + QStringLiteral(")");
    return title;
}

// Titles, icons and handlers are parallel lists matched by index, so an entry has to be added to
// all three of its group. Called again after each load because the first title contains the total.
void QVXPTHomeViewController::buildItems() {
    const QString title = accessTitle();
    m_seeAll->setTitle(title);
    m_itemsTop = {title};
    m_iconsTop = {QStringLiteral("icon-tp-classement")};
    m_handlersTop = {[this] { openSearch(); }};
    m_itemsBottom = {EnvInfo::getCurrentLanguage() == QLatin1String("fr")
                         ? QStringLiteral("Créer ou gérer mes tournois")
                         : L(QStringLiteral("createPrivateTournament"))};
    m_iconsBottom = {QStringLiteral("icon-tp-creer2")};
    m_handlersBottom = {[this] { openManageOrCreate(); }};
}

// Compares what was received with what the server holds: 5 tournaments out of 12 ask for a "see
// more" row, 12 out of 12 do not.
bool QVXPTHomeViewController::hasMoreTournaments() const {
    return m_data && m_data->tournaments().size() < m_data->tournamentsTotalSize();
}

bool QVXPTHomeViewController::hasMoreArchives() const {
    return m_archives &&
           m_archives->archives().value_or(QList<TournamentArchivePtr>()).size() < m_archives->totalSize();
}

// Worked out afresh at each call from m_wide, the entry lists and the loaded data; nothing is
// cached.
QList<PTHomeRows::Row> QVXPTHomeViewController::rowsOf(HomeTable table) const {
    return PTHomeRows::rows(table, m_wide,
                            PTHomeRows::State{int(m_itemsTop.size()), int(m_itemsBottom.size()),
                                              int(m_myTournaments.size()), int(m_lastTournaments.size()),
                                              hasMoreTournaments(), hasMoreArchives()});
}

QListWidget* QVXPTHomeViewController::tableOf(HomeTable table) const {
    return table == HomeTable::left ? m_left : table == HomeTable::right ? m_right : m_top;
}

// Measures the wrapped text with the font and wording of a temporary cell that is not shown. The
// rectangle is 100000 high so that the height is not limited, and the width is at least 1 even for
// a very narrow table. Text 60 high gives a row of 80, with 10 above and 10 below.
double QVXPTHomeViewController::textRowHeight(QListWidget* table) const {
    QVXPTTextCell probe;
    const bool scroller = table->verticalScrollBar()->isVisible();
    const int width = int(PTHomeRows::textWidth(table->width(), scroller));
    const QRect bounds =
        QFontMetrics(probe.label()->font())
            .boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap, probe.label()->text());
    return bounds.height() + 10 + 10;
}

void QVXPTHomeViewController::windowDidResize() {
    if (!isViewLoaded())
        return;
    // Decided first, because the visibility, the sizes and the rows below all follow from it.
    m_wide = PTHomeRows::isWide(width());
    m_vSeparator->setVisible(m_wide);
    m_right->setVisible(m_wide);
    m_hSeparator->setVisible(m_wide);
    m_top->setVisible(m_wide);
    m_hSeparator->setFixedHeight(m_wide ? 10 : 0);
    // In the wide arrangement this is 2 * 600 + 20 = 1220. The width has to be set before the
    // height, since textRowHeight wraps the text at the table's current width.
    m_top->setFixedWidth(m_wide ? 2 * kTableWidth + 20 : kTableWidth);
    m_top->setMaximumWidth(m_wide ? 2 * kTableWidth + 20 : kTableWidth);
    // The wide top table holds the text and one line for each top and bottom entry, two lines with
    // the present lists. In the narrow arrangement it is hidden and gets height 0.
    const double topHeight = m_wide
                                 ? textRowHeight(m_top) + double(m_itemsTop.size() + m_itemsBottom.size()) *
                                                              PTHomeRows::kLineHeight
                                 : 0;
    m_top->setFixedHeight(int(topHeight));
    // All three are rebuilt, hidden ones included, so none keeps rows from the other arrangement.
    reloadTable(HomeTable::left);
    reloadTable(HomeTable::right);
    reloadTable(HomeTable::top);
}

void QVXPTHomeViewController::reloadTable(HomeTable table) {
    QListWidget* view = tableOf(table);
    // Clearing also disposes of the old cells, so no cell pointer may be kept across a reload.
    view->clear();
    const double textHeight = textRowHeight(view);
    for (const PTHomeRows::Row& row : rowsOf(table)) {
        // Constructing the item with the view inserts it, which has to happen before a widget can
        // be set on it.
        auto* item = new QListWidgetItem(view);
        item->setSizeHint(QSize(0, int(PTHomeRows::height(row.kind, textHeight))));
        view->setItemWidget(item, cellFor(row, table));
    }
}

// Returns a new cell without a parent; setItemWidget in reloadTable then makes the list its owner.
QWidget* QVXPTHomeViewController::cellFor(const PTHomeRows::Row& row, HomeTable table) {
    const auto line = [&row](const QStringList& items, const QStringList& icons) {
        auto* cell = new QVXTCLineCell;
        // An index outside the list shows the translated "Error" with an empty icon name. The
        // icons are read under the same check, which relies on both lists having equal length.
        const bool known = row.index >= 0 && row.index < items.size();
        cell->label()->setText(known ? items.at(row.index) : L(QStringLiteral("Error")));
        cell->icon()->setPixmap(PTArt::named(known ? icons.at(row.index) : QString(), QSizeF(30, 30)));
        cell->badgeview()->setNumber(0);
        cell->setDrawSeparator(row.drawSeparator);
        return cell;
    };
    switch (row.kind) {
    case Kind::text: {
        auto* cell = new QVXPTTextCell;
        cell->setDrawSeparator(row.drawSeparator);
        return cell;
    }
    case Kind::topEntry:
        return line(m_itemsTop, m_iconsTop);
    case Kind::bottomEntry:
        return line(m_itemsBottom, m_iconsBottom);
    case Kind::separator:
        return new QVXPTSeparatorCell;
    case Kind::myHeader: {
        auto* cell = new QVXPTHeaderMyTournamentCell;
        if (!m_wide)
            cell->setShowBtn(true);
        return cell;
    }
    case Kind::myTournament: {
        auto* cell = new QVXPTMyTournamentsCell;
        cell->setVc(this);
        cell->setDrawSeparator(row.drawSeparator);
        // The cell is filled from the summary, so the index is checked against the summary's own
        // list; beyond it the cell stays without a tournament.
        if (m_data && row.index < m_data->tournaments().size())
            cell->setupWithTournament(m_data->tournaments().at(row.index));
        return cell;
    }
    case Kind::myNoResult:
    case Kind::lastNoResult: {
        auto* cell = new QVXPTNoResultCell;
        cell->label()->setText(L(row.kind == Kind::myNoResult ? QStringLiteral("noPrivateTournaments")
                                                              : QStringLiteral("NoArchives")));
        return cell;
    }
    case Kind::mySeeMore:
    case Kind::lastSeeMore: {
        auto* cell = new QVXSeeMoreCell;
        const bool mine = row.kind == Kind::mySeeMore;
        // The button takes its own mouse clicks, so the list does not report them and they need
        // this connection; clicks beside the button go through clickRow. The lambda copies the
        // flag because the row reference is gone by the time of a click.
        connect(cell->btn(), &QAbstractButton::clicked, this, [this, mine] {
            if (mine)
                onMoreTournaments();
            else
                onMoreArchives();
        });
        return cell;
    }
    case Kind::lastHeader:
        return new QVXPTHeaderLastTournamentCell;
    case Kind::lastTournament: {
        auto* cell = new QVXPTLastTournamentsCell;
        cell->setDrawSeparator(row.drawSeparator);
        cell->setupWithArchive(*m_lastTournaments.at(row.index));
        return cell;
    }
    }
    Q_UNUSED(table);
    // Each case above returns, so this is reached only by a kind without a case; the row is then
    // blank.
    return new QWidget;
}

// Looks the index up in the rows of that table and runs the matching action. Kinds without a case,
// such as headers and separators, do nothing, and neither does an index out of range.
void QVXPTHomeViewController::clickRow(HomeTable table, int index) {
    const QList<PTHomeRows::Row> rows = rowsOf(table);
    if (index >= 0 && index < rows.size()) {
        const PTHomeRows::Row row = rows.at(index);
        switch (row.kind) {
        case Kind::topEntry:
            if (row.index < m_handlersTop.size())
                m_handlersTop.at(row.index)();
            break;
        case Kind::bottomEntry:
            if (row.index < m_handlersBottom.size())
                m_handlersBottom.at(row.index)();
            break;
        case Kind::myTournament:
            openMyTournament(row.index);
            break;
        case Kind::lastTournament:
            openLastTournament(row.index);
            break;
        case Kind::mySeeMore:
            onMoreTournaments();
            break;
        case Kind::lastSeeMore:
            onMoreArchives();
            break;
        default:
            break;
        }
    }
    if (QListWidget* view = tableOf(table))
        view->clearSelection();
}

void QVXPTHomeViewController::onMoreTournaments() {
    if (!m_data)
        return;
    // Raises the limit to the full count, say from 5 to 12, and loads again. The limit is kept, so
    // later loads of this screen ask for as many.
    m_nbMaxTournaments = m_data->tournamentsTotalSize();
    loadData();
}

// Opens the archive screen for this category and does not lengthen the list here, unlike
// onMoreTournaments.
void QVXPTHomeViewController::onMoreArchives() {
    showInMainScreen(
        this, ScreenFactory::create(QStringLiteral("QVXArchiveViewController"), CategorySetup{kCategory}));
}

void QVXPTHomeViewController::openSearch() {
    showInMainScreen(this, ScreenFactory::create(PTScreens::kSearch));
}

void QVXPTHomeViewController::openManageOrCreate() {
    // Until a first summary has arrived it is unknown which screen applies, so the click has no
    // effect.
    if (!m_data)
        return;
    // Tested before the permission: a player who already has tournaments gets the management
    // screen even when creating another is not allowed. Only a player with none sees the creation
    // screen or the warning.
    if (m_data->nbPlayerTournaments() != 0)
        showInMainScreen(this, ScreenFactory::create(PTScreens::kManage, PrivateTournamentsSetup{m_data}));
    else if (m_data->tournamentCreationAllowed())
        showInMainScreen(this, ScreenFactory::create(PTScreens::kCreate));
    else
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("playerCannotCreateTournament")),
                                                       L(QStringLiteral("Ok")), {});
}

void QVXPTHomeViewController::openMyTournament(int index) {
    // The index is checked against the summary the rows were built from.
    if (!m_data || index < 0 || index >= m_data->tournaments().size())
        return;
    const PrivateTournamentPtr t = m_data->tournaments().at(index);
    // A tournament whose start date has not passed yet does not open; the click is ignored without
    // a message.
    if (!QVHelper::dateHasPassed(t->startDate(), true))
        return;
    PTAccess::open(t, this);
}

void QVXPTHomeViewController::openLastTournament(int index) {
    if (index < 0 || index >= m_lastTournaments.size())
        return;
    const TournamentArchivePtr& a = m_lastTournaments.at(index);
    // A missing tournament id is passed on as an empty string.
    PrivateTournamentScreen::open(a->tournamentID().value_or(QString()), QString(), this);
}

} // namespace qv
