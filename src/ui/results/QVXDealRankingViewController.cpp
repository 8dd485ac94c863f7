/*
 * Builds the ranking screen of one deal, pages its results from the server and opens the game of a
 * chosen row. initView creates the tabs and a single table, registerKeys gives that table two
 * column sets, and viewDidAppear or a tab change starts loading through loadPage. updateFlags
 * turns the tab into m_groupByContracts and m_friendsFilter, on which the current key, the
 * requests and the column widths depend, so it has to run before them. Loaded pages stay in
 * m_pages because configureCell reaches them through their rows. A selected row goes through
 * showGameForResult to openViewer.
 */
#include "ui/results/QVXDealRankingViewController.h"

#include "calls/GameService.h"
#include "calls/ResultService.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionShell.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/ScreenTitle.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/results/RankingLayout.h"
#include "ui/results/ResultRowCell.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Both column sets use these nine identifiers, so an identifier stands for a position and not for
// a content: Column2 is the avatar for players and the contract for contracts. configureCell
// searches this array to get the index back.
const QString kColumns[] = {QStringLiteral("Column1"), QStringLiteral("Column2"), QStringLiteral("Column3"),
                            QStringLiteral("Column4"), QStringLiteral("Column5"), QStringLiteral("Column6"),
                            QStringLiteral("Column7"), QStringLiteral("Column8"), QStringLiteral("Column9")};

// A colour or value of -1 counts as no contract, just like a null one. A true result also
// guarantees that row.contract() can be dereferenced, which the tricks column relies on.
bool hasPlayableContract(const TournamentResult& row) {
    return row.contract() && row.contract()->color() != -1 && row.contract()->value() != -1;
}

// The player's own row of the page the row came from.
bool isOwnRow(const TournamentResultPtr& row) {
    const ResultsForDealPtr page = row->global();
    if (!page || !page->results())
        return false;
    const qint64 own = page->IndexResultPlayer();
    // The index is checked at both ends before at(), since the player's row need not be on this
    // page. The comparison is by pointer, so an equal copy of the row would not match.
    return own >= 0 && own < page->results()->size() && page->results()->at(own) == row;
}

QTextCharFormat cellFormat() {
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(14));
    format.setForeground(QVColors::textOnBackground());
    return format;
}

} // namespace

