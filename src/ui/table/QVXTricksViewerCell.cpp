/*
 * Draws one trick as four small cards in a graphics scene, with the trick number and the lead
 * arrows as plain widgets on top of the view. The constructor makes the cards, winner frames and
 * arrows once, hidden, and fill reuses them for whatever row it is given. Positions run 0 top, 1
 * right, 2 bottom, 3 left and index the arrays directly. Slot geometry is computed y up and turned
 * over only when a card or an arrow is placed.
 */
#include "ui/table/QVXTricksViewerCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/CustomArrowView.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPen>

namespace qv {

namespace {
constexpr qreal kVerticalOffset = 36;
} // namespace

QVXTricksViewerCell::QVXTricksViewerCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setInteractive(false);
    m_view->setFocusPolicy(Qt::NoFocus);
    // With the scene rect kept equal to the cell in layoutCards, this alignment makes scene units
    // and cell pixels coincide, so cards and arrows can share one geometry.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_trickNumLabel = new QLabel(this);
    m_trickNumLabel->setTextFormat(Qt::PlainText);
    m_trickNumLabel->setFont(UIDefs::boldFontOfSize(20));
    QPalette text = m_trickNumLabel->palette();
    text.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_trickNumLabel->setPalette(text);

    for (qint64 position = 0; position < 4; ++position) {
        auto* card = new CardView(QRectF(QPointF(), slotSize()), std::make_shared<Card>(), 0, false);
        card->showFront();
        card->setVisible(false);
        m_scene->addItem(card);
        // The frame is a child of its card, so it moves, turns and hides together with it.
        auto* frame = new QGraphicsPathItem(card);
        frame->setBrush(Qt::NoBrush);
        frame->setVisible(false);
        m_cards[size_t(position)] = card;
        m_frames[size_t(position)] = frame;
        auto* arrow = new CustomArrowView(this);
        arrow->setPlayerPosition(position);
        arrow->setVisible(false);
        m_arrowsByPosition[size_t(position)] = arrow;
    }
    // Positions run clockwise while this list runs counterclockwise, hence the indexes 0, 3, 2, 1.
    m_arrows = {m_arrowsByPosition[0], m_arrowsByPosition[3], m_arrowsByPosition[2], m_arrowsByPosition[1]};
    layoutCards();
}

QSizeF QVXTricksViewerCell::slotSize() const {
    return CardView::cardSize() * kCardScale;
}

// In a cell of 300 by 168 the centre is (150, 84), so the top card is centred at y 84 + 36 = 120
// and the bottom one at 48. Since y points up, the top card ends at 168 - 120 = 48 from the upper
// edge once layoutCards turns it over.
QRectF QVXTricksViewerCell::slotFrame(qint64 position) const {
    const QSizeF s = slotSize();
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;
    // Side cards stand where the lead arrows of their positions expect them.
    const qreal side = s.height() - 49 + 10;
    QPointF centre;
    switch (position) {
    case 0:
        centre = {cx, cy + kVerticalOffset};
        break;
    case 1:
        centre = {cx + side, cy};
        break;
    case 2:
        centre = {cx, cy - kVerticalOffset};
        break;
    default:
        centre = {cx - side, cy};
        break;
    }
    return QRectF(centre - QPointF(s.width() / 2, s.height() / 2), s);
}

void QVXTricksViewerCell::layoutCards() {
    m_view->setGeometry(rect());
    m_scene->setSceneRect(QRectF(QPointF(0, 0), size()));
    for (qint64 position = 0; position < 4; ++position) {
        const QRectF frame = slotFrame(position);
        CardView* card = m_cards[size_t(position)];
        // The turn is taken off while the size changes and put back after the card has its new
        // place.
        card->setRotation(0);
        card->setSize(frame.size());
        card->setPos(frame.center().x(), height() - frame.center().y());
        card->setRotation(position == 1 || position == 3 ? 90 : 0);
        QPainterPath path;
        // The outline runs 1 outside the card and the winner's pen is 2 wide, so the stroke covers
        // the band from 0 to 2 outside the card's bounds and none of its face.
        path.addRoundedRect(card->boundingRect().adjusted(-1, -1, 1, 1), 5, 5);
        m_frames[size_t(position)]->setPath(path);
    }
    const QSize label = m_trickNumLabel->sizeHint();
    m_trickNumLabel->move(12, (height() - label.height()) / 2);
    m_trickNumLabel->resize(label);
    layoutArrows();
}

void QVXTricksViewerCell::resizeEvent(QResizeEvent* event) {
    QVXTableCellView::resizeEvent(event);
    layoutCards();
}

void QVXTricksViewerCell::layoutArrows() {
    std::array<QRectF, 4> frames;
    for (qint64 position = 0; position < 4; ++position)
        frames[size_t(position)] = slotFrame(position);
    const auto origins = TricksViewerRows::arrowOrigins(size(), frames);
    for (qint64 position = 0; position < 4; ++position) {
        const QPointF o = origins[size_t(position)];
        // The origin is the arrow's lower edge, y up, so its height of 20 comes off as well: in a
        // cell 168 high an origin at y 100 gives a top of 168 - 100 - 20 = 48.
        m_arrowsByPosition[size_t(position)]->setGeometry(int(o.x()), int(height() - o.y() - 20), 20, 20);
        // Keeps the arrow above the graphics view, which covers the whole cell.
        m_arrowsByPosition[size_t(position)]->raise();
    }
}

void QVXTricksViewerCell::updateCard(const CardPtr& card, qint64 position, bool showArrow, int tag,
                                     bool winner) {
    if (position < 0 || position > 3)
        return;
    // Only a lead touches the arrows, and it shows its own while hiding the other three. A slot
    // without the lead leaves them alone, so when position 1 leads, the later calls for 2 and 3 do
    // not put its arrow out.
    if (showArrow)
        for (qint64 p = 0; p < 4; ++p)
            m_arrowsByPosition[size_t(p)]->setVisible(p == position);
    CardView* view = m_cards[size_t(position)];
    QGraphicsPathItem* frame = m_frames[size_t(position)];
    if (!card) {
        view->setVisible(false);
        return;
    }
    view->setVisible(true);
    view->updateWithCard(card);
    view->setTag(tag);
    frame->setPen(QPen(QVColors::green(), 2));
    frame->setVisible(winner);
}

// An empty slot reports false even if it held a winner before, because an item under a hidden
// parent is not visible.
bool QVXTricksViewerCell::isFramed(qint64 position) const {
    return position >= 0 && position < 4 && m_frames[size_t(position)]->isVisible();
}

void QVXTricksViewerCell::fill(qint64 row, const TricksViewerRows::Row& cards) {
    m_trickNumLabel->setText(QString::number(row + 1));
    for (qint64 position = 0; position < 4; ++position) {
        const TricksViewerRows::Slot& s = cards[size_t(position)];
        // A cell used for another row before must not keep that row's cards in empty slots.
        updateCard(s.card, position, s.lead, s.tag, s.winner);
    }
    // The label takes its width from its text, so going from row 9 to row 10 needs a new layout.
    // The sort comes last because it relies on the tags just set.
    layoutCards();
    BoardStacking::sortByTag(m_scene);
}

} // namespace qv
