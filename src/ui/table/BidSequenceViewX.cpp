/*
 * Lays out the calls of an auction in four columns, one per seat, under a row of seat letters, and
 * scrolls to the latest call when they do not fit. The calls come from a deal of the card table
 * or, without one, from a broadcast deal. update() adds cells for new calls, geometryFor()
 * computes every rectangle, and applyGeometry() moves the widgets to them. m_bids, m_columns and
 * m_geometry.cells run in parallel, one entry per call in playing order, so they must grow and
 * empty together. A touched call is widened, stacked anew by tag and reported to the click
 * handler.
 */
#include "ui/table/BidSequenceViewX.h"

#include "model/BridgeHelper.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UnderlinedLabel.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// A column's backing: black at 0.8 with rounded corners.
class ColumnBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 204));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// A call of the grid: the row below covers all but the top of the cell, where the picture stays.
class GridCell : public BidViewX {
public:
    using BidViewX::BidViewX;

protected:
    // Opacity is applied by the painter, so the 0.9 that updateZoomFrame() gives the calls beside
    // a selected one takes effect here.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(opacity());
        BidFace::paintRow(p, rect(), face());
    }
};

} // namespace

// Seats from the left column to the right. The labels, the columns of calls and the vulnerability
// colours all go through this one order, so seat 0 stands in the third column everywhere.
const std::array<qint64, 4>& BidSequenceViewX::playerOrder() {
    static const std::array<qint64, 4> order{2, 3, 0, 1};
    return order;
}

// Works from its arguments alone, so the height queries can call it with an area of height 0
// without disturbing the layout on screen. columns holds the column of each call in playing order;
// selected is an index into it, or -1.
BidSequenceViewX::Geometry BidSequenceViewX::geometryFor(const QSizeF& area, const QList<int>& columns,
                                                         int selected, float lastBidSize) {
    Geometry g;
    const float m = kMargin;
    // The four columns share what is left after three gaps and half a margin at either side. With
    // a width of 400 and a margin of 4 a column is 96 wide, they start at 2, 102, 202 and 302, and
    // a call is 88 wide.
    const float columnWidth = std::max(0.0f, (float(area.width()) - m - 3 * m) / 4);
    for (int c = 0; c < 4; ++c)
        g.backgrounds[size_t(c)] = QRectF(m / 2 + c * (columnWidth + m), 0, columnWidth, area.height());
    g.bidSize = columns.isEmpty() ? lastBidSize : columnWidth - 2 * m;
    g.step = std::round(g.bidSize * float(BidFace::kRowFraction));
    g.c0 = columns.isEmpty() ? 0 : columns.first();
    // Rounds up to whole rows, counting the cells left empty before the first call. Six calls
    // starting in column 2 give (6 + 2 + 3) / 4 = 2 rows.
    g.rows = (int(columns.size()) + g.c0 + 3) / 4;
    const float visible = float(area.height());
    g.contentHeight =
        g.rows == 0 ? visible : std::max(visible, std::round((g.rows - 1) * g.step + g.bidSize) + m);
    // Scrolled to its end, the grid starts on a row's top: a whole number of rows scrolls out, so
    // no row is left half out at the top.
    if (g.contentHeight > visible && g.step > 0)
        g.contentHeight = visible + std::ceil((g.contentHeight - visible) / g.step) * g.step;
    std::array<int, 4> counts{};
    for (int c : columns)
        ++counts[size_t(c)];
    // Columns left of the first call start one row lower, because their first call comes after it.
    // With six calls from column 2, columns 0 and 1 start at one step, columns 2 and 3 at 0. A
    // column with a call in every row has to start at the top.
    std::array<float, 4> next{};
    for (int c = 0; c < 4; ++c)
        next[size_t(c)] = counts[size_t(c)] == g.rows ? 0 : (c < g.c0 ? g.step : 0);
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        const QRectF& column = g.backgrounds[size_t(c)];
        const float top = next[size_t(c)];
        next[size_t(c)] += g.step;
        // The selected call takes the column's full width and grows downwards by the same amount.
        // Its top and the step to the next call stay as they were, so no other call moves.
        if (i == selected)
            g.cells << QRectF(column.x(), top, g.bidSize + 2 * m, g.bidSize + 2 * m);
        else
            g.cells << QRectF(column.x() + m, top, g.bidSize, g.bidSize);
    }
    g.scrollerShown = visible < g.contentHeight;
    return g;
}

