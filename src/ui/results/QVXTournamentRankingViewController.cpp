/*
 * Shows the ranking of one tournament in a paged table, with two toggles that widen it to players
 * who have not finished or narrow it to friends. initView builds the view and viewWillAppear sets
 * the toggles and starts loading; the table then calls loadPage for its pages and configureCell
 * for its cells. The toggles themselves are the state loadPage and updateMessage read, so they
 * must be set before a reload or a new message. Which columns appear, and what one of them
 * contains, depends on the category and on whether the tournament is closed.
 */
#include "ui/results/QVXTournamentRankingViewController.h"

#include "calls/ResultService.h"
#include "federations/MasterPointsHelper.h"
#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXToggleButton.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/results/RankingLayout.h"
#include "ui/results/ResultRowCell.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// These strings are the keys that join the legends, cells, widths and visibility set in initView
// to the branches of configureCell. Each use goes through the constant, so the spelling lives here
// alone.
const QString kRankColumn = QStringLiteral("Column1");
const QString kAvatarColumn = QStringLiteral("AvatarColumn");
const QString kPlayerColumn = QStringLiteral("PlayerColumn");
const QString kSerieColumn = QStringLiteral("SerieColumn");
const QString kCountryColumn = QStringLiteral("CountryColumn");
const QString kResultColumn = QStringLiteral("ResultColumn");
const QString kSectionColumn = QStringLiteral("SectionColumn");
const QString kPlayedDealsColumn = QStringLiteral("PlayedDealsColumn");
const QString kQVPointsColumn = QStringLiteral("QVPointsColumn");
const QStringList kColumns{kRankColumn,   kAvatarColumn,  kPlayerColumn,      kSerieColumn,   kCountryColumn,
                           kResultColumn, kSectionColumn, kPlayedDealsColumn, kQVPointsColumn};

// The service's points are always a whole number.
constexpr qint64 kQVPointsCategory = 20;

} // namespace

// Only stores the setup; the widgets do not exist until initView has run. The tournament may be
// null, in which case the category from the setup stands in for the tournament's own.
QVXTournamentRankingViewController::QVXTournamentRankingViewController(const TournamentRankingSetup& setup,
                                                                       QWidget* parent)
    : QVXViewController(parent)
    , m_tournament(setup.tournament)
    , m_categoryID(setup.categoryID) {}

