/*
 * Shows the outcome of a partner-training deal, with its facts and bidding beside a chat with the
 * partner, and offers the ways to go on. What it displays comes from the setup given to the
 * constructor, and a missing deal, contract or tournament is replaced by neutral values. Next deal
 * and replay first pass a leader check, then send a request and share one answer handler, which
 * opens the settings screen in its waiting state. Viewing the game fetches it and hands it to the
 * game table, while editing opens the settings screen directly.
 */
#include "ui/duels/QVXPerPairEndDealPopup.h"

#include "calls/GameService.h"
#include "duels/PartnerTrainingLook.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelArt.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BidSequenceViewX.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

// The category sent with a new challenge, and the one assumed for viewing a game when the setup
// has no tournament.
constexpr qint64 kPartnerTraining = 4;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QLabel* plainLabel(QWidget* parent, const QFont& font) {
    QLabel* l =
        PlainWidgets::label(parent, font, QVColors::textOnBackground(), Qt::AlignLeft | Qt::AlignVCenter);
    l->setWordWrap(false);
    return l;
}

QVXRoundedButton* button(QWidget* parent, const QString& key, const QColor& fill, const QColor& title) {
    auto* b = new QVXRoundedButton(parent);
    b->setCommon(true);
    b->setColor(fill);
    b->setTitleColor(title);
    b->setTitle(L(key));
    b->setFont(UIDefs::buttonFontSmall());
    b->setMinimumSize(100, 34);
    // Ignoring the title's width lets the equal column stretches of the grid give both columns the
    // same width, however long a translated title is. The minimum of 100 still holds.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return b;
}

} // namespace

