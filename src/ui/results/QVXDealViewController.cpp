#include "ui/results/QVXDealViewController.h"

#include "calls/GameService.h"
#include "calls/MessageService.h"
#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/EnvInfo.h"
#include "model/NumberFormat.h"
#include "model/SpeechSink.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/DealComment.h"
#include "records/GameView.h"
#include "records/PEData.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "records/PlayerStats.h"
#include "results/DealResultRules.h"
#include "results/FederalRegistrationChoice.h"
#include "results/ResultTableRules.h"
#include "server/ContextInfo.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/ContractsResultCell.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/DealTextRenderer.h"
#include "ui/results/TournamentDealCell.h"
#include "ui/shell/DealRankingScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TournamentRankingScreen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qv {

namespace {

const QString kWindowDidResize = QStringLiteral("kWindowDidResize");
constexpr int kMargin = 5;
constexpr int kLoneButtonWidth = 400;
constexpr int kBlockSpacing = 10;
// Below this width the small buttons and the list buttons are fitted.
constexpr int kNarrowWidth = 760;
// Below it the two tables, side by side, cut their columns' titles.
constexpr int kSideBySideTablesWidth = 900;

QVCore& core() {
    return QVCore::sharedCore();
}

PlayerSettingsPtr playerSettings() {
    const PlayerInfoPtr player = core().player();
    return player ? player->settings() : nullptr;
}

bool frenchTricks() {
    const PlayerSettingsPtr settings = playerSettings();
    return settings ? settings->levFrenchDisplay() : PlayerSettings().levFrenchDisplay();
}

QTextCharFormat figureFormat(double size) {
    QTextCharFormat format;
    format.setFont(UIDefs::lightFontOfSize(float(size)));
    format.setForeground(QVColors::textOnBackground());
    return format;
}

const QStringList kContractCells{QStringLiteral("RankCell"),   QStringLiteral("ContractCell"),
                                 QStringLiteral("DeclCell"),   QStringLiteral("LevCell"),
                                 QStringLiteral("ScoreCell"),  QStringLiteral("ResultCell"),
                                 QStringLiteral("PlayersCell")};
const QStringList kDealCells{QStringLiteral("IndexCell"), QStringLiteral("ContractCell"),
                             QStringLiteral("DeclCell"),  QStringLiteral("LevCell"),
                             QStringLiteral("RankCell"),  QStringLiteral("ResultCell"),
                             QStringLiteral("BadgeCell")};
constexpr int kDealsBadgeColumn = 6;
constexpr int kTableRowHeight = 30;

// Cells are kept by identifier at their place, so a reload fills the same widgets again.
template <typename Cell>
Cell* reusedCell(QTableWidget* table, int row, int column, const QString& identifier) {
    if (auto* cell = qobject_cast<Cell*>(table->cellWidget(row, column));
        cell && cell->identifier() == identifier)
        return cell;
    auto* cell = new Cell(identifier);
    table->setCellWidget(row, column, cell);
    return cell;
}

QTextCharFormat cellFormat(const QColor& color) {
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(14));
    format.setForeground(color);
    return format;
}

QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void paintBackground(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

QVXDealViewController::QVXDealViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
    m_loader = [](const QString& dealID, qint64 category, qint64 nbMax, SummaryHandler handler) {
        ResultService(core().coreServer())
            .getDealResultSummaryWithDealID(dealID, category, nbMax, std::move(handler));
    };
    m_infoPopup = [](const QString& title, const QString& message, const QString& button,
                     std::function<void()> handler) {
        QVXPopupManager::sharedManager().showInfoPopup(title, message, button, std::move(handler));
    };
    m_now = [] { return Clock::now(); };
}

QVXDealViewController::~QVXDealViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXDealViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXDealViewController; });
}

TournamentPtr QVXDealViewController::tournament() const {
    return DealResultRules::tournamentOf(m_data);
}

QString QVXDealViewController::language() const {
    return Localization::shared().language();
}

// ---- Set-up ----