QVXTournamentRankingViewController::~QVXTournamentRankingViewController() {
    // The observer added in initView captures a bare this, so it must be removed before the object
    // is gone, or a later window resize would call into freed memory.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The factory creates the controller without a parent, so whoever asks for the screen has to place
// or own it.
void QVXTournamentRankingViewController::registerScreen() {
    ScreenFactory::registerScreen<TournamentRankingSetup>(
        TournamentRankingScreen::kScreenClass,
        [](const TournamentRankingSetup& setup) { return new QVXTournamentRankingViewController(setup); });
}

// -1 means the number is unknown, for want of a tournament or a result. It must stay distinct from
// 0, which makes updateToggles switch to the full list.
qint64 QVXTournamentRankingViewController::nbTotalPlayer() const {
    return m_tournament && m_tournament->result() ? m_tournament->result()->nbTotalPlayer() : -1;
}

// Needs a federal category and a closed tournament, and leaves out categories 20 and 24 even then.
// A null tournament gives false.
bool QVXTournamentRankingViewController::showsPointsColumn(qint64 categoryID, const Tournament* tournament) {
    return MasterPointsHelper::categoryIsFederalTournament(categoryID) && tournament &&
           tournament->isClosed() && categoryID != 20 && categoryID != 24;
}

// Picks one of four localization keys, not the text itself. With friends on and all off, for
// example, it returns "Nofriendshavefinished".
QString QVXTournamentRankingViewController::messageKey(bool friends, bool all) {
    if (friends)
        return all ? QStringLiteral("NofriendsInTournament") : QStringLiteral("Nofriendshavefinished");
    return all ? QStringLiteral("No results...") : QStringLiteral("Noplayershavefinished");
}

// The full width is used as soon as it fits with a margin on both sides. The two branches meet
// there: at exactly the maximum plus two margins either formula gives the maximum, and one pixel
// less gives one pixel less, so the table does not jump while resizing.
int QVXTournamentRankingViewController::tableWidthFor(int parentWidth) {
    return parentWidth < kMaxTableViewWidth + 2 * kMarginTableView ? parentWidth - 2 * kMarginTableView
                                                                   : kMaxTableViewWidth;
}

// Gives -1 without player info, so callers can compare IDs without a separate check.
qint64 QVXTournamentRankingViewController::myPlayerID() const {
    const auto info = QVCore::sharedCore().playerInfo();
    return info ? info->playerID() : -1;
}

void QVXTournamentRankingViewController::initView() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_orderFinished = true;
    m_friendsFilter = false;
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { windowResized(); });

    m_column = new QWidget(this);
    auto* v = RankingLayout::centredColumn(this, m_column, 12);

    m_titleLabel = ScreenTitle::make(m_column, L(QStringLiteral("ranking for tournament")));
    v->addWidget(m_titleLabel);

    // Colours follow the tournament's own category, while the columns and the server request below
    // use m_categoryID from the setup. The two may differ, so they are not interchangeable.
    const qint64 tournamentCategory = m_tournament ? m_tournament->categoryID() : m_categoryID;
    m_categoryColor = RankingLayout::categoryColor(tournamentCategory);

    m_orderFinishedToggle = new QVXToggleButton(m_column);
    m_orderFinishedToggle->setObjectName(QStringLiteral("orderFinishedToggle"));
    m_orderFinishedToggle->setTitleStr(L(QStringLiteral("All")));
    m_orderFinishedToggle->setColor(m_categoryColor);
    // Unselected "All" means finished players only, which matches m_orderFinished being true
    // above. The toggle and that flag are opposites.
    m_orderFinishedToggle->setSelected(false);
    m_orderFinishedToggle->setHandler([this](QVXToggleButton*) { onOrderedToggle(); });
    m_friendsToggle = new QVXToggleButton(m_column);
    m_friendsToggle->setObjectName(QStringLiteral("friendsToggle"));
    m_friendsToggle->setTitleStr(L(QStringLiteral("My friends")));
    m_friendsToggle->setColor(m_categoryColor);
    m_friendsToggle->setSelected(false);
    m_friendsToggle->setHandler([this](QVXToggleButton*) { onFriendsToggle(); });
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(12);
    toggles->addStretch();
    toggles->addWidget(m_orderFinishedToggle);
    toggles->addWidget(m_friendsToggle);
    toggles->addStretch();
    v->addLayout(toggles);

    m_tableView = new QVXTableView(m_column);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setDefaultRowHeight(44);
    // The lookup gives a null pointer for a category without a colour, so the light background is
    // used instead.
    const QColor* light = UIDefs::colorForCategory(tournamentCategory, true);
    m_tableView->setSelectionColor(light ? *light : QVColors::lightBackground());
    QPalette tablePal = m_tableView->palette();
    tablePal.setColor(QPalette::Base, Qt::transparent);
    m_tableView->setPalette(tablePal);
    m_tableView->setColumnIdentifiers(kColumns);

    const bool federal = MasterPointsHelper::categoryIsFederalTournament(m_categoryID);
    // A closed federal tournament turns the played deals column into a points column; this picks
    // the matching header, and configureCell decides row by row what is written.
    const bool closedFederal = federal && m_tournament && m_tournament->isClosed();
    const bool section = m_categoryID == 28;
    const bool points = showsPointsColumn(m_categoryID, m_tournament.get());
    const QHash<QString, QString> legends{
        {kRankColumn, L(QStringLiteral("Rank"))},
        {kPlayerColumn, L(QStringLiteral("PlayerMaj"))},
        {kSerieColumn, L(QStringLiteral("Serie"))},
        {kCountryColumn, L(QStringLiteral("Country"))},
        {kResultColumn, L(QStringLiteral("Result"))},
        {kSectionColumn, L(QStringLiteral("section"))},
        {kPlayedDealsColumn, closedFederal ? MasterPointsHelper::pointsTxtForCategory(m_categoryID)
                                           : L(QStringLiteral("Playeddeals"))},
        {kQVPointsColumn, L(QStringLiteral("QuavindelPoints"))},
    };
    // The points column reuses the cell of the played deals column, as both are plain text. Nine
    // columns thus need eight registered cell kinds.
    const QHash<QString, QString> cells{
        {kRankColumn, QStringLiteral("RankCell")},
        {kAvatarColumn, QStringLiteral("AvatarCell")},
        {kPlayerColumn, QStringLiteral("PlayerCell")},
        {kSerieColumn, QStringLiteral("SerieCell")},
        {kCountryColumn, QStringLiteral("CountryCell")},
        {kResultColumn, QStringLiteral("ResultCell")},
        {kSectionColumn, QStringLiteral("SectionCell")},
        {kPlayedDealsColumn, QStringLiteral("PlayedDealsCell")},
        {kQVPointsColumn, QStringLiteral("PlayedDealsCell")},
    };
    using Kind = ResultRowCell::Kind;
    const QList<QPair<QString, Kind>> kinds{
        {QStringLiteral("RankCell"), Kind::Text},     {QStringLiteral("AvatarCell"), Kind::Avatar},
        {QStringLiteral("PlayerCell"), Kind::Pseudo}, {QStringLiteral("SerieCell"), Kind::Bid},
        {QStringLiteral("CountryCell"), Kind::Flag},  {QStringLiteral("ResultCell"), Kind::Text},
        {QStringLiteral("SectionCell"), Kind::Text},  {QStringLiteral("PlayedDealsCell"), Kind::Text},
    };
    // The init capture makes a copy of the structured binding, which could not be captured by
    // plain name before C++20. The factory runs long after the loop, so it needs its own copy.
    for (const auto& [identifier, kind] : kinds)
        m_tableView->registerCell(identifier, [kind = kind] { return new ResultRowCell(kind); });
    // Lists only the columns whose visibility is decided here; the others stay visible. Series and
    // country are always hidden on this screen, although configureCell can fill them.
    const QHash<QString, bool> shown{
        {kSerieColumn, false}, {kCountryColumn, false}, {kSectionColumn, section}, {kQVPointsColumn, points}};
    m_tableView->setColumnWidthRange(kRankColumn, 60, 80);
    m_tableView->setColumnWidthRange(kAvatarColumn, 46, 46);
    m_tableView->setColumnWidthRange(kPlayerColumn, 130, -1);
    m_tableView->setColumnWidthRange(kResultColumn, 90, 120);
    m_tableView->setColumnWidthRange(kSectionColumn, 70, 90);
    m_tableView->setColumnWidthRange(kPlayedDealsColumn, 110, 150);
    m_tableView->setColumnWidthRange(kQVPointsColumn, 110, 150);
    // Runs after the widths above on purpose: a hidden column also gets the range 0 to 0, and in
    // the reverse order the section and points columns would get their normal minimum back and
    // reserve room.
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        m_tableView->setColumnHidden(m_tableView->columnForIdentifier(it.key()), !it.value());
        if (!it.value())
            m_tableView->setColumnWidthRange(it.key(), 0, 0);
    }
    // The key has to be added before it can be selected. This table has a single key, so the
    // toggles reload that key rather than switching to another.
    m_tableView->addKey(kKeyRanking, cells, legends, L(QStringLiteral("No results...")), m_categoryColor);
    m_tableView->selectKey(kKeyRanking);
    // The table may ask for a page when the controller is already destroyed; the QPointer is then
    // null and the request is answered with no items, so it does not hang.
    QPointer<QVXTournamentRankingViewController> self(this);
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (self)
                self->loadPage(offset, count, std::move(completion));
            else
                completion(std::nullopt, 0, 0, {});
        },
        kKeyRanking);
    m_tableView->applyColumnWidths();
    v->addWidget(m_tableView, 1);
    updateTableViewFrame();
}

