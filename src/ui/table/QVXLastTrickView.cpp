/*
 * Shows four small cards as a cross, with a title above them. The constructor builds everything
 * through initialize(), and each resize runs layoutCards(), which asks the static layoutFor() for
 * sizes, centres and angles in y-up space and converts them with TableSpace for the scene and the
 * title. The card size is read once at construction and scaled from there. minimumSizeHint()
 * repeats the arithmetic of layoutFor(), so a change to the factors in one must be made in the
 * other.
 */
#include "ui/table/QVXLastTrickView.h"

#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/CardView.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr double kTitleHeight = 30;
// Below this the cards would no longer read.
constexpr double kLeastScale = 0.4;
} // namespace

QVXLastTrickView::QVXLastTrickView(QWidget* parent)
    : QWidget(parent) {
    initialize();
}

void QVXLastTrickView::initialize() {
    m_cardSize = CardView::cardSize();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(Qt::white);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setInteractive(false);
    m_view->setFocusPolicy(Qt::NoFocus);
    // Top-left alignment, no scroll bars and a scene rectangle as large as the widget make one
    // scene unit one pixel. The title, a widget beside the view, can therefore be placed with the
    // same coordinates as the cards.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_view->setBackgroundBrush(Qt::white);

    m_titleLabel = new QLabel(L(QStringLiteral("Last Trick")), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::fontOfSize(18));
    m_titleLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(titlePalette);

    // The scene owns the cards; m_lastTrickCards only points to them. Its index selects the centre
    // and angle in layoutCards(), so its order must not change.
    for (int i = 0; i < 4; ++i) {
        auto* card = new CardView(QRectF(QPointF(0, 0), m_cardSize), std::make_shared<Card>(), 0, false);
        m_scene->addItem(card);
        m_lastTrickCards.append(card);
    }
    layoutCards();
}

// With cards 200 high, h is 80, offset 20 and reach 60. A box 250 high has cy 100 and leaves 120
// above it for the cross, so nothing shrinks and the title starts at 160. A box 120 high with
// leastTitleHeight 24 has cy 48, below reach: the title takes 24, cy becomes 96 / 2 = 48 and the
// scale 0.8, so the title starts at 48 + 32 + 16 = 96 and ends exactly at 120. A height of zero
// keeps the usual sizes.
QVXLastTrickView::Geometry QVXLastTrickView::layoutFor(const QSizeF& bounds, const QSizeF& cardSize,
                                                       double leastTitleHeight) {
    Geometry g;
    const double cx = bounds.width() * 0.5;
    double cy = bounds.height() * 0.4;
    double offset = double(float(0.1 * cardSize.height()));
    const double factor = double(0.4f);
    double w = cardSize.width() * factor, h = cardSize.height() * factor;
    double titleHeight = kTitleHeight;
    // A box shorter than the side bar's usual one keeps the title and the cross inside it: the
    // title takes no more than its text, the cross is centred in the rest and its cards shrink to
    // that room.
    const double reach = h / 2 + offset;
    if (bounds.height() > 0 && (bounds.height() - cy - kTitleHeight < reach || cy < reach)) {
        titleHeight = std::min(kTitleHeight, leastTitleHeight);
        cy = std::max(0.0, bounds.height() - titleHeight) / 2;
        const double scale = std::clamp(cy / reach, kLeastScale, 1.0);
        offset *= scale;
        w *= scale;
        h *= scale;
    }
    g.cardSize = QSizeF(w, h);
    g.title = QRectF(0, cy + h / 2 + offset, bounds.width(), titleHeight);
    g.centres = {QPointF(cx, cy + offset), QPointF(cx + offset, cy), QPointF(cx, cy - offset),
                 QPointF(cx - offset, cy)};
    g.angles = {0, -90, 0, 90};
    return g;
}

void QVXLastTrickView::layoutCards() {
    const QSizeF bounds = size();
    const Geometry g = layoutFor(bounds, m_cardSize, titleTextHeight());
    m_view->setGeometry(rect());
    m_scene->setSceneRect(QRectF(QPointF(0, 0), bounds));
    m_titleLabel->setGeometry(TableSpace::toScene(g.title, bounds.height()).toRect());
    for (int i = 0; i < m_lastTrickCards.size() && i < 4; ++i) {
        CardView* card = m_lastTrickCards.at(i);
        // The old turn is undone first, so that frame and position are set on an upright card; the
        // new angle comes last.
        card->setRotation(0);
        card->setFrame(QRectF(QPointF(), g.cardSize));
        card->setPos(TableSpace::toScene(g.centres[size_t(i)], bounds.height()));
        card->setAngle(g.angles[size_t(i)]);
    }
}

void QVXLastTrickView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCards();
}

double QVXLastTrickView::titleTextHeight() const {
    return std::ceil(QFontMetricsF(m_titleLabel->font()).height());
}

QSize QVXLastTrickView::sizeHint() const {
    return {220, 250};
}

QSize QVXLastTrickView::minimumSizeHint() const {
    // The height at which the cross, at its least scale, still fits under the title's text.
    const double reach =
        kLeastScale * (m_cardSize.height() * double(0.4f) / 2 + double(float(0.1 * m_cardSize.height())));
    // With cards 200 high, reach is 0.4 * 60 = 24, so a title text of 24 gives 2 * 24 + 24 = 72.
    // At that height layoutFor() arrives at the scale 0.4 without clamping.
    return {120, int(std::ceil(2 * reach + std::min(kTitleHeight, titleTextHeight())))};
}

} // namespace qv