QVXRoundedButton* QVXDealViewController::makeButton(const QString& name, const QString& titleKey,
                                                    const QColor& color, bool big) {
    auto* button = new QVXRoundedButton(this);
    button->setObjectName(name);
    button->setTitle(L(titleKey));
    button->setFont(big ? UIDefs::buttonFontBig() : UIDefs::buttonFontSmall());
    button->setColor(color);
    button->setTitleColor(Qt::white);
    button->setCommon(true);
    button->setTextIsCentered(true);
    button->setMinimumHeight(big ? 50 : 40);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QWidget* QVXDealViewController::makeResultBox(const QString& name, QLabel*& title, DealFigureLabel*& result,
                                              DealFigureLabel*& rank, QWidget*& topBand) {
    auto* box = new QWidget(this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    topBand = new QWidget(box);
    paintBackground(topBand, QVColors::lightBackground());
    auto* bandRow = new QHBoxLayout(topBand);
    bandRow->setContentsMargins(8, 6, 8, 6);
    title = plainLabel(topBand, UIDefs::boldFontOfSize(18), QVColors::textOnBackground(), Qt::AlignCenter);
    bandRow->addWidget(title);
    column->addWidget(topBand);
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(8, 8, 8, 0);
    result = new DealFigureLabel(box);
    rank = new DealFigureLabel(box);
    result->setTextColor(QVColors::textOnBackground());
    rank->setTextColor(QVColors::textOnBackground());
    auto* sep = new QFrame(box);
    sep->setFixedWidth(1);
    paintBackground(sep, QVColors::lightBackground());
    figures->addWidget(result, 1);
    figures->addWidget(sep);
    figures->addWidget(rank, 1);
    column->addLayout(figures, 1);
    return box;
}

QWidget* QVXDealViewController::makeBlock(const QString& name, const QString& titleKey, QLabel*& title) {
    auto* block = new QWidget(this);
    block->setObjectName(name);
    paintBackground(block, Qt::white);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    title = plainLabel(block, UIDefs::boldFontOfSize(16), QVColors::textOnBackground(), Qt::AlignLeft);
    title->setText(L(titleKey));
    column->addWidget(title);
    return block;
}

QTextEdit* QVXDealViewController::makeTextView(const QString& name) {
    auto* view = new QTextEdit(this);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumHeight(70);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return view;
}

void QVXDealViewController::initView() {
    paintBackground(this, Qt::white);
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { updateFontLabel(); });
    const QColor text = QVColors::textOnBackground();
    const QColor categoryColor = *UIDefs::colorForCategory(m_categoryID, false);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Title.
    m_titleLabel = plainLabel(this, UIDefs::lightFontOfSize(22), text, Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setContentsMargins(48, 10, 48, 10);
    m_titleLabel->setText(DealResultRules::titleForCategory(m_categoryID, std::nullopt));
    root->addWidget(m_titleLabel);

    // Deal band.
    m_dealZone = new QWidget(this);
    m_dealZone->setObjectName(QStringLiteral("dealZone"));
    paintBackground(m_dealZone, categoryColor);
    m_dealZone->setMinimumHeight(56);
    auto* band = new QHBoxLayout(m_dealZone);
    band->setContentsMargins(16, 6, 16, 6);
    band->setSpacing(10);
    const QFont bandFont = UIDefs::fontOfSize(20);
    m_dealNumLabel = plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignRight);
    m_dealNumLabel->setObjectName(QStringLiteral("dealNumLabel"));
    m_dealResultDeclLabel = plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignRight);
    m_dealResultDeclLabel->setObjectName(QStringLiteral("dealResultDeclLabel"));
    m_dealResultContract = new QLabel(m_dealZone);
    m_dealResultContract->setObjectName(QStringLiteral("dealResultContract"));
    m_dealResultContract->setFixedSize(44, 44);
    m_dealResultLabel = plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignLeft);
    m_dealResultLabel->setObjectName(QStringLiteral("dealResultLabel"));
    band->addStretch(1);
    band->addWidget(m_dealNumLabel);
    band->addWidget(m_dealResultDeclLabel);
    band->addWidget(m_dealResultContract);
    band->addWidget(m_dealResultLabel);
    band->addStretch(1);
    root->addWidget(m_dealZone);

    // The scrolling body on the light background.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("bodyScroller"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    paintBackground(body, QVColors::lightBackground());
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kBlockSpacing, kBlockSpacing, kBlockSpacing, kBlockSpacing);
    column->setSpacing(kBlockSpacing);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // Result boxes.
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(kBlockSpacing);
    QWidget* band1 = nullptr;
    QWidget* band2 = nullptr;
    QWidget* box1 = makeResultBox(QStringLiteral("dealResultBg1"), m_generalDealTitle, m_generalDealResult,
                                  m_generalDealRank, band1);
    m_dealResultBg2 = makeResultBox(QStringLiteral("dealResultBg2"), m_generalTournamentTitle,
                                    m_generalTournamentResult, m_generalTournamentRank, band2);
    m_generalDealTitle->setObjectName(QStringLiteral("generalDealTitle"));
    m_generalDealResult->setObjectName(QStringLiteral("generalDealResult"));
    m_generalDealRank->setObjectName(QStringLiteral("generalDealRank"));
    m_generalTournamentTitle->setObjectName(QStringLiteral("generalTournamentTitle"));
    m_generalTournamentResult->setObjectName(QStringLiteral("generalTournamentResult"));
    m_generalTournamentRank->setObjectName(QStringLiteral("generalTournamentRank"));
    m_generalTournamentRank->setText(QStringLiteral(" "));
    box1->setParent(body);
    m_dealResultBg2->setParent(body);
    boxes->addWidget(box1, 1);
    boxes->addWidget(m_dealResultBg2, 1);
    column->addLayout(boxes);

    // Most played contracts and the deals of the tournament.
    auto* tables = new QBoxLayout(QBoxLayout::LeftToRight);
    m_tablesLayout = tables;
    tables->setSpacing(kBlockSpacing);
    QLabel* contractsTitle = nullptr;
    QWidget* blockContracts =
        makeBlock(QStringLiteral("blockContracts"), QStringLiteral("MostPlayedContracts"), contractsTitle);
    m_contractsTableView = new QTableWidget(0, 7, blockContracts);
    m_contractsTableView->setObjectName(QStringLiteral("contractsTableView"));
    m_contractsTableView->setHorizontalHeaderLabels({L(QStringLiteral("Rank")), L(QStringLiteral("Contract")),
                                                     L(QStringLiteral("Decl")), L(QStringLiteral("Lev")),
                                                     L(QStringLiteral("Score")), L(QStringLiteral("Result")),
                                                     L(QStringLiteral("Joueurs"))});
    m_contractsInfoNotAvailable = plainLabel(blockContracts, UIDefs::fontOfSize(14), text, Qt::AlignCenter);
    m_contractsInfoNotAvailable->setObjectName(QStringLiteral("contractsInfoNotAvailable"));
    m_contractsInfoNotAvailable->setWordWrap(true);
    m_contractsInfoNotAvailable->hide();
    m_buttonSeeAllContracts =
        makeButton(QStringLiteral("buttonSeeAllContracts"), QStringLiteral("VoirTousLesContrats"),
                   QVColors::buttonGrey(), false);
    m_buttonSeeAllPlayers = makeButton(QStringLiteral("buttonSeeAllPlayers"),
                                       QStringLiteral("VoirTousLesJoueurs"), QVColors::buttonGrey(), false);
    auto* seeAll = new QHBoxLayout;
    seeAll->setSpacing(kMargin);
    seeAll->addWidget(m_buttonSeeAllContracts);
    seeAll->addWidget(m_buttonSeeAllPlayers);
    auto* contractsColumn = static_cast<QVBoxLayout*>(blockContracts->layout());
    contractsColumn->addWidget(m_contractsTableView, 1);
    contractsColumn->addWidget(m_contractsInfoNotAvailable, 1);
    contractsColumn->addLayout(seeAll);
    QLabel* dealsTitle = nullptr;
    QWidget* blockDeals =
        makeBlock(QStringLiteral("blockDeals"), QStringLiteral("donnesdutournoi"), dealsTitle);
    m_dealsTableView = new QTableWidget(0, 7, blockDeals);
    m_dealsTableView->setObjectName(QStringLiteral("dealsTableView"));
    m_dealsTableView->setHorizontalHeaderLabels(
        {QString(), L(QStringLiteral("Contract")), L(QStringLiteral("Decl")), L(QStringLiteral("Lev")),
         L(QStringLiteral("Rank")), L(QStringLiteral("Result")), QString()});
    static_cast<QVBoxLayout*>(blockDeals->layout())->addWidget(m_dealsTableView, 1);
    m_dealsTableView->horizontalHeader()->setMinimumSectionSize(28);
    for (QTableWidget* table : {m_contractsTableView, m_dealsTableView}) {
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        // The cells draw the own row, the shown deal and its arrow themselves.
        table->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setFrameShape(QFrame::NoFrame);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->horizontalHeader()->setHighlightSections(false);
        table->verticalHeader()->setDefaultSectionSize(kTableRowHeight);
        table->setMinimumHeight(5 * kTableRowHeight + 30);
        table->setFont(UIDefs::fontOfSize(13));
    }
    m_dealsTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The contract, declarer and tricks keep what they and their titles need, so rank and result
    // get the rest.
    const auto fixColumns = [](QTableWidget* table, std::initializer_list<std::pair<int, int>> widths) {
        QHeaderView* header = table->horizontalHeader();
        for (const auto& [column, width] : widths) {
            const QTableWidgetItem* item = table->horizontalHeaderItem(column);
            const int title = item ? header->fontMetrics().horizontalAdvance(item->text()) + 10 : 0;
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            table->setColumnWidth(column, qMax(width, title));
        }
    };
    fixColumns(m_dealsTableView, {{1, 54}, {2, 40}, {3, 46}, {6, 40}});
    m_dealsTableView->setColumnHidden(kDealsBadgeColumn, m_categoryID != 15);
    fixColumns(m_contractsTableView, {{1, 52}, {2, 36}, {3, 40}});
    connect(m_contractsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QVXDealViewController::contractsSelectionChanged);
    connect(m_dealsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QVXDealViewController::dealsSelectionChanged);
    // Even halves; a narrow screen stacks them so that every column keeps its text.
    tables->addWidget(blockContracts, 1);
    tables->addWidget(blockDeals, 1);
    column->addLayout(tables);

    // The three deal texts.
    auto* texts = new QHBoxLayout;
    texts->setSpacing(kBlockSpacing);
    QLabel* cardPlayTitle = nullptr;
    QWidget* blockCardPlay =
        makeBlock(QStringLiteral("blockCardPlay"), QStringLiteral("JeuDeLaCarte"), cardPlayTitle);
    m_cardPlay = makeTextView(QStringLiteral("cardPlay"));
    m_cardPlay->setParent(blockCardPlay);
    static_cast<QVBoxLayout*>(blockCardPlay->layout())->addWidget(m_cardPlay, 1);
    QLabel* parTitle = nullptr;
    QWidget* blockPar = makeBlock(QStringLiteral("blockPar"), QStringLiteral("maxContract"), parTitle);
    m_parHelpButton = new QVXRoundedButton(blockPar);
    m_parHelpButton->setObjectName(QStringLiteral("parHelpButton"));
    m_parHelpButton->setTitle(QStringLiteral("?"));
    m_parHelpButton->setFont(UIDefs::boldFontOfSize(14));
    m_parHelpButton->setColor(QVColors::helpColor());
    m_parHelpButton->setTitleColor(Qt::white);
    m_parHelpButton->setCommon(true);
    m_parHelpButton->setOffsetSelection(0);
    m_parHelpButton->setIgnoreRadiusForText(true);
    m_parHelpButton->setTextIsCentered(true);
    m_parHelpButton->setFixedSize(26, 26);
    connect(m_parHelpButton, &QAbstractButton::clicked, this, &QVXDealViewController::onParHelp);
    auto* parColumn = static_cast<QVBoxLayout*>(blockPar->layout());
    parColumn->removeWidget(parTitle);
    auto* parHead = new QHBoxLayout;
    parHead->addWidget(parTitle, 1);
    parHead->addWidget(m_parHelpButton);
    parColumn->addLayout(parHead);
    m_par = makeTextView(QStringLiteral("par"));
    m_par->setParent(blockPar);
    parColumn->addWidget(m_par, 1);
    QLabel* analysisTitle = nullptr;
    QWidget* blockAnalysis =
        makeBlock(QStringLiteral("blockAnalysis"), QStringLiteral("AnalyseDuMoteur"), analysisTitle);
    m_analysis = makeTextView(QStringLiteral("analysis"));
    m_analysis->setParent(blockAnalysis);
    static_cast<QVBoxLayout*>(blockAnalysis->layout())->addWidget(m_analysis, 1);
    texts->addWidget(blockCardPlay, 1);
    texts->addWidget(blockPar, 1);
    texts->addWidget(blockAnalysis, 1);
    column->addLayout(texts);
    column->addStretch(1);
    for (QWidget* block : {blockContracts, blockDeals, blockCardPlay, blockPar, blockAnalysis})
        block->setParent(body);

    // Comment bar, for commented and private tournaments.
    m_commentsSep = new QFrame(this);
    m_commentsSep->setObjectName(QStringLiteral("commentsSep"));
    paintBackground(m_commentsSep, QVColors::outlineGrey());
    m_commentsBg = new QVXClickView(this);
    m_commentsBg->setObjectName(QStringLiteral("commentsBg"));
    paintBackground(m_commentsBg, Qt::white);
    auto* commentsRow = new QHBoxLayout(m_commentsBg);
    commentsRow->setContentsMargins(16, 0, 16, 0);
    m_commentsLabel =
        plainLabel(m_commentsBg, UIDefs::fontOfSize(18), text, Qt::AlignVCenter | Qt::AlignLeft);
    m_commentsLabel->setObjectName(QStringLiteral("commentsLabel"));
    m_commentsLabel->setText(m_categoryID == 9 ? L(QStringLiteral("SeeComments")) : QString());
    m_commentsBadge = new QVXBadgeView(m_commentsBg);
    m_commentsBadge->setObjectName(QStringLiteral("commentsBadge"));
    m_commentsBadge->setNumMax(9);
    m_commentsBadge->setColor(QVColors::red());
    m_commentsBadge->setFontSize(16);
    commentsRow->addWidget(m_commentsLabel, 1);
    commentsRow->addWidget(m_commentsBadge);
    const QPointer<QVXDealViewController> self(this);
    m_commentsBg->setHandler([self] {
        if (self)
            self->onComments();
    });
    const bool comments = m_categoryID == 9 || m_categoryID == 15;
    m_commentsBg->setFixedHeight(comments ? 50 : 0);
    m_commentsSep->setFixedHeight(comments ? 1 : 0);
    m_commentsBg->setVisible(comments);
    m_commentsSep->setVisible(comments);
    root->addWidget(m_commentsSep);
    root->addWidget(m_commentsBg);

    // Bottom buttons.
    auto* bottomBg = new QWidget(this);
    bottomBg->setObjectName(QStringLiteral("bottomBgView"));
    paintBackground(bottomBg, QVColors::lightBackground());
    auto* bottom = new QVBoxLayout(bottomBg);
    bottom->setContentsMargins(kBlockSpacing, kMargin, kBlockSpacing, kMargin);
    bottom->setSpacing(0);
    auto* small = new QHBoxLayout;
    small->setSpacing(kMargin);
    small->setContentsMargins(kMargin, 0, kMargin, 0);
    m_buttonRejouer = makeButton(QStringLiteral("buttonRejouer"), QStringLiteral("Play again"),
                                 QVColors::buttonGrey(), false);
    m_buttonRevoir =
        makeButton(QStringLiteral("buttonRevoir"), QStringLiteral("viewGame"), QVColors::buttonGrey(), false);
    m_buttonSignaler = makeButton(QStringLiteral("buttonSignaler"), QStringLiteral("ReportDeal"),
                                  QVColors::buttonGrey(), false);
    small->addWidget(m_buttonRejouer);
    small->addWidget(m_buttonRevoir);
    small->addWidget(m_buttonSignaler);
    bottom->addLayout(small);
    m_bottomButtonsView = new QWidget(bottomBg);
    m_bottomButtonsView->setObjectName(QStringLiteral("bottomButtonsView"));
    m_bottomButtonsLayout = new QHBoxLayout(m_bottomButtonsView);
    m_bottomButtonsLayout->setContentsMargins(0, kMargin, 0, 0);
    m_bottomButtonsLayout->setSpacing(kMargin);
    m_buttonClose = makeButton(QStringLiteral("buttonClose"), QStringLiteral("Close"), QVColors::red(), true);
    m_buttonJouer = makeButton(QStringLiteral("buttonJouer"), QStringLiteral("Play"), categoryColor, true);
    bottom->addWidget(m_bottomButtonsView);
    root->addWidget(bottomBg);

    connect(m_buttonRejouer, &QAbstractButton::clicked, this, &QVXDealViewController::onReplay);
    connect(m_buttonRevoir, &QAbstractButton::clicked, this, &QVXDealViewController::onViewGame);
    connect(m_buttonSignaler, &QAbstractButton::clicked, this, &QVXDealViewController::onReport);
    connect(m_buttonSeeAllContracts, &QAbstractButton::clicked, this,
            &QVXDealViewController::onViewAllContracts);
    connect(m_buttonSeeAllPlayers, &QAbstractButton::clicked, this, &QVXDealViewController::onViewAllPlayers);
    connect(m_buttonClose, &QAbstractButton::clicked, this, &QVXDealViewController::onClose);
    connect(m_buttonJouer, &QAbstractButton::clicked, this, &QVXDealViewController::onPlay);

    addHelpButton(DealResultRules::helpAnchor(m_categoryID));
    m_contractsInfoNotAvailable->setText(GameStarters::categoryIsFederalTournament(m_categoryID)
                                             ? L(QStringLiteral("informationNotAvailable"))
                                             : QString());
    showEmptyState();
    updateFontLabel();
}

void QVXDealViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (m_titleLabel)
        updateFontLabel();
    fitSmallButtons();
}

void QVXDealViewController::fitSmallButtons() {
    if (!m_tablesLayout)
        return;
    // A narrow screen stacks the two tables and writes the small buttons smaller, so that their
    // columns and titles stay whole.
    m_tablesLayout->setDirection(width() < kSideBySideTablesWidth ? QBoxLayout::TopToBottom
                                                                  : QBoxLayout::LeftToRight);
    const bool narrow = width() < kNarrowWidth;
    const QFont font = narrow ? UIDefs::fontOfSize(15) : UIDefs::buttonFontSmall();
    for (QVXRoundedButton* button :
         {m_buttonRejouer, m_buttonRevoir, m_buttonSeeAllContracts, m_buttonSeeAllPlayers, m_buttonSignaler})
        if (button && button->font() != font)
            button->setFont(font);
}

bool QVXDealViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dealResultBg2 && event->type() == QEvent::Resize && m_rankingButton)
        m_rankingButton->setGeometry(m_dealResultBg2->rect());
    return QVXViewController::eventFilter(watched, event);
}

// ---- Lifecycle ----

void QVXDealViewController::viewDidAppear() {
    loadViewIfNeeded();
    QVXViewController::viewDidAppear();
    updateFontLabel();
    if (m_dealID)
        loadDeal(*m_dealID, m_categoryID);
    if (m_categoryID == 1 && !m_dontUpdateTraining && !m_observesTraining) {
        m_observesTraining = true;
        const QPointer<QVXDealViewController> self(this);
        NotificationCenter::defaultCenter().addObserver(kNotifTrainingUpdated, this,
                                                        [self](const Notification&) {
                                                            QMetaObject::invokeMethod(
                                                                self.data(),
                                                                [self] {
                                                                    if (self)
                                                                        self->update(true);
                                                                },
                                                                Qt::QueuedConnection);
                                                        });
    }
    update(true);
}

void QVXDealViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // Speech stops with the screen; the sink has nothing more to say after it.
}

// ---- Loading ----

void QVXDealViewController::loadDeal(const QString& dealID, qint64 category) {
    if (!DealResultRules::needsLoad(m_data, m_dealID, dealID))
        return;
    const quint64 generation = ++m_loadGeneration;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    m_loader(dealID, category, DealResultRules::kMostPlayedContracts,
             [self, generation, dealID, category](const std::optional<DealResultSummary>& answer,
                                                  const ErrorPtr& error) {
                 if (!self)
                     return;
                 self->hideOverlay();
                 if (generation != self->m_loadGeneration)
                     return; // a later load supersedes this one
                 // A failed load keeps the shown result.
                 if (error || !answer) {
                     self->handleError(error);
                     return;
                 }
                 self->m_data = answer;
                 self->m_dealID = dealID;
                 self->m_categoryID = category;
                 const TournamentPtr t = self->tournament();
                 if (category == 15) {
                     self->m_titleLabel->setText(t ? t->name().value_or(QString()) : QString());
                     // The room record carries no unread count yet: the badge stays empty.
                     self->m_commentsBadge->setNumber(0);
                 }
                 const DealResultRules::Located located = DealResultRules::locate(*answer, dealID);
                 self->m_dealIndex = located.dealIndex;
                 self->m_dealResult = located.dealResult;
                 self->m_isClosedOrPlayed = t && t->isClosedOrPlayed();
                 if (category == 1 && !self->m_dontUpdateTraining)
                     core().summaries().getTrainingSummary({});
                 self->update(true);
                 if (t && DealResultRules::congratulate(*t, self->m_fromGame, self->m_isClosedOrPlayed)) {
                     const TournamentResultForPlayerPtr& result = t->result();
                     self->showInfo(L(QStringLiteral("Felicitations")),
                                    DealResultRules::congratulationsMessage(
                                        category, result ? result->quavindelPoints() : 0,
                                        result ? result->masterPoints() : 0),
                                    L(QStringLiteral("Close")), {});
                     self->m_fromGame = false;
                 }
                 self->speakResult();
             });
}

void QVXDealViewController::speakResult() {
    if (!m_dealResult || DealResultRules::isForfeit(*m_dealResult) || !m_playVoice || !m_synthesizer ||
        !m_dealResult->contract())
        return;
    const PlayerSettingsPtr settings = playerSettings();
    if (!settings || !settings->playVoices())
        return;
    const Contract& contract = *m_dealResult->contract();
    const QString end = frenchTricks() ? BridgeHelper::GetStringForNbLev(m_dealResult->nbTricks(), contract)
                                       : QStringLiteral("%1 plis").arg(m_dealResult->nbTricks());
    BridgeHelper::playContractVoice(contract, *m_synthesizer, L(QStringLiteral("Result")), end);
}

// ---- Display ----

void QVXDealViewController::updateFontLabel() {
    m_fontSize1 = DealResultRules::figureFontSize(m_titleLabel != nullptr, size());
    if (m_titleLabel)
        update(false);
}

void QVXDealViewController::showEmptyState() {
    for (QLabel* label : {m_dealNumLabel, m_dealResultLabel, m_generalDealTitle, m_dealResultDeclLabel,
                          m_generalTournamentTitle})
        label->clear();
    for (DealFigureLabel* label :
         {m_generalDealRank, m_generalDealResult, m_generalTournamentRank, m_generalTournamentResult})
        label->setAttributedText({});
    m_dealResultContract->clear();
    for (QTextEdit* view : {m_cardPlay, m_par, m_analysis})
        DealTextRenderer::displayText(QString(), view, language());
    for (QVXRoundedButton* button : {m_buttonJouer, m_buttonRejouer, m_buttonRevoir, m_buttonSeeAllContracts,
                                     m_buttonSeeAllPlayers, m_buttonSignaler})
        button->setEnabled(false);
    setupPlayButton(nullptr);
}