QVXDealRankingViewController::QVXDealRankingViewController(const DealRankingSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_tournament(setup.tournament)
    , m_dealID(setup.dealID)
    , m_defaultToContracts(setup.defaultToContracts)
    , m_defaultToPlayers(setup.defaultToPlayers) {
    if (m_tournament)
        m_categoryID = m_tournament->categoryID();
}

QVXDealRankingViewController::~QVXDealRankingViewController() {
    // The resize observer added in initView captures a bare this, so it must not outlive the
    // controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXDealRankingViewController::registerScreen() {
    ScreenFactory::registerScreen<DealRankingSetup>(
        DealRankingScreen::kScreenClass,
        [](const DealRankingSetup& setup) { return new QVXDealRankingViewController(setup); });
}

QVXDealRankingViewController::Tab
QVXDealRankingViewController::firstTab(bool defaultToContracts, bool defaultToPlayers, qint64 categoryID) {
    // Contracts wins when both flags are set. With neither, categories 1 and 6 open on Contracts
    // and the others on Players; Friends is never the opening tab.
    if (defaultToContracts)
        return Contracts;
    if (defaultToPlayers)
        return Players;
    return categoryID == 6 || categoryID == 1 ? Contracts : Players;
}

QString QVXDealRankingViewController::titleFor(const Tournament* tournament,
                                               const std::optional<QString>& dealID) {
    // The null test comes first, so dealCount() is asked only of a real tournament. With an index
    // of 3 and a count of 12 the untranslated title is "Deal 3/12 - Ranking".
    if (!tournament || tournament->dealCount() < 2)
        return L(QStringLiteral("Ranking"));
    return QStringLiteral("%1 %2/%3 - %4")
        .arg(L(QStringLiteral("Deal")))
        .arg(tournament->indexOfDeal(dealID.value_or(QString())))
        .arg(tournament->dealCount())
        .arg(L(QStringLiteral("Ranking")));
}

int QVXDealRankingViewController::tableWidthFor(int viewWidth) {
    // The margin comes off both sides until the maximum fits: a view of 600 gives 590, 809 gives
    // 799, and from 810 (800 + 2 * 5) on the width stays 800.
    return viewWidth < kMaxTableViewWidth + 2 * kMarginTableView ? viewWidth - 2 * kMarginTableView
                                                                 : kMaxTableViewWidth;
}

void QVXDealRankingViewController::initView() {
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { windowResized(); });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_column = new QWidget(this);
    auto* v = RankingLayout::centredColumn(this, m_column, 12);

    m_titleLabel = ScreenTitle::make(m_column, titleFor(m_tournament.get(), m_dealID));
    v->addWidget(m_titleLabel);

    // Read again because setCategoryID may have changed the value since construction: a
    // tournament's category wins, and without a tournament the caller's value stays.
    if (m_tournament)
        m_categoryID = m_tournament->categoryID();
    m_categoryColor = RankingLayout::categoryColor(m_categoryID);

    m_segmentedControl = new QVXTintedSegmentedControl(m_column);
    m_segmentedControl->setColor(m_categoryColor);
    for (const char* title : {"Players", "Contracts", "My friends"})
        m_segmentedControl->addButtonWithTitle(L(QString::fromLatin1(title)));
    m_segmentedControl->setSelectedIndex(firstTab(m_defaultToContracts, m_defaultToPlayers, m_categoryID));
    // Attached only after the opening tab is set: segmentedValueChanged works on m_tableView,
    // which is still null at this point.
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->setFixedHeight(30);
    v->addWidget(m_segmentedControl);

    m_tableView = new QVXTableView(m_column);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setDefaultRowHeight(44);
    const QColor* light = UIDefs::colorForCategory(m_categoryID, true);
    m_tableView->setSelectionColor(light ? *light : QVColors::lightBackground());
    QPalette tablePal = m_tableView->palette();
    tablePal.setColor(QPalette::Base, Qt::transparent);
    m_tableView->setPalette(tablePal);
    QStringList columns;
    for (const QString& c : kColumns)
        columns << c;
    m_tableView->setColumnIdentifiers(columns);
    registerKeys();
    v->addWidget(m_tableView, 1);

    // The order matters: the columns must exist before updateFlags sizes them, and updateFlags
    // sets m_groupByContracts, which currentKey reads on the next line. No rows are requested
    // here; viewDidAppear does that.
    updateFlags();
    m_tableView->selectKey(currentKey());
    updateTableViewFrame();
}

void QVXDealRankingViewController::registerKeys() {
    using Kind = ResultRowCell::Kind;
    // The order carries meaning: entries 0 to 8 are the players' columns and 9 to 17 the
    // contracts' columns, left to right. Each kind must suit configureCell, which asks the cell
    // for its avatar, pseudo or bid according to the column.
    const QList<QPair<QString, Kind>> cells{
        {QStringLiteral("PlayerRankCell"), Kind::Text},
        {QStringLiteral("PlayerAvatarCell"), Kind::Avatar},
        {QStringLiteral("PlayerPseudoCell"), Kind::Pseudo},
        {QStringLiteral("PlayerSerieCell"), Kind::Bid},
        {QStringLiteral("PlayerDeclCell"), Kind::Text},
        {QStringLiteral("PlayerLeadCell"), Kind::Text},
        {QStringLiteral("PlayerLevCell"), Kind::Text},
        {QStringLiteral("PlayerScoreCell"), Kind::Text},
        {QStringLiteral("PlayerResultCell"), Kind::Text},
        {QStringLiteral("ContractRankCell"), Kind::Text},
        {QStringLiteral("ContractSerieCell"), Kind::Bid},
        {QStringLiteral("ContractDeclCell"), Kind::Text},
        {QStringLiteral("ContractLeadCell"), Kind::Text},
        {QStringLiteral("ContractLevCell"), Kind::Text},
        {QStringLiteral("ContractScoreCell"), Kind::Text},
        {QStringLiteral("ContractResultCell"), Kind::Text},
        {QStringLiteral("ContractPlayersCell"), Kind::Text},
        {QStringLiteral("ContractEmptyCell"), Kind::Text},
    };
    QHash<QString, QString> playerCells, contractCells, playerLegends, contractLegends;
    // A nullptr leaves a column without a legend: the avatar here, and the hidden last column in
    // the contracts' list.
    const char* playerLegendKeys[] = {"Rank",   nullptr, "PlayerMaj", "Contract", "Decl",
                                      "entame", "Lev",   "Score",     "Result"};
    const char* contractLegendKeys[] = {"Rank",  "Contract", "Decl",    "entame", "Lev",
                                        "Score", "Result",   "Joueurs", nullptr};
    for (int i = 0; i < 9; ++i) {
        playerCells.insert(kColumns[i], cells.at(i).first);
        contractCells.insert(kColumns[i], cells.at(9 + i).first);
        if (playerLegendKeys[i])
            playerLegends.insert(kColumns[i], L(QString::fromLatin1(playerLegendKeys[i])));
        if (contractLegendKeys[i])
            contractLegends.insert(kColumns[i], L(QString::fromLatin1(contractLegendKeys[i])));
    }
    // The init-capture copies the kind, because C++17 does not let a lambda capture a structured
    // binding by name, and the factory may run after this list is gone.
    for (const auto& [identifier, kind] : cells)
        m_tableView->registerCell(identifier, [kind = kind] { return new ResultRowCell(kind); });
    const QString noResult = L(QStringLiteral("No results..."));
    m_tableView->addKey(kKeyDetailPlayer, playerCells, playerLegends, noResult, m_categoryColor);
    m_tableView->addKey(kKeyDetailContract, contractCells, contractLegends, noResult, m_categoryColor);
    for (const QString& key : {kKeyDetailPlayer, kKeyDetailContract}) {
        QPointer<QVXDealRankingViewController> self(this);
        m_tableView->setLoadingBlock(
            [self, key](qint64 offset, qint64 count, PagedWindow::Completion completion) {
                // The completion is called in either case, so a waiting request ends even when the
                // controller is gone.
                if (self)
                    self->loadPage(key, offset, count, std::move(completion));
                else
                    completion(std::nullopt, 0, 0, {});
            },
            key);
    }
}