// Reads both toggles at the moment of the call. Pages loaded before and after a toggle change
// would therefore mix two lists, which is why the handlers clear the key first. "Finished only" is
// the negation of the "All" toggle.
void QVXTournamentRankingViewController::loadPage(qint64 offset, qint64 count,
                                                  PagedWindow::Completion completion) {
    if (!m_tournament) {
        completion(std::nullopt, 0, 0, {});
        return;
    }
    // The reply handler captures the completion and not this, so an answer that arrives after the
    // screen is closed does not touch the controller.
    ResultService(QVCore::sharedCore().coreServer())
        .getResultForTournament(m_tournament->ID().value_or(QString()), m_categoryID, offset, count,
                                m_friendsToggle->isSelected(), !m_orderFinishedToggle->isSelected(),
                                [completion](const std::optional<TournamentRanking>& page, const ErrorPtr&) {
                                    // A failed request is reported as no value, while a page whose
                                    // item list is absent becomes an empty list. The first is a
                                    // failure, the second a ranking without rows.
                                    if (!page) {
                                        completion(std::nullopt, 0, 0, {});
                                        return;
                                    }
                                    QVariantList items;
                                    for (const TournamentResultForPlayerPtr& row :
                                         page->items().value_or(QList<TournamentResultForPlayerPtr>()))
                                        items.append(QVariant::fromValue(row));
                                    // Passes on the offset and total from the reply, not the
                                    // requested offset, together with the page itself for use
                                    // beside the rows.
                                    completion(items, page->offset(), page->totalSize(),
                                               QVariant::fromValue(*page));
                                });
}