void QVXDealViewController::update(bool reload) {
    if (!m_titleLabel)
        return;
    const TournamentPtr t = tournament();
    if (!m_data || !m_dealResult || !t) {
        showEmptyState();
        if (reload) {
            m_contractsTableView->setRowCount(0);
            m_dealsTableView->setRowCount(0);
        }
        return;
    }
    const DealResult& deal = *m_dealResult;
    const bool forfeit = DealResultRules::isForfeit(deal);
    const bool pass = DealResultRules::isPass(deal);
    const qint32 position = m_dealIndex;

    // Deal title.
    if (m_categoryID == 1) {
        m_generalDealTitle->setText(L(QStringLiteral("Result")));
        m_dealNumLabel->clear();
    } else {
        m_generalDealTitle->setText(QStringLiteral("%1 %2").arg(L(QStringLiteral("Deal"))).arg(position));
        m_dealNumLabel->setText(
            QStringLiteral("%1 %2 / %3 - ").arg(L(QStringLiteral("Deal"))).arg(position).arg(t->dealCount()));
    }
    m_generalTournamentTitle->setText(DealResultRules::tournamentTitle(*t));
    if (m_categoryID == 15)
        m_commentsLabel->setText(
            Localization::format(L(QStringLiteral("commentsOnDeal")), {qint64(position)}));

    // Deal band.
    if (forfeit || pass || !deal.contract())
        m_dealResultDeclLabel->clear();
    else
        m_dealResultDeclLabel->setText(QStringLiteral("%1 %2").arg(
            BridgeUtils::fullStringForPlayer(deal.contract()->declarant()), L(QStringLiteral("hasplayed"))));
    const QSizeF contractSize(40, 40);
    if (forfeit)
        m_dealResultContract->setPixmap(ImageRegistry::named(QStringLiteral("forfait"), contractSize));
    else if (deal.contract())
        m_dealResultContract->setPixmap(BidArt::imageForContract(*deal.contract(), contractSize));
    else
        m_dealResultContract->clear();
    if (forfeit || pass || !deal.contract()) {
        m_dealResultLabel->clear();
    } else {
        const QString tricks = BridgeHelper::GetStringForNbLev(deal.nbTricks(), *deal.contract());
        m_dealResultLabel->setText(
            frenchTricks() ? QStringLiteral("%1 %2").arg(L(QStringLiteral("Result")), tricks)
                           : QStringLiteral("%1 %2 %3")
                                 .arg(L(QStringLiteral("Result")), tricks, L(QStringLiteral("trick(s)"))));
    }

    // Deal result box.
    const QTextCharFormat large = figureFormat(m_fontSize1);
    m_generalDealRank->setAttributedText(AttributedText(
        deal.rank() == -1
            ? QStringLiteral("-")
            : QStringLiteral("%1 / %2").arg(formatInt(deal.rank()), formatInt(deal.nbTotalPlayer())),
        large));
    m_generalDealResult->setAttributedText(
        QVXHelper::attrStringForResult(deal.result(), deal.resultType(), large, 2.0f));

    // Tournament box.
    if (t->categoryID() == 1) {
        updateCumul(core().summaries().trainingSummary());
    } else if (const TournamentResultForPlayerPtr& result = t->result()) {
        m_generalTournamentRank->setAttributedText(AttributedText(
            result->rank() == -1 ? QStringLiteral("-")
                                 : QStringLiteral("%1 / %2").arg(formatInt(result->rank()),
                                                                 formatInt(result->nbTotalPlayer())),
            large));
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(result->result(), t->RankingType(), large, 2.0f));
    }

    // Contracts and par.
    const bool hidden = DealResultRules::resultsHidden(m_categoryID, *t);
    DealTextRenderer::displayText(hidden ? L(QStringLiteral("informationNotAvailable")) : m_data->par(),
                                  m_par, language());
    m_contractsInfoNotAvailable->setText(hidden ? L(QStringLiteral("informationNotAvailable")) : QString());
    m_contractsInfoNotAvailable->setVisible(hidden);
    m_contractsTableView->setVisible(!hidden);
    for (QVXRoundedButton* button :
         {m_buttonSeeAllPlayers, m_buttonSeeAllContracts, m_buttonRevoir, m_buttonRejouer}) {
        button->setVisible(!hidden);
        button->setEnabled(!hidden);
    }

    // Texts and buttons.
    DealTextRenderer::displayText(m_data->cardPlay(), m_cardPlay, language());
    DealTextRenderer::displayText(m_data->analysis(), m_analysis, language());
    setupPlayButton(t);
    m_buttonSignaler->setEnabled(!forfeit);
    m_buttonRevoir->setEnabled(!hidden && !forfeit);
    if (!m_rankingButton && t->categoryID() != 1) {
        // A click anywhere on the standing opens the tournament ranking.
        auto* button = new QPushButton(m_dealResultBg2);
        button->setObjectName(QStringLiteral("rankingButton"));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        button->setCursor(Qt::PointingHandCursor);
        m_rankingButton = button;
        connect(m_rankingButton, &QAbstractButton::clicked, this, &QVXDealViewController::onRanking);
        m_dealResultBg2->installEventFilter(this);
        m_rankingButton->raise();
        m_rankingButton->show();
    }
    if (m_rankingButton)
        m_rankingButton->setGeometry(m_dealResultBg2->rect());
    m_buttonSeeAllContracts->setTitle(
        QStringLiteral("%1 (%2)").arg(L(QStringLiteral("VoirTousLesContrats"))).arg(m_data->nbContracts()));
    m_buttonSeeAllPlayers->setTitle(
        QStringLiteral("%1 (%2)").arg(L(QStringLiteral("VoirTousLesJoueurs"))).arg(m_data->nbPlayers()));

    if (reload) {
        fillContracts();
        fillDeals();
    }
}

void QVXDealViewController::fillContracts() {
    const bool wasSelecting = std::exchange(m_selectingInCode, true);
    const auto& rows = m_data->mostPlayedContracts();
    const int count = rows ? int(rows->size()) : 0;
    m_contractsTableView->setRowCount(count);
    const TournamentPtr t = tournament();
    const qint64 rankingType = t ? t->RankingType() : 1;
    const QColor selection = *UIDefs::colorForCategory(m_categoryID, true);
    const QColor text = QVColors::textOnBackground();
    for (int i = 0; i < count; ++i) {
        const TournamentResult* r = rows->at(i).get();
        for (int c = 0; c < kContractCells.size(); ++c) {
            auto* cell = reusedCell<ContractsResultCell>(m_contractsTableView, i, c, kContractCells.at(c));
            cell->setSeparatorLineColor(QVColors::outlineGrey());
            cell->setColoredBackground(i == m_data->indexPlayerResult());
            cell->setSelectionColor(selection);
            if (BidViewX* bid = cell->bidViewCell()) {
                bid->setFlat(true);
                if (!r)
                    bid->reset();
                else if (ResultTableRules::isUsableContract(r->contract()))
                    bid->displayContract(*r->contract());
                else
                    bid->displayForfait();
            }
            ResultCellLabel* label = cell->lblCell();
            if (!label) {
                cell->update();
                continue;
            }
            label->setTextColor(text);
            switch (c) {
            case 0:
                label->setText(ResultTableRules::contractRankText(r));
                break;
            case 2:
                label->setText(ResultTableRules::contractDeclText(r));
                break;
            case 3:
                label->setText(ResultTableRules::contractLevText(r));
                break;
            case 4:
                label->setText(ResultTableRules::contractScoreText(r));
                break;
            case 5:
                label->setAttributedText(
                    r ? QVXHelper::attrStringForResult(r->result(), rankingType, cellFormat(text),
                                                       ResultTableRules::resultRatio(rankingType))
                      : AttributedText());
                break;
            default:
                label->setAttributedText(r ? QVXHelper::stringForPlayersNum(int(r->nbPlayerSameGame()),
                                                                            UIDefs::fontOfSize(14), text)
                                           : AttributedText());
                break;
            }
            cell->update();
        }
    }
    m_selectingInCode = wasSelecting;
}