void QVXDealRankingViewController::loadPage(const QString& key, qint64 offset, qint64 count,
                                            PagedWindow::Completion completion) {
    const QPointer<QVXDealRankingViewController> self(this);
    // The key chooses grouping by contract, while the friends filter is read from the member at
    // the time of the request, so updateFlags must already have run for the current tab.
    ResultService(QVCore::sharedCore().coreServer())
        .getResultForDealWithDealID(
            m_dealID.value_or(QString()), m_categoryID, offset, count, key == kKeyDetailContract,
            m_friendsFilter, [self, key, completion](const ResultsForDealPtr& page, const ErrorPtr&) {
                // A deleted controller, a missing page and a page without a result list all
                // complete with nullopt. A page whose list is empty is different: it completes
                // with an empty list and its own total.
                if (!self || !page || !page->results()) {
                    completion(std::nullopt, 0, 0, {});
                    return;
                }
                // This reference keeps the page alive while the table shows its rows. Without it
                // row->global() would come back null, isOwnRow would mark nothing and the contract
                // column could not look up the player's contract.
                self->m_pages[key].append(page);
                QVariantList items;
                items.reserve(page->results()->size());
                for (const TournamentResultPtr& row : *page->results())
                    items.append(QVariant::fromValue(row));
                completion(items, page->offset(), page->totalSize(), QVariant::fromValue(page));
            });
}

void QVXDealRankingViewController::updateFlags() {
    const qint64 index = m_segmentedControl->selectedIndex();
    // Players and Friends differ only in m_friendsFilter and share a key and widths; Contracts
    // changes the key as well.
    m_groupByContracts = index == Contracts;
    m_friendsFilter = index == Friends;
    const bool contracts = m_groupByContracts;
    // Index 8 is Column9, which holds the result for players but nothing for contracts, so it is
    // hidden there and also gets a zero width below.
    m_tableView->setColumnHidden(8, contracts);
    m_tableView->setColumnWidthRange(kColumns[0], 50, 70);
    if (contracts) {
        m_tableView->setColumnWidthRange(kColumns[1], 70, 90);
        for (int i = 2; i < 7; ++i)
            m_tableView->setColumnWidthRange(kColumns[i], 60, 100);
        m_tableView->setColumnWidthRange(kColumns[7], 60, -1);
        m_tableView->setColumnWidthRange(kColumns[8], 0, 0);
    } else {
        m_tableView->setColumnWidthRange(kColumns[1], 46, 46);
        m_tableView->setColumnWidthRange(kColumns[2], 110, -1);
        m_tableView->setColumnWidthRange(kColumns[3], 56, 70);
        for (int i = 4; i < 8; ++i)
            m_tableView->setColumnWidthRange(kColumns[i], 50, 70);
        m_tableView->setColumnWidthRange(kColumns[8], 80, 100);
    }
    m_tableView->applyColumnWidths();
}

