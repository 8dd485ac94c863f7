/*
 * Runs the side panel of a bridge table: a title, the auction grid, a scrolling box and a column
 * of four buttons. setup() reads the table link into a Situation, planFor() turns that into button
 * plans, and applyPlan() puts them on the buttons, whose clicks go through run() back to the link.
 * update() then picks what the box holds: the viewer's panel, the last trick once the bidding is
 * over, or the bid advisor before that. Those contents come and go, so code tests their pointers
 * for null to learn the current state. fitInfoBox() shares the height between auction and box, and
 * runs again on show, on resize, on new calls and when the column's layout changes.
 */
#include "ui/table/GameSideBarViewController.h"

#include "model/Card.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXLastTrickView.h"
#include "ui/table/QVXViewerInfo.h"
#include "ui/table/TableShell.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

const QString kTooltipClaim = QStringLiteral("kTooltipClaim");
constexpr int kButtonHeight = 35;
// Applies while the last trick is shown: boxWants() adds the column's margins and asks for at
// least 292 + 0 + 4 = 296.
constexpr int kInfoBoxMinHeight = 292;
// The seats' header and two rows of calls, however short the window.
constexpr int kGridLeastHeight = 120;
// While the auction runs it keeps four rounds of calls in view before the meaning below.
constexpr int kBiddingRows = 4;
// Used both to build the grid's row and to work out the free room in fitInfoBox(). Give the layout
// other margins and that sum goes wrong.
constexpr QMargins kGridMargins(4, 8, 4, 6);
// The bottom 4 is a reserve: fitInfoBox() may shave it to avoid scrolling, and the height sums add
// the shaved part back.
constexpr QMargins kColumnMargins(4, 0, 4, 4);

// The function-local static is built on first use, so a factory can be installed during start-up
// whatever the order of static initialisation. It is shared by every side bar in the process.
std::function<QWidget*()>& advisorFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}

// Held like the advisor factory. While it is empty, reportDeal() skips the request and works from
// the link's own figures.
GameSideBarViewController::SummaryFetcher& summaryFetcher() {
    static GameSideBarViewController::SummaryFetcher fetcher;
    return fetcher;
}

// Without an installed factory the box gets a blank widget 120 high. Callers find out with
// qobject_cast whether they hold a real advisor, so the blank one passes through them untouched.
QWidget* makeAdvisor() {
    if (advisorFactory())
        return advisorFactory()();
    auto* placeholder = new QWidget;
    placeholder->setMinimumHeight(120);
    return placeholder;
}

// A plain child widget does not paint its Window colour unless autoFillBackground is on, so the
// palette change alone would have no effect.
void setWhite(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

} // namespace

void GameSideBarViewController::setBidAdvisorFactory(std::function<QWidget*()> factory) {
    advisorFactory() = std::move(factory);
}

void GameSideBarViewController::setSummaryFetcher(SummaryFetcher fetcher) {
    summaryFetcher() = std::move(fetcher);
}

// --- Pure parts ---

