/*
 * Builds and fills the panel that compares the displayed deal with its result at the other table
 * of the match. buildOtherTablePanel creates the widgets and leaves them hidden; after that
 * refreshOtherTable chooses what to show from the match, the deal and the result the core returns.
 * While the deal is under way or scored there, refreshOtherTable also loads the auction into a
 * hidden BidSequenceViewX. The popup reads its auction from that view, so it shows what the last
 * refresh stored. The top band leaves for the other table, the bottom band opens the popup.
 */
#include "ui/live/QVXTVGameViewController.h"

#include "live/LiveViewerCore.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVHand.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// ---- The other table ----

void QVXTVGameViewController::buildOtherTablePanel(QWidget* panel) {
    // Creates three stacked bands: the switch to the other table, the result row and the auction
    // link. The member pointers set here are used unchecked by the other methods, so this has to
    // run before them.
    const QFont bold = UIDefs::boldFontOfSize(14);
    const auto darkLabel = [&bold](QWidget* parent, Qt::Alignment alignment) {
        auto* label = new QLabel(parent);
        // Plain text stops QLabel from detecting markup in a string and rendering it as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(bold);
        label->setAlignment(alignment);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QVColors::textOnBackground());
        label->setPalette(p);
        return label;
    };
    const auto whiteBackground = [](QWidget* view) {
        // A child widget does not paint its palette background by itself; without auto fill the
        // felt colour behind would show through.
        view->setAutoFillBackground(true);
        QPalette p = view->palette();
        p.setColor(QPalette::Window, Qt::white);
        view->setPalette(p);
    };

    m_otherTableView = new QWidget(panel);
    m_otherTableView->setObjectName(QStringLiteral("otherTable"));
    // Lets Qt draw the style sheet's box, border included, for a plain widget. The selector names
    // this one object, so the border does not spread to the child widgets.
    m_otherTableView->setAttribute(Qt::WA_StyledBackground);
    m_otherTableView->setStyleSheet(
        QStringLiteral("#otherTable{border:1px solid white;border-radius:5px;background:transparent;}"));
    auto* column = new QVBoxLayout(m_otherTableView);
    // The margin of 1 keeps the white bands off the 1px border, and the spacing of 1 leaves a thin
    // line between them.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);

    // The handlers hold the screen without keeping it alive.
    QPointer<QVXTVGameViewController> self(this);
    m_otherTableTopView = new QVXClickView(m_otherTableView);
    whiteBackground(m_otherTableTopView);
    m_otherTableTopView->setCursor(Qt::PointingHandCursor);
    auto* top = new QVBoxLayout(m_otherTableTopView);
    top->setContentsMargins(6, 4, 6, 4);
    m_otherTableTopLabel = darkLabel(m_otherTableTopView, Qt::AlignCenter);
    m_otherTableTopLabel->setText(L(QStringLiteral("gotToOtherTable")));
    m_otherTableTopLabel->setWordWrap(true);
    top->addWidget(m_otherTableTopLabel);
    m_otherTableTopView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height is read from the layout once, so the label's text, font and wrapping must be set
    // before this.
    m_otherTableTopView->setFixedHeight(top->sizeHint().height());
    // Empties the auction panel first, then asks the core to switch. The core is held by a guarded
    // pointer and may be gone, in which case the panel is still emptied.
    m_otherTableTopView->setHandler([self] {
        if (!self)
            return;
        self->m_bidSequenceVC->clearBids();
        if (self->m_coreVC)
            self->m_coreVC->switchToOtherTable();
    });
    column->addWidget(m_otherTableTopView);

    m_otherTableContractBackground = new QWidget(m_otherTableView);
    whiteBackground(m_otherTableContractBackground);
    auto* contract = new QHBoxLayout(m_otherTableContractBackground);
    contract->setContentsMargins(6, 2, 6, 2);
    contract->setSpacing(8);
    m_otherTableBidView = new BidViewX(m_otherTableContractBackground);
    m_otherTableBidView->setFixedSize(40, 40);
    m_otherTableDeclarer = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableLead = new LiveTextField(m_otherTableContractBackground);
    m_otherTableTricks = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableScore = darkLabel(m_otherTableContractBackground, Qt::AlignRight | Qt::AlignVCenter);
    m_otherTableNoResult = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableNoResult->setText(L(QStringLiteral("unplayed")));
    // Equals the height of the bid view, so the row stays as tall when this message stands in for
    // the result.
    m_otherTableNoResult->setMinimumHeight(40);
    contract->addWidget(m_otherTableBidView);
    contract->addWidget(m_otherTableDeclarer);
    contract->addWidget(m_otherTableLead);
    contract->addWidget(m_otherTableTricks);
    // Score and message both stretch. A hidden widget takes no room in the layout, so whichever is
    // shown fills the rest of the row.
    contract->addWidget(m_otherTableScore, 1);
    contract->addWidget(m_otherTableNoResult, 1);
    column->addWidget(m_otherTableContractBackground);

    m_otherTableBottomView = new QVXClickView(m_otherTableView);
    whiteBackground(m_otherTableBottomView);
    m_otherTableBottomView->setCursor(Qt::PointingHandCursor);
    m_otherTableBottomView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bottom = new QHBoxLayout(m_otherTableBottomView);
    bottom->setContentsMargins(6, 0, 6, 0);
    m_otherTableBottomLabel = darkLabel(m_otherTableBottomView, Qt::AlignCenter);
    m_otherTableBottomLabel->setText(L(QStringLiteral("otherTableBids")));
    m_otherTableBottomLabel->setWordWrap(true);
    m_otherTableBottomBtn = new QPushButton(QStringLiteral("\u25B8"), m_otherTableBottomView);
    m_otherTableBottomBtn->setFlat(true);
    m_otherTableBottomBtn->setCursor(Qt::PointingHandCursor);
    m_otherTableBottomBtn->setFixedWidth(24);
    m_otherTableBottomBtn->setStyleSheet(
        QStringLiteral("QPushButton{border:none;color:%1;}").arg(QVColors::textOnBackground().name()));
    m_otherTableBottomBtn->hide();
    bottom->addWidget(m_otherTableBottomLabel, 1);
    bottom->addWidget(m_otherTableBottomBtn);
    m_otherTableBottomView->setHandler([self] {
        if (self)
            self->showOtherTableBidSequencePopup();
    });
    // The button consumes its own clicks, which therefore never reach the band's handler. It needs
    // this connection to open the same popup.
    connect(m_otherTableBottomBtn, &QPushButton::clicked, this,
            &QVXTVGameViewController::showOtherTableBidSequencePopup);
    column->addWidget(m_otherTableBottomView);

    m_otherTableBidSequenceView = new BidSequenceViewX(this);
    m_otherTableBidSequenceView->hide();
    // Comes after the label and the button are created, because folding measures both of them.
    setOtherTableBottomCollapsed(true);
    m_otherTableView->hide();
}

