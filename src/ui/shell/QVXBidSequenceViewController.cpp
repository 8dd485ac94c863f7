/*
 * Shows an auction as overlapping bid views above four painted columns, inside a scroll area that
 * stays at the latest call. A new source passes through the header and then update(), which
 * creates views for bids not yet shown and hands over to layoutBids() for sizing, placing,
 * stacking and scrolling. Tops, widths and views are parallel lists, so an index means the same
 * bid in all three. A resize must size the columns first, because the side of a bid is derived
 * from the width of a column.
 */
#include "ui/shell/QVXBidSequenceViewController.h"

#include "live/LiveGeometry.h"
#include "model/BridgeHelper.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UnderlinedLabel.h"
#include "ui/kit/ViewUtils.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kGap = 4;

// A column's backing, rounded, in the owner's colour and opacity.
class ColumnBackground : public QWidget {
public:
    // The owner is also an ancestor and deletes this widget with its other children, so the plain
    // pointer lasts as long as it is needed.
    ColumnBackground(const QVXBidSequenceViewController* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Opacity, colour and radius are read from the owner at each paint, so a setter only has
        // to ask for a repaint.
        p.setOpacity(m_owner->bgAlpha());
        p.setBrush(m_owner->bgColor());
        p.drawRoundedRect(QRectF(rect()), m_owner->bgRadius(), m_owner->bgRadius());
    }

private:
    const QVXBidSequenceViewController* m_owner;
};

void printLine(const QString& line) {
    ConsoleLog::line(line);
}

} // namespace

QVXBidSequenceViewController::QVXBidSequenceViewController(QWidget* parent)
    : QWidget(parent) {
    m_area = new QWidget(this);
    for (auto& background : m_backgrounds)
        background = new ColumnBackground(this, m_area);
    m_scrollView = new QScrollArea(m_area);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, drawn only when the auction is taller than the view: the columns keep their
    // width whether it scrolls or not.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content keeps the size that placeBidViews() gives it; the scroll area must not stretch
    // it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAttribute(Qt::WA_TranslucentBackground);
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Made without a parent: setVerticalScrollBar() below takes ownership, as setWidget() does for
    // the content.
    m_scroller = new QVXScroller(Qt::Vertical);
    m_scroller->setDontDraw(false);
    m_scroller->setIsVertical(true);
    m_scroller->setColor(m_bgColor);
    m_scrollView->setVerticalScrollBar(m_scroller);
    m_content = new QWidget;
    m_scrollView->setWidget(m_content);
    m_content->setAutoFillBackground(false); // after setWidget, which turns it on: the columns show through
    // The labels are children of this widget and not of the scrolled content, so they stay in
    // place while the calls scroll.
    for (int i = 0; i < 4; ++i) {
        auto* label = new UnderlinedLabel(this);
        label->setText(QVXHelper::getLetterForPlayer(m_playerOrder[size_t(i)]));
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::boldFontOfSize(m_fontSize));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::QVColorVul());
        m_labels[size_t(i)] = label;
    }
    // Needs the scroller, the columns and the labels, so it comes last; it gives them a geometry
    // before any resize event arrives.
    layoutFrame();
}

QVXBidSequenceViewController::~QVXBidSequenceViewController() {
    printLine(QStringLiteral("QVXBidSequenceVC deinit"));
}

void QVXBidSequenceViewController::setBidViewDelegate(QObject* receiver, BidTouched handler) {
    m_delegateReceiver = receiver;
    m_delegate = std::move(handler);
}

void QVXBidSequenceViewController::setBgAlpha(double alpha) {
    m_bgAlpha = alpha;
    for (QWidget* background : m_backgrounds)
        background->update();
}

void QVXBidSequenceViewController::setBgColor(const QColor& color) {
    m_bgColor = color;
    m_scroller->setColor(color);
    for (QWidget* background : m_backgrounds)
        background->update();
}

// Nothing is cleared here: views made earlier stay, and setting a deal that has grown only adds
// its new calls.
void QVXBidSequenceViewController::setDeal(DealPtr deal) {
    m_deal = std::move(deal);
    updateHeader();
    update(false);
}

// Clearing first empties m_currentBids, so update() makes a view for every bid. The header follows
// because clearBids() resets the label colours.
void QVXBidSequenceViewController::setQvtvDeal(AuctionSourcePtr deal) {
    m_qvtvDeal = std::move(deal);
    clearBids();
    updateHeader();
    update(false);
}