GameSideBarViewController::Plan GameSideBarViewController::planFor(const Situation& s) {
    // An entry left with an empty title means no button, and applyPlan() collapses its row. The
    // branches are tried in order and the first match wins, so viewer states come before the
    // player's, and category 4 and replays before the deal count.
    Plan plan;
    const QColor grey = QVColors::buttonGrey();
    plan.close = {QStringLiteral("Quitter"), Action::Close, QVColors::red()};
    // Decided before the branches; a viewer without a partner loses this button further down as
    // well.
    if (s.isTrial || !s.hasPseudo)
        plan.close = {};
    bool forfeited = false;
    if (s.isViewer && s.hasPartner) {
        plan.claim = {QStringLiteral("Trick list"), Action::None, grey};
        plan.b1 = {QStringLiteral("Play again"), Action::ReplayClicked, grey};
        plan.b2 = {QStringLiteral("ReportDeal"), Action::ReportDeal, QVColors::orange()};
    } else if (s.isViewer) {
        plan.claim = {QStringLiteral("Trick list"), Action::None, grey};
        plan.b1 = {QStringLiteral("ReportDeal"), Action::ReportDeal, grey};
        plan.b2 = {QStringLiteral("Play again"), Action::ReplayClicked, grey};
        plan.close = {};
        // The two buttons are disabled as well as hidden, but keep their titles, so applyPlan()
        // still sets them up instead of collapsing them.
        if (s.partnerEndPopupIsCurrent) {
            plan.b1.enabled = plan.b2.enabled = false;
            plan.b1.hidden = plan.b2.hidden = true;
        }
    } else {
        plan.claim = {QStringLiteral("Claim"), Action::None, QVColors::blue()};
        const QString withdraw = QStringLiteral("WithdrawOnDeal");
        // This branch ignores both the deal count and the forfeit flag: a category 4 deal offers
        // withdraw and restart whatever they say.
        if (s.category == 4) {
            plan.b1 = {withdraw, Action::ForfaitDonne, QVColors::orange()};
            plan.b2 = {QStringLiteral("Restart"), Action::RestartDeal, QVColors::orange()};
        } else if (s.isReplay) {
            plan.b2 = {QStringLiteral("Restart"), Action::RestartReplay, QVColors::orange()};
        } else if (s.dealCount && *s.dealCount == 1) {
            plan.b1 = {withdraw, Action::ForfaitDonne, QVColors::orange()};
            forfeited = s.forfeited;
        } else if (s.dealCount && *s.dealCount >= 2) {
            // With two or more deals the player may leave the deal or the whole event. For
            // example, 4 deals in category 5 give WithdrawOnDeal and WithdrawOnDefi; in another
            // category that gets this far, the second is WithdrawOnTournament.
            plan.b1 = {withdraw, Action::ForfaitDonne, QVColors::orange()};
            plan.b2 = {s.category == 5 ? QStringLiteral("WithdrawOnDefi")
                                       : QStringLiteral("WithdrawOnTournament"),
                       Action::ForfaitTournoi, QVColors::orange()};
            forfeited = s.forfeited;
        } else {
            forfeited = s.forfeited;
        }
    }
    // Applied after the branches because each of them assigns whole plans, which would overwrite
    // an earlier change to the enabled flag.
    if (forfeited)
        plan.b1.enabled = plan.b2.enabled = false;
    // Comes last so that it overrides whatever a branch chose. With close already dropped above, a
    // trial deal ends up with four empty plans.
    if (s.isTrial)
        plan.claim = plan.b1 = plan.b2 = {};
    return plan;
}

// The letter names the vulnerable side: 'N' gives the label followed by N/S, 'L' gives None. Any
// other character, such as the space passed when there is no deal, gives a dash.
QString GameSideBarViewController::vulnerabilityText(QChar vulnerability) {
    const QString label = L(QStringLiteral("Vulnerability:"));
    switch (vulnerability.unicode()) {
    case u'L':
        return Localization::format(QStringLiteral("%@ %@"), {label, L(QStringLiteral("None"))});
    case u'N':
        return Localization::format(QStringLiteral("%@ %@/%@"),
                                    {label, L(QStringLiteral("N")), L(QStringLiteral("S"))});
    case u'E':
        return Localization::format(QStringLiteral("%@ %@/%@"),
                                    {label, L(QStringLiteral("E")), L(QStringLiteral("W"))});
    case u'A':
        return Localization::format(QStringLiteral("%@ %@"), {label, L(QStringLiteral("All"))});
    default:
        return Localization::format(QStringLiteral("%@ -"), {label});
    }
}

// The vulnerability is the last line of the title, or the whole of it when there is no tournament
// or just one deal. Category 5 puts the opponent's name above it; otherwise the deal's place goes
// there, such as 3/12 for the third of twelve.
QString GameSideBarViewController::titleText(const GameTableLink& link) {
    if (link.isTrial())
        return L(QStringLiteral("trialDeal"));
    const DealPtr deal = link.deal();
    const QString vulnerability = vulnerabilityText(deal ? deal->vulnerability() : QChar(u' '));
    const TournamentPtr& tournament = link.tournament();
    if (!tournament)
        return vulnerability;
    if (tournament->categoryID() == 5)
        return Localization::format(
            QStringLiteral("%@\n%@"),
            {Localization::format(L(QStringLiteral("DefiVersus")), {link.duelOpponentPseudo()}),
             vulnerability});
    if (tournament->dealCount() == 1)
        return vulnerability;
    // indexOfDeal() counts from 1, so the number is shown as it is; reportDeal() subtracts 1
    // before using it as a list position.
    const qint32 index = deal && deal->dealID() ? tournament->indexOfDeal(*deal->dealID()) : -1;
    return Localization::shared().labelled(
               L(QStringLiteral("Deal")), QStringLiteral("%1/%2\n").arg(index).arg(tournament->dealCount())) +
           vulnerability;
}

// Gives 1.0 when the call was made by the signed-in player and 0.0 for another seat or when there
// is no table. Both ways of loading a sequence hand it to the advisor.
double GameSideBarViewController::waitFor(const QVBid& bid, const Table* table, qint64 signedInPlayerID) {
    return table && bid.player() == table->playerForPlayerID(signedInPlayerID) ? 1.0 : 0.0;
}

// --- Building ---