// Order matters: the view must exist before the toggles are touched, and the toggles must be set
// before the reload, because loadPage reads them. Each appearance resets "All" and loads afresh.
// Without a tournament nothing is loaded and both toggles are disabled.
void QVXTournamentRankingViewController::viewWillAppear() {
    loadViewIfNeeded();
    if (m_tournament) {
        updateToggles(nbTotalPlayer());
        reloadAroundPlayer();
    }
    m_orderFinishedToggle->setEnabled(m_tournament != nullptr);
    m_friendsToggle->setEnabled(m_tournament != nullptr);
    updateTableViewFrame();
}

void QVXTournamentRankingViewController::updateToggles(qint64 players) {
    // With nobody finished (0) "All" is selected, so the list is not empty from the outset. A
    // positive number or the unknown -1 leaves it off.
    m_orderFinishedToggle->setSelected(players == 0);
    // A list of finished players only, empty while nobody has finished, says so from the start.
    updateMessage();
}

// Clearing first drops the rows loaded under the former filter; the load then starts around the
// player rather than at the top.
void QVXTournamentRankingViewController::reloadAroundPlayer() {
    m_tableView->clearKey(kKeyRanking);
    m_tableView->loadAround(PagedWindow::kAroundPlayer);
}

// Works from the toggle's new state: selecting "All" sets m_orderFinished to false. The friends
// filter is left as it is, so the two can be combined.
void QVXTournamentRankingViewController::onOrderedToggle() {
    m_orderFinished = !m_orderFinishedToggle->isSelected();
    m_tableView->clearKey(kKeyRanking);
    updateMessage();
    m_tableView->loadAround(PagedWindow::kAroundPlayer);
}

void QVXTournamentRankingViewController::onFriendsToggle() {
    m_friendsFilter = m_friendsToggle->isSelected();
    // Turning the friends filter on also selects "All", so friends still playing are listed.
    // Turning it off does not undo that. It must happen before the message and the reload below,
    // as both read the "All" toggle.
    if (m_friendsFilter) {
        m_orderFinished = false;
        m_orderFinishedToggle->setSelected(true);
    }
    QVXUtils::setFriendsSelected(m_friendsFilter);
    updateMessage();
    reloadAroundPlayer();
}

// Has to follow each toggle change, since the text for an empty table depends on both. With both
// selected it becomes "NofriendsInTournament".
void QVXTournamentRankingViewController::updateMessage() {
    m_tableView->updateNoResultText(
        L(messageKey(m_friendsToggle->isSelected(), m_orderFinishedToggle->isSelected())), kKeyRanking);
}

void QVXTournamentRankingViewController::updateTableViewFrame() {
    // The frame can be updated before initView has created the column, and there is nothing to
    // size then.
    if (!m_column)
        return;
    // The width is measured on the parent when there is one, but the column is never made wider
    // than the controller itself.
    const QWidget* measured = parentWidget() ? parentWidget() : this;
    m_column->setFixedWidth(std::min(tableWidthFor(measured->width()), width()));
    m_tableView->applyColumnWidths();
}

void QVXTournamentRankingViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize may come before the view is loaded, when the column and table are not there yet.
    if (isViewLoaded())
        updateTableViewFrame();
}

