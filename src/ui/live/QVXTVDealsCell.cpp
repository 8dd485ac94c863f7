/*
 * Builds and fills one cell of the deals list, whose kind is fixed at construction by the
 * identifier string. The constructor creates the widgets of that kind and leaves the other outlet
 * pointers null, and fill relies on those nulls to know what to write. The contract cell keeps two
 * layouts, a line and a grid, and placePieces moves the same widgets between them when setStacked
 * changes the mode. Filling and stacking can come in either order, since fill writes the texts of
 * hidden labels too.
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

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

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
    // Takes the member pointer by reference, so the label made here is what fill later finds in
    // that outlet.
    const auto text = [&](QLabel*& outlet) {
        outlet = LivePanelKit::label(this, kFontSize, color);
        layout->addWidget(outlet, 1);
    };
    if (identifier == QLatin1String("IndexCell")) {
        text(m_index);
    } else if (identifier == QLatin1String("ContractCell")) {
        m_line = new QHBoxLayout;
        m_line->setContentsMargins(0, 0, 0, 0);
        m_line->setSpacing(4);
        layout->addLayout(m_line);
        m_pieces = new QGridLayout;
        m_pieces->setContentsMargins(0, 0, 0, 0);
        m_pieces->setHorizontalSpacing(4);
        m_pieces->setVerticalSpacing(0);
        layout->addLayout(m_pieces);
        m_contract = new BidViewX(this);
        m_contract->setFixedSize(30, 30);
        // Each piece keeps the room of its widest text, so that none is drawn over the picture.
        m_declarer = LivePanelKit::label(this, kFontSize, color);
        m_declarer->setMinimumWidth(m_declarer->fontMetrics().horizontalAdvance(QStringLiteral("W")));
        m_lead = new LiveTextField(this);
        m_lead->setMinimumWidth(34);
        m_tricks = LivePanelKit::label(this, kFontSize, color);
        m_tricks->setMinimumWidth(m_tricks->fontMetrics().horizontalAdvance(QStringLiteral("-13")));
        m_onGoingLabel = LivePanelKit::label(this, kFontSize, color, false, Qt::AlignLeft);
        m_onGoingLabel->setText(L(QStringLiteral("ongoingMaj")));
        m_onGoingLabel->hide();
        placePieces();
        layout->addStretch(1);
    } else if (identifier == QLatin1String("ScoreNSCell") || identifier == QLatin1String("ScoreEWCell")) {
        // The side's result sits under its score once the list is stacked.
        const bool ns = identifier == QLatin1String("ScoreNSCell");
        auto* lines = new QVBoxLayout;
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        layout->addLayout(lines, 1);
        // References to the members, so one branch serves both sides: for ScoreNSCell the
        // assignments below set m_scoreNS and m_resultNS, while m_scoreEW and m_resultEW stay
        // null.
        QLabel*& score = ns ? m_scoreNS : m_scoreEW;
        QLabel*& result = ns ? m_resultNS : m_resultEW;
        score = LivePanelKit::label(this, kFontSize, color);
        result = LivePanelKit::label(this, kFontSize, color);
        result->hide();
        lines->addWidget(score, 1);
        lines->addWidget(result, 1);
        m_lightBackground = ns;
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

// Writes to every outlet the cell has, so that nothing of an earlier deal remains when a cell is
// filled twice. A null outlet means that the cell is of another kind.
void QVXTVDealsCell::fill(const QVTVTableDeal& deal, QVTVLiveEventType contestType) {
    const std::optional<Contract>& contract = deal.contract();
    if (m_index)
        m_index->setText(QString::number(deal.index()));
    if (m_contract && m_declarer && m_onGoingLabel) {
        // A deal in play has no declarer, lead or tricks: their room goes to "Ongoing".
        for (QWidget* piece : {static_cast<QWidget*>(m_declarer), static_cast<QWidget*>(m_lead),
                               static_cast<QWidget*>(m_tricks)})
            if (piece)
                piece->setVisible(contract.has_value());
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
    // The cell's own side goes first: NS passes resultNS and then resultEW, and the EW cell below
    // swaps them.
    if (m_resultNS)
        m_resultNS->setText(
            LivePanelRules::dealResult(contestType, contract.has_value(), deal.resultNS(), deal.resultEW()));
    if (m_resultEW)
        m_resultEW->setText(
            LivePanelRules::dealResult(contestType, contract.has_value(), deal.resultEW(), deal.resultNS()));
}

// The result label under a score was filled all along, so showing it is enough. ResultNSCell and
// ResultEWCell just note the mode, as the list hides their columns.
void QVXTVDealsCell::setStacked(bool stacked) {
    if (m_stacked == stacked)
        return;
    m_stacked = stacked;
    if (m_pieces)
        placePieces();
    else if (m_identifier == QLatin1String("ScoreNSCell"))
        m_resultNS->setVisible(stacked);
    else if (m_identifier == QLatin1String("ScoreEWCell"))
        m_resultEW->setVisible(stacked);
}

// One line, or the picture and the declarer over the lead and the tricks.
void QVXTVDealsCell::placePieces() {
    const std::array<QWidget*, 5> pieces{m_contract, m_declarer, m_lead, m_tricks, m_onGoingLabel};
    // Removing a widget that a layout does not hold does nothing, so the first call, with both
    // layouts empty, takes the same path as a later change of mode.
    for (QWidget* piece : pieces) {
        m_line->removeWidget(piece);
        m_pieces->removeWidget(piece);
    }
    // With the widgets gone the line holds just its spacing item, which takeAt hands over to the
    // caller to delete. Left in, one more gap would pile up with each return to one line.
    while (QLayoutItem* spacing = m_line->takeAt(0))
        delete spacing;
    if (m_stacked) {
        m_pieces->addWidget(m_contract, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        m_pieces->addWidget(m_declarer, 0, 1);
        m_pieces->addWidget(m_lead, 1, 0);
        m_pieces->addWidget(m_tricks, 1, 1);
        // Spans the whole grid, over the cells of the other pieces; fill shows either this label
        // or those pieces, so they do not overlap on screen.
        m_pieces->addWidget(m_onGoingLabel, 0, 0, 2, 2);
        return;
    }
    m_line->addWidget(m_contract);
    m_line->addSpacing(4);
    // Starts at 1 because the picture, at index 0, is already in front of the extra gap.
    for (size_t i = 1; i < pieces.size(); ++i)
        m_line->addWidget(pieces[i]);
}

QSize QVXTVDealsCell::sizeHint() const {
    return {m_contract ? 160 : 50, 50};
}

void QVXTVDealsCell::setRowSelected(bool selected) {
    // The list calls this for the cells of all its rows at each change, so cells whose state stays
    // the same skip the repaint.
    if (m_rowSelected == selected)
        return;
    m_rowSelected = selected;
    update();
}

void QVXTVDealsCell::paintEvent(QPaintEvent* event) {
    // The tint goes under whatever the base class paints. The painter ends with this block, before
    // the base runs, because a widget takes one active painter at a time.
    if (m_lightBackground && !m_rowSelected) {
        QPainter p(this);
        p.fillRect(rect(), QVColors::lightBackground());
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
