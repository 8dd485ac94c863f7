/*
 * Shows the ranking of a series, either one given at setup or the player's own, in a table loaded
 * page by page. The factory fills in the setup values, then initView builds the header and the
 * table and gives the table a block that leads to loadPage. viewDidAppear asks for the first page.
 * Each successful answer updates the title and hands its rows to the table, which comes back to
 * configureCell to fill the cells. The table width follows the screen through
 * updateTableViewFrame.
 */
#include "ui/modes/QVXSerieRankingViewController.h"

#include "calls/ResultService.h"
#include "model/BridgeHelper.h"
#include "model/EnvInfo.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "results/SeriesRankingRules.h"
#include "session/QVCore.h"
#include "shell/PagedWindow.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowCell.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/TableCells.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SerieRankingSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// These identifiers tie together the column order, width ranges, cell kinds and header texts set
// in initView, and configureCell compares against them to choose a figure. A column added here
// needs an entry in each of those places.
const QString kRankColumn = QStringLiteral("Column1");
const QString kAvatarColumn = QStringLiteral("AvatarColumn");
const QString kPlayerColumn = QStringLiteral("PlayerColumn");
const QString kResultColumn = QStringLiteral("ResultColumn");
const QString kTournamentsColumn = QStringLiteral("TournamentsColumn");
const QString kArrowColumn = QStringLiteral("ArrowColumn");
constexpr int kCellMargin = 8;

void paintText(QLabel* label) {
    label->setFont(UIDefs::lightFontOfSize(14));
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
}

} // namespace

QVXSerieRankingViewController::QVXSerieRankingViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXSerieRankingViewController::~QVXSerieRankingViewController() {
    // The resize observer registered in initView captures a bare this, so it must be gone before
    // the object is; otherwise the next window resize would call into a destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXSerieRankingViewController::registerScreen() {
    ScreenFactory::registerScreen<SerieRankingSetup>(kScreenClass, [](const SerieRankingSetup& setup) {
        auto* screen = new QVXSerieRankingViewController;
        // The setup values go in before the screen is handed out, because initView and loadPage
        // read the series and nothing here refreshes the header icon if it changes later.
        screen->setPreviousPeriod(setup.previousPeriod);
        screen->setPlayerSerie(setup.playerSerie);
        if (setup.previousSerie)
            screen->setPreviousSerieText(*setup.previousSerie);
        return screen;
    });
}

void QVXSerieRankingViewController::setPreviousSerieText(const QString& serie) {
    // Empty text is stored as no series at all, since loadPage picks its request by whether a
    // value is present. An empty string kept as a value would request the previous ranking of a
    // nameless series.
    m_previousSerie = serie.isEmpty() ? std::nullopt : std::optional<QString>(serie);
}

QString QVXSerieRankingViewController::countryCode() const {
    // A country code set on the screen wins; otherwise the environment's code is read again at
    // each call.
    return m_countryCode.value_or(EnvInfo::getCountryCode());
}

