/*
 * Builds the widgets of the deal result screen and keeps them fitted to its size. initView() makes
 * them from top to bottom, connects them to the navigator and to the screen's own handlers, and
 * ends by showing the empty state. From then on resizes drive the work: resizeEvent() answers to
 * the screen's width, eventFilter() to parts that the layout resizes afterwards. Both can queue
 * fitContractsTable(), which has to wait for the layout to settle, and that method in turn queues
 * showOwnContract() for when the table has its new height.
 */
#include "ui/results/QVXDealViewController.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "results/DealResultRules.h"
#include "session/GameStarters.h"
#include "sound/SpeechQueue.h"
#include "sound/SpeechVoice.h"
#include "ui/kit/ModelTableView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/DealResultParts.h"
#include "ui/results/DealTextRenderer.h"
#include "ui/results/MostPlayedContractsModel.h"
#include "ui/results/TournamentDealsModel.h"
#include "ui/shell/QVXClickView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// The deal result screen's building and its fitting to the window's width.

namespace qv {

namespace {

// The gap between neighbouring buttons, also kept free beside a big button's title.
constexpr int kMargin = 5;
constexpr int kBlockSpacing = 10;
// Below this width the small buttons and the list buttons are fitted.
constexpr int kNarrowWidth = 760;
// The smallest a button's title is written to fit.
constexpr int kSmallestTitle = 12;
// Below it the two tables, side by side, cut their columns' titles.
constexpr int kSideBySideTablesWidth = 900;
// Given to both tables when they are made and used again in fitContractsTable() to work out
// heights. The two uses have to agree, or a stacked table would cut a row or leave a gap.
constexpr int kTableRowHeight = 30;

} // namespace

// ---- Set-up ----

void QVXDealViewController::initView() {
    DealResultParts::paintBackground(this, Qt::white);
    // This observer captures a bare this, so it depends on the destructor's removeObserver(this)
    // to end with the screen.
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { updateFontLabel(); });
    m_synthesizer = new SpeechQueue(SpeechVoice::makeDefault(), this);
    const QColor text = QVColors::textOnBackground();
    // Taken once, while the views are built: the deal band and the play button keep this colour
    // for the life of the screen.
    const QColor categoryColor = DealResultParts::categoryColour(m_state->categoryID(), false);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Title.
    m_titleLabel = DealResultParts::plainLabel(this, UIDefs::lightFontOfSize(22), text, Qt::AlignCenter);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setContentsMargins(48, 10, 48, 10);
    m_titleLabel->setText(DealResultRules::titleForCategory(m_state->categoryID(), std::nullopt));
    root->addWidget(m_titleLabel);

