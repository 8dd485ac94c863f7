/*
 * Builds the popup that compares a replayed deal with the player's earlier result and the most
 * played one. initView lays out a legend and three closed blocks; setup then asks ResultService
 * for the comparison, once per instance, and the answer passes through updateWithResult to
 * fillBlock, which fills a block and opens it. The blocks share one set of column widths with the
 * legend, so a column has to change in both places at once. The buttons act on the popup manager,
 * the main window and, for a replay, the table held in m_parent.
 */
#include "ui/results/QVXReplayResultViewController.h"

#include "calls/ResultService.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "results/ReplayRestart.h"
#include "results/ReplayResultRules.h"
#include "results/ResultTableRules.h"
#include "session/QVCore.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Widths of the contract, declarer, lead, tricks, score, result and rank columns.
constexpr std::array<int, 7> kColumnWidths{70, 100, 70, 70, 80, 90, 90};
// Index into kColumnWidths and the legend arrays; it has to move along if the columns are
// reordered, because setup collapses the label found through it.
constexpr int kResultColumn = 5;
constexpr int kSideMargin = 20;

// Plain text format makes the labels show angle brackets as they are, where the automatic format
// could read them as markup.
QLabel* textField(QWidget* parent, float size, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(size));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
    return label;
}

} // namespace

