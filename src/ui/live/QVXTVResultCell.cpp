/*
 * Lays out one table's result for a deal as a single row. The constructor builds the widgets once;
 * setup() then switches between a table with a contract, showing declarer, tricks and score, and
 * one without, showing the ongoing mark. Both paths set or clear the same fields, so filling a
 * cell again leaves nothing of the earlier result in view.
 */
#include "ui/live/QVXTVResultCell.h"

#include "live/LivePanelRules.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LivePanelKit.h"
#include "ui/live/LiveScoreLabel.h"
#include "ui/live/LiveTextField.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

namespace {

constexpr float kFontSize = 14;

} // namespace

QVXTVResultCell::QVXTVResultCell(QWidget* parent)
    : QVXTableCellView(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 1);
    layout->setSpacing(8);
    const QColor& color = QVColors::textOnBackground();
    m_contract = new BidViewX(this);
    m_contract->setFixedSize(30, 30);
    m_declarer = LivePanelKit::label(this, kFontSize, color);
    m_lead = new LiveTextField(this);
    m_lead->setMinimumWidth(34);
    m_tricks = LivePanelKit::label(this, kFontSize, color);
    m_status = LivePanelKit::label(this, kFontSize, color, false, Qt::AlignLeft);
    m_status->setText(L(QStringLiteral("ongoingMaj")));
    m_status->hide();
    m_score1 = new LiveScoreLabel(UIDefs::fontOfSize(kFontSize), this);
    m_score1->setBackground(QVColors::blue());
    m_score2 = new LiveScoreLabel(UIDefs::fontOfSize(kFontSize), this);
    m_score2->setBackground(QVColors::orange());
    // Both scores start hidden, since setup() decides for each result which of them is shown.
    for (LiveScoreLabel* score : {m_score1, m_score2}) {
        score->setMinimumWidth(64);
        score->hide();
    }
    m_arrow = new QLabel(this);
    m_arrow->setPixmap(ListTable::chevron(16, 1.5));
    m_arrow->setFixedWidth(18);
    layout->addWidget(m_contract);
    layout->addWidget(m_declarer);
    layout->addWidget(m_lead);
    layout->addWidget(m_tricks);
    layout->addWidget(m_status);
    // The stretch takes the spare width, which keeps the scores and the arrow at the right edge
    // whatever the length of the texts before it.
    layout->addStretch(1);
    layout->addWidget(m_score1);
    layout->addWidget(m_score2);
    layout->addWidget(m_arrow);
}

void QVXTVResultCell::setup(const QVTVTableDealResult& t) {
    if (const std::optional<Contract>& contract = t.contract()) {
        m_contract->displayContract(*contract);
        m_contract->show();
        m_declarer->setText(BridgeUtils::stringForPlayer(contract->declarant()));
        // The text depends on the contract as well as on the trick count, so it can only be made
        // on this path.
        m_tricks->setText(BridgeHelper::GetStringForNbLev(t.nbTricks(), *contract));
        const LivePanelRules::ScorePair score = LivePanelRules::tableScore(t.scoreNS());
        m_score1->setText(score.score1);
        m_score1->setHidden(!score.shown1);
        m_score2->setText(score.score2);
        m_score2->setHidden(!score.shown2);
        // The colour of the side that scored: home blue, away orange.
        m_score1->setBackground(t.teamHomeNS() ? QVColors::blue() : QVColors::orange());
        // With the home team North-South, a North-South gain shows in blue and a loss, scored by
        // East-West, in orange. With the home team East-West the two colours swap.
        m_score2->setBackground(t.teamHomeNS() ? QVColors::orange() : QVColors::blue());
        m_status->hide();
    } else {
        m_contract->reset();
        m_contract->hide();
        m_declarer->clear();
        m_tricks->clear();
        m_score1->clear();
        m_score2->clear();
        m_score1->hide();
        m_score2->hide();
        m_status->show();
    }
    // Set on both paths, as the lead does not hang on the contract; without a lead an empty text
    // replaces the earlier one.
    m_lead->setAttributedText(BridgeDisplay::stringForEntame(t.lead(), kFontSize).value_or(AttributedText()));
    // The arrow follows the same test as QVXTVResultsViewController::selectRow(), which ignores a
    // row whose table id is missing or empty.
    m_arrow->setHidden(!t.tableID() || t.tableID()->isEmpty());
}

} // namespace qv