void QVXDealRankingViewController::viewDidAppear() {
    loadViewIfNeeded();
    // Rows already loaded for the key are kept, so coming back to the screen does not fetch them
    // again. Without a deal ID nothing is loaded and the tabs are disabled, since a tab change
    // loads without testing the ID.
    if (m_dealID && !m_tableView->loadedForKey(currentKey()))
        m_tableView->loadAround(PagedWindow::kAroundPlayer);
    m_segmentedControl->setEnabled(m_dealID.has_value());
    updateTableViewFrame();
}

void QVXDealRankingViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    updateFlags();
    m_tableView->selectKey(currentKey());
    // Cleared even when already loaded: Players and Friends share one key, so its rows may belong
    // to the other filter. The rows go before the pages they look back to, and loadAround then
    // fetches with the new flags.
    m_tableView->clearKey(currentKey());
    m_pages.remove(currentKey());
    m_tableView->loadAround(PagedWindow::kAroundPlayer);
    QVXUtils::setFriendsSelected(m_segmentedControl->selectedIndex() == Friends);
}

void QVXDealRankingViewController::updateTableViewFrame() {
    if (!m_column)
        return;
    m_column->setFixedWidth(tableWidthFor(width()));
    m_tableView->applyColumnWidths();
}

void QVXDealRankingViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // Qt can resize the widget before initView has created the column and the table.
    if (isViewLoaded())
        updateTableViewFrame();
}

void QVXDealRankingViewController::configureCell(QWidget* view, const QVariant& item, const QString& key,
                                                 const QString& column, qint64, QVXTableView*) {
    auto* cell = qobject_cast<ResultRowCell*>(view);
    const auto row = item.value<TournamentResultPtr>();
    if (!cell || !row)
        return;
    const QColor* light = UIDefs::colorForCategory(m_categoryID, true);
    // The own row stays marked in a category without a colour.
    cell->setSelectionColor(light ? *light : QVColors::lightBackground());
    cell->setSeparatorLineColor(QVColors::outlineGrey());
    cell->setSeparatorRatio(0);
    const bool own = isOwnRow(row);
    cell->setColoredBackground(own);

    // A column name that is not in the array gives 9, which the range test below stops before
    // either table is indexed.
    const int n = int(std::find(std::begin(kColumns), std::end(kColumns), column) - std::begin(kColumns));
    const bool players = key == kKeyDetailPlayer;
    // The contracts key shows the players' columns 4 to 9 from its column 2 on.
    enum What { Rank, Avatar, Pseudo, Contract, Declarer, Lead, Tricks, Score, Result, Count, Empty };
    static const What playerColumns[] = {Rank, Avatar, Pseudo, Contract, Declarer,
                                         Lead, Tricks, Score,  Result};
    static const What contractColumns[] = {Rank,  Contract, Declarer, Lead, Tricks,
                                           Score, Result,   Count,    Empty};
    if (n < 0 || n >= 9)
        return;
    const bool withContract = hasPlayableContract(*row);
    switch (players ? playerColumns[n] : contractColumns[n]) {
    case Rank:
        cell->setPlainText(row->rank() == -1 ? QStringLiteral("-") : formatInt(row->rank()));
        break;
    case Avatar:
        cell->avatar()->setPlayerID(row->playerID(), row->hasAvatar());
        cell->avatar()->setCountryCode(row->countryCode());
        cell->avatar()->setConnected(row->connected());
        cell->avatar()->setClickable(true);
        cell->avatar()->show();
        break;
    case Pseudo: {
        QVXPlayerPseudo* pseudo = cell->pseudo();
        pseudo->setPlayerID(row->playerID());
        pseudo->setText(row->pseudo().value_or(QString()));
        const bool bold = QVCore::sharedCore().players().isFriendOrFollowed(row->playerID());
        pseudo->setFont(bold ? UIDefs::boldFontOfSize(14) : UIDefs::fontOfSize(14));
        break;
    }
    case Contract: {
        BidViewX* bid = cell->bid();
        bid->show();
        const ResultsForDealPtr page = row->global();
        // An own row without a player ID (-1) takes its contract from the page's playerContract,
        // if there is one. Otherwise the row's contract is shown, or forfait when that is null or
        // has -1 as colour or value.
        if (row->playerID() == -1 && own && page && page->playerContract())
            bid->displayContract(*page->playerContract());
        else if (withContract)
            bid->displayContract(*row->contract());
        else
            bid->displayForfait();
        break;
    }
    case Declarer:
        cell->setPlainText(row->contract() ? BridgeUtils::stringForPlayer(row->contract()->declarant())
                                           : QString());
        break;
    case Lead:
        // The text is set even when there is no lead, so a cell that served another row cannot
        // keep its old content.
        if (const auto lead = BridgeDisplay::stringForEntame(row->lead(), 14.0f))
            cell->setAttributedText(*lead);
        else
            cell->setPlainText(QString());
        break;
    case Tricks:
        cell->setPlainText(withContract ? BridgeHelper::GetStringForNbLev(row->nbTricks(), *row->contract())
                                        : QString());
        break;
    case Score:
        // kNoScore is left blank, as it would otherwise be printed as -32000; shouldSelectRow
        // refuses the same rows.
        cell->setPlainText(row->score() == kNoScore ? QString() : formatIntWithSign(row->score()));
        break;
    case Result: {
        // Without a tournament the type is 0 and the ratio passed is 1; only type 1 passes 0.
        const qint64 type = m_tournament ? m_tournament->RankingType() : 0;
        cell->setAttributedText(
            QVXHelper::attrStringForResult(row->result(), type, cellFormat(), type == 1 ? 0.0f : 1.0f));
        break;
    }
    case Count:
        cell->setAttributedText(QVXHelper::stringForPlayersNum(
            int(row->nbPlayerSameGame()), UIDefs::fontOfSize(14), QVColors::textOnBackground()));
        break;
    case Empty:
        cell->setPlainText(QString());
        break;
    }
}