// The table goes into a QPointer, so m_parent turns null if the table is destroyed while the popup
// is open.
QVXReplayResultViewController::QVXReplayResultViewController(const ReplayResultSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_dealID(setup.dealID)
    , m_categoryID(setup.categoryID)
    , m_parent(setup.table) {}

void QVXReplayResultViewController::registerScreen() {
    ScreenFactory::registerScreen<ReplayResultSetup>(
        ReplayResultScreen::kScreenClass,
        [](const ReplayResultSetup& setup) { return new QVXReplayResultViewController(setup); });
}

// The columns add up to 570, and two margins of 20 make the width 610. The sum does not change
// when setup collapses the result column.
QSize QVXReplayResultViewController::sizeHint() const {
    int width = 2 * kSideMargin;
    for (int w : kColumnWidths)
        width += w;
    return {width, 470};
}

// Works before the popup is on screen: isHidden does not depend on the parent being shown, and
// setFixedHeight sets the maximum height at once, without waiting for a layout pass. Before
// initView the block has no widget and the height is 0.
int QVXReplayResultViewController::blockHeight(int index) const {
    const QWidget* bg = m_blocks.at(size_t(index)).bg;
    return bg && !bg->isHidden() ? bg->maximumHeight() : 0;
}

void QVXReplayResultViewController::initView() {
    setLayerColor(Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, 18, kSideMargin, 18);
    column->setSpacing(8);

    m_titleLabel = textField(this, 26, QStringLiteral("titleLabel"));
    m_titleLabel->setText(L(QStringLiteral("Results")));
    column->addWidget(m_titleLabel);
    column->addSpacing(6);

    // Used for the legend and for the row in each block. Fixed widths, no spacing and the stretch
    // at the end keep the columns at the same offsets in all of them, however wide the popup gets.
    const auto addColumns = [](QHBoxLayout* row, const std::array<QWidget*, 7>& views) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (size_t i = 0; i < views.size(); ++i) {
            views.at(i)->setFixedWidth(kColumnWidths.at(i));
            row->addWidget(views.at(i), 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
    };

    // The legend row.
    auto* legend = new QHBoxLayout;
    std::array<QWidget*, 7> legends{};
    // Translation keys, not display texts. Their order has to match legendNames and kColumnWidths,
    // since one index runs through all three.
    const std::array<const char*, 7> legendKeys{"Contract", "Declarer", "entame", "Tricks",
                                                "Score",    "Result",   "Rank"};
    const std::array<const char*, 7> legendNames{"legendContract", "legendDeclarer", "legendLead",
                                                 "legendLev",      "legendScore",    "legendRes",
                                                 "legendRank"};
    for (size_t i = 0; i < legends.size(); ++i) {
        QLabel* label = textField(this, 14, QString::fromLatin1(legendNames.at(i)));
        label->setText(L(QString::fromLatin1(legendKeys.at(i))));
        legends.at(i) = label;
    }
    // The cast holds because the loop above stores only labels from textField.
    m_legendRes = static_cast<QLabel*>(legends.at(kResultColumn));
    addColumns(legend, legends);
    column->addLayout(legend);

    // The three result blocks, closed until the answer fills them.
    const std::array<const char*, kBlocks> titles{"My result:", "My previous result:", "Most played result:"};
    // The order of the titles is a contract with updateWithResult, which pairs its rows with the
    // blocks by index.
    for (int n = 0; n < kBlocks; ++n) {
        Block& b = m_blocks.at(size_t(n));
        // Object names count from 1, so the block at index 0 holds bg1, title1 and so on.
        const QString suffix = QString::number(n + 1);
        b.bg = new QWidget(this);
        b.bg->setObjectName(QStringLiteral("bg") + suffix);
        // A child widget does not paint its palette's window colour unless this is on, and the
        // green would be missing.
        b.bg->setAutoFillBackground(true);
        QPalette palette = b.bg->palette();
        palette.setColor(QPalette::Window, QVColors::QVColorMainGreenLight());
        b.bg->setPalette(palette);
        b.bg->setFixedHeight(0);
        auto* inner = new QVBoxLayout(b.bg);
        inner->setContentsMargins(0, 8, 0, 8);
        inner->setSpacing(4);
        b.title = textField(b.bg, 16, QStringLiteral("title") + suffix);
        b.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        b.title->setContentsMargins(10, 0, 0, 0);
        b.title->setText(L(QString::fromLatin1(titles.at(size_t(n)))));
        inner->addWidget(b.title);
        b.contract = new BidViewX(b.bg);
        b.contract->setObjectName(QStringLiteral("contract") + suffix);
        b.contract->setFlat(true);
        b.contract->setFixedHeight(36);
        // addColumns forces the column width of 70 on whatever it is given. The box takes that
        // width, and the badge inside stays 36 wide and centred.
        auto* contractBox = new QWidget(b.bg);
        auto* contractRow = new QHBoxLayout(contractBox);
        contractRow->setContentsMargins(0, 0, 0, 0);
        b.contract->setFixedWidth(36);
        contractRow->addWidget(b.contract, 0, Qt::AlignCenter);
        b.declarer = textField(b.bg, 16, QStringLiteral("declarer") + suffix);
        b.lead = new DealFigureLabel(b.bg);
        b.lead->setObjectName(QStringLiteral("lead") + suffix);
        b.lead->setFont(UIDefs::fontOfSize(16));
        b.lead->setTextColor(QVColors::textOnBackground());
        b.lev = textField(b.bg, 16, QStringLiteral("lev") + suffix);
        b.score = textField(b.bg, 16, QStringLiteral("score") + suffix);
        b.res = textField(b.bg, 16, QStringLiteral("res") + suffix);
        b.rank = textField(b.bg, 16, QStringLiteral("rank") + suffix);
        // Hidden fields keep their width, so the columns stay under their legends.
        for (QWidget* field : std::initializer_list<QWidget*>{b.declarer, b.lead, b.lev, b.score, b.res}) {
            QSizePolicy policy = field->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            field->setSizePolicy(policy);
        }
        auto* row = new QHBoxLayout;
        addColumns(row, {contractBox, b.declarer, b.lead, b.lev, b.score, b.res, b.rank});
        inner->addLayout(row);
        column->addWidget(b.bg);
    }
    // Takes up the free height, so the buttons stay at the bottom while blocks are closed or
    // hidden.
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_replayBtn = new QVXRoundedButton(this);
    m_replayBtn->setObjectName(QStringLiteral("replayBtn"));
    m_replayBtn->setTitle(L(QStringLiteral("Play again")));
    m_replayBtn->setColor(QVColors::lightBackground());
    m_replayBtn->setTitleColor(QVColors::textOnBackground());
    m_closeBtn = new QVXRoundedButton(this);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setTitle(L(QStringLiteral("Close")));
    m_closeBtn->setColor(QVColors::red());
    m_closeBtn->setTitleColor(Qt::white);
    for (QVXRoundedButton* button : {m_replayBtn, m_closeBtn}) {
        button->setFont(UIDefs::buttonFontSmall());
        button->setCommon(true);
        button->setTextIsCentered(true);
        button->setFixedSize(200, 40);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_replayBtn);
    buttons->addWidget(m_closeBtn);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_replayBtn, &QAbstractButton::clicked, this, &QVXReplayResultViewController::onRestart);
    connect(m_closeBtn, &QAbstractButton::clicked, this, &QVXReplayResultViewController::onClose);
}

void QVXReplayResultViewController::setup() {
    if (m_setupDone)
        return;
    // Set before the request goes out, so a second call while the answer is pending does not send
    // another. Later appearances return above and keep the blocks as they are.
    m_setupDone = true;
    // Has to come first: the legend label and the block fields used below are null until initView
    // has run.
    loadViewIfNeeded();
    // Replaces the width of 90 given by addColumns with 0 in the legend and in all blocks
    // together, so the rank column moves left by the same amount everywhere.
    if (!ReplayResultRules::showsResultColumn(m_categoryID)) {
        m_legendRes->setFixedWidth(0);
        for (Block& b : m_blocks)
            b.res->setFixedWidth(0);
    }
    // The popup can be closed and destroyed before the server answers; the callback then does
    // nothing.
    const QPointer<QVXReplayResultViewController> self(this);
    ResultService(QVCore::sharedCore().coreServer())
        .getGameSummaryForReplayDealWithDealID(
            m_dealID, m_categoryID, [self](const std::optional<ReplayResult>& answer, const ErrorPtr&) {
                // A failure leaves the blocks closed and says nothing.
                if (self && answer)
                    self->updateWithResult(*answer);
            });
}

void QVXReplayResultViewController::viewWillAppear() {
    // The table may show the popup with its properties only.
    setup();
}

// Writes one result into a block and opens it. The badge has three cases: a usable contract, a
// forfeit, or neither, which clears it. Every field is set on each call, so filling a block again
// leaves nothing of the former result.
void QVXReplayResultViewController::fillBlock(Block& b, const TournamentResult& r, qint32 dealPlayers) {
    if (ResultTableRules::isUsableContract(r.contract()))
        b.contract->displayContract(*r.contract());
    else if (ReplayResultRules::isForfeit(r))
        b.contract->displayForfait();
    else
        b.contract->reset();
    // Needs only a contract to be present, a wider test than the one for the badge above.
    b.declarer->setText(r.contract() ? BridgeUtils::fullStringForPlayer(r.contract()->declarant())
                                     : QString());
    const auto lead = BridgeDisplay::stringForEntame(r.lead(), b.lead->font(), QVColors::textOnBackground());
    b.lead->setAttributedText(lead.value_or(AttributedText()));
    // A passed-out deal has no tricks to tell, as the deal result screen shows it.
    b.lev->setText(r.contract() && !r.contract()->isPass()
                       ? BridgeHelper::GetStringForNbLev(r.nbTricks(), *r.contract())
                       : QString());
    b.score->setText(formatInt(r.score()));
    b.res->setText(BridgeHelper::stringForResult(r.result(), r.resultType()));
    b.rank->setText(ReplayResultRules::rankText(r, dealPlayers));
    const bool forfeit = ReplayResultRules::isForfeit(r);
    // A forfeit keeps just the badge and the rank. The hidden fields retain their width, so the
    // rank stays under its legend.
    for (QWidget* field : std::initializer_list<QWidget*>{b.declarer, b.lead, b.lev, b.score, b.res})
        field->setVisible(!forfeit);
    // Opens the block from 0 to 90, after its contents are in place.
    b.bg->setFixedHeight(m_bgHeight);
}

void QVXReplayResultViewController::updateWithResult(const ReplayResult& result) {
    const std::array<TournamentResultPtr, kBlocks> rows{result.replayResults(), result.playerResults(),
                                                        result.mostPlayedResults()};
    const int blocks = ReplayResultRules::blockCount(m_categoryID);
    for (int n = 0; n < kBlocks; ++n) {
        Block& b = m_blocks.at(size_t(n));
        // Hiding also removes the layout spacing, which a block closed at height 0 still takes.
        // With a count of 2, the block at index 2 is hidden.
        if (n >= blocks) {
            b.bg->hide();
            continue;
        }
        // A missing result leaves its block as it was, which is closed on the first answer.
        if (const TournamentResultPtr& r = rows.at(size_t(n)))
            fillBlock(b, *r, result.nbTotalPlayer());
    }
}

// The cast gives null when the table is gone or does not implement ReplayRestart; the popup is
// then just closed.
void QVXReplayResultViewController::onRestart() {
    if (auto* table = dynamic_cast<ReplayRestart*>(m_parent.data())) {
        // One popup at a time: the result waits under the question and comes back when the player
        // keeps the deal, which would otherwise leave him at an empty table.
        QVXMainWindowController::wController().holdPopup(this);
        const QPointer<QVXReplayResultViewController> self(this);
        table->restartReplay(
            this,
            [self] {
                QVXPopupManager::sharedManager().closePopup();
                QVXMainWindowController::wController().releasePopup(self);
            },
            [self] {
                if (!self)
                    return;
                QVXMainWindowController& window = QVXMainWindowController::wController();
                // The hold ends only after the popup has been shown again.
                window.showPopup(self);
                window.releasePopup(self);
            });
        return;
    }
    QVXPopupManager::sharedManager().closePopup();
}

// Unlike onRestart, this also leaves the table by returning to the main screen.
void QVXReplayResultViewController::onClose() {
    QVXPopupManager::sharedManager().closePopup();
    QVXMainWindowController::wController().showMain();
}

} // namespace qv