BidSequenceViewX::BidSequenceViewX(QWidget* parent)
    : QWidget(parent) {
    m_header = new QWidget(this);
    m_area = new QWidget(this);
    // Made before the scroll view, their later sibling, so that they lie beneath it and show
    // through its transparent viewport.
    for (auto& background : m_backgrounds)
        background = new ColumnBackground(m_area);
    m_scrollView = new QScrollArea(m_area);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAttribute(Qt::WA_TranslucentBackground);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scroller = new QVXScroller(Qt::Vertical);
    m_scroller->setIsVertical(true);
    m_scroller->setColor(QColor(0, 0, 0, 204));
    m_scroller->setDontDraw(true);
    m_scrollView->setVerticalScrollBar(m_scroller);
    connect(m_scroller, &QScrollBar::valueChanged, this, [this] { hideScrolledOut(); });
    m_content = new QWidget;
    m_scrollView->setWidget(m_content);
    // Must follow setWidget(), which turns the content's background filling on.
    m_content->setAutoFillBackground(false); // the columns show through
    for (int i = 0; i < 4; ++i) {
        auto* label = new UnderlinedLabel(m_header);
        label->setText(QVXHelper::getLetterForPlayer(playerOrder()[size_t(i)]));
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        m_labels[size_t(i)] = label;
    }
    updateColorLetters();
    updateBidsFrames();
}

QSizeF BidSequenceViewX::areaSize() const {
    return QSizeF(std::max(0, width() - kLeading), std::max(0.0f, float(height()) - kLabelHeight));
}

// An area of height 0 makes the content height that of all the rows, rounded up to whole steps:
// with a step of 20, 94 becomes 100. With no calls only the letters' height is left.
int BidSequenceViewX::wholeHeight() const {
    const Geometry whole = geometryFor(QSizeF(areaSize().width(), 0), m_columns, -1, m_geometry.bidSize);
    return int(std::ceil(kLabelHeight + whole.contentHeight));
}

int BidSequenceViewX::heightForRows(int rows) const {
    // Stands in for an auction that starts in the first column and fills each row: 3 rows make 12
    // calls, and (12 + 0 + 3) / 4 gives 3 again.
    QList<int> columns;
    for (int i = 0; i < 4 * rows; ++i)
        columns << i % 4;
    const Geometry g = geometryFor(QSizeF(areaSize().width(), 0), columns, -1, m_geometry.bidSize);
    return int(std::ceil(kLabelHeight + g.contentHeight));
}

// --- The shown deal ---

qint64 BidSequenceViewX::getDealer() const {
    // The card table's deal takes precedence over the broadcast one here and in the two getters
    // below, so dealer, vulnerability and calls come from the same source.
    if (m_deal)
        return BridgeHelper::playerForLetter(m_deal->dealer());
    if (m_qvtvDeal)
        return m_qvtvDeal->dealer();
    return -1;
}

std::optional<QString> BidSequenceViewX::getVulnerability() const {
    if (m_deal)
        return QString(m_deal->vulnerability());
    if (m_qvtvDeal)
        return m_qvtvDeal->vulnerability();
    return std::nullopt;
}

QList<QVBidPtr> BidSequenceViewX::getPlayedBids() const {
    if (m_deal)
        return m_deal->playedBids();
    if (m_qvtvDeal)
        return m_qvtvDeal->playedBids();
    return {};
}

int BidSequenceViewX::getOffsetForPlayer(qint64 seat) const {
    const auto& order = playerOrder();
    for (int i = 3; i >= 0; --i)
        if (order[size_t(i)] == seat)
            return i;
    // An unknown seat falls into the first column, which keeps the result a valid index for the
    // four-element arrays.
    return 0;
}

int BidSequenceViewX::columnForBid(const QVBid& bid, qint64 index) const {
    qint64 seat = bid.player();
    // A call without a valid seat gets it by counting round from the dealer: dealer 2 and index 3
    // give 5 % 4 = seat 1. Adding 4 before the second remainder keeps the result in 0 to 3 when
    // the dealer is -1.
    if (seat < 0 || seat > 3)
        seat = (((getDealer() + index) % 4) + 4) % 4;
    return getOffsetForPlayer(seat);
}

// --- Cells ---

