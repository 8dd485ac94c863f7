/*
 * Writes the board's texts: contract, trick count, the other table's result, the message and the
 * deal label. Each method does nothing until the view is loaded, then formats its text, sets it
 * and measures the label, since a size hint is valid only for the text already set. Changes to the
 * top bar end in layoutTopBar, which applies the new widths at once; the labels lying on the board
 * itself are placed by hand, with the same margins as in layoutBoard.
 */
#include "ui/live/QVXTVBoardViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace qv {

namespace {

QTextCharFormat charFormat(const QFont& font, const QColor& color) {
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

} // namespace

// ---- Texts ----

void QVXTVBoardViewController::updateContract() {
    if (!isViewLoaded())
        return;
    const QTextCharFormat boldTop = charFormat(m_topBoldFont, QVColors::textOnBackground());
    AttributedText text;
    // Three cases: a dash without a deal, the contract once there is one, and the "ongoing" text
    // while the deal has none yet.
    if (!m_deal)
        text = AttributedText(QStringLiteral("-"), boldTop);
    else if (m_deal->contract())
        text = BridgeDisplay::toAttrString(*m_deal->contract(), boldTop, QStringLiteral(" "));
    else
        text = AttributedText(L(QStringLiteral("ongoingMaj")), boldTop);
    text.setAlignment(Qt::AlignCenter);
    m_contractLabel2->setAttributedText(text);
    // The contract is never cut: the team names give way.
    m_contractLabel2->setMinimumWidth(m_contractLabel2->sizeHint().width());
    layoutTopBar();
    if (m_deal && m_hands.size() == 4)
        for (QVXTVHandBase* hand : std::as_const(m_hands)) {
            // Passed on even when empty, so that a hand drops the contract of an earlier deal, and
            // set before the cards are refreshed.
            hand->setContract(m_deal->contract());
            hand->refreshCards();
        }
}

void QVXTVBoardViewController::updateTricks(const QVTVDealPtr& deal) {
    if (!isViewLoaded())
        return;
    const LiveBoardRules::TricksText tricks = LiveBoardRules::tricksText(deal.get());
    AttributedText text(tricks.caption + QLatin1Char('\n'), charFormat(m_topFont, Qt::white));
    text.append(tricks.counts, charFormat(m_topBoldFont, Qt::white));
    m_tricksLabel->setAttributedText(text);
    const QSize size = m_tricksLabel->sizeHint();
    // Anchored to the right edge, so a longer text grows leftwards: on a board 760 wide, a label
    // of 90 starts at 760 - 90 - 12 = 658.
    m_tricksLabel->setGeometry(m_boardView->width() - size.width() - 12, 10, size.width(), size.height());
}

void QVXTVBoardViewController::updateOtherTable() {
    if (!isViewLoaded())
        return;
    LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    // Without a core or a match the count is 0, and without a core or a deal the result stays
    // empty; the rule turns these into the title and pieces to show.
    const qsizetype tables = core && core->match() ? core->match()->tables().size() : 0;
    const LiveOtherTableResult result =
        core && m_deal ? core->otherTableResult(m_deal->dealIndex()) : LiveOtherTableResult();
    const LiveBoardRules::OtherTableText other = LiveBoardRules::otherTableText(tables, m_deal.get(), result);
    m_otherTableLabel1->setText(other.title);
    const QTextCharFormat plain = charFormat(m_topFont, QVColors::textOnBackground());
    const QTextCharFormat bold = charFormat(m_topBoldFont, QVColors::textOnBackground());
    AttributedText line;
    for (const LiveBoardRules::Piece& piece : other.pieces) {
        switch (piece.kind) {
        case LiveBoardRules::Piece::Kind::plain:
            line.append(piece.text, plain);
            break;
        case LiveBoardRules::Piece::Kind::bold:
            line.append(piece.text, bold);
            break;
        case LiveBoardRules::Piece::Kind::contract:
            // A contract piece that carries no contract adds nothing to the line.
            if (piece.contract)
                line.append(BridgeDisplay::toAttrString(*piece.contract, bold, QStringLiteral("  ")));
            break;
        }
    }
    line.setAlignment(Qt::AlignCenter);
    m_otherTableLabel2->setAttributedText(line);
    m_otherTableLabel2->setMinimumWidth(m_otherTableLabel2->sizeHint().width());
    if (other.title.isEmpty()) {
        layoutTopBar();
        return;
    }
    // Both lines whole in a narrow window: the team names, elided, give way first.
    const int text = std::max(m_otherTableLabel1->sizeHint().width(), m_otherTableLabel2->sizeHint().width());
    const QMargins margins = m_otherTableView->layout()->contentsMargins();
    m_otherTableView->setMinimumWidth(text + m_topSeparators[1]->minimumWidth() +
                                      m_otherTableView->layout()->spacing() + margins.left() +
                                      margins.right());
    layoutTopBar();
}

void QVXTVBoardViewController::layoutTopBar() {
    // A widget grown to a new minimum grows in place, over its neighbours, until the layout's next pass:
    // the areas' own layouts first, so that the bar sees their new sizes.
    for (QWidget* view : {m_thisContractView, m_otherTableView, m_topBg})
        view->layout()->activate();
}

void QVXTVBoardViewController::showMessage(const std::optional<QString>& message) {
    if (!isViewLoaded())
        return;
    m_msgLabel->setText(message.value_or(QString()));
    // No message and an empty one are treated alike: the box is hidden, and layoutBoard then
    // leaves it out when raising.
    if (!message || message->isEmpty()) {
        m_msgBg->hide();
        return;
    }
    // Shown before the layout, which raises the box only if it is not hidden, and after the text
    // is set, since the layout takes the height from the wrapped text.
    m_msgBg->show();
    layoutBoard();
    m_msgBg->raise();
}

void QVXTVBoardViewController::setDealLabel(const QString& text) {
    if (!isViewLoaded())
        return;
    m_dealLabel->setText(text.trimmed());
    // A text of blanks alone counts as empty and hides the box. It is resized after each change,
    // because its width follows the label.
    m_dealView->setVisible(!text.trimmed().isEmpty());
    m_dealView->adjustSize();
    m_dealView->move(10, 10);
}

} // namespace qv