// --- The source ---

qint64 QVXBidSequenceViewController::dealerSeat() const {
    if (m_deal)
        return BridgeHelper::playerForLetter(m_deal->dealer());
    if (m_qvtvDeal)
        return m_qvtvDeal->dealer();
    return -1;
}

QString QVXBidSequenceViewController::vulnerabilityText() const {
    if (m_deal)
        return QString(m_deal->vulnerability());
    // A live deal without a vulnerability shows every side not vulnerable, as no deal does.
    if (m_qvtvDeal)
        return m_qvtvDeal->vulnerability().value_or(QStringLiteral(" "));
    return QStringLiteral(" ");
}

// No value means there is no source at all; an empty list is an auction without a call yet.
std::optional<QList<QVBidPtr>> QVXBidSequenceViewController::sourceBids() const {
    if (m_deal)
        return m_deal->playedBids();
    if (m_qvtvDeal)
        return m_qvtvDeal->playedBids();
    return std::nullopt;
}

// --- Headers ---

void QVXBidSequenceViewController::updateHeader() {
    for (const UnderlinedLabel* label : m_labels)
        if (!label)
            return;
    const QString vulnerability = vulnerabilityText();
    const qint64 dealer = dealerSeat();
    // The index of the dealer's seat in the player order: with 3, 0, 1, 2, dealer 0 gives column
    // 1. An unknown dealer (-1) gives 4, past the last column, and the underlines are then left as
    // they are.
    const int dealerColumn =
        int(std::find(m_playerOrder.begin(), m_playerOrder.end(), dealer) - m_playerOrder.begin());
    for (int i : {2, 3, 0, 1}) {
        UnderlinedLabel* label = m_labels[size_t(i)];
        const qint64 seat = m_playerOrder[size_t(i)];
        label->setFont(UIDefs::boldFontOfSize(m_fontSize));
        // A set text colour overrides the vulnerability colours for every seat.
        const QColor color = m_textColor ? *m_textColor
                                         : BridgeDisplay::colorForPlayerOnWhiteBackground(seat, vulnerability)
                                               .value_or(QVColors::vulColorGreen2());
        ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
        if (dealerColumn < 4)
            label->setUnderline(i == dealerColumn);
    }
    for (UnderlinedLabel* label : m_labels)
        label->update();
}

// --- Bid views ---

QWidget* QVXBidSequenceViewController::columnFor(qint64 seat) const {
    const int column = LiveGeometry::bidColumn(seat, m_playerOrder);
    return column < 0 ? nullptr : m_backgrounds[size_t(column)];
}

QList<BidViewX*> QVXBidSequenceViewController::bidViews() const {
    QList<BidViewX*> out;
    for (const QPointer<BidViewX>& view : m_bidViews)
        if (view)
            out << view.data();
    return out;
}

void QVXBidSequenceViewController::update(bool) {
    const std::optional<QList<QVBidPtr>> bids = sourceBids();
    if (bids) {
        QList<qint64> seats;
        // A null bid still takes a place, as seat -1, so that rows.at(i) belongs to bids->at(i).
        for (const QVBidPtr& bid : *bids)
            seats << (bid ? bid->player() : -1);
        const QList<int> rows = LiveGeometry::bidRows(seats, m_playerOrder);
        for (int i = 0; i < bids->size(); ++i) {
            const QVBidPtr& bid = bids->at(i);
            // Bids with a view are passed over, which makes repeated calls harmless: with three
            // shown and a fourth played, only i = 3 goes on.
            if (!bid || m_currentBids.contains(bid))
                continue;
            m_currentBids << bid;
            auto* view = new BidViewX(m_content);
            view->setIndex(quint64(i));
            // The place in the auction, by which layoutBids() later sorts the stacking of the
            // views.
            ViewUtils::setViewDatas(view, ViewDatas(i));
            view->setUserInteractionEnabled(true);
            view->setBorder(true);
            view->setBidAndUpdate(bid);
            view->showAlertIfNeeded();
            connect(view, &BidViewX::bidTouched, this, [this](BidViewX* touched) { bidTouched(touched); });
            const QWidget* column = columnFor(bid->player());
            const double side =
                LiveGeometry::bidSide(column ? column->width() : m_content->width(), m_bgRadius);
            // These three lists grow together, one entry per view; placeBidViews() reads them by a
            // common index.
            m_bidWidths << side;
            m_bidTops << LiveGeometry::bidTop(rows.at(i), side, m_bgRadius, m_rowPitch);
            m_bidViews << view;
            // A child added to a parent already on screen stays hidden until it is shown
            // explicitly.
            view->show();
            // The view of the final call sets the height of the content in placeBidViews().
            if (i == bids->size() - 1)
                m_lastBidView = view;
        }
    }
    QStringList texts;
    for (const QVBidPtr& bid : bids.value_or(QList<QVBidPtr>()))
        texts << (bid ? bid->toString().value_or(QStringLiteral("?")) : QStringLiteral("-"));
    printLine(u'[' + texts.join(QStringLiteral(", ")) + u']');
    layoutBids();
}