void BidSequenceViewX::update(bool) {
    const QList<QVBidPtr> played = getPlayedBids();
    // Only calls beyond the existing cells get a new one; cells are not removed here, clear() does
    // that. A missing call ends the loop instead of being skipped, since a cell's position in
    // m_bids must equal its call's index in the auction.
    for (qint64 i = m_bids.size(); i < played.size(); ++i) {
        const QVBidPtr& bid = played.at(i);
        if (!bid)
            break;
        auto* cell = new GridCell(m_content);
        cell->setFlat(true);
        cell->setBorder(true);
        cell->setIndex(quint64(i));
        cell->setUserInteractionEnabled(true);
        cell->setBidAndUpdate(bid);
        cell->showAlertIfNeeded();
        connect(cell, &BidViewX::bidTouched, this, [this](BidViewX* touched) { bidTouched(touched); });
        cell->show();
        m_bids << cell;
        m_columns << columnForBid(*bid, i);
    }
    // Calls already shown are read again, so a changed call or alert reaches its cell. Their
    // columns stay as they were set on creation.
    for (qsizetype i = 0; i < m_bids.size() && i < played.size(); ++i) {
        if (!played.at(i))
            continue;
        m_bids.at(i)->setBidAndUpdate(played.at(i));
        m_bids.at(i)->showAlertIfNeeded();
    }
    updateBidsFrames();
}

void BidSequenceViewX::clear() {
    qDeleteAll(m_bids);
    m_bids.clear();
    // Emptied along with the cells, since applyGeometry() looks up a rectangle for every cell and
    // geometryFor() makes one for every column entry.
    m_columns.clear();
    m_selected = nullptr;
    updateBidsFrames();
}

void BidSequenceViewX::updateBidsFrames() {
    updateBidsPositions();
    updateColorLetters();
    // Comes after updateBidsPositions(), which decides whether the scroller is needed.
    m_scroller->setDontDraw(!m_geometry.scrollerShown);
}

void BidSequenceViewX::updateBidsPositions() {
    const int selected = m_selected ? int(m_bids.indexOf(m_selected.data())) : -1;
    const QSizeF area = areaSize();
    m_geometry = geometryFor(area, m_columns, selected, m_geometry.bidSize);
    if (m_geometry.scrollerShown) {
        // The knob takes its width from the columns; the narrower rows may then fit, leaving
        // nothing to scroll and no knob to show.
        const QSizeF narrower(std::max(0.0, area.width() - m_scroller->sizeHint().width()), area.height());
        m_geometry = geometryFor(narrower, m_columns, selected, m_geometry.bidSize);
    }
    for (BidViewX* cell : std::as_const(m_bids))
        if (cell->opacity() == 0)
            cell->setOpacity(1.0);
    applyGeometry();
    scrollToBottom();
}

// Puts the widgets where m_geometry says, so the geometry must have been computed for the current
// calls first.
void BidSequenceViewX::applyGeometry() {
    const QSizeF area = areaSize();
    m_header->setGeometry(kLeading, 0, int(area.width()), int(kLabelHeight));
    m_area->setGeometry(kLeading, int(kLabelHeight), int(area.width()), int(area.height()));
    m_scrollView->setGeometry(0, 0, int(area.width()), int(area.height()));
    m_scrollView->setVerticalScrollBarPolicy(m_geometry.scrollerShown ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
    const qreal clipWidth = m_geometry.backgrounds[3].right() + kMargin / 2;
    for (int c = 0; c < 4; ++c) {
        m_backgrounds[size_t(c)]->setGeometry(m_geometry.backgrounds[size_t(c)].toRect());
        // Centres of four equal parts of the clip width: at 400 they are 50, 150, 250 and 350. The
        // letters thus follow the columns when the scroller narrows them.
        const qreal centre = clipWidth * (2 * c + 1) / 8.0;
        const int labelWidth = int(m_geometry.backgrounds[size_t(c)].width());
        m_labels[size_t(c)]->setGeometry(int(std::round(centre - labelWidth / 2.0)), 0, labelWidth,
                                         int(kLabelHeight));
    }
    m_content->setFixedSize(int(clipWidth), int(std::round(m_geometry.contentHeight)));
    for (int i = 0; i < m_bids.size(); ++i)
        m_bids.at(i)->setGeometry(m_geometry.cells.at(i).toRect());
}

void BidSequenceViewX::scrollToBottom() {
    QScrollBar* bar = m_scrollView->verticalScrollBar();
    // The range is set by hand so that the maximum is already right on the next line, without
    // waiting for the scroll area to take in the content's new size.
    bar->setRange(0, std::max(0, m_content->height() - m_scrollView->viewport()->height()));
    bar->setValue(bar->maximum());
    // Called directly because the scroll bar reports only a changed value, while the cells may
    // have moved under an unchanged one.
    hideScrolledOut();
}

void BidSequenceViewX::hideScrolledOut() {
    // A row covers most of the one above it: where a column has no call in the top row shown,
    // the scrolled-out call above would peek in cut.
    const int top = m_scrollView->verticalScrollBar()->value();
    // Positions are within the content, like the scroll value. Scrolled down by 40 with a step of
    // 20, calls at 0 and 20 are hidden and those from 40 on shown; scrolling back shows them
    // again.
    for (BidViewX* cell : std::as_const(m_bids))
        cell->setVisible(cell->y() >= top);
}

void BidSequenceViewX::updateColorLetters() {
    const std::optional<QString> vulnerability = getVulnerability();
    const QString vul = vulnerability.value_or(QString());
    const QChar letter = vul.isEmpty() ? QChar(u' ') : vul.at(0);
    const bool shown = m_deal || m_qvtvDeal;
    const qint64 dealer = getDealer();
    for (int i = 0; i < 4; ++i) {
        UnderlinedLabel* label = m_labels[size_t(i)];
        const qint64 seat = playerOrder()[size_t(i)];
        const bool vulnerable = vulnerability && BridgeHelper::isvulnerable(seat, letter);
        label->setFont(shown || vulnerable ? UIDefs::boldFontOfSize(kFontSize)
                                           : UIDefs::fontOfSize(kFontSize));
        const std::optional<QColor> color = BridgeDisplay::colorForPlayerOnWhiteBackground(seat, vul);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.value_or(QVColors::textOnBackground()));
        label->setPalette(palette);
        // A dealer of -1 matches no seat, so no letter is underlined.
        label->setUnderline(shown && seat == dealer);
        label->update();
    }
}