QVXPerPairEndDealPopup::QVXPerPairEndDealPopup(const PerPairEndDealSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_setup(setup) {
    // Runs after m_setup is stored, because initView reads the deal, the table and the partner
    // from it.
    loadViewIfNeeded();
}

QVXPerPairEndDealPopup::~QVXPerPairEndDealPopup() {
    // The resize observer captures this and must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

qint64 QVXPerPairEndDealPopup::partnerID() const {
    // -1 stands for a missing partner, and it is then also what the requests below send.
    return m_setup.partner ? m_setup.partner->playerID() : -1;
}

void QVXPerPairEndDealPopup::initView() {
    setLayerColor(Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_titleLabel = plainLabel(this, UIDefs::lightFontOfSize(22));
    m_titleLabel->setText(L(QStringLiteral("Results")));
    // Centred, clear of the main screen's back button.
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setContentsMargins(110, 0, 110, 0);
    m_titleLabel->setWordWrap(false);
    m_titleLabel->setMinimumHeight(56);
    root->addWidget(m_titleLabel);
    root->addWidget(DuelArt::separator(this, Qt::Horizontal, QVColors::outlineGrey()));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    root->addLayout(body, 1);

    auto* summary = new QVBoxLayout;
    summary->setContentsMargins(20, 16, 20, 16);
    summary->setSpacing(8);
    const QFont font = UIDefs::fontOfSize(16);
    m_dealer = plainLabel(this, font);
    m_vul = plainLabel(this, font);
    m_declarer = plainLabel(this, font);
    m_contract = plainLabel(this, font);
    m_tricks = plainLabel(this, font);
    m_score = plainLabel(this, font);
    m_gameMode = plainLabel(this, font);
    // plainLabel turns wrapping off; the criteria line can be long, so it is turned on again here.
    m_gameMode->setWordWrap(true);
    m_contractView = new BidViewX(this);
    m_contractView->setFlat(true);
    m_contractView->setFixedSize(48, 24);
    m_bidSequence = new BidSequenceViewX(this);
    // The deal and the table are set before the update, so that it has both to work from.
    m_bidSequence->setDeal(m_setup.deal);
    m_bidSequence->setTable(m_setup.table);
    m_bidSequence->update(false);

    // A borrowed pointer: m_setup keeps the deal alive as long as the popup. Without a deal there
    // is no contract either, so the lines below test one or both and fall back to an empty seat,
    // seat number -1, a dash for the tricks or a score of 0.
    const Deal* deal = m_setup.deal.get();
    const std::optional<Contract> contract = deal ? deal->contract() : std::nullopt;
    m_dealer->setText(QStringLiteral("%1 %2").arg(
        L(QStringLiteral("Dealer:")),
        PartnerTrainingLook::seatName(deal ? QString(deal->dealer()) : QString())));
    m_vul->setText(QStringLiteral("%1 %2").arg(
        L(QStringLiteral("Vulnerability:")),
        PartnerTrainingLook::vulnerabilityName(deal ? QString(deal->vulnerability()) : QString())));
    m_declarer->setText(
        QStringLiteral("%1 %2").arg(L(QStringLiteral("Declarer:")),
                                    PartnerTrainingLook::seatName(contract ? contract->declarant() : -1)));
    // The label holds only the caption; the contract is drawn by the bid view beside it, which is
    // left as created when there is none.
    m_contract->setText(QStringLiteral("%1:").arg(L(QStringLiteral("Contract"))));
    if (contract)
        m_contractView->displayContract(*contract);
    m_tricks->setText(QStringLiteral("%1: %2").arg(
        L(QStringLiteral("Tricks")),
        contract && deal ? deal->numberOfWonTrickBydeclaringTeamAsString() : QStringLiteral("-")));
    m_score->setText(QStringLiteral("%1: %2").arg(L(QStringLiteral("Score")),
                                                  PartnerTrainingLook::scoreText(deal ? deal->score() : 0)));

    auto* contractRow = new QHBoxLayout;
    contractRow->setSpacing(8);
    contractRow->addWidget(m_contract);
    contractRow->addWidget(m_contractView);
    contractRow->addStretch(1);
    summary->addWidget(m_dealer);
    summary->addWidget(m_vul);
    summary->addWidget(m_declarer);
    summary->addLayout(contractRow);
    summary->addWidget(m_tricks);
    summary->addWidget(m_score);
    summary->addWidget(m_gameMode);
    summary->addWidget(m_bidSequence, 1);

    m_seeBtn = button(this, QStringLiteral("viewGame"), QVColors::blue(), Qt::white);
    m_nextDealBtn = button(this, QStringLiteral("Next Deal"), QVColors::blue(), Qt::white);
    m_replayBtn =
        button(this, QStringLiteral("Play again"), QVColors::lightBackground(), QVColors::textOnBackground());
    m_closeBtn = button(this, QStringLiteral("Close"), QVColors::red(), Qt::white);
    m_editBtn = button(this, QStringLiteral("dealcriterias"), QVColors::lightBackground(),
                       QVColors::textOnBackground());
    m_seeBtn->setClickHandler([this](QVXRoundedButton*) { onSeeGame(); });
    m_nextDealBtn->setClickHandler([this](QVXRoundedButton*) { onNextDeal(); });
    m_replayBtn->setClickHandler([this](QVXRoundedButton*) { onReplay(); });
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onHome(); });
    m_editBtn->setClickHandler([this](QVXRoundedButton*) { onEdit(); });
    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_seeBtn, 0, 0);
    buttons->addWidget(m_nextDealBtn, 0, 1);
    buttons->addWidget(m_replayBtn, 1, 0);
    buttons->addWidget(m_closeBtn, 1, 1);
    // Spans both columns, below the two rows of paired buttons.
    buttons->addWidget(m_editBtn, 2, 0, 1, 2);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);
    summary->addLayout(buttons);
    body->addLayout(summary, 3);
    body->addWidget(DuelArt::separator(this, Qt::Vertical, QVColors::outlineGrey()));

    auto* chatView = new QWidget(this);
    chatView->setMinimumWidth(180);
    auto* chat = new QVBoxLayout(chatView);
    chat->setContentsMargins(0, 0, 0, 0);
    ChatConversationSetup conversation;
    conversation.gamePlayer = m_setup.partner;
    // The factory may return null; the chat column then stays empty but keeps its minimum width.
    if (QVXViewController* panel =
            ScreenFactory::create(QStringLiteral("QVXMultiChatViewController"), conversation))
        chat->addWidget(panel);
    body->addWidget(chatView, 2);
}

void QVXPerPairEndDealPopup::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The screen can appear more than once, for example on coming back from the settings screen.
    // The flag keeps it to one registration, which lasts until the destructor and not just until
    // the screen is left.
    if (!m_observing) {
        m_observing = true;
        NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                        [this](const Notification&) { windowResized(); });
    }
}

void QVXPerPairEndDealPopup::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // Read at each appearance, so the line follows the tournament's present settings. Without a
    // tournament or settings, a default DealSettings is described instead.
    const DealSettingsPtr settings = m_setup.tournament ? m_setup.tournament->settings() : nullptr;
    m_gameMode->setText(QStringLiteral("%1: %2").arg(
        L(QStringLiteral("dealcriterias")),
        PartnerTrainingLook::criteriaLine(settings ? *settings : DealSettings())));
    // Placing the bids depends on the size of the view, so it is done once the screen is up and
    // again after each window resize.
    m_bidSequence->updateBidsFrames();
}

void QVXPerPairEndDealPopup::windowResized() {
    m_bidSequence->updateBidsFrames();
}