void QVXDealViewController::fillDeals() {
    const bool wasSelecting = std::exchange(m_selectingInCode, true);
    const auto& details = m_data->result()->dealDetails();
    const int count = details ? int(details->size()) : 0;
    m_dealsTableView->setRowCount(count);
    m_dealsTableView->setColumnHidden(kDealsBadgeColumn, m_categoryID != 15);
    const TournamentPtr t = tournament();
    const QColor selection = *UIDefs::colorForCategory(t ? t->categoryID() : m_categoryID, false);
    const QString arrowCell =
        ResultTableRules::selectionArrowColumn(m_categoryID) == ResultTableRules::kBadgeColumn
            ? TournamentDealCell::kBadgeCell
            : QStringLiteral("ResultCell");
    for (int i = 0; i < count; ++i) {
        const DealResult& d = details->at(i);
        const bool shown = i == m_dealIndex - 1;
        for (int c = 0; c < kDealCells.size(); ++c) {
            const QString& identifier = kDealCells.at(c);
            auto* cell = reusedCell<TournamentDealCell>(m_dealsTableView, i, c, identifier);
            cell->setSeparatorLineColor(QVColors::outlineGrey());
            cell->setSeparatorRatio(0);
            cell->setSelectionColor(selection);
            cell->setTableview(m_dealsTableView);
            cell->setEnableSelectionArrow(identifier == arrowCell);
            cell->setIsSelected(shown);
            cell->setColoredBackground(shown);
            cell->setTextColor(shown ? QColor(Qt::white) : QVColors::textOnBackground());
            if (BidViewX* bid = cell->contractCell()) {
                bid->setFlat(true);
                if (d.played() && d.contract())
                    bid->displayContract(*d.contract());
                else
                    bid->reset();
                bid->setVisible(d.played());
            }
            if (QVXBadgeView* badge = cell->badge())
                badge->setNumber(d.nbUnreadMessages());
            if (ResultCellLabel* label = cell->lblCell()) {
                label->setVisible(true);
                switch (c) {
                case 0:
                    label->setText(QString::number(d.dealIndex()));
                    break;
                case 2:
                    label->setText(ResultTableRules::dealDeclText(d));
                    break;
                case 3:
                    label->setVisible(d.played());
                    label->setText(ResultTableRules::dealLevText(d));
                    break;
                case 4:
                    label->setText(ResultTableRules::dealRankText(d));
                    break;
                default:
                    label->setAttributedText(d.played() ? QVXHelper::attrStringForResult(
                                                              d.result(), d.resultType(),
                                                              cellFormat(cell->textColor()),
                                                              ResultTableRules::resultRatio(d.resultType()))
                                                        : AttributedText());
                    break;
                }
            }
            cell->update();
        }
    }
    selectShownDeal();
    m_selectingInCode = wasSelecting;
}

void QVXDealViewController::selectShownDeal() {
    const int row = m_dealIndex - 1;
    const bool wasSelecting = std::exchange(m_selectingInCode, true);
    if (row >= 0 && row < m_dealsTableView->rowCount()) {
        m_dealsTableView->selectRow(row);
        m_dealsTableView->scrollTo(m_dealsTableView->model()->index(row, 0));
    } else {
        m_dealsTableView->clearSelection();
    }
    m_selectingInCode = wasSelecting;
}

void QVXDealViewController::contractsSelectionChanged() {
    if (m_selectingInCode || !m_data)
        return;
    const QModelIndexList selected = m_contractsTableView->selectionModel()->selectedRows();
    const auto& rows = m_data->mostPlayedContracts();
    if (selected.isEmpty() || !rows)
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= rows->size())
        return;
    const TournamentResultPtr& r = rows->at(row);
    switch (ResultTableRules::contractClick(r.get())) {
    case ResultTableRules::ContractClick::None:
        break;
    case ResultTableRules::ContractClick::ByGameID:
        showGameForResult(r->gameID());
        break;
    case ResultTableRules::ContractClick::ByDeal:
        showGameForResult(r, m_dealID.value_or(QString()));
        break;
    }
}

void QVXDealViewController::dealsSelectionChanged() {
    if (m_selectingInCode)
        return;
    const QModelIndexList selected = m_dealsTableView->selectionModel()->selectedRows();
    const TournamentPtr t = tournament();
    if (selected.isEmpty() || !t)
        return;
    const auto dealID = ResultTableRules::dealToLoad(selected.first().row(), *t, m_dealID);
    if (dealID)
        loadDeal(*dealID, t->categoryID());
    else
        selectShownDeal();
}

void QVXDealViewController::updateCumul(const std::optional<TrainingSummary>& summary) {
    const TournamentPtr t = tournament();
    QTextCharFormat attributes = figureFormat(m_fontSize1);
    const bool matchPoints = t && t->RankingType() == 1;
    m_generalTournamentTitle->setText(matchPoints ? L(QStringLiteral("Average"))
                                                  : L(QStringLiteral("Total_IMP")));
    if (!summary) {
        m_generalTournamentResult->setAttributedText({});
        const QPointer<QVXDealViewController> self(this);
        core().summaries().getTrainingSummary(
            [self](const std::optional<TrainingSummary>& answer, const ErrorPtr&) {
                if (self && answer)
                    self->updateCumul(answer);
            });
        return;
    }
    if (matchPoints) {
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(summary->cumulResultMP(), 1, attributes, 2.0f));
        m_generalTournamentRank->setAttributedText(
            QVXHelper::attrStringForNbDeals(summary->nbPlayedDealMP(), attributes, 2.0f));
    } else {
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(summary->cumulResultIMP(), 2, attributes, 2.0f));
        m_generalTournamentRank->setAttributedText(
            QVXHelper::attrStringForNbDeals(summary->nbPlayedDealIMP(), attributes, 2.0f));
    }
}

// ---- Play and close buttons ----

void QVXDealViewController::setupPlayButton(const TournamentPtr& t) {
    DealPlayButtonRule::Input in;
    in.tournament = t;
    in.closedOrPlayed = m_isClosedOrPlayed;
    in.fromArchive = m_fromArchive;
    if (const PlayerInfoPtr player = core().player()) {
        in.nbDealPlayed = player->stats() ? player->stats()->nbDealPlayed() : 0;
        in.hasEmail = player->hasEmail();
    }
    in.author = m_author;
    in.elites = core().summaries().elites();
    in.easyTournaments = core().summaries().easyTournaments();
    if (core().summaries().series())
        in.seriesPlayed = core().summaries().series()->nbTournamentPlayed();
    in.locale = QLocale();
    const DealPlayButtonRule::Output out = DealPlayButtonRule::evaluate(in);
    m_playAction = out.action;
    m_buttonJouer->setTitle(out.title);
    m_buttonJouer->setEnabled(out.playShown);
    if (out.hideCommentsSeparator)
        m_commentsSep->hide();

    m_bottomButtonsLayout->removeWidget(m_buttonClose);
    m_bottomButtonsLayout->removeWidget(m_buttonJouer);
    while (QLayoutItem* item = m_bottomButtonsLayout->takeAt(0))
        delete item;
    m_buttonClose->setMinimumWidth(0);
    m_buttonClose->setMaximumWidth(QWIDGETSIZE_MAX);
    m_buttonJouer->setMinimumWidth(0);
    m_buttonJouer->setMaximumWidth(QWIDGETSIZE_MAX);
    const bool closeShown = out.closeShown;
    QVXRoundedButton* lone = nullptr;
    if (!closeShown && out.playShown)
        lone = m_buttonJouer;
    else if (closeShown && !out.playShown)
        lone = m_buttonClose;
    if (lone) {
        lone->setFixedWidth(kLoneButtonWidth);
        m_bottomButtonsLayout->addStretch(1);
        m_bottomButtonsLayout->addWidget(lone);
        m_bottomButtonsLayout->addStretch(1);
    } else if (closeShown) {
        m_bottomButtonsLayout->addWidget(m_buttonClose, 1);
        m_bottomButtonsLayout->addWidget(m_buttonJouer, 1);
    }
    // Shown after the layout took them: a widget it re-parents starts hidden.
    m_buttonClose->setVisible(closeShown);
    m_buttonJouer->setVisible(out.playShown);
}