void QVXSerieRankingViewController::initView() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QVColors::lightBackground());
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 10);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addStretch(1);
    m_serieView = new BidViewX(this);
    m_serieView->setObjectName(QStringLiteral("serieView"));
    m_serieView->setFixedSize(48, 48);
    m_serieView->displaySerie(m_previousSerie);
    head->addWidget(m_serieView, 0, Qt::AlignVCenter);
    head->addSpacing(12);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Plain text holds only until the first dated answer, when updateTitle switches the label to
    // rich text.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    QPalette textPal = m_titleLabel->palette();
    textPal.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(textPal);
    m_titleLabel->setText(L(QStringLiteral("Classement général")));
    head->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    // Balances the left side of the title, 48 for the icon plus 12 of spacing, so that the title
    // itself sits in the middle between the two stretches.
    head->addSpacing(60);
    head->addStretch(1);
    column->addLayout(head);

    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { updateTableViewFrame(); });

    m_rankingTableView = new QVXTableView(this);
    m_rankingTableView->setObjectName(QStringLiteral("rankingTableView"));
    m_rankingTableView->setDataSource(this);
    m_rankingTableView->setDelegate(this);
    m_rankingTableView->initialize();
    m_rankingTableView->setDefaultRowHeight(44);
    QPalette tablePal = m_rankingTableView->palette();
    tablePal.setColor(QPalette::Base, Qt::white);
    m_rankingTableView->setPalette(tablePal);
    m_rankingTableView->setColumnIdentifiers(
        {kRankColumn, kAvatarColumn, kPlayerColumn, kResultColumn, kTournamentsColumn, kArrowColumn});
    // Rank, result and tournaments share one kind of right-aligned cell, so configureCell has to
    // tell them apart by column and not by cell type.
    const auto textCell = [] { return TableCells::textCell(Qt::AlignRight, kCellMargin); };
    m_rankingTableView->registerCell(QStringLiteral("RankCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("ResultCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("TournamentsCell"), textCell);
    m_rankingTableView->registerCell(QStringLiteral("AvatarCell"),
                                     [] { return TableCells::avatarCell(kCellMargin); });
    m_rankingTableView->registerCell(QStringLiteral("PlayerCell"),
                                     [] { return TableCells::pseudoCell(kCellMargin); });
    m_rankingTableView->registerCell(QStringLiteral("ArrowCell"),
                                     [] { return TableCells::arrowCell(kCellMargin); });
    // The figures keep the width they need; the room left goes to the names.
    m_rankingTableView->setColumnWidthRange(kRankColumn, 60, 60);
    m_rankingTableView->setColumnWidthRange(kAvatarColumn, 50, 50);
    // The other columns are fixed at 60 + 50 + 90 + 110 + 40 = 350, so a table 800 wide leaves
    // about 450 for the names, and the names keep at least 120.
    m_rankingTableView->setColumnWidthRange(kPlayerColumn, 120, -1);
    m_rankingTableView->setColumnWidthRange(kResultColumn, 90, 90);
    m_rankingTableView->setColumnWidthRange(kTournamentsColumn, 110, 110);
    m_rankingTableView->setColumnWidthRange(kArrowColumn, 40, 40);
    m_rankingTableView->addKey(
        kKey,
        {{kRankColumn, QStringLiteral("RankCell")},
         {kAvatarColumn, QStringLiteral("AvatarCell")},
         {kPlayerColumn, QStringLiteral("PlayerCell")},
         {kResultColumn, QStringLiteral("ResultCell")},
         {kTournamentsColumn, QStringLiteral("TournamentsCell")},
         {kArrowColumn, QStringLiteral("ArrowCell")}},
        QHash<QString, QString>{{kRankColumn, L(QStringLiteral("Rank"))},
                                {kAvatarColumn, QString()},
                                {kPlayerColumn, L(QStringLiteral("PlayerMaj"))},
                                {kResultColumn, L(QStringLiteral("Result"))},
                                {kTournamentsColumn, L(QStringLiteral("playedTournaments"))},
                                {kArrowColumn, QString()}},
        L(QStringLiteral("No results...")), QVColors::green());
    // The block holds a guarded pointer because it may be called once the screen is gone. The
    // completion is still called in that case, so the table is not left waiting for a page.
    const QPointer<QVXSerieRankingViewController> self(this);
    m_rankingTableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (self)
                self->loadPage(offset, count, completion);
            else
                completion(std::nullopt, 0, 0, {});
        },
        kKey);
    m_rankingTableView->selectKey(kKey);

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(m_rankingTableView);
    centre->addStretch(1);
    column->addLayout(centre, 1);
}

void QVXSerieRankingViewController::loadPage(
    qint64 offset, qint64 count,
    const std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)>&
        completion) {
    const QPointer<QVXSerieRankingViewController> self(this);
    // The completion is captured by copy: the parameter is only a reference and may no longer
    // exist when the answer arrives. The screen is checked again for the same reason.
    const auto answered = [self, completion](const std::optional<SeriesRanking>& page, const ErrorPtr&) {
        if (!self || !page) {
            // The table only ends its loading state; the screen shows no popup of its own.
            completion(std::nullopt, 0, 0, {});
            return;
        }
        self->updateTitle(*page);
        // An answer without items yields an empty list, which differs from the missing list passed
        // on failure: the offset and total are still reported.
        QVariantList items;
        if (page->items()) {
            items.reserve(page->items()->size());
            // Rows travel as shared pointers to a copy of the item. configureCell must unpack
            // exactly this type, as a QVariant holding another one would give it a null row.
            for (const SeriesRankingItem& item : *page->items())
                items.append(QVariant::fromValue(std::make_shared<SeriesRankingItem>(item)));
        }
        // The offset comes from the answer and not from the request, so the rows are placed where
        // the returned page really begins.
        completion(items, page->offset(), page->totalSize(), QVariant::fromValue(*page));
    };
    ResultService service(QVCore::sharedCore().coreServer());
    if (m_previousSerie) {
        service.getPreviousRankingSerieWithPreviousSerie(*m_previousSerie, offset, count, answered);
        return;
    }
    const auto info = QVCore::sharedCore().playerInfo();
    // Without player info or a profile the series is empty, and the request is sent all the same.
    const QString serie = info && info->profile() ? info->profile()->serie() : QString();
    service.getRankingSerie2WithSerie(serie, offset, count, false, answered);
}