// Answers whether the user may lead and, when not, also tells them so, which lets the caller
// simply return. onNextDeal and onReplay call it before they send anything.
bool QVXPerPairEndDealPopup::leaderCheck() const {
    // Without a tournament the category is -1, and without a table the user does not count as its
    // admin; mayLead decides from these two values.
    const qint64 category = m_setup.tournament ? m_setup.tournament->categoryID() : -1;
    if (PartnerTrainingLook::mayLead(category, m_setup.table && m_setup.table->playerIsAdmin()))
        return true;
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("ActionIsForAdminOnly")), L(QStringLiteral("Ok")), {});
    return false;
}

void QVXPerPairEndDealPopup::openWaiting(const CreateChallengeResult& challenge) {
    PerPairSettingSetup setup;
    setup.player = m_setup.partner;
    // This flag and the challenge make the difference from onEdit, which opens the same screen
    // with only the partner and the settings.
    setup.showWaiting = true;
    setup.createChallenge = challenge;
    if (m_setup.tournament)
        setup.settings = m_setup.tournament->settings();
    if (MainScreen* main = mainScreen())
        main->showViewController(
            ScreenFactory::create(QStringLiteral("QVXPerPairSettingViewController"), setup));
}

SessionSummaries::ChallengeHandler QVXPerPairEndDealPopup::waitingOpener() {
    // The activity hold starts when this method is called, which is while the arguments of the
    // request are being put together, and it travels inside the handler until the answer comes.
    // The popup is held weakly, so waiting does not keep it alive.
    return [self = QPointer<QVXPerPairEndDealPopup>(this), busy = wc().holdActivity()](
               const std::optional<CreateChallengeResult>& result, const ErrorPtr& error) mutable {
        // Released before anything can return, so the hold ends on success, on failure and when
        // the popup has gone.
        busy.release();
        if (!self)
            return;
        if (!result) {
            wc().handleError(error);
            return;
        }
        self->openWaiting(*result);
    };
}

void QVXPerPairEndDealPopup::onNextDeal() {
    if (!leaderCheck())
        return;
    const DealSettingsPtr settings = m_setup.tournament ? m_setup.tournament->settings() : nullptr;
    // The new challenge takes over the settings of the tournament just played, as JSON, so the
    // next deal follows the same criteria. Without settings the string is empty.
    QVCore::sharedCore().summaries().createChallenge(
        kPartnerTraining, partnerID(), settings ? QString::fromUtf8(settings->toJSON()) : QString(),
        waitingOpener());
}

void QVXPerPairEndDealPopup::onReplay() {
    if (!leaderCheck())
        return;
    // Resetting a game is answered with a challenge as well, so the same handler opens the waiting
    // screen.
    QVCore::sharedCore().summaries().resetGame(m_setup.gameID, partnerID(), waitingOpener());
}

void QVXPerPairEndDealPopup::onSeeGame() {
    const qint64 category = m_setup.tournament ? m_setup.tournament->categoryID() : kPartnerTraining;
    const QPointer<QVXPerPairEndDealPopup> self(this);
    GameService(QVCore::sharedCore().coreServer())
        .viewGameWithCategoryID(category, m_setup.gameID,
                                [self, busy = wc().holdActivity()](const std::optional<GameView>& view,
                                                                   const ErrorPtr& error) mutable {
                                    busy.release();
                                    if (!self)
                                        return;
                                    // Fetched when the answer arrives, not before the request,
                                    // because the shell may have changed or gone in between.
                                    SessionShell* shell = QVCore::sharedCore().shell();
                                    // The table needs a deal to show and a shell to show it in;
                                    // without either of them this ends like a failed request.
                                    if (!view || !view->deal() || !shell) {
                                        wc().handleError(error);
                                        return;
                                    }
                                    GameTableSetup setup;
                                    setup.deal = view->deal();
                                    setup.table = view->table();
                                    // The tournament and the score come from the popup's own
                                    // setup, while the deal and the table come from the answer. A
                                    // setup without a deal gives a score of 0.
                                    setup.tournament = self->m_setup.tournament;
                                    setup.viewerScore = self->m_setup.deal ? self->m_setup.deal->score() : 0;
                                    shell->showGameTable(setup);
                                });
}

void QVXPerPairEndDealPopup::onHome() {
    // Leaves by going back in the main screen; without a main screen the button does nothing.
    if (MainScreen* main = mainScreen())
        main->showPrevious();
}

void QVXPerPairEndDealPopup::onEdit() {
    PerPairSettingSetup setup;
    setup.player = m_setup.partner;
    // With no tournament the settings field keeps its default, and the screen opens with the
    // partner alone.
    if (m_setup.tournament)
        setup.settings = m_setup.tournament->settings();
    if (MainScreen* main = mainScreen())
        main->showViewController(
            ScreenFactory::create(QStringLiteral("QVXPerPairSettingViewController"), setup));
}

} // namespace qv