// ---- Navigation ----

void QVXDealViewController::onPlay() {
    switch (m_playAction) {
    case DealPlayButtonRule::Action::next:
        onNext();
        break;
    case DealPlayButtonRule::Action::home:
        onHome();
        break;
    case DealPlayButtonRule::Action::noMoreCommented:
        noMoreCommented();
        break;
    case DealPlayButtonRule::Action::nextInstant:
        openNextInstantTournaments();
        break;
    case DealPlayButtonRule::Action::nextFederal:
        openNextFederalTournaments();
        break;
    case DealPlayButtonRule::Action::none:
        break;
    }
}

void QVXDealViewController::onNext() {
    const TournamentPtr t = tournament();
    if (!t)
        return;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    auto completion = [self](const std::optional<TableTournament>& answer, const ErrorPtr& error) {
        if (self)
            self->openTable(answer, error, false);
    };
    const QString id = t->ID().value_or(QString());
    QVCore& c = core();
    switch (t->categoryID()) {
    case 1:
        c.starters().playTrainingTournamentWithType(t->RankingType(), completion);
        return;
    case 5:
        c.starters().playDuelTournament(id, completion);
        return;
    case 6:
        c.starters().playDayTournament(id, completion);
        return;
    case 8:
        c.starters().playSeriesTournament(completion);
        return;
    case 9:
        c.starters().playCommentedDealsTournament(m_author ? m_author->authorID() : QString(), completion);
        return;
    case 10:
        c.starters().playElitesTournament(completion);
        return;
    case 12:
        c.starters().playTeamTournament(completion);
        return;
    case 15:
        c.starters().playPrivateTournament(id, QString(), completion);
        return;
    case 29:
        c.starters().playEasyTournament(completion);
        return;
    default:
        break;
    }
    if (GameStarters::categoryIsFederalTournament(t->categoryID())) {
        c.starters().playTournamentFederation(BridgeHelper::federationString(m_categoryID), id, completion);
        return;
    }
    hideOverlay();
}

void QVXDealViewController::openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error,
                                      bool keepBelow, bool replayDisabled) {
    hideOverlay();
    if (!answer || !answer->table()) {
        handleError(error);
        return;
    }
    GameTableSetup setup;
    setup.deal = answer->currentDeal();
    setup.table = answer->table();
    setup.tournament = answer->tournament();
    if (!setup.tournament) {
        setup.tournament = tournament();
        if (setup.tournament && setup.tournament->currentDealIndex() == -1)
            setup.tournament->setCurrentDealIndex(setup.tournament->nbDealPlayed() + 1);
    }
    setup.gameID = answer->gameID();
    setup.startedConventionProfile = answer->conventionProfil();
    setup.replayDisabled = replayDisabled;
    SessionShell* shell = core().shell();
    if (!shell)
        return;
    if (keepBelow) {
        // The replay table goes above the result, which stays below it.
        if (MainScreen* main = mainScreen())
            main->addCurrentViewControllerToStack();
    }
    shell->showGameTable(setup);
}

void QVXDealViewController::onHome() {
    if (MainScreen* main = mainScreen())
        main->showHome(false);
}

void QVXDealViewController::noMoreCommented() {
    showInfo(L(QStringLiteral("Warning")), L(QStringLiteral("errorNoMoreCommentedTournaments")),
             L(QStringLiteral("Ok")), {});
}

void QVXDealViewController::openNextInstantTournaments() {
    if (!tournament())
        return;
    showOverlay();
    const QString federation = BridgeHelper::federationString(m_categoryID);
    const QPointer<QVXDealViewController> self(this);
    TournamentService(core().coreServer())
        .getInstantTournamentWithFederation(
            federation, [self, federation](const FederalTournamentPtr& next, const ErrorPtr& error) {
                if (!self)
                    return;
                if (!next || !next->tourID()) {
                    self->hideOverlay();
                    self->handleError(error);
                    return;
                }
                core().starters().playTournamentFederation(
                    federation, *next->tourID(),
                    [self](const std::optional<TableTournament>& answer, const ErrorPtr& e) {
                        if (self)
                            self->openTable(answer, e, false);
                    });
            });
}

void QVXDealViewController::openNextFederalTournaments() {
    const TournamentPtr shown = tournament();
    if (!shown)
        return;
    showOverlay();
    const QString federation = BridgeHelper::federationString(m_categoryID);
    const QPointer<QVXDealViewController> self(this);
    TournamentService(core().coreServer())
        .getFederationSummary(federation, [self, federation, shown](const PEDataPtr& summary,
                                                                    const ErrorPtr& error) {
            if (!self)
                return;
            self->hideOverlay();
            if (!summary) {
                self->handleError(error);
                return;
            }
            const ContextInfoPtr context = core().contextInfo();
            const FederalRegistrationChoice::Choice choice =
                FederalRegistrationChoice::choose(summary->tournaments(), shown->ID(), self->m_now(),
                                                  context ? context->serverTimeOffset() : 0.0);
            if (choice.action == FederalRegistrationChoice::Action::backToFederation) {
                self->popupToFederalTournamentHome();
                return;
            }
            if (choice.action != FederalRegistrationChoice::Action::registerFor)
                return;
            const FederalTournamentPtr target = choice.tournament;
            self->showOverlay();
            TournamentService(core().coreServer())
                .registerTournamentFederationWithFederation(
                    federation, target->tourID().value_or(QString()), true,
                    [self, target](bool registered, qint64 count, const ErrorPtr& e) {
                        if (!self)
                            return;
                        self->hideOverlay();
                        if (!registered) {
                            self->handleError(e);
                            return;
                        }
                        target->setIsPlayerRegistered(true);
                        target->setNbPlayersRegistered(count);
                        const QLocale locale;
                        const QString when =
                            locale.toString(target->dateStart().toLocalTime().date(), QLocale::LongFormat) +
                            QLatin1Char(' ') +
                            locale.toString(target->dateStart().toLocalTime().time(), QLocale::ShortFormat);
                        self->showInfo(L(QStringLiteral("Felicitations")),
                                       Localization::format(L(QStringLiteral("playerRegistered")), {when}),
                                       L(QStringLiteral("Close")), [self] {
                                           if (self)
                                               self->popupToFederalTournamentHome();
                                       });
                    });
        });
}

void QVXDealViewController::popupToFederalTournamentHome() {
    if (MainScreen* main = mainScreen())
        main->showPrevious();
    else
        QVXMainWindowController::wController().showPrevious();
}

void QVXDealViewController::onReplay() {
    auto* popup = new QVXPopupBasic;
    popup->setObjectName(QStringLiteral("replayPopup"));
    popup->titleStr = L(QStringLiteral("Play again"));
    popup->nbBtnByLine = 1;
    const QPointer<QVXDealViewController> self(this);
    const auto choose = [self](bool skipBids) {
        return [self, skipBids](QVXRoundedButton*) {
            QVXPopupManager::sharedManager().closePopup();
            if (self)
                self->replay(skipBids);
        };
    };
    popup->btnDatas = {
        QVXPopupButtonData::make(L(QStringLiteral("replayDeal")), choose(false), QVColors::buttonGrey()),
        QVXPopupButtonData::make(L(QStringLiteral("replayCards")), choose(true), QVColors::buttonGrey()),
        QVXPopupButtonData::make(
            L(QStringLiteral("Cancel")),
            [](QVXRoundedButton*) { QVXPopupManager::sharedManager().closePopup(); }, QVColors::red())};
    QVXMainWindowController::wController().showPopup(popup);
}

