/*
 * Draws a seat's hand as text on a white rounded panel, one line of ranks per suit beside a suit
 * picture. refreshSizes() derives the fonts from the centre's width and then has refreshCards()
 * rewrite the lines, because the font is stored inside the text itself. layoutViews() stacks bar
 * and lines with the same measures that sizeHint() adds up, so the two must change together.
 */
#include "ui/live/QVXTVHandDiagram.h"

#include "live/LiveGeometry.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTextField.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace qv {

namespace {

constexpr int kPadding = 6;
constexpr double kRadius = 5;

} // namespace

QVXTVHandDiagram::QVXTVHandDiagram(QWidget* parent)
    : QVXTVHandBase(parent)
    , m_font(UIDefs::boldFontOfSize(22)) {
    // The position in this array is the card's color() value, so clubs come before diamonds;
    // m_lines uses the same index.
    static const std::array<const char*, 4> pictures{"s-36-2c", "h-36-2c", "c-36-2c", "d-36-2c"};
    for (size_t s = 0; s < 4; ++s) {
        m_suits[s] = new QLabel(this);
        m_suits[s]->setScaledContents(true);
        m_suits[s]->setPixmap(ImageRegistry::named(QLatin1String(pictures[s])));
        m_lines[s] = new LiveTextField(this);
    }
}

void QVXTVHandDiagram::buildViews() {
    QVXTVHandBase::buildViews();
    playerBtn()->setFont(UIDefs::boldFontOfSize(22));
    refreshSizes();
}

void QVXTVHandDiagram::refreshCards() {
    // The lines start empty, so a missing or concealed hand clears all four fields.
    std::array<AttributedText, 4> lines;
    const HandPtr h = hand();
    if (h && cardsVisible()) {
        std::array<int, 4> counts{};
        for (const CardPtr& card : h->cards()) {
            if (!card || (!displayPlayedCards() && card->played()))
                continue;
            const QString rank = card->toDiagramString();
            const qint64 suit = card->color();
            if (rank.isEmpty() || suit < 0 || suit > 3)
                continue;
            QColor color = suit == 0 || suit == 2 ? QVColors::textOnBackground() : QVColors::red();
            // Played cards that are still displayed fade to a quarter of full opacity.
            color.setAlphaF(card->played() ? 0.25f : 1.0f);
            QTextCharFormat format;
            format.setFont(m_font);
            format.setForeground(color);
            // Every rank but the first in its suit brings a leading space, giving "A K 10" without
            // a trailing one. The ranks keep the hand's own order.
            lines[size_t(suit)].append(counts[size_t(suit)] > 0 ? u' ' + rank : rank, format);
            ++counts[size_t(suit)];
        }
    }
    for (size_t s = 0; s < 4; ++s)
        m_lines[s]->setAttributedText(lines[s]);
}

void QVXTVHandDiagram::refreshSizes() {
    // The owner calls this after a resize, which may come before the centre has heard of its own.
    if (centerView())
        setFontSize(LiveGeometry::diagramFontSize(centerView()->width()));
    // The base call already lays out once with the old rank font. m_font has to change before
    // refreshCards() copies it into the text, and the closing layoutViews() then uses the new line
    // height.
    QVXTVHandBase::refreshSizes();
    m_font = UIDefs::qvLiveCardfontOfSize(fontSize() + 4);
    playerBtn()->setFont(UIDefs::boldFontOfSize(fontSize()));
    refreshCards();
    updateGeometry();
    layoutViews();
}

void QVXTVHandDiagram::centreResized() {
    if (!centerView())
        return;
    const float size = LiveGeometry::diagramFontSize(centerView()->width());
    // Stops the cycle in which a refresh changes the size hint, the layout resizes this widget,
    // and resizeEvent() comes back here.
    if (size == fontSize())
        return;
    setFontSize(size);
    refreshSizes();
}

// Measures a fixed sample, so all four lines are equally high even when a suit is empty.
int QVXTVHandDiagram::lineHeight() const {
    QTextCharFormat format;
    format.setFont(m_font);
    return int(std::ceil(AttributedText(QStringLiteral("A K 10"), format).size().height()));
}

QSize QVXTVHandDiagram::sizeHint() const {
    const int line = lineHeight();
    // Room for the longest line there is, and at least for a seven-card suit.
    QTextCharFormat format;
    format.setFont(m_font);
    int text = int(std::ceil(AttributedText(QStringLiteral("A K Q J 10 9 8"), format).size().width()));
    for (const LiveTextField* field : m_lines)
        text = std::max(text, field->sizeHint().width());
    const int picture = int(std::round(line * 0.6));
    const int width = std::max(barNaturalWidth(), kPadding + picture + 6 + text + kPadding);
    // With a bar of 22 and lines of 30 the height is 22 + 120 + 12 = 154. A text of 150 beside a
    // picture of 18 needs a width of 6 + 18 + 6 + 150 + 6 = 186, unless the bar is wider.
    return {width, barHeight() + 4 * line + 2 * kPadding};
}

QSize QVXTVHandDiagram::minimumSizeHint() const {
    return {int(m_font.pixelSize() * 5), barHeight() + 4 * lineHeight() + 2 * kPadding};
}

void QVXTVHandDiagram::layoutViews() {
    layoutBar(QRect(0, 0, width(), barHeight()));
    const int line = lineHeight();
    const int picture = int(std::round(line * 0.6));
    // With a bar of 22 and lines of 30, the lines start at 28, 58, 88 and 118; each picture of 18
    // sits 6 lower to be centred, and the text begins at x 30.
    int y = barHeight() + kPadding;
    for (size_t s = 0; s < 4; ++s) {
        m_suits[s]->setGeometry(kPadding, y + (line - picture) / 2, picture, picture);
        const int x = kPadding + picture + 6;
        m_lines[s]->setGeometry(x, y, std::max(0, width() - x - kPadding), line);
        y += line;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The mask also clips the bar's corners, which paintEvent() cannot round because the bar is a
    // child painted on top. It is fixed to one size and so is renewed in each layout.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void QVXTVHandDiagram::resizeEvent(QResizeEvent* event) {
    QVXTVHandBase::resizeEvent(event);
    centreResized();
    // Needed even when the font stays the same, since this widget's own size has changed.
    layoutViews();
}

void QVXTVHandDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

} // namespace qv