void QVXBidSequenceViewController::layoutBids() {
    const std::optional<QList<QVBidPtr>> bids = sourceBids();
    if (bids) {
        const qsizetype count = bids->size();
        // Sizes are worked out again only when each bid of the source has its entry. Otherwise the
        // stored ones stand, and the mismatch is logged unless nothing has been laid out yet.
        if (count != m_bidTops.size() || count != m_bidWidths.size()) {
            if (count > 0 && (!m_bidTops.isEmpty() || !m_bidWidths.isEmpty()))
                printLine(QStringLiteral("#### ERROR #### - Bids count not equal to BidTopsConstraint "
                                         "count or BidWidthsConstraint"));
        } else {
            QList<qint64> seats;
            for (const QVBidPtr& bid : *bids)
                seats << (bid ? bid->player() : -1);
            const QList<int> rows = LiveGeometry::bidRows(seats, m_playerOrder);
            // Rounding can make the columns differ by a pixel, so one column sets the side for
            // all; heightForBids() measures the same one.
            const double side = LiveGeometry::bidSide(m_backgrounds[2]->width(), m_bgRadius);
            for (int i = 0; i < count; ++i) {
                m_bidWidths[i] = side;
                m_bidTops[i] = LiveGeometry::bidTop(rows.at(i), side, m_bgRadius, m_rowPitch);
            }
        }
    }
    // The order matters: placing fixes the content's height, which updateScroller() compares with
    // the view and scrollToBottom() turns into a range.
    placeBidViews();
    // Rows overlap, so the stacking decides which call covers which; it is restored after views
    // have been added.
    ViewUtils::sortSubviews(m_content, &ViewUtils::compareViewsByViewDatasID);
    updateScroller();
    scrollToBottom();
}

void QVXBidSequenceViewController::placeBidViews() {
    // From the scroll view's own frame: its viewport is laid out only once it is shown.
    const int contentWidth = std::max(0, m_scrollView->width() - m_scroller->sizeHint().width());
    for (int i = 0; i < m_bidViews.size(); ++i) {
        BidViewX* view = m_bidViews.at(i);
        if (!view || !view->bid())
            continue;
        const QWidget* column = columnFor(view->bid()->player());
        // Column coordinates serve the content too, as both start at the same left edge.
        // QRect::center() works with an inclusive right edge, hence the half pixel: a column 57
        // wide at 62 gives 90 + 0.5, which is 62 + 28.5.
        const double centre = column ? column->geometry().center().x() + 0.5 : contentWidth / 2.0;
        const double side = m_bidWidths.at(i);
        view->setGeometry(QRectF(centre - side / 2, m_bidTops.at(i), side, side).toRect());
    }
    int height = m_scrollView->height();
    // bottom() is the last pixel inside, so 1 is added to reach the edge, then half a radius as
    // margin: 99 with radius 6 gives 103. The content is never shorter than the view.
    if (m_lastBidView)
        height = std::max(height, int(std::ceil(m_lastBidView->geometry().bottom() + 1 + 0.5 * m_bgRadius)));
    m_content->setFixedSize(contentWidth, height);
}

void QVXBidSequenceViewController::updateScroller() {
    // Qualified because update(bool) of this class hides the one of QWidget.
    QWidget::update();
    const bool scrolls = m_content->height() > m_scrollView->height();
    m_scroller->setDontDraw(!scrolls);
    m_scroller->update();
}