void QVXDealViewController::replay(bool skipBids) {
    if (!m_dealID)
        return;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    core().starters().replay(
        *m_dealID, m_categoryID, skipBids,
        [self](const std::optional<TableTournament>& answer, bool disabled, const ErrorPtr& error) {
            if (!self)
                return;
            self->openTable(answer, error, true, disabled);
        });
}

void QVXDealViewController::onViewGame() {
    if (m_dealResult && m_data)
        showGameForResult(m_data->gameID());
}

void QVXDealViewController::showGameForResult(const std::optional<QString>& gameID) {
    if (!gameID || gameID->isEmpty())
        return;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    GameService(core().coreServer())
        .viewGameWithCategoryID(m_categoryID, *gameID,
                                [self](const std::optional<GameView>& view, const ErrorPtr& error) {
                                    if (self)
                                        self->openViewedGame(view, error);
                                });
}

void QVXDealViewController::showGameForResult(const TournamentResultPtr& row, const QString& dealID) {
    if (!row)
        return;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    const auto opened = [self](const std::optional<GameView>& view, const ErrorPtr& error) {
        if (self)
            self->openViewedGame(view, error);
    };
    GameService service(core().coreServer());
    if (!row->gameID() || row->gameID()->isEmpty())
        service.viewGameWithDealID(dealID, m_categoryID, row->score(),
                                   row->contract() ? row->contract()->toServerString() : QString(),
                                   row->lead().value_or(QString()), opened);
    else
        service.viewGameWithCategoryID(m_categoryID, *row->gameID(), opened);
}

void QVXDealViewController::openViewedGame(const std::optional<GameView>& view, const ErrorPtr& error) {
    hideOverlay();
    if (!view || !view->deal()) {
        handleError(error);
        return;
    }
    GameTableSetup setup;
    setup.deal = view->deal();
    setup.table = view->table();
    setup.tournament = tournament();
    if (SessionShell* shell = core().shell()) {
        if (MainScreen* main = mainScreen())
            main->addCurrentViewControllerToStack();
        shell->showGameTable(setup);
    }
}

void QVXDealViewController::pushScreen(QVXViewController* screen) {
    if (!screen)
        return;
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

void QVXDealViewController::onRanking() {
    const TournamentPtr t = tournament();
    if (!t)
        return;
    QVXViewController* screen = ScreenFactory::create(TournamentRankingScreen::kScreenClass);
    if (!screen)
        return;
    if (auto* ranking = dynamic_cast<TournamentRankingScreen*>(screen)) {
        ranking->setTournament(t);
        ranking->setCategoryID(m_categoryID);
    }
    pushScreen(screen);
}

void QVXDealViewController::onViewAllContracts() {
    openDealRanking("defaultToContracts");
}

void QVXDealViewController::onViewAllPlayers() {
    openDealRanking("defaultToPlayers");
}

void QVXDealViewController::openDealRanking(const char* defaultTab) {
    const TournamentPtr t = tournament();
    if (!t)
        return;
    QVXViewController* screen = ScreenFactory::create(DealRankingScreen::kScreenClass);
    if (!screen)
        return;
    if (auto* ranking = dynamic_cast<DealRankingScreen*>(screen)) {
        ranking->setTournament(t);
        ranking->setDealID(m_dealID);
        const bool contracts = qstrcmp(defaultTab, "defaultToContracts") == 0;
        ranking->setDefaultToContracts(contracts);
        ranking->setDefaultToPlayers(!contracts);
    }
    pushScreen(screen);
}

void QVXDealViewController::onComments() {
    const TournamentPtr t = tournament();
    if (!t || !m_dealID)
        return;
    const QPointer<QVXDealViewController> self(this);
    if (m_categoryID == 9) {
        showOverlay();
        TournamentService(core().coreServer())
            .getDealCommentedWithDealID(
                *m_dealID, [self, t](const DealCommentPtr& comment, const ErrorPtr& error) {
                    if (!self)
                        return;
                    self->hideOverlay();
                    if (!comment) {
                        self->handleError(error);
                        return;
                    }
                    QVXViewController* screen =
                        ScreenFactory::create(QStringLiteral("QVXDealCommentViewController"));
                    if (!screen)
                        return;
                    screen->setProperty("dealID", self->m_dealID.value_or(QString()));
                    screen->setProperty("isLastDeal", t->isClosed() || t->played());
                    self->pushScreen(screen);
                });
    } else if (m_categoryID == 15) {
        showOverlay();
        MessageService(core().coreServer())
            .getChatroomsForTournamentWithTournamentID(
                t->ID().value_or(QString()), [self, t](const std::optional<MessageService::RoomList>& rooms,
                                                       bool canModerate, const ErrorPtr& error) {
                    if (!self)
                        return;
                    self->hideOverlay();
                    if (!rooms) {
                        self->handleError(error);
                        return;
                    }
                    QVXViewController* screen =
                        ScreenFactory::create(QStringLiteral("QVXChatRoomContainerViewController"));
                    if (!screen)
                        return;
                    const ChatRoomPtr& initial = self->m_data ? self->m_data->chatroom() : nullptr;
                    screen->setProperty("initialChatRoom", initial ? initial->ID() : QString());
                    screen->setProperty("tournamentID", t->ID().value_or(QString()));
                    screen->setProperty("canModerate", canModerate);
                    self->pushScreen(screen);
                });
    }
}

void QVXDealViewController::onReport() {
    if (!m_dealResult || DealResultRules::isForfeit(*m_dealResult) || !m_data || !m_data->gameID())
        return;
    showOverlay();
    const QPointer<QVXDealViewController> self(this);
    const DealResult result = *m_dealResult;
    GameService(core().coreServer())
        .viewGameWithCategoryID(m_categoryID, *m_data->gameID(),
                                [self, result](const std::optional<GameView>& view, const ErrorPtr& error) {
                                    if (!self)
                                        return;
                                    self->hideOverlay();
                                    if (!view || !view->deal()) {
                                        self->handleError(error);
                                        return;
                                    }
                                    const DealPtr& d = view->deal();
                                    core().reportDeal(d, self->tournament(), view->table(),
                                                      result.resultType(), quint64(d->conventionProfil()),
                                                      QVXHelper::reduceConvValue(d->conventionValue()),
                                                      quint64(d->cardsConventionProfil()),
                                                      d->cardsConventionValue(), result.nbTricks(),
                                                      d->engineVersion());
                                });
}

void QVXDealViewController::onClose() {
    if (MainScreen* main = mainScreen())
        main->showPrevious();
    else
        QVXMainWindowController::wController().showPrevious();
}

void QVXDealViewController::onParHelp() {
    showInfo(L(QStringLiteral("maxContract")), L(QStringLiteral("maxContractExpl")), L(QStringLiteral("Ok")),
             {});
}

// ---- Window services ----

void QVXDealViewController::showInfo(const QString& title, const QString& message, const QString& button,
                                     std::function<void()> handler) {
    if (m_infoPopup)
        m_infoPopup(title, message, button, std::move(handler));
}

void QVXDealViewController::showOverlay() {
    QVXMainWindowController::wController().showActivityIndicator();
}

void QVXDealViewController::hideOverlay() {
    QVXMainWindowController::wController().hideActivityIndicator();
}

void QVXDealViewController::handleError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

} // namespace qv