void QVXSerieRankingViewController::updateTitle(const SeriesRanking& page) {
    // A page lacking a valid start, a valid end or a series leaves the title as it stands.
    if (!page.periodStart().isValid() || !page.periodEnd().isValid() || !page.serie())
        return;
    // The period line is smaller than the title line.
    m_titleLabel->setTextFormat(Qt::RichText);
    // Both texts are escaped because the label now reads markup. They are filled in by a single
    // arg call, so a percent sign in the first cannot be taken for the second placeholder.
    m_titleLabel->setText(
        QStringLiteral("<div style=\"font-size:22px\">%1</div><div style=\"font-size:18px\">%2</div>")
            .arg(L(QStringLiteral("Classement général")).toHtmlEscaped(),
                 SeriesRankingRules::periodLine(page.periodStart(), page.periodEnd(), countryCode())
                     .toHtmlEscaped()));
}

void QVXSerieRankingViewController::viewDidAppear() {
    // The table is created by initView, so the view must be loaded before the table is used below.
    loadViewIfNeeded();
    // The first load starts around the player's own position. When the screen appears again with
    // rows already loaded, they are kept and no request is made.
    if (!m_rankingTableView->loadedForKey(m_rankingTableView->getKey()))
        m_rankingTableView->loadAround(PagedWindow::kAroundPlayer);
    updateTableViewFrame();
}

void QVXSerieRankingViewController::updateTableViewFrame() {
    // A resize can arrive before initView has created the table.
    if (!m_rankingTableView)
        return;
    // The width is kept from going below zero, then the columns are shared out again; in the other
    // order they would be fitted to the old width.
    m_rankingTableView->setFixedWidth(std::max(0, SeriesRankingRules::tableWidth(width())));
    m_rankingTableView->applyColumnWidths();
}

void QVXSerieRankingViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    updateTableViewFrame();
}

void QVXSerieRankingViewController::configureCell(QWidget* cell, const QVariant& item, const QString& key,
                                                  const QString& column, qint64, QVXTableView*) {
    const auto row = item.value<std::shared_ptr<SeriesRankingItem>>();
    auto* base = qobject_cast<QVXTableViewCell*>(cell);
    // A foreign key, an item of another type or a cell of another class leaves the cell untouched.
    if (key != kKey || !row || !base)
        return;
    const auto info = QVCore::sharedCore().playerInfo();
    base->setSeparatorLineColor(QVColors::outlineGrey());
    base->setSeparatorRatio(0);
    base->setSelectionColor(QVColors::QVColorMainGreenLight());
    // Marks the player's own row; with no player info, no row is marked.
    base->setColoredBackground(info && row->playerID() == info->playerID());
    // A rank of -1 means unranked: rank and result show a dash while the tournament count is still
    // shown. With rank -1 and 3 tournaments played, the row reads "-", "-" and 3.
    const bool ranked = row->rank() != -1;
    if (auto* text = qobject_cast<QVXTextCell*>(cell); text && text->text()) {
        paintText(text->text());
        if (column == kRankColumn)
            text->text()->setText(ranked ? formatInt(row->rank()) : QStringLiteral("-"));
        else if (column == kResultColumn)
            text->text()->setText(ranked ? BridgeHelper::stringForResult(row->result(), 1)
                                         : QStringLiteral("-"));
        else
            text->text()->setText(formatInt(row->numPlayedTournament()));
    } else if (auto* avatarCell = qobject_cast<QVXAvatarCell*>(cell); avatarCell && avatarCell->avatar()) {
        QVXAvatarView* avatar = avatarCell->avatar();
        avatar->setPlayerID(row->playerID(), row->hasPhoto());
        avatar->setCountryCode(row->countryCode());
        avatar->setConnected(row->connected());
    } else if (auto* pseudoCell = qobject_cast<QVXPseudoCell*>(cell); pseudoCell && pseudoCell->pseudo()) {
        QVXPlayerPseudo* pseudo = pseudoCell->pseudo();
        paintText(pseudo);
        // A missing name is written as empty text, so the label does not keep what it showed
        // before.
        pseudo->setText(row->pseudo().value_or(QString()));
        pseudo->setPlayerID(row->playerID());
    } else if (auto* arrowCell = qobject_cast<QVXArrowCell*>(cell); arrowCell && arrowCell->arrow()) {
        arrowCell->arrow()->setTrend(row->trend());
    }
    base->update();
}

} // namespace qv