// --- Selection ---

void BidSequenceViewX::updateZoomFrame() {
    const bool anySelected = m_selected;
    std::array<int, 4> inColumn{};
    for (int i = 0; i < m_bids.size(); ++i) {
        BidViewX* cell = m_bids.at(i);
        // The call's place within its own column, counted from 0, becomes its tag, which
        // sortByTag() turns into the stacking order.
        const int j = inColumn[size_t(m_columns.at(i))]++;
        if (cell == m_selected) {
            cell->setTag(kSelectedTag);
            cell->setOpacity(1.0);
        } else {
            cell->setTag(j);
            cell->setOpacity(anySelected ? 0.9 : 1.0);
        }
    }
    // The selected call's rectangle differs from the others, so a change of selection needs a new
    // layout, which also scrolls to the last row.
    updateBidsPositions();
}

// Raises the cells one after another by rising tag, so a later call in a column covers the lower
// part of the one above it. Tags must be up to date, hence updateZoomFrame() runs first. The
// stable sort keeps playing order among equal tags.
void BidSequenceViewX::sortByTag() {
    QList<BidViewX*> order = m_bids;
    std::stable_sort(order.begin(), order.end(),
                     [](BidViewX* a, BidViewX* b) { return a->tag() < b->tag(); });
    for (BidViewX* cell : std::as_const(order))
        cell->raise();
}

void BidSequenceViewX::unZoomAllBids() {
    m_selected = nullptr;
    updateZoomFrame();
    sortByTag();
}

void BidSequenceViewX::bidTouched(BidViewX* cell) {
    // The broadcast handler comes first and gets the call alone, with no selection made. Otherwise
    // a call can be selected only while a click handler is set, and touching the selected one
    // again does nothing.
    if (m_qvtvclickHandler) {
        m_qvtvclickHandler(cell->bid());
        return;
    }
    if (!m_clickHandler || cell == m_selected)
        return;
    m_selected = cell;
    updateZoomFrame();
    sortByTag();
    const QVBidPtr bid = cell->bid();
    if (!bid)
        return;
    const qint64 index = qint64(cell->index());
    // The long form also passes the seat, counted from the dealer as in columnForBid().
    const std::optional<QString> text =
        m_shortFormat
            ? QVBid::stringForBidWithValue(bid->value(), bid->color())
            : QVBid::stringForBidWithValue(bid->value(), bid->color(), (((getDealer() + index) % 4) + 4) % 4);
    // Stays empty for a broadcast deal or a call without text; the handler is called all the same,
    // with the call and its index.
    std::optional<QString> sequence;
    if (m_deal && text)
        sequence = m_deal->bidSequenceForBidPlayedAtIndex(index, *text, m_shortFormat);
    m_clickHandler(sequence, bid, quint64(index));
}

// The hidden backings still get their places from applyGeometry(), and the letters and calls still
// use the same rectangles.
void BidSequenceViewX::hideBackgrounds() {
    for (QWidget* background : m_backgrounds)
        background->hide();
}

void BidSequenceViewX::setVScrollerColor(const std::optional<QColor>& color) {
    // Without a colour the scroller keeps the one it has.
    if (color)
        m_scroller->setColor(color);
}

void BidSequenceViewX::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Made shorter, the grid may now scroll, which its scroller shows.
    updateBidsFrames();
}

} // namespace qv