GameSideBarViewController::GameSideBarViewController(QWidget* parent)
    : QWidget(parent) {
    setWhite(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The deal's title, the auction with its seats' header and the buttons stay in view; the
    // auction gives up height first, then the box between them scrolls when the window is short.
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setContentsMargins(4, 8, 4, 0);
    outer->addWidget(m_title);
    m_grid = new BidSequenceViewX(this);
    m_grid->setMinimumHeight(kGridLeastHeight);
    auto* gridRow = new QVBoxLayout;
    gridRow->setContentsMargins(kGridMargins);
    gridRow->addWidget(m_grid);
    // The stretch of 1 makes the auction take the height left by the title, the buttons and the
    // box, whose height is fixed by hand.
    outer->addLayout(gridRow, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller = new QVXScroller(Qt::Vertical);
    m_scroller->setIsVertical(true);
    // The scroll area takes ownership of the bar; m_scroller is kept so that updateFrame() can
    // switch its drawing on and off.
    m_scroll->setVerticalScrollBar(m_scroller);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts closed; fitInfoBox() is what gives the box a height, so until the first fit none of
    // its content shows.
    m_scroll->setFixedHeight(0);
    outer->addWidget(m_scroll);

    m_column = new QWidget;
    setWhite(m_column);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(kColumnMargins);
    column->setSpacing(0);
    // Lets eventFilter() see the column's layout requests, which is how growing content leads to a
    // new fit.
    m_column->installEventFilter(this);
    m_infoBox = new QWidget(m_column);
    setWhite(m_infoBox);
    m_infoLayout = new QVBoxLayout(m_infoBox);
    m_infoLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_infoBox);
    m_buttonBox = new QWidget(this);
    setWhite(m_buttonBox);
    auto* buttonColumn = new QVBoxLayout(m_buttonBox);
    buttonColumn->setContentsMargins(4, 2, 4, 4);
    // The rows' own top space keeps the buttons 4 apart; more would come out of the box above.
    buttonColumn->setSpacing(0);
    // Rows 0 to 3 hold claim, the two middle buttons and close, the order setup() and
    // disableButtonsExceptClose() rely on. The wrapper carries the 4 of space above the button, so
    // hiding the row removes the gap too.
    for (int i = 0; i < 4; ++i) {
        m_rows[i] = new QWidget(m_buttonBox);
        auto* row = new QVBoxLayout(m_rows[i]);
        row->setContentsMargins(0, 4, 0, 0);
        m_buttons[i] = new QVXRoundedButton(m_rows[i]);
        m_buttons[i]->setFixedHeight(kButtonHeight);
        // The column follows the side bar's width; a long title must not widen it past the window.
        m_buttons[i]->setMinimumWidth(1);
        row->addWidget(m_buttons[i]);
        buttonColumn->addWidget(m_rows[i]);
    }
    m_scroll->setWidget(m_column);
    outer->addWidget(m_buttonBox);

    // The observer holds a weak pointer to a member of this object, so a callback that arrives
    // once the panel is gone finds it expired and does not touch the panel.
    std::weak_ptr<int> alive = m_alive;
    NotificationCenter::defaultCenter().addObserver(kPopoverWillClose, this,
                                                    [this, alive](const Notification&) {
                                                        if (!alive.expired())
                                                            updateBidSelectionForPopOver();
                                                    });
}

GameSideBarViewController::~GameSideBarViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Brings the whole panel in line with the link and can be called with no link, when it falls back
// to a blank state. The plans are applied before the closing update() because that call reads the
// claim button's title and state and may show or collapse its row.
void GameSideBarViewController::setup() {
    const DealPtr deal = m_link ? m_link->deal() : nullptr;
    const bool viewer = m_link && m_link->isViewer();
    m_grid->setDeal(deal);
    m_grid->setTable(m_link ? m_link->table() : nullptr);
    m_grid->setShortFormat(viewer);
    m_grid->update(false);
    // Selecting a bid calls out to the link, which may destroy this panel. The guarded pointer is
    // therefore tested on entry and again after the call.
    QPointer<GameSideBarViewController> self(this);
    m_grid->setClickHandler(
        [self](const std::optional<QString>& sequence, const QVBidPtr& bid, quint64 index) {
            if (!self)
                return;
            // Runs before the load because it puts an advisor in place; loadClickedBid() gives up
            // when there is none.
            self->showReglette();
            if (self->m_link)
                self->m_link->didSelectBidOutside();
            if (self && sequence)
                self->loadClickedBid(*sequence, bid, index);
        });

    m_title->setFont(UIDefs::fontOfSize(16));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_title->setPalette(palette);
    m_title->setText(m_link ? titleText(*m_link) : vulnerabilityText(u' '));

    for (QVXRoundedButton* button : m_buttons) {
        button->setCommon(true);
        button->setTitleColor(Qt::white);
        button->setFont(UIDefs::buttonFontVerySmall());
    }
    Situation s;
    if (m_link) {
        const TournamentPtr& tournament = m_link->tournament();
        s.isViewer = viewer;
        s.hasPartner = m_link->partnerPlayerID().has_value();
        s.isTrial = m_link->isTrial();
        s.isReplay = deal && deal->isReplay();
        s.forfeited = deal && deal->forfait();
        s.category = tournament ? tournament->categoryID() : -1;
        // A count of zero or less leaves dealCount unset, and planFor() then offers no withdrawal
        // unless the category is 4.
        if (tournament && tournament->dealCount() > 0)
            s.dealCount = tournament->dealCount();
    }
    s.hasPseudo = m_hasPseudo;
    s.partnerEndPopupIsCurrent = TableShell::current().partnerEndPopupIsCurrent();
    const Plan plan = planFor(s);
    applyPlan(0, plan.claim);
    applyPlan(1, plan.b1);
    applyPlan(2, plan.b2);
    applyPlan(3, plan.close);
    // This is the class's own update(), which fills and fits the box, not QWidget's repaint
    // request of the same name.
    update();
}

// Puts one plan on one button; an empty title leaves the button's other properties as they were,
// since its row is hidden anyway.
void GameSideBarViewController::applyPlan(int index, const ButtonPlan& plan) {
    QVXRoundedButton* button = m_buttons[index];
    if (plan.title.isEmpty()) {
        collapse(index);
        return;
    }
    button->setTitle(L(plan.title));
    fitButtonTitles();
    button->setColor(plan.color);
    button->setEnabled(plan.enabled);
    // With None the button keeps the click handler it already has. The claim entry always comes
    // this way, so its click is not wired here.
    if (plan.action != Action::None) {
        const Action action = plan.action;
        button->setClickHandler([this, action](QVXRoundedButton*) { run(action); });
    }
    button->setVisible(!plan.hidden);
    m_rows[index]->setVisible(!plan.hidden);
}

void GameSideBarViewController::collapse(int index) {
    m_buttons[index]->setVisible(false);
    m_rows[index]->setVisible(false);
}

// Used when play starts: the claim button gets the space above it that the caller names and is 40
// high instead of the usual 35.
void GameSideBarViewController::showClaimRow(int topSpace) {
    m_rows[0]->layout()->setContentsMargins(0, topSpace, 0, 0);
    m_buttons[0]->setFixedHeight(40);
    m_buttons[0]->setVisible(true);
    m_rows[0]->setVisible(true);
}

// Action::None and Action::Claim do nothing here, yet are listed so the switch names them.
void GameSideBarViewController::run(Action action) {
    switch (action) {
    case Action::ReplayClicked:
        replayClicked();
        break;
    case Action::ReportDeal:
        reportDeal();
        break;
    case Action::ForfaitDonne:
        forfaitDonneButtonClicked();
        break;
    case Action::ForfaitTournoi:
        forfaitTournoiButtonClicked();
        break;
    case Action::RestartDeal:
        restartDealClicked();
        break;
    case Action::RestartReplay:
        restartReplayClicked();
        break;
    case Action::Close:
        close();
        break;
    case Action::None:
    case Action::Claim:
        break;
    }
}

// --- The box ---

void GameSideBarViewController::putInBox(QWidget* content) {
    // Qt hides a widget when its parent changes, so the show() below is needed even for one that
    // was visible before.
    content->setParent(m_infoBox);
    m_infoLayout->addWidget(content);
    content->show();
}

// Deleting a null pointer does nothing, so this may be called without an advisor. Later tests of
// m_advisor depend on it reading as null after the deletion.
void GameSideBarViewController::dropAdvisor() {
    delete m_advisor.data();
}

// The flag tells the two uses apart: false for the advisor in the box, which starts emptied, and
// true for the viewer's popover, which is filled by the click that opened it. A placeholder skips
// all of this.
QWidget* GameSideBarViewController::newAdvisor(bool disallowPlayButton) {
    QWidget* advisor = makeAdvisor();
    if (auto* reglette = qobject_cast<QVXBidAdvisorViewController*>(advisor)) {
        reglette->setDisallowPlayButton(disallowPlayButton);
        reglette->setup();
        // The side panel waits for the side's first call.
        if (!disallowPlayButton)
            reglette->empty();
    }
    return advisor;
}

void GameSideBarViewController::resetBidAdvisor() {
    if (auto* reglette = qobject_cast<QVXBidAdvisorViewController*>(m_advisor.data()))
        reglette->empty();
}

// Needs a real advisor, a link and a bid, and otherwise leaves the panel unchanged. The cross-cast
// of the link yields null if the object behind the interface is not a QObject.
void GameSideBarViewController::loadSequence(const QString& sequence, const QVBidPtr& bid,
                                             const QString& gameID, quint64 index) {
    auto* reglette = qobject_cast<QVXBidAdvisorViewController*>(m_advisor.data());
    if (!reglette || !m_link || !bid)
        return;
    const DealPtr deal = m_link->deal();
    reglette->loadSequence(sequence, bid, gameID, index, m_link->getCache(), dynamic_cast<QObject*>(m_link),
                           deal && deal->isReplay(),
                           float(waitFor(*bid, m_link->table().get(), m_signedInPlayerID)));
}

// A known game ID is enough to look the call up. Without one, the advisor is given the deal, the
// player and the category in its place; a missing deal becomes an empty string and a missing
// tournament -1.
void GameSideBarViewController::loadClickedBid(const QString& sequence, const QVBidPtr& bid, quint64 index) {
    if (!m_link || !bid)
        return;
    const std::optional<QString> gameID = m_link->gameID();
    if (gameID && !gameID->isEmpty()) {
        loadSequence(sequence, bid, *gameID, index);
        return;
    }
    auto* reglette = qobject_cast<QVXBidAdvisorViewController*>(m_advisor.data());
    if (!reglette)
        return;
    const DealPtr deal = m_link->deal();
    const TournamentPtr& tournament = m_link->tournament();
    reglette->loadSequence(sequence, bid, deal && deal->dealID() ? *deal->dealID() : QString(),
                           m_link->playerID(), tournament ? tournament->categoryID() : -1, index,
                           m_link->getCache(), dynamic_cast<QObject*>(m_link), deal && deal->isReplay(),
                           float(waitFor(*bid, m_link->table().get(), m_signedInPlayerID)));
}

void GameSideBarViewController::dropLastTrick() {
    delete m_lastTrick.data();
}

// One of three states applies on each call, and content is built only when its pointer is null, so
// repeated calls keep the existing widgets. The box is fitted before it is scrolled back, since
// the scroll step reads the viewport's new size.
void GameSideBarViewController::update() {
    m_grid->unZoomAllBids();
    maybeShowClaimTooltip();
    const DealPtr deal = m_link ? m_link->deal() : nullptr;
    if (m_link && m_link->isViewer()) {
        if (!m_viewerInfo) {
            m_viewerInfo = new QVXViewerInfo;
            // Filled once, when it is created; later calls find the panel in place and leave it as
            // it is.
            m_viewerInfo->fill(*m_link);
            // A short window scrolls the column rather than squeeze the panel.
            m_viewerInfo->setMinimumHeight(m_viewerInfo->sizeHint().height());
            m_infoBox->setMinimumHeight(0);
            putInBox(m_viewerInfo);
        }
    } else if (deal && deal->bidsFinished()) {
        // Must go before the fit below: a remaining advisor would add its height to the box.
        dropAdvisor();
        if (!m_lastTrick) {
            m_lastTrick = new QVXLastTrickView;
            putInBox(m_lastTrick);
            // Its cards keep their size; a shorter room scrolls them.
            m_infoBox->setMinimumHeight(m_lastTrick->minimumSizeHint().height());
            // The link cannot be null here because the deal came from it. The claim row returns
            // only together with a new last trick view, so showReglette(), which drops that view,
            // also lets the next update() bring the row back.
            if (!m_link->isTrial())
                showClaimRow(5);
        }
        updateLastTrick();
    } else {
        // Reached during the bidding and also when there is no link or no deal. The claim row is
        // collapsed because there is nothing to claim before play.
        if (!m_advisor) {
            m_advisor = newAdvisor(false);
            m_infoBox->setMinimumHeight(0);
            putInBox(m_advisor);
            collapse(0);
        }
        dropLastTrick();
    }
    fitInfoBox();
    scrollToOrigin();
    // putInBox() shows what it adds, so the player's setting is applied after it and has the last
    // word.
    updateBidAdvisorView();
}

// The bubble needs a shown, enabled claim button, 3 finished deals and 3 finished tricks: with 5
// deals but 2 tricks nothing appears. update() calls this often, and m_claimTipQueued stops a
// second bubble from being queued meanwhile.
void GameSideBarViewController::maybeShowClaimTooltip() {
    QVXRoundedButton* claim = m_buttons[0];
    const DealPtr deal = m_link ? m_link->deal() : nullptr;
    TableShell& shell = TableShell::current();
    // isHidden() reports the widget's own flag, not its parent's, hence the test of both row and
    // button. m_didAppear keeps the bubble back until the panel has been on screen.
    if (!deal || !claim->isEnabled() || m_rows[0]->isHidden() || claim->isHidden() || !m_didAppear)
        return;
    // The title is compared because the same button reads "Trick list" for a viewer.
    if (claim->title() != L(QStringLiteral("Claim")) || !shell.canShowTooltip(kTooltipClaim))
        return;
    if (shell.finishedDealNumber() < 3 || deal->numberOfFinishedTrick() < 3 || m_claimTipQueued)
        return;
    // Marked once seen; one that cannot show comes again at another table.
    m_claimTipQueued = true;
    shell.addBubble(L(QStringLiteral("tooltipClaim")), claim, 1,
                    [] { TableShell::current().hasShownTooltip(kTooltipClaim); });
}

void GameSideBarViewController::updateLastTrick() {
    m_grid->unZoomAllBids();
    if (!m_lastTrick || !m_link)
        return;
    const DealPtr deal = m_link->deal();
    const qint64 n = deal ? deal->numberOfFinishedTrick() : 0;
    const QList<CardView*>& views = m_lastTrick->lastTrickCards();
    if (n <= 0) {
        for (CardView* view : views)
            view->setVisible(false);
        return;
    }
    const QList<CardPtr>& played = deal->playedCards();
    // Played cards lie in order, four to a trick. After 5 finished tricks the loop covers 16 to
    // 19, leaving out cards of the trick in progress; the size test guards against a list shorter
    // than the count.
    for (qint64 i = 4 * n - 4; i <= 4 * n - 1 && i < played.size(); ++i) {
        const CardPtr& card = played.at(i);
        const qint32 p = m_link->positionOfPlayer(card->player());
        // A seat with no place at the table would index before the first view.
        if (p < 0 || p >= views.size())
            continue;
        CardView* view = views.at(p);
        view->setVisible(true);
        // The tag is the card's place in the play, so sorting by it stacks the four in the order
        // they fell, whichever seat led.
        BoardStacking::setTag(view, int(i));
        view->updateWithCard(card);
    }
    BoardStacking::sortByTag(m_lastTrick->scene());
}

// Makes room for the meaning of a clicked call, in a popover for a viewer and in the box for a
// player. During play it replaces the last trick until the next update() puts that back.
void GameSideBarViewController::showReglette() {
    const auto settings = PlayerSettingsSource::installed();
    // With no settings installed the advice counts as wanted, as in updateBidAdvisorView().
    if (settings && !settings->displayBidsAdvices())
        return;
    dropLastTrick();
    // The viewer's box holds the info panel, so the advisor goes to a popover by the chosen call
    // and a new one is made for each request. The return keeps the box untouched.
    if (m_link && m_link->isViewer()) {
        QWidget* advisor = newAdvisor(true);
        delete m_advisor.data();
        m_advisor = advisor;
        TableShell::current().showPopover(advisor, m_grid->selectedBidView());
        return;
    }
    if (!m_advisor) {
        m_advisor = newAdvisor(false);
        collapse(0);
        putInBox(m_advisor);
    }
    m_infoBox->setMinimumHeight(0);
    // The meaning asked for comes into view from its top.
    fitInfoBox();
    scrollToOrigin();
}

void GameSideBarViewController::updateBidAdvisorView() {
    // A viewer's advisor lives in a popover, and its visibility is not this setting's concern.
    if (!m_advisor || (m_link && m_link->isViewer()))
        return;
    const auto settings = PlayerSettingsSource::installed();
    m_advisor->setVisible(!settings || settings->displayBidsAdvices());
}

void GameSideBarViewController::bidPlayed() {
    m_grid->update(true);
    // A new row of the auction may take room from the box.
    fitInfoBox();
}

void GameSideBarViewController::updateSequence() {
    m_grid->update(false);
    fitInfoBox();
}

// Besides clearing the selection, the update() brings the last trick back if a call's meaning had
// taken its place.
void GameSideBarViewController::unzoomBidsInSequence() {
    m_grid->unZoomAllBids();
    update();
}

void GameSideBarViewController::updateBidSelectionForPopOver() {
    m_grid->unZoomAllBids();
}

// Buttons 1 and 2 are switched off, the claim button is switched on whatever its state was, and
// close, at index 3, is not touched.
void GameSideBarViewController::disableButtonsExceptClose() {
    m_buttons[0]->setEnabled(true);
    m_buttons[1]->setEnabled(false);
    m_buttons[2]->setEnabled(false);
}

void GameSideBarViewController::scrollToOrigin() {
    // The column takes the viewport's height, or its least when that is more, as the scroll area
    // would give it later.
    m_column->layout()->activate();
    const QSize viewport = m_scroll->viewport()->size();
    m_column->resize(viewport.width(), std::max(viewport.height(), m_column->minimumSizeHint().height()));
    m_scroll->verticalScrollBar()->setValue(0);
}

// Measures the content at the box's present width, since wrapped text changes height with it. If
// the bottom margin had been cut from 4 to 1, the hint is 3 too small and 4 - 1 is added back;
// without this, each fit would build on the last one's cut.
int GameSideBarViewController::boxContentWants() const {
    const int width = std::max(1, m_scroll->width());
    const int hint =
        m_column->hasHeightForWidth() ? m_column->heightForWidth(width) : m_column->sizeHint().height();
    // With the whole bottom margin, whatever of it the box gave up.
    return hint + kColumnMargins.bottom() - m_column->layout()->contentsMargins().bottom();
}

int GameSideBarViewController::boxContentLeast() const {
    if (!m_lastTrick)
        return boxContentWants();
    // The last trick's cards shrink to the room they are given, down to where they still read.
    return m_lastTrick->minimumSizeHint().height() + kColumnMargins.top() + kColumnMargins.bottom();
}

int GameSideBarViewController::boxWants() const {
    const int hint = boxContentWants();
    if (!m_lastTrick)
        return hint;
    return std::max(hint, kInfoBoxMinHeight + kColumnMargins.top() + kColumnMargins.bottom());
}

void GameSideBarViewController::fitInfoBox() {
    // The box takes what it asks for where the window has it. In a short one the box keeps what
    // shows its content whole, then the auction keeps all its rows, then the box gives up the
    // rest and scrolls; the auction gives up rows, down to its header and two, only when even
    // that does not fit. While the calls are being made, below the meaning of the last one, the
    // auction shows whole rounds, its last four or as many as the meaning leaves room for, unless
    // the player asked for the meaning of one of them. The buttons below may just have changed
    // the room.
    const int room = height() - m_title->sizeHint().height() - m_buttonBox->sizeHint().height() -
                     kGridMargins.top() - kGridMargins.bottom();
    const int whole = m_grid->wholeHeight();
    // A finished deal's auction is read from its first call: the viewer's panel goes compact
    // before the auction loses a row.
    if (m_viewerInfo) {
        const int margins = kColumnMargins.top() + kColumnMargins.bottom();
        // Set before the box is measured below, because the compact form changes the height the
        // panel asks for.
        m_viewerInfo->setCompact(room - whole < m_viewerInfo->heightFor(false) + margins);
    }
    // A selected call turns this off, so the meaning the player asked for is not cut to keep extra
    // rounds in view.
    const bool bidding = m_advisor && !m_lastTrick && !m_viewerInfo && !m_grid->selectedBidView();
    // std::clamp needs its lower bound not to exceed the upper, hence the inner max when the room
    // is small. With a room of 400, a whole of 300 and a least of 250, the auction is reckoned at
    // 150; with a room of 300 it stays at 120.
    int grid = std::clamp(whole, kGridLeastHeight, std::max(kGridLeastHeight, room - boxContentLeast()));
    if (bidding && grid < whole) {
        int rows = kBiddingRows;
        // Tries 4 rows, then 3, and stops at 2 even if those do not fit, leaving the box to
        // scroll.
        while (rows > 2 && m_grid->heightForRows(rows) > room - boxContentWants())
            --rows;
        grid = std::max(kGridLeastHeight, std::min(whole, m_grid->heightForRows(rows)));
    }
    // The box never takes more than it wants; spare height goes to the auction through its
    // stretch. If it wants 296 and 240 is left, it gets 240 and scrolls the rest.
    const int box = std::clamp(boxWants(), 0, std::max(0, room - grid));
    if (m_scroll->height() != box || m_scroll->minimumHeight() != box)
        m_scroll->setFixedHeight(box);
    // A box short of no more than the blank below its content gives that up rather than scroll it.
    const int over = boxWants() - box;
    QMargins margins = kColumnMargins;
    // Wanting 296 with 293 given, the box is 3 short, so the bottom margin drops from 4 to 1 and
    // the content fits. Short by 5 or more, the margin stays whole.
    if (over > 0 && over <= kColumnMargins.bottom())
        margins.setBottom(kColumnMargins.bottom() - over);
    // Margins and height are set only when they differ. A changed layout makes eventFilter() queue
    // another fit, so setting them each time could keep the fits going round.
    if (m_column->layout()->contentsMargins() != margins)
        m_column->layout()->setContentsMargins(margins);
}

void GameSideBarViewController::fitButtonTitles() {
    // A narrow side bar takes a smaller type before it cuts a title.
    for (QVXRoundedButton* button : m_buttons) {
        // The room the button itself lays the title out in, inside its round ends.
        const qreal room = button->titleRoom();
        // A button that has no width yet gives nothing to measure against and keeps its font until
        // a later fit.
        if (room <= 0)
            continue;
        // Starts from full size on each pass, so titles grow back when the side bar widens. At
        // most 6 steps are taken, after which the title keeps the smallest size reached.
        QFont font = UIDefs::buttonFontVerySmall();
        for (int step = 0; step < 6 && QFontMetricsF(font).horizontalAdvance(button->title()) > room;
             ++step) {
            // pixelSize() is -1 for a font set in points, so the unit the font was made with is
            // the one reduced.
            if (font.pixelSize() > 0)
                font.setPixelSize(font.pixelSize() - 1);
            else
                font.setPointSizeF(font.pointSizeF() - 1);
        }
        if (button->font() != font)
            button->setFont(font);
    }
}

// The order matters: the scroll bar decision compares the box's wish with the height and margin
// that fitInfoBox() has just set.
void GameSideBarViewController::updateFrame() {
    fitButtonTitles();
    fitInfoBox();
    m_grid->updateBidsFrames();
    // The margin given up is not content to scroll to. Wanting 296 with 3 given up and a box of
    // 293, the test is 293 > 293, so the bar stays off.
    const int given = kColumnMargins.bottom() - m_column->layout()->contentsMargins().bottom();
    const bool taller = boxWants() - given > m_scroll->height();
    m_scroll->setVerticalScrollBarPolicy(taller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroller->setDontDraw(!taller);
}

// --- Report ---

void GameSideBarViewController::reportDeal() {
    if (!m_link)
        return;
    if (m_link->isViewer()) {
        m_link->reportDeal(m_link->viewerDeal(), m_link->Lev());
        return;
    }
    m_link->setOpenedDealReport(true);
    const DealPtr deal = m_link->deal();
    const TournamentPtr& tournament = m_link->tournament();
    const qint64 category = tournament ? tournament->categoryID() : -1;
    // These cases cannot or do not use the fetcher. Category 5 reports even with a negative Lev();
    // the others report only from 0 up.
    if (category == 5 || !deal || !deal->dealID() || !summaryFetcher()) {
        if (category == 5 || m_link->Lev() >= 0)
            m_link->reportDeal(deal, m_link->Lev());
        return;
    }
    // The answer may come after the panel or its link has gone, so both are tested again inside
    // the callback. The busy hold is released before those tests, so that an early return cannot
    // leave it in place.
    QPointer<GameSideBarViewController> self(this);
    const QString dealID = *deal->dealID();
    summaryFetcher()(dealID, category, 1,
                     [self, dealID, busy = TableShell::current().holdActivity()](
                         const std::optional<DealResultSummary>& summary, const QString& error) mutable {
                         busy.release();
                         if (!self || !self->m_link)
                             return;
                         if (!error.isEmpty() || !summary) {
                             TableShell::current().handleError(error);
                             return;
                         }
                         GameTableLink* link = self->m_link;
                         const auto& result = summary->result();
                         const TournamentPtr tournament = result ? result->tournament() : nullptr;
                         // Without a tournament the index is -1, which fails the range test below.
                         // A deal found at index 3 reads the list at position 2.
                         const qint64 index = tournament ? tournament->indexOfDeal(dealID) : -1;
                         const auto& details = result ? result->dealDetails() : std::nullopt;
                         // Never outside the list: a deal not found falls back on the table's count.
                         if (details && index >= 1 && index - 1 < details->size())
                             link->reportDeal(link->deal(), details->at(index - 1).nbTricks());
                         else if (link->Lev() >= 0)
                             link->reportDeal(link->deal(), link->Lev());
                     });
}

void GameSideBarViewController::forfaitDonneButtonClicked() {
    if (m_link)
        m_link->forfaitDeal();
}

void GameSideBarViewController::forfaitTournoiButtonClicked() {
    if (m_link)
        m_link->forfaitTournoi();
}

void GameSideBarViewController::restartDealClicked() {
    if (m_link)
        m_link->restartDeal();
}

// Hides QWidget::close(): it asks the link to leave the table and does not close this widget
// itself.
void GameSideBarViewController::close() {
    if (m_link)
        m_link->close();
}

void GameSideBarViewController::restartReplayClicked() {
    if (m_link)
        m_link->restartReplay();
}

void GameSideBarViewController::replayClicked() {
    if (m_link)
        m_link->replayDeal();
}

void GameSideBarViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateFrame();
    updateBidAdvisorView();
    // Set after the first layout and not cleared in this code; the claim tooltip can then come up
    // from a later update().
    m_didAppear = true;
}

void GameSideBarViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateFrame();
}

bool GameSideBarViewController::eventFilter(QObject* watched, QEvent* event) {
    // The box's content can grow after the box was fitted, as a meaning does when the server's
    // answer comes: fitted again once the column has taken it in.
    if (watched == m_column && event->type() == QEvent::LayoutRequest && !m_refitQueued) {
        // Several requests in a row lead to one queued fit. Queuing lets the column handle the
        // present event first, and the flag is cleared before updateFrame() so that a change made
        // by that fit can queue another.
        m_refitQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refitQueued = false;
                updateFrame();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