    // Deal band.
    m_dealZone = new QWidget(this);
    m_dealZone->setObjectName(QStringLiteral("dealZone"));
    DealResultParts::paintBackground(m_dealZone, categoryColor);
    m_dealZone->setMinimumHeight(56);
    auto* band = new QHBoxLayout(m_dealZone);
    band->setContentsMargins(16, 6, 16, 6);
    band->setSpacing(10);
    const QFont bandFont = UIDefs::fontOfSize(20);
    m_dealNumLabel =
        DealResultParts::plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignRight);
    m_dealNumLabel->setObjectName(QStringLiteral("dealNumLabel"));
    m_dealResultDeclLabel =
        DealResultParts::plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignRight);
    m_dealResultDeclLabel->setObjectName(QStringLiteral("dealResultDeclLabel"));
    m_dealResultContract = new QLabel(m_dealZone);
    m_dealResultContract->setObjectName(QStringLiteral("dealResultContract"));
    // Leaves 2 pixels on each side of the 40 by 40 picture that update() puts in. The fixed size
    // also holds the place when there is no picture, so the texts beside it do not shift.
    m_dealResultContract->setFixedSize(44, 44);
    m_dealResultLabel =
        DealResultParts::plainLabel(m_dealZone, bandFont, Qt::white, Qt::AlignVCenter | Qt::AlignLeft);
    m_dealResultLabel->setObjectName(QStringLiteral("dealResultLabel"));
    // With the equal stretch added after the last label, this keeps the band's contents centred
    // whatever their length.
    band->addStretch(1);
    // The number's text ends with its own separator and space before the declarer's line.
    auto* numbered = new QHBoxLayout;
    numbered->setSpacing(0);
    numbered->addWidget(m_dealNumLabel);
    numbered->addWidget(m_dealResultDeclLabel);
    band->addLayout(numbered);
    band->addWidget(m_dealResultContract);
    band->addWidget(m_dealResultLabel);
    band->addStretch(1);
    root->addWidget(m_dealZone);

    // The scrolling body on the light background.
    auto* scroll = new QScrollArea(this);
    m_bodyScroller = scroll;
    scroll->setObjectName(QStringLiteral("bodyScroller"));
    // The body takes the viewport's width and has no horizontal scroll bar, so what does not fit
    // would be out of reach. That is why a narrow screen stacks the tables and writes its titles
    // smaller.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    DealResultParts::paintBackground(body, QVColors::lightBackground());
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kBlockSpacing, kBlockSpacing, kBlockSpacing, kBlockSpacing);
    column->setSpacing(kBlockSpacing);
    scroll->setWidget(body);
    // The viewport can change size while the screen does not, for instance when the vertical
    // scroll bar appears. eventFilter() then has the contracts table fitted again.
    scroll->viewport()->installEventFilter(this);
    root->addWidget(scroll, 1);

    // Result boxes.
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(kBlockSpacing);
    // resultBox() sets the three label pointers passed to it, so the names below can be given only
    // after both boxes are made.
    QWidget* box1 = DealResultParts::resultBox(this, QStringLiteral("dealResultBg1"), m_generalDealTitle,
                                               m_generalDealResult, m_generalDealRank);
    m_dealResultBg2 =
        DealResultParts::resultBox(this, QStringLiteral("dealResultBg2"), m_generalTournamentTitle,
                                   m_generalTournamentResult, m_generalTournamentRank);
    m_generalDealTitle->setObjectName(QStringLiteral("generalDealTitle"));
    m_generalDealResult->setObjectName(QStringLiteral("generalDealResult"));
    m_generalDealRank->setObjectName(QStringLiteral("generalDealRank"));
    m_generalTournamentTitle->setObjectName(QStringLiteral("generalTournamentTitle"));
    m_generalTournamentResult->setObjectName(QStringLiteral("generalTournamentResult"));
    m_generalTournamentRank->setObjectName(QStringLiteral("generalTournamentRank"));
    m_generalTournamentRank->setText(QStringLiteral(" "));
    // Both boxes were made as children of the screen. They move to the body so that they scroll
    // with it.
    box1->setParent(body);
    m_dealResultBg2->setParent(body);
    boxes->addWidget(box1, 1);
    boxes->addWidget(m_dealResultBg2, 1);
    column->addLayout(boxes);

    // Most played contracts and the deals of the tournament.
    auto* tables = new QBoxLayout(QBoxLayout::LeftToRight);
    // A plain QBoxLayout, because its direction has to change while the screen is open:
    // fitSmallButtons() turns it from a row into a column and back.
    m_tablesLayout = tables;
    tables->setSpacing(kBlockSpacing);
    QLabel* contractsTitle = nullptr;
    QWidget* blockContracts = DealResultParts::block(this, QStringLiteral("blockContracts"),
                                                     QStringLiteral("MostPlayedContracts"), contractsTitle);
    m_contractsTableView = DealResultParts::table(blockContracts, QStringLiteral("contractsTableView"),
                                                  m_contracts, kTableRowHeight);
    m_contractsInfoNotAvailable =
        DealResultParts::plainLabel(blockContracts, UIDefs::fontOfSize(14), text, Qt::AlignCenter);
    m_contractsInfoNotAvailable->setObjectName(QStringLiteral("contractsInfoNotAvailable"));
    m_contractsInfoNotAvailable->setWordWrap(true);
    m_contractsInfoNotAvailable->hide();
    m_buttonSeeAllContracts =
        DealResultParts::button(this, QStringLiteral("buttonSeeAllContracts"),
                                QStringLiteral("VoirTousLesContrats"), QVColors::buttonGrey(), false);
    m_buttonSeeAllPlayers =
        DealResultParts::button(this, QStringLiteral("buttonSeeAllPlayers"),
                                QStringLiteral("VoirTousLesJoueurs"), QVColors::buttonGrey(), false);
    auto* seeAll = new QHBoxLayout;
    seeAll->setSpacing(kMargin);
    seeAll->addWidget(m_buttonSeeAllContracts);
    seeAll->addWidget(m_buttonSeeAllPlayers);
    // Relies on block() giving its widget a QVBoxLayout. The cast is not checked at run time, so
    // another kind of layout there would break this line and the similar ones below.
    auto* contractsColumn = static_cast<QVBoxLayout*>(blockContracts->layout());
    // The table and the notice have the same stretch because they stand in for each other:
    // update() shows one and hides the other.
    contractsColumn->addWidget(m_contractsTableView, 1);
    contractsColumn->addWidget(m_contractsInfoNotAvailable, 1);
    contractsColumn->addLayout(seeAll);
    QLabel* dealsTitle = nullptr;
    QWidget* blockDeals = DealResultParts::block(this, QStringLiteral("blockDeals"),
                                                 QStringLiteral("donnesdutournoi"), dealsTitle);
    m_dealsTableView =
        DealResultParts::table(blockDeals, QStringLiteral("dealsTableView"), m_deals, kTableRowHeight);
    static_cast<QVBoxLayout*>(blockDeals->layout())->addWidget(m_dealsTableView, 1);
    m_dealsTableView->horizontalHeader()->setMinimumSectionSize(28);
    m_dealsTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The contract, declarer and tricks keep what they and their titles need, so rank and result
    // get the rest.
    m_dealsTableView->fixColumnWidths({{1, 54}, {2, 40}, {3, 46}, {6, 40}});
    // Sets the column for the first display. fillDeals() decides again with each list of deals,
    // from the same category.
    m_dealsTableView->setColumnHidden(TournamentDealsModel::kBadgeColumn, m_state->categoryID() != 15);
    m_contractsTableView->fixColumnWidths({{1, 52}, {2, 36}, {3, 40}});
    // A row opens on a press and release on it, not when its selection changes: the screen can
    // come up under a button still held from the table.
    connect(m_contractsTableView, &QAbstractItemView::clicked, this, &QVXDealViewController::contractClicked);
    // The connection belongs to the selection model the table has at this point. Giving the view
    // another model later would replace it, and clicks would no longer load a deal.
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
    QWidget* blockCardPlay = DealResultParts::block(this, QStringLiteral("blockCardPlay"),
                                                    QStringLiteral("JeuDeLaCarte"), cardPlayTitle);
    m_cardPlay = DealResultParts::textView(this, QStringLiteral("cardPlay"));
    m_cardPlay->setParent(blockCardPlay);
    static_cast<QVBoxLayout*>(blockCardPlay->layout())->addWidget(m_cardPlay, 1);
    QLabel* parTitle = nullptr;
    QWidget* blockPar =
        DealResultParts::block(this, QStringLiteral("blockPar"), QStringLiteral("maxContract"), parTitle);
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
    connect(m_parHelpButton, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onParHelp);
    auto* parColumn = static_cast<QVBoxLayout*>(blockPar->layout());
    // block() has already put the title in the column. It is taken out and added again inside a
    // row, so that the help button stands beside it; removing it from the layout does not delete
    // the label.
    parColumn->removeWidget(parTitle);
    auto* parHead = new QHBoxLayout;
    parHead->addWidget(parTitle, 1);
    parHead->addWidget(m_parHelpButton);
    parColumn->addLayout(parHead);
    m_par = DealResultParts::textView(this, QStringLiteral("par"));
    m_par->setParent(blockPar);
    parColumn->addWidget(m_par, 1);
    QLabel* analysisTitle = nullptr;
    QWidget* blockAnalysis = DealResultParts::block(this, QStringLiteral("blockAnalysis"),
                                                    QStringLiteral("AnalyseDuMoteur"), analysisTitle);
    m_analysis = DealResultParts::textView(this, QStringLiteral("analysis"));
    m_analysis->setParent(blockAnalysis);
    static_cast<QVBoxLayout*>(blockAnalysis->layout())->addWidget(m_analysis, 1);
    texts->addWidget(blockCardPlay, 1);
    texts->addWidget(blockPar, 1);
    texts->addWidget(blockAnalysis, 1);
    column->addLayout(texts);
    // Takes up the height left over in a tall window, so that the blocks above are not pulled
    // apart to fill it.
    column->addStretch(1);
    for (QWidget* block : {blockContracts, blockDeals, blockCardPlay, blockPar, blockAnalysis})
        block->setParent(body);

    // Comment bar, for commented and private tournaments.
    m_commentsSep = new QFrame(this);
    m_commentsSep->setObjectName(QStringLiteral("commentsSep"));
    DealResultParts::paintBackground(m_commentsSep, QVColors::outlineGrey());
    m_commentsBg = new QVXClickView(this);
    m_commentsBg->setObjectName(QStringLiteral("commentsBg"));
    DealResultParts::paintBackground(m_commentsBg, Qt::white);
    auto* commentsRow = new QHBoxLayout(m_commentsBg);
    commentsRow->setContentsMargins(16, 0, 16, 0);
    m_commentsLabel = DealResultParts::plainLabel(m_commentsBg, UIDefs::fontOfSize(18), text,
                                                  Qt::AlignVCenter | Qt::AlignLeft);
    m_commentsLabel->setObjectName(QStringLiteral("commentsLabel"));
    // For category 15 the text stays empty here, because it names the deal's number and update()
    // writes it once that is known.
    m_commentsLabel->setText(m_state->categoryID() == 9 ? L(QStringLiteral("SeeComments")) : QString());
    m_commentsBadge = new QVXBadgeView(m_commentsBg);
    m_commentsBadge->setObjectName(QStringLiteral("commentsBadge"));
    m_commentsBadge->setNumMax(9);
    m_commentsBadge->setColor(QVColors::red());
    m_commentsBadge->setFontSize(16);
    commentsRow->addWidget(m_commentsLabel, 1);
    commentsRow->addWidget(m_commentsBadge);
    // The handler is kept by the view, so it holds a guarded pointer: a click that comes when the
    // navigator is gone does nothing.
    const QPointer<DealResultNavigator> navigator(m_navigator);
    m_commentsBg->setHandler([navigator] {
        if (navigator)
            navigator->onComments();
    });
    // The bar is built for every category and merely takes no height outside 9 and 15. Its views
    // therefore exist for the methods that write to them or hide them without a test for null.
    const bool comments = m_state->categoryID() == 9 || m_state->categoryID() == 15;
    m_commentsBg->setFixedHeight(comments ? 50 : 0);
    m_commentsSep->setFixedHeight(comments ? 1 : 0);
    m_commentsBg->setVisible(comments);
    m_commentsSep->setVisible(comments);
    root->addWidget(m_commentsSep);
    root->addWidget(m_commentsBg);

    // Bottom buttons.
    auto* bottomBg = new QWidget(this);
    bottomBg->setObjectName(QStringLiteral("bottomBgView"));
    DealResultParts::paintBackground(bottomBg, QVColors::lightBackground());
    auto* bottom = new QVBoxLayout(bottomBg);
    bottom->setContentsMargins(kBlockSpacing, kMargin, kBlockSpacing, kMargin);
    bottom->setSpacing(0);
    auto* small = new QHBoxLayout;
    small->setSpacing(kMargin);
    small->setContentsMargins(kMargin, 0, kMargin, 0);
    m_buttonRejouer = DealResultParts::button(this, QStringLiteral("buttonRejouer"),
                                              QStringLiteral("Play again"), QVColors::buttonGrey(), false);
    m_buttonRevoir = DealResultParts::button(this, QStringLiteral("buttonRevoir"), QStringLiteral("viewGame"),
                                             QVColors::buttonGrey(), false);
    m_buttonSignaler = DealResultParts::button(this, QStringLiteral("buttonSignaler"),
                                               QStringLiteral("ReportDeal"), QVColors::buttonGrey(), false);
    // Even thirds of the row whatever their titles; a title that does not fit is written smaller.
    for (QVXRoundedButton* button : {m_buttonRejouer, m_buttonRevoir, m_buttonSignaler}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // A centred title may run under the round ends.
        button->setIgnoreRadiusForText(true);
        // The button's width is settled by the layout, after its title is set, so the title is
        // fitted from the resize events this filter sees.
        button->installEventFilter(this);
        small->addWidget(button);
    }
    bottom->addLayout(small);
    m_bottomButtonsView = new QWidget(bottomBg);
    m_bottomButtonsView->setObjectName(QStringLiteral("bottomButtonsView"));
    // Left empty for now. showEmptyState(), at the end of this method, calls setupPlayButton(),
    // which puts in the buttons that are to be seen.
    m_bottomButtonsLayout = new QHBoxLayout(m_bottomButtonsView);
    m_bottomButtonsLayout->setContentsMargins(0, kMargin, 0, 0);
    m_bottomButtonsLayout->setSpacing(kMargin);
    m_buttonClose = DealResultParts::button(this, QStringLiteral("buttonClose"), QStringLiteral("Close"),
                                            QVColors::red(), true);
    m_buttonJouer = DealResultParts::button(this, QStringLiteral("buttonJouer"), QStringLiteral("Play"),
                                            categoryColor, true);
    // Halves of the row whatever their titles; a long title is written smaller instead.
    for (QVXRoundedButton* big : {m_buttonClose, m_buttonJouer}) {
        big->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        big->installEventFilter(this);
    }
    bottom->addWidget(m_bottomButtonsView);
    root->addWidget(bottomBg);

    connect(m_buttonRejouer, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onReplay);
    connect(m_buttonRevoir, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onViewGame);
    connect(m_buttonSignaler, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onReport);
    connect(m_buttonSeeAllContracts, &QAbstractButton::clicked, m_navigator,
            &DealResultNavigator::onViewAllContracts);
    connect(m_buttonSeeAllPlayers, &QAbstractButton::clicked, m_navigator,
            &DealResultNavigator::onViewAllPlayers);
    connect(m_buttonClose, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onClose);
    connect(m_buttonJouer, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onPlay);

    addHelpButton(DealResultRules::helpAnchor(m_state->categoryID()));
    // Federal categories have the notice ready before the first load. The label is still hidden,
    // and update() sets its text again when it decides whether to show it.
    m_contractsInfoNotAvailable->setText(GameStarters::categoryIsFederalTournament(m_state->categoryID())
                                             ? L(QStringLiteral("informationNotAvailable"))
                                             : QString());
    // Has to come after the last view is made: it writes to views all the way down to the bottom
    // buttons without testing them for null.
    showEmptyState();
    // Works out the figures' size for the size the screen has now. As m_titleLabel exists by this
    // point, it also runs update(false), which draws a deal already loaded.
    updateFontLabel();
}

