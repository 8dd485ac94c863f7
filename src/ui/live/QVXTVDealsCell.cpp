/*
 * Builds one cell of a deal list row and fills it from a deal. The constructor creates just the
 * widgets its identifier calls for and leaves the other pointers null. The later steps never look
 * at the identifier again: fill and sizeHint go by which pointers are set, and paintEvent by a
 * flag set along with them. A new kind of cell therefore needs a branch in the constructor and a
 * matching null-checked step in fill.
 */
#include "ui/live/QVXTVDealsCell.h"

#include "live/LivePanelRules.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LivePanelKit.h"
#include "ui/live/LiveTextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

constexpr float kFontSize = 14;

} // namespace

QVXTVDealsCell::QVXTVDealsCell(const QString& identifier, QWidget* parent)
    : QVXTableCellView(parent)
    , m_identifier(identifier) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 1);
    layout->setSpacing(4);
    const QColor& color = QVColors::textOnBackground();
    // Takes the member pointer by reference, so one call both creates the label and stores it
    // where fill will find it. The stretch of 1 lets the label take the whole cell.
    const auto text = [&](QLabel*& outlet) {
        outlet = LivePanelKit::label(this, kFontSize, color);
        layout->addWidget(outlet, 1);
    };
    if (identifier == QLatin1String("IndexCell")) {
        text(m_index);
    } else if (identifier == QLatin1String("ContractCell")) {
        m_contract = new BidViewX(this);
        m_contract->setFixedSize(30, 30);
        layout->addWidget(m_contract);
        layout->addSpacing(4);
        // Each piece keeps the room of its widest text, so that none is drawn over the picture.
        m_declarer = LivePanelKit::label(this, kFontSize, color);
        m_declarer->setMinimumWidth(m_declarer->fontMetrics().horizontalAdvance(QStringLiteral("W")));
        layout->addWidget(m_declarer);
        m_lead = new LiveTextField(this);
        m_lead->setMinimumWidth(34);
        layout->addWidget(m_lead);
        m_tricks = LivePanelKit::label(this, kFontSize, color);
        m_tricks->setMinimumWidth(m_tricks->fontMetrics().horizontalAdvance(QStringLiteral("-13")));
        layout->addWidget(m_tricks);
        // Starts hidden; fill shows it in place of the contract when the deal has none yet.
        m_onGoingLabel = LivePanelKit::label(this, kFontSize, color, false, Qt::AlignLeft);
        m_onGoingLabel->setText(L(QStringLiteral("ongoingMaj")));
        m_onGoingLabel->hide();
        layout->addWidget(m_onGoingLabel);
        // Takes up the spare width, so the pieces stay packed to the left when the column is wider
        // than they need.
        layout->addStretch(1);
    } else if (identifier == QLatin1String("ScoreNSCell")) {
        text(m_scoreNS);
        m_lightBackground = true;
    } else if (identifier == QLatin1String("ScoreEWCell")) {
        text(m_scoreEW);
    } else if (identifier == QLatin1String("ResultNSCell")) {
        text(m_resultNS);
        m_lightBackground = true;
    } else if (identifier == QLatin1String("ResultEWCell")) {
        text(m_resultEW);
    } else if (identifier == QLatin1String("ArrowCell")) {
        auto* arrow = new QLabel(this);
        arrow->setPixmap(ListTable::chevron(16, 1.5));
        arrow->setAlignment(Qt::AlignCenter);
        layout->addWidget(arrow, 1);
    }
}

void QVXTVDealsCell::fill(const QVTVTableDeal& deal, QVTVLiveEventType contestType) {
    const std::optional<Contract>& contract = deal.contract();
    if (m_index)
        m_index->setText(QString::number(deal.index()));
    // These pointers are set together in the ContractCell branch, so the test is true for that
    // cell alone.
    if (m_contract && m_declarer && m_onGoingLabel) {
        // A deal in play has no declarer, lead or tricks: their room goes to "Ongoing".
        for (QWidget* piece : {static_cast<QWidget*>(m_declarer), static_cast<QWidget*>(m_lead),
                               static_cast<QWidget*>(m_tricks)})
            if (piece)
                piece->setVisible(contract.has_value());
        // Both branches set the visibility of the picture and of the ongoing label, so a cell can
        // be filled again when a deal gains or loses its contract.
        if (contract) {
            m_contract->displayContract(*contract);
            m_contract->show();
            m_declarer->setText(BridgeUtils::stringForPlayer(contract->declarant()));
            m_onGoingLabel->hide();
        } else {
            m_contract->reset();
            m_contract->hide();
            m_declarer->clear();
            m_onGoingLabel->show();
        }
    }
    if (m_lead)
        m_lead->setAttributedText(
            deal.lead() ? BridgeDisplay::stringForEntame(deal.lead(), kFontSize).value_or(AttributedText())
                        : AttributedText());
    if (m_tricks)
        m_tricks->setText(contract ? BridgeHelper::GetStringForNbLev(deal.nbTricks(), *contract) : QString());
    if (m_scoreNS)
        m_scoreNS->setText(LivePanelRules::dealScore(deal.scoreNS()));
    if (m_scoreEW)
        m_scoreEW->setText(LivePanelRules::dealScore(deal.scoreEW()));
    // The cell's own side goes first and the opponents second; the EW cell below swaps the two, so
    // one rule serves both columns.
    if (m_resultNS)
        m_resultNS->setText(
            LivePanelRules::dealResult(contestType, contract.has_value(), deal.resultNS(), deal.resultEW()));
    if (m_resultEW)
        m_resultEW->setText(
            LivePanelRules::dealResult(contestType, contract.has_value(), deal.resultEW(), deal.resultNS()));
}

QSize QVXTVDealsCell::sizeHint() const {
    return {m_contract ? 160 : 50, 50};
}

void QVXTVDealsCell::paintEvent(QPaintEvent* event) {
    // The tint goes down before the base class paints, or it would cover what that draws. The
    // inner scope ends this painter first, since Qt allows one active painter on a widget at a
    // time.
    if (m_lightBackground) {
        QPainter p(this);
        p.fillRect(rect(), QVColors::lightBackground());
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