// Fills one cell according to its column identifier. An item of another type yields a null row and
// leaves the cell untouched.
void QVXTournamentRankingViewController::configureCell(QWidget* view, const QVariant& item, const QString&,
                                                       const QString& column, qint64, QVXTableView*) {
    auto* cell = qobject_cast<ResultRowCell*>(view);
    const auto row = item.value<TournamentResultForPlayerPtr>();
    if (!cell || !row)
        return;
    const qint64 tournamentCategory = m_tournament ? m_tournament->categoryID() : m_categoryID;
    const QColor* light = UIDefs::colorForCategory(tournamentCategory, true);
    // The own row stays marked in a category without a colour.
    cell->setSelectionColor(light ? *light : QVColors::lightBackground());
    cell->setSeparatorLineColor(QVColors::outlineGrey());
    cell->setSeparatorRatio(0);
    const bool own = row->playerID() == myPlayerID();
    cell->setColoredBackground(own);
    // In an instant tournament the other players' points and section show "-", while the own row
    // shows its figures. Rank and result are not hidden by this flag.
    const bool instant = m_tournament && m_tournament->isInstant();
    const bool hiddenFigure = instant && !own;

    if (column == kRankColumn) {
        // The own row shows "-" until the tournament is played, even if the row already has a
        // rank; a missing tournament counts as not played. For other rows only rank -1 gives "-".
        const bool notPlayedYet = own && !(m_tournament && m_tournament->played());
        cell->setPlainText(notPlayedYet || row->rank() == -1 ? QStringLiteral("-") : formatInt(row->rank()));
    } else if (column == kAvatarColumn) {
        // The avatar, pseudo, badge and flag are used without a null check, relying on the
        // column-to-cell map in initView to give each column the right kind. A kind changed there
        // must be changed here too.
        cell->avatar()->setPlayerID(row->playerID(), row->playerHasPhoto());
        cell->avatar()->setCountryCode(row->countryCode());
        cell->avatar()->setConnected(row->connected());
        cell->avatar()->setClickable(true);
    } else if (column == kPlayerColumn) {
        QVXPlayerPseudo* pseudo = cell->pseudo();
        pseudo->setPlayerID(row->playerID());
        pseudo->setClickable(true);
        pseudo->setText(row->playerPseudo().value_or(QString()));
        const bool bold = QVCore::sharedCore().players().isFriendOrFollowed(row->playerID());
        pseudo->setFont(bold ? UIDefs::boldFontOfSize(14) : UIDefs::fontOfSize(14));
    } else if (column == kSerieColumn) {
        cell->bid()->displaySerie(row->serie());
    } else if (column == kCountryColumn) {
        cell->flag()->setFlag(row->countryCode().value_or(QStringLiteral("00")));
    } else if (column == kResultColumn) {
        QTextCharFormat format;
        format.setFont(UIDefs::fontOfSize(14));
        format.setForeground(QVColors::textOnBackground());
        cell->setAttributedText(QVXHelper::attrStringForResult(
            row->result(), m_tournament ? m_tournament->RankingType() : 0, format, 0.0f));
    } else if (column == kPlayedDealsColumn) {
        // The column holds points for a federal category, unless the value is -1 or -2; those rows
        // fall back to the number of deals played. One table can thus contain both sorts of
        // figure.
        const double points = row->masterPoints();
        if (MasterPointsHelper::categoryIsFederalTournament(m_categoryID) && points != -1 && points != -2) {
            cell->setPlainText(hiddenFigure ? QStringLiteral("-")
                                            : BridgeHelper::stringForMasterPoints(points, m_categoryID));
        } else {
            // The count is red unless it equals the tournament's number of deals: 12 of 20 is red,
            // 20 of 20 has the normal colour. Without a tournament the comparison is with -1, so a
            // real count is red.
            const qint64 dealCount = m_tournament ? m_tournament->dealCount() : -1;
            cell->setTextColor(row->nbDealPlayed() == dealCount ? QVColors::textOnBackground()
                                                                : QVColors::red());
            cell->setPlainText(QString::number(row->nbDealPlayed()));
        }
    } else if (column == kQVPointsColumn) {
        // Formatted with the fixed category constant, not with the tournament's category as in the
        // played deals column.
        cell->setPlainText(
            hiddenFigure ? QStringLiteral("-")
                         : BridgeHelper::stringForMasterPoints(row->quavindelPoints(), kQVPointsCategory));
    } else if (column == kSectionColumn) {
        cell->setPlainText(hiddenFigure ? QStringLiteral("-") : row->section().value_or(QString()));
    }
}

} // namespace qv