void QVXBidSequenceViewController::scrollToBottom() {
    if (!m_scrollView->widget())
        return;
    printLine(QStringLiteral("QVXBidSequenceVC => ScrollToBottom"));
    QScrollBar* bar = m_scrollView->verticalScrollBar();
    // The range is set by hand since setValue() clamps to the current one, which may predate the
    // new content. Content of 300 in a view of 194 gives 0 to 106.
    bar->setRange(0, std::max(0, m_content->height() - m_scrollView->height()));
    bar->setValue(bar->maximum());
}

void QVXBidSequenceViewController::clearBids() {
    for (UnderlinedLabel* label : m_labels) {
        label->setFont(UIDefs::boldFontOfSize(m_fontSize));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::QVColorVul());
    }
    // Deleted at once, so pointers from bidViews() are no longer valid afterwards; m_lastBidView
    // is a QPointer and empties itself.
    for (const QPointer<BidViewX>& view : std::as_const(m_bidViews))
        delete view.data();
    m_bidViews.clear();
    m_bidWidths.clear();
    m_bidTops.clear();
    m_currentBids.clear();
    updateScroller();
}

void QVXBidSequenceViewController::bidTouched(BidViewX* view) {
    if (m_delegate && m_delegateReceiver)
        m_delegate(view);
}

// --- Frame ---

int QVXBidSequenceViewController::headerHeight() const {
    // The default font size of 18 gives 27. A changed size takes effect here at the next
    // layoutFrame(), which a resize runs.
    return int(std::ceil(m_fontSize * 1.5));
}

void QVXBidSequenceViewController::layoutFrame() {
    const int header = headerHeight();
    const int scroller = m_scroller->sizeHint().width();
    const int columnsWidth = std::max(0, width() - scroller);
    // Four columns and three gaps share what the scroller leaves: 260 wide with a scroller of 16
    // leaves 244, less 12 is 232, so 58 each, at 0, 62, 124 and 186.
    const double column = std::max(0.0, (columnsWidth - 3.0 * kGap) / 4.0);
    m_area->setGeometry(0, header, width(), std::max(0, height() - header));
    m_scrollView->setGeometry(m_area->rect());
    for (int c = 0; c < 4; ++c) {
        const QRect frame = QRectF(c * (column + kGap), 0, column, m_area->height()).toRect();
        m_backgrounds[size_t(c)]->setGeometry(frame);
        m_labels[size_t(c)]->setGeometry(frame.x(), 0, frame.width(), header);
    }
    // Each lower() goes beneath everything before it, so the backgrounds, lowered last, end up
    // under the scroll view.
    m_scrollView->lower();
    for (QWidget* background : m_backgrounds)
        background->lower();
}

int QVXBidSequenceViewController::heightForBids(int width) const {
    const int header = headerHeight();
    const std::optional<QList<QVBidPtr>> bids = sourceBids();
    if (!bids || bids->isEmpty())
        return header;
    QList<qint64> seats;
    for (const QVBidPtr& bid : *bids)
        seats << (bid ? bid->player() : -1);
    const QList<int> rows = LiveGeometry::bidRows(seats, m_playerOrder);
    // As layoutFrame and layoutBids size the columns and the calls.
    const double column = std::max(0.0, (width - m_scroller->sizeHint().width() - 3.0 * kGap) / 4.0);
    // Placed where the third column stands, because the rounded width depends on the position as
    // well.
    const int columnWidth = QRectF(2 * (column + kGap), 0, column, 1).toRect().width();
    const double side = LiveGeometry::bidSide(columnWidth, m_bgRadius);
    // max_element() needs at least one row to point at, which the return for an empty auction
    // ensures.
    const int last = *std::max_element(rows.begin(), rows.end());
    const double bottom = LiveGeometry::bidTop(last, side, m_bgRadius, m_rowPitch) + side;
    // The extra 2 leaves room for rounding the last view to whole pixels, so that a widget of this
    // height need not scroll.
    return header + int(std::ceil(bottom + 2 + 0.5 * m_bgRadius));
}

void QVXBidSequenceViewController::windowResized() {
    layoutBids();
}

void QVXBidSequenceViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before windowResized(), which reads the new column widths.
    layoutFrame();
    windowResized();
}

} // namespace qv