// A resize can arrive before the views are built. m_titleLabel, the first of them, tells whether
// they are, and fitSmallButtons() makes a test of its own.
void QVXDealViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (m_titleLabel)
        updateFontLabel();
    fitSmallButtons();
}

// Two widths matter here. At 1000 the tables stand side by side; at 800, below 900, they are
// stacked but the buttons keep their usual font; at 700, below 760, the buttons also start from
// size 15.
void QVXDealViewController::fitSmallButtons() {
    if (!m_tablesLayout)
        return;
    // A narrow screen stacks the two tables and writes the small buttons smaller, so that their
    // columns and titles stay whole.
    const bool stacked = width() < kSideBySideTablesWidth;
    m_tablesLayout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Even halves side by side; stacked, each block keeps to its content.
    for (int i = 0; i < m_tablesLayout->count(); ++i)
        m_tablesLayout->setStretch(i, stacked ? 0 : 1);
    const bool narrow = width() < kNarrowWidth;
    const QFont font = narrow ? UIDefs::fontOfSize(15) : UIDefs::buttonFontSmall();
    // The comparison spares a button from being given the font it already has at each step of a
    // resize.
    for (QVXRoundedButton* button : {m_buttonSeeAllContracts, m_buttonSeeAllPlayers})
        if (button && button->font() != font)
            button->setFont(font);
    for (QVXRoundedButton* button : {m_buttonRejouer, m_buttonRevoir, m_buttonSignaler})
        if (button)
            fitSmallButton(button);
    // Measured once the new direction is laid out.
    QMetaObject::invokeMethod(this, &QVXDealViewController::fitContractsTable, Qt::QueuedConnection);
}