// Folds the band to height 0 or opens it to fit its taller child plus a spacing of 4 above and
// below: hints of 18 and 24 give 24 + 2 * 4 = 32. The cast relies on the band having the
// QHBoxLayout given to it in buildOtherTablePanel.
void QVXTVGameViewController::setOtherTableBottomCollapsed(bool collapsed) {
    m_otherTableBottomCollapsed = collapsed;
    auto* bottom = static_cast<QHBoxLayout*>(m_otherTableBottomView->layout());
    const int spacing = collapsed ? 0 : 4;
    bottom->setContentsMargins(6, spacing, 6, spacing);
    m_otherTableBottomLabel->setMaximumHeight(collapsed ? 0 : QWIDGETSIZE_MAX);
    const int line =
        std::max(m_otherTableBottomLabel->sizeHint().height(), m_otherTableBottomBtn->sizeHint().height());
    m_otherTableBottomView->setFixedHeight(collapsed ? 0 : line + 2 * spacing);
}

void QVXTVGameViewController::setOtherTableBidHeight(int height) {
    m_otherTableBidView->setFixedHeight(height);
}

// Tells four cases apart: no deal, not begun there, under way there, and scored there. Each case
// sets the visibility of the result fields itself, because the previous call may have left any
// other case on the panel.
void QVXTVGameViewController::refreshOtherTable() {
    loadViewIfNeeded();
    // Emptied before the early returns, so that an auction from an earlier deal is not kept.
    m_otherTableBidSequenceView->clear();
    const QVTVMatchPtr match = m_coreVC ? m_coreVC->match() : nullptr;
    // A match with fewer than two tables has nothing to compare with.
    if (!match || match->tables().size() < 2) {
        m_otherTableView->hide();
        return;
    }
    const std::array<QWidget*, 5> resultFields{m_otherTableBidView, m_otherTableDeclarer, m_otherTableLead,
                                               m_otherTableTricks, m_otherTableScore};
    if (!m_deal) {
        for (QWidget* field : resultFields)
            field->hide();
        // The message stays visible but blank, so its minimum height still holds the row open.
        m_otherTableNoResult->show();
        m_otherTableNoResult->clear();
        m_otherTableBottomBtn->hide();
        setOtherTableBottomCollapsed(true);
        return;
    }
    const LiveOtherTableResult result = m_coreVC->otherTableResult(m_deal->dealIndex());
    // Undoes the folding an earlier call may have left; the cases below fold again where they need
    // to.
    setOtherTableBidHeight(40);
    setOtherTableBottomCollapsed(false);
    m_otherTableView->show();

    if (!result.score && result.bids.isEmpty()) {
        // Not begun there.
        m_otherTableBidView->hide();
        setOtherTableBidHeight(0);
        for (QWidget* field : resultFields)
            field->hide();
        m_otherTableBottomBtn->hide();
        setOtherTableBottomCollapsed(true);
        m_otherTableNoResult->setText(L(QStringLiteral("unplayed")));
        m_otherTableNoResult->show();
        return;
    }
    // Bids without a score mean the deal is still being played or bid. A contract, if already
    // known, is displayed beside the ongoing message.
    if (!result.score) {
        // Under way there.
        if (result.contract) {
            m_otherTableBidView->displayContract(*result.contract);
            m_otherTableBidView->show();
        } else {
            m_otherTableBidView->reset();
            m_otherTableBidView->hide();
            setOtherTableBidHeight(0);
            m_otherTableDeclarer->clear();
        }
        m_otherTableBottomBtn->show();
        m_otherTableNoResult->setText(L(QStringLiteral("ongoingMaj")));
        m_otherTableNoResult->show();
        // The bid view is left out of this list because its visibility was settled just above.
        for (QWidget* field : std::array<QWidget*, 4>{m_otherTableDeclarer, m_otherTableLead,
                                                      m_otherTableTricks, m_otherTableScore})
            field->hide();
    } else {
        const QVTVScore& score = *result.score;
        for (QWidget* field : resultFields)
            field->show();
        m_otherTableNoResult->hide();
        m_otherTableBottomBtn->show();
        // The const reference keeps a returned temporary alive through both branches. Without a
        // contract its fields are blanked, yet the score below is still written.
        if (const std::optional<Contract>& contract = score.contract()) {
            m_otherTableBidView->displayContract(*contract);
            m_otherTableDeclarer->setText(
                BridgeUtils::letterForPlayer(contract->declarant()).value_or(QString()));
            m_otherTableTricks->setText(BridgeHelper::GetStringForNbLev(score.nbTricks(), *contract));
        } else {
            m_otherTableBidView->reset();
            m_otherTableDeclarer->clear();
            m_otherTableTricks->clear();
        }
        std::optional<AttributedText> lead =
            score.lead() ? BridgeDisplay::stringForEntame(score.lead(), 14) : std::nullopt;
        if (lead) {
            QTextCharFormat format;
            format.setFont(UIDefs::boldFontOfSize(14));
            format.setForeground(QVColors::textOnBackground());
            lead->addFormat(format);
        }
        // Without a lead an empty text is set, which wipes the lead of the deal shown before.
        m_otherTableLead->setAttributedText(lead.value_or(AttributedText()));
        m_otherTableScore->setText(QString::number(score.score()));
    }

    // The other table's auction, for its popup.
    auto deal = std::make_shared<QVTVDeal>();
    // A deal made up for the popup. Dealer and vulnerability come from the displayed deal, since
    // both tables play the same one; the bids are those of the other table.
    deal->setDealer(m_deal->dealer());
    deal->setVulnerability(m_deal->vulnerability());
    deal->setPlayedBids(result.bids);
    m_otherTableBidSequenceView->setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
    m_otherTableBidSequenceView->update(true);
}

void QVXTVGameViewController::showOtherTableBidSequencePopup() {
    auto* holder = new QVXViewController;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* popup = new QVXPopupBidsSequenceViewController(holder);
    // If the hidden view holds no auction, the popup still opens, with nothing loaded into it.
    if (const AuctionSourcePtr deal = m_otherTableBidSequenceView->qvtvDeal()) {
        // The callback ignores the bid it is given.
        popup->loadGameVC([](const QVBidPtr&) {});
        popup->loadDeal(deal);
    }
    layout->addWidget(popup);
    // Tracks the inner popup, not the holder passed to showPopover, and turns null when it is
    // destroyed.
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(holder, m_otherTableBottomBtn, false);
}

} // namespace qv
