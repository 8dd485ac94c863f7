/*
 * Lists a deal's tricks in a scrolling column, with a title above it and a close button below that
 * stay in place. reloadData() counts the tricks, then rebuilds the cells from the deal, table and
 * point of view set beforehand; changing those later has no effect on the rows until it runs
 * again. showTrickWithIndex() scrolls among the cells so built and therefore has to come after it.
 * Closing is left to the owner's handler.
 */
#include "ui/table/QVXTricksViewerViewController.h"

#include "game/TricksViewerRows.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/QVXTricksViewerCell.h"
#include "ui/table/QVXTricksViewerClaimCell.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {
void whiteBackground(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}
} // namespace

QVXTricksViewerViewController::QVXTricksViewerViewController(QWidget* parent)
    : QWidget(parent) {
    whiteBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->setSpacing(8);
    m_titleLabel = new QLabel(L(QStringLiteral("Trick list")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(18));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    layout->addWidget(m_titleLabel);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it. The cells are its children.
    m_column = new QWidget;
    whiteBackground(m_column);
    m_rows = new QVBoxLayout(m_column);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch takes the spare height, so a few rows stay together at the top instead of
    // spreading out.
    m_rows->addStretch();
    m_scroll->setWidget(m_column);
    layout->addWidget(m_scroll, 1);

    m_closeButton = new QVXRoundedButton(this);
    m_closeButton->setTitle(L(QStringLiteral("Close")));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->setFont(UIDefs::buttonFontMedium());
    m_closeButton->setColor(QVColors::red());
    m_closeButton->setCommon(true);
    m_closeButton->setFixedHeight(35);
    // An explicit minimum replaces the button's own minimum hint in the layout, so a long title
    // cannot keep the panel wide.
    m_closeButton->setMinimumWidth(1);
    m_closeButton->setClickHandler([this](QVXRoundedButton*) { onCloseWithSender(); });
    layout->addWidget(m_closeButton);
}

// m_numRows is -1 until reloadData() has run, which counts as no rows.
qint64 QVXTricksViewerViewController::numberOfRows() const {
    if (m_numRows < 0)
        return 0;
    return TricksViewerRows::rowCount(m_numRows, m_deal && m_deal->claimed());
}

void QVXTricksViewerViewController::reloadData() {
    // Deleting a cell also takes it out of the layout, leaving only the stretch; the list must be
    // cleared as well, since it would hold dangling pointers.
    qDeleteAll(m_cells);
    m_cells.clear();
    m_numRows = m_deal ? TricksViewerRows::numRows(m_deal->playedCards().size()) : 0;
    const qint64 count = numberOfRows();
    for (qint64 r = 0; r < count; ++r) {
        QVXTableCellView* cell = nullptr;
        if (r < m_numRows && m_table) {
            auto* trick = new QVXTricksViewerCell(m_column);
            trick->fill(r, TricksViewerRows::row(*m_deal, *m_table, m_playerID, m_invertNS, r));
            cell = trick;
        } else {
            auto* claim = new QVXTricksViewerClaimCell(m_column);
            claim->setText(
                TricksViewerRows::claimText(m_deal->playerThatClaimed(), m_deal->numClaimedTrick()));
            cell = claim;
        }
        cell->setDrawSeparator(r != count - 1);
        // Inserting at r keeps the stretch last: row 0 pushes it to index 1, row 1 to index 2.
        m_rows->insertWidget(int(r), cell);
        m_cells.append(cell);
    }
}

void QVXTricksViewerViewController::showTrickWithIndex(qint64 index) {
    const qint64 row = TricksViewerRows::scrollRow(index, m_cells.size());
    if (row < 0)
        return;
    m_shownRow = row;
    // New rows have no position until the layout runs. adjustSize() makes it run now, so cell->y()
    // is right even straight after reloadData().
    m_column->adjustSize();
    QWidget* cell = m_cells.at(row);
    // The row's top at the top of the list, or as near as the end allows.
    m_scroll->verticalScrollBar()->setValue(cell->y());
}

// The click does nothing by itself: without a handler the panel stays open.
void QVXTricksViewerViewController::onCloseWithSender() {
    if (m_closeBtnHandler)
        m_closeBtnHandler(m_closeButton);
}

} // namespace qv