bool QVXDealRankingViewController::shouldSelectRow(QVXTableView* tableView, qint64 row) {
    // Asked whenever the table draws: it only says whether the row can be chosen.
    const auto result = tableView->objectAtIndex(row, tableView->getKey()).value<TournamentResultPtr>();
    return result && result->score() != kNoScore;
}

void QVXDealRankingViewController::tableViewSelectionDidChange(QVXTableView* tableView) {
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const auto result =
        tableView->objectAtIndex(rows.first().row(), tableView->getKey()).value<TournamentResultPtr>();
    // The same condition as in shouldSelectRow, tested again so that opening a game does not
    // depend on the table having asked first.
    if (result && result->score() != kNoScore)
        showGameForResult(result, m_dealID.value_or(QString()));
}

void QVXDealRankingViewController::showGameForResult(const TournamentResultPtr& row, const QString& dealID) {
    const QPointer<QVXDealRankingViewController> self(this);
    const auto handler = [self, row, busy = QVXMainWindowController::wController().holdActivity()](
                             const std::optional<GameView>& view, const ErrorPtr& error) mutable {
        // Released before any return, so the activity also ends when the controller is gone or no
        // game came back. The lambda is mutable because this changes the captured hold.
        busy.release();
        if (!self)
            return;
        if (!view || !view->deal()) {
            QVXMainWindowController::wController().handleError(error);
            return;
        }
        self->openViewer(*view, row);
    };
    const qint64 category = m_tournament ? m_tournament->categoryID() : m_categoryID;
    GameService games(QVCore::sharedCore().coreServer());
    // A row with a game ID is fetched by that ID. Any other row is described by deal, category,
    // score, contract and lead, with an empty string for a missing contract or lead.
    if (row->gameID() && !row->gameID()->isEmpty())
        games.viewGameWithCategoryID(category, *row->gameID(), handler);
    else
        games.viewGameWithDealID(dealID, category, row->score(),
                                 row->contract() ? row->contract()->toServerString() : QString(),
                                 row->lead().value_or(QString()), handler);
}

void QVXDealRankingViewController::openViewer(const GameView& view, const TournamentResultPtr& row) {
    // The deal and table come from the reply, while score, tricks and result come from the chosen
    // row, so the viewer receives the numbers the ranking holds.
    GameTableSetup setup;
    setup.deal = view.deal();
    setup.table = view.table();
    setup.tournament = m_tournament;
    setup.gameID = row->gameID();
    setup.viewerScore = row->score();
    setup.viewerLev = row->nbTricks();
    setup.viewerResult = row->result();
    SessionShell* shell = QVCore::sharedCore().shell();
    if (!shell)
        return;
    // The table opens above the main screen, whose content stays this ranking: it is not stacked
    // again, or Back would first lead to it.
    shell->showGameTable(setup);
}

} // namespace qv