// Gives the contracts table the height that suits the layout's present direction. The resize paths
// queue it, while fillContracts() calls it directly after changing the rows. The tests at the top
// cover a call that comes before the body is built.
void QVXDealViewController::fitContractsTable() {
    if (!m_contractsTableView || !m_bodyScroller || !m_bodyScroller->widget())
        return;
    // Once the table has its new height: however few rows it shows, the player's own is among them.
    QMetaObject::invokeMethod(this, &QVXDealViewController::showOwnContract, Qt::QueuedConnection);
    // Five rows of 30 and 30 more come to 180, the least height of the table when it stands beside
    // the other.
    const int fullHeight = 5 * kTableRowHeight + 30;
    if (m_tablesLayout->direction() == QBoxLayout::LeftToRight) {
        // Undoes the fixed height of a stacked table. setFixedHeight() had set both limits, so
        // both have to be replaced, or the table could not grow with its neighbour.
        m_contractsTableView->setMinimumHeight(fullHeight);
        m_contractsTableView->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // Stacked, the table takes the height of all its rows, so that none scrolls out of its own view:
    // a short window scrolls the body as a whole instead.
    const int rows = qBound(1, m_contracts->rowCount(), 5);
    // The header and the frame around the rows.
    const int chrome = m_contractsTableView->horizontalHeader()->sizeHint().height() +
                       2 * m_contractsTableView->frameWidth();
    // With 3 rows, a header of 28 and a frame of 1, chrome is 30 and the height 30 + 3 * 30 = 120.
    // An empty table keeps the height of one row, and more than five rows count as five.
    const int height = chrome + rows * kTableRowHeight;
    // A new height can change the size of the body and so of its viewport, whose resize queues
    // this method again. Leaving an equal height alone lets that exchange come to rest.
    if (m_contractsTableView->minimumHeight() != height || m_contractsTableView->maximumHeight() != height)
        m_contractsTableView->setFixedHeight(height);
}

// Runs from the event loop some time after it was asked for, so it tests the data again instead of
// relying on its caller. An index outside the rows, such as -1, leaves the table where it is.
void QVXDealViewController::showOwnContract() {
    if (!m_contractsTableView || !m_state || !m_state->data())
        return;
    const qint64 own = m_state->data()->indexPlayerResult();
    if (own >= 0 && own < m_contracts->rowCount())
        m_contractsTableView->scrollTo(m_contracts->index(int(own), 0));
}

// A button 300 wide and 40 high leaves 300 - 60 - 5 = 235 for its title, or its titleRoom() if
// that is less. The big font is what the fitting starts from, and 12 is its lower limit.
void QVXDealViewController::fitBigButton(QVXRoundedButton* button) {
    // Clear of the round ends and of the press offset, and within the line the title is laid on: a
    // title wider than that line breaks and its second line is cut.
    const qreal room = std::min(button->width() - 1.5 * button->height() - kMargin, button->titleRoom());
    button->fitTitle(UIDefs::buttonFontBig(), room, kSmallestTitle);
}

// The small buttons let their text run under the round ends, so titleRoom() is the whole limit
// here and no part of the height is taken off. The first size tried depends on the screen's width
// and not on the button's, so the three start from the same font.
void QVXDealViewController::fitSmallButton(QVXRoundedButton* button) {
    button->fitTitle(width() < kNarrowWidth ? UIDefs::fontOfSize(15) : UIDefs::buttonFontSmall(),
                     button->titleRoom(), kSmallestTitle);
}

// Refits what depends on sizes the layout sets after the screen's own resize. It can be called
// while initView() is still at work: a view not yet made is null and matches no watched object,
// and the scroller is tested before its viewport is read. The event is not swallowed here but
// passed to the base class, whose answer is returned.
bool QVXDealViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dealResultBg2 && event->type() == QEvent::Resize && m_rankingButton)
        m_rankingButton->setGeometry(m_dealResultBg2->rect());
    if ((watched == m_buttonClose || watched == m_buttonJouer) && event->type() == QEvent::Resize)
        fitBigButton(static_cast<QVXRoundedButton*>(watched));
    if ((watched == m_buttonRejouer || watched == m_buttonRevoir || watched == m_buttonSignaler) &&
        event->type() == QEvent::Resize)
        fitSmallButton(static_cast<QVXRoundedButton*>(watched));
    // Queued and not called directly, because it may change the table's height, and so the body's,
    // while the layout that sent this event is still being worked out.
    if (m_bodyScroller && watched == m_bodyScroller->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &QVXDealViewController::fitContractsTable, Qt::QueuedConnection);
    return QVXViewController::eventFilter(watched, event);
}

} // namespace qv
