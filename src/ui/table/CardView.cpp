/*
 * Draws one card, moves and rocks it, and passes presses on to its delegate. Card, style and back
 * index are turned into a picture name, and painting asks the image registry for that picture.
 * Moves and swings are property animations held in two guarded pointers. Each finished handler
 * compares its animation with that pointer before acting, so a replaced animation cannot end its
 * successor. Painting reads the same pointers to choose between an exact copy of a prepared
 * rendering and a scaled one.
 */
#include "ui/table/CardView.h"

#include "game/TableSpace.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/UserActivity.h"
#include "ui/table/CardViewDelegate.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <cmath>

namespace qv {

namespace {

const QString kRanks = QStringLiteral("TJQKA");
const QString kSuits = QStringLiteral("SHCD");

int msFromSeconds(double seconds) {
    return seconds > 0 ? int(std::lround(seconds * 1000.0)) : 0;
}

std::optional<int> languageForCardGame(const QString& game) {
    if (game == QLatin1String("fr"))
        return 0;
    if (game == QLatin1String("fr-4c"))
        return 1;
    if (game == QLatin1String("us"))
        return 2;
    if (game == QLatin1String("us-4c"))
        return 3;
    return std::nullopt;
}

// The angle in degrees, clockwise, of a transform that only moves and turns: none when it also
// scales, shears or mirrors.
std::optional<qreal> turnOf(const QTransform& t) {
    // A pure turn has m11 = m22 = cos, m12 = -m21 = sin and a squared length of 1. A quarter turn
    // (m11 0, m12 1) gives 90; doubling the size gives a squared length of 4 and no angle.
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 1e-9; };
    if (t.type() > QTransform::TxRotate || !near(t.m11(), t.m22()) || !near(t.m12(), -t.m21()) ||
        !near(t.m11() * t.m11() + t.m12() * t.m12(), 1))
        return std::nullopt;
    return qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
}

} // namespace

CardView::CardView(const QRectF& frame, CardPtr card, quint64 backIndex, bool showBack, bool largeSymbol,
                   QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_card(std::move(card))
    , m_backIndex(backIndex)
    , m_largeSymbol(largeSymbol)
    , m_size(frame.size()) {
    // The item's origin is its centre, so the frame's centre becomes the position and every
    // rotation turns the card in place.
    setPos(frame.center());
    setAcceptedMouseButtons(Qt::LeftButton);
    initialization();
    if (showBack)
        this->showBack();
    else
        showFront();
    // The callbacks capture this, so the destructor must remove the observer before the card is
    // gone.
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kSettingsCardGameChanged, this, [this](const Notification&) { cardGameChanged(); });
    center.addObserver(kSettingsCardBackChanged, this, [this](const Notification&) { cardBackChanged(); });
}

CardView::~CardView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CardView::initialization() {
    readCardGame();
    m_highlighted = false;
    m_tinted = false;
}

void CardView::readCardGame() {
    const auto settings = PlayerSettingsSource::installed();
    if (!settings)
        return;
    // An unknown style keeps the one in use.
    if (const auto language = languageForCardGame(settings->cardGame()))
        m_language = *language;
}

QString CardView::description() const {
    return m_card ? m_card->toString() : QString();
}

// A face-down card only stores the new value; its picture follows at the next showFront.
void CardView::updateWithCard(CardPtr card) {
    m_card = std::move(card);
    if (m_frontVisible)
        showFront();
}

QString CardView::frontImage() const {
    // The range check protects the lookups below: kRanks covers values 8 to 12 and kSuits colours
    // 0 to 3. Anything else yields an empty name and a blank card.
    if (!m_card || m_card->value() < 0 || m_card->value() > 12 || m_card->color() < 0 || m_card->color() > 3)
        return {};
    // Value 0 is the "2" and 8 the "T". Value 12, colour 2 in language 3 gives "AC-us-4c"; the
    // same value in colour 1 gives "AH-us-2c", since only colours 2 and 3 have a four-colour
    // variant. The large symbol takes precedence over both.
    const qint64 value = m_card->value();
    const QString rank = value <= 7 ? QString::number(value + 2) : QString(kRanks.at(value - 8));
    const QString suit = kSuits.at(m_card->color());
    const QString style = m_language <= 1 ? QStringLiteral("fr") : QStringLiteral("us");
    QString variant = QStringLiteral("-2c");
    if (m_largeSymbol)
        variant = QStringLiteral("-2g");
    else if ((m_language == 1 || m_language == 3) && m_card->color() >= 2)
        variant = QStringLiteral("-4c");
    return rank + suit + QLatin1Char('-') + style + variant;
}

QString CardView::backImage() const {
    return QStringLiteral("back-%1").arg(m_backIndex + 1);
}

void CardView::setImageName(const QString& name) {
    // A name without a picture leaves the card blank, as a missing resource would.
    m_imageName = ImageRegistry::contains(name) ? name : QString();
    update();
}

void CardView::showFront() {
    setImageName(frontImage());
    m_frontVisible = true;
}

void CardView::showBack() {
    setImageName(backImage());
    m_frontVisible = false;
}

// A face-down card takes the new language without redrawing; the face is named afresh when it is
// next shown.
void CardView::cardGameChanged() {
    readCardGame();
    if (m_frontVisible)
        showFront();
}

void CardView::cardBackChanged() {
    const auto settings = PlayerSettingsSource::installed();
    if (settings)
        m_backIndex = settings->cardBackIndex();
    if (!m_frontVisible)
        showBack();
}

void CardView::tintWithColor(const std::optional<QColor>& color) {
    if (m_frontVisible && color) {
        // Repeated tints leave an already tinted card alone, so the colour of the first one stays.
        if (m_tinted)
            return;
        setImageName(frontImage());
        if (!m_overlayColor)
            m_overlayColor = *color;
        m_overlayVisible = true;
        m_tinted = true;
        update();
        return;
    }
    // Reached with no colour or with the back showing: either way the overlay is hidden, while its
    // colour is kept for a later tint.
    setImageName(m_frontVisible ? frontImage() : backImage());
    m_tinted = false;
    m_overlayVisible = false;
    update();
}

QRectF CardView::overlayRect() const {
    // Scales with the card: at a width of 212 the inset is about 2, and the corner radius about
    // 15.6.
    const qreal inset = 0.0095 * m_size.width();
    return boundingRect().adjusted(inset, inset, -inset, -inset);
}

qreal CardView::overlayCornerRadius() const {
    return 0.075 * overlayRect().width();
}

void CardView::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    // Must come before m_size changes, because boundingRect depends on it and the scene has to
    // note the old area first.
    prepareGeometryChange();
    m_size = size;
    update();
}

QRectF CardView::frame() const {
    return QRectF(pos() - QPointF(m_size.width() / 2, m_size.height() / 2), m_size);
}

void CardView::setFrame(const QRectF& frame) {
    setSize(frame.size());
    setPos(frame.center());
}

qreal CardView::angle() const {
    return TableSpace::toTableAngle(rotation());
}

void CardView::setAngle(qreal degrees) {
    setRotation(TableSpace::toSceneAngle(degrees));
}

void CardView::animateMoveTo(const QPointF& centre, qreal angle, double animTime, double /*delay*/,
                             double scale, Completion completion) {
    // The animations start from the current values, so this makes the turn run from 0 to the
    // target angle.
    setRotation(0);
    const QSizeF size(cardSize().width() * scale, cardSize().height() * scale);
    startMove({centre, angle, size}, animTime, std::move(completion));
}

void CardView::animateTurningAndMoveTo(const QPointF& centre, qreal angle, double animTime, double /*delay*/,
                                       double scale, Completion completion) {
    showFront();
    // The frame's origin is the centre less half the size rounded, and its size is rounded, in
    // single precision: the centre may move by half a point.
    const float w = float(cardSize().width() * scale), h = float(cardSize().height() * scale);
    // An odd width shows the effect: 105 gives a half of 53 and a size of 105, so the shift is
    // 52.5 - 53 = -0.5. Even whole widths give no shift.
    const QSizeF half(std::roundf(w / 2), std::roundf(h / 2));
    const QSizeF size(std::roundf(w), std::roundf(h));
    const QPointF shift(size.width() / 2 - half.width(), size.height() / 2 - half.height());
    startMove({centre + TableSpace::toSceneOffset(shift), angle, size}, animTime, std::move(completion));
}

void CardView::applyTarget(const Target& target) {
    setPos(target.centre);
    setAngle(target.angle);
    setSize(target.size);
}

// Takes over from any running move, then either jumps to the target or animates position, rotation
// and size together. The signal goes out first, while the previous move is still in place, so
// listeners can let go of the card before its geometry changes.
void CardView::startMove(const Target& target, double seconds, Completion completion) {
    Q_EMIT moveStarted();
    // A move taking over ends the previous one where it stands; its completion still runs.
    if (m_move) {
        // The pointer is cleared and the handler disconnected before stopping, so the old group
        // cannot run endMove against the new target.
        QAbstractAnimation* old = m_move;
        m_move = nullptr;
        old->disconnect(this);
        old->stop();
        old->deleteLater();
        // Queued, so the completion runs from the event loop after this function has returned and
        // may itself start another move. A moved-from function has no defined content, hence the
        // explicit reset after it.
        if (m_moveCompletion)
            QMetaObject::invokeMethod(this, std::move(m_moveCompletion), Qt::QueuedConnection);
        m_moveCompletion = nullptr;
    }
    m_moveTarget = target;
    m_moveCompletion = std::move(completion);
    const int ms = msFromSeconds(seconds);
    // No group is created: the target is applied at once, m_move stays null, and the completion is
    // still queued.
    if (ms == 0) {
        endMove();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto add = [&](const QByteArray& property, const QVariant& end) {
        // No start value is set, so each animation begins from whatever the property holds when
        // the group starts. The names must match the item's declared properties.
        auto* animation = new QPropertyAnimation(this, property, group);
        animation->setDuration(ms);
        animation->setEndValue(end);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(animation);
    };
    add("pos", target.centre);
    add("rotation", TableSpace::toSceneAngle(target.angle));
    add("size", target.size);
    connect(group, &QAbstractAnimation::finished, this, [this, group] {
        if (m_move == group)
            endMove();
        group->deleteLater();
    });
    m_move = group;
    group->start();
}

// Shared end of animated and immediate moves. m_move is cleared first, so isAnimating no longer
// counts this move when the completion runs.
void CardView::endMove() {
    m_move = nullptr;
    // The animation's last frame may fall short by rounding: the final geometry is set as given.
    applyTarget(m_moveTarget);
    if (m_moveCompletion)
        QMetaObject::invokeMethod(this, std::move(m_moveCompletion), Qt::QueuedConnection);
    m_moveCompletion = nullptr;
}

bool CardView::isAnimating() const {
    return m_move || m_swing;
}

// Jumping to the total duration ends the animation through its usual finished handler, so final
// values and completions are handled as in a natural end. Unless stopShake was called, the swing's
// handler starts the next swing straight away.
void CardView::finishAnimations() {
    if (QAbstractAnimation* move = m_move)
        move->setCurrentTime(move->totalDuration());
    if (QAbstractAnimation* swing = m_swing)
        swing->setCurrentTime(swing->totalDuration());
}

void CardView::shakeFromScale(float scale, float baseRotation) {
    m_shakeOriginalRotation = baseRotation;
    m_shakeOriginalScale = scale;
    m_cancelShake = false;
    shakeMac();
    m_waitingForConfirmation = true;
}

// Performs one swing and is called again by its finished handler, which makes the rocking continue
// until m_cancelShake is found set at the start of a swing.
void CardView::shakeMac() {
    if (m_cancelShake)
        return;
    const auto settings = PlayerSettingsSource::installed();
    const float v = settings ? settings->animationSpeed() : 0.5f;
    // Speed 0 gives 0.75 s a swing, 0.5 gives 0.5 s and 1 gives 0.25 s; without settings the
    // middle speed applies.
    const double seconds = ((1.0 - double(v)) - 0.5) * 0.5 + 0.5;
    // Above 0 swings right (clockwise), otherwise left.
    const qreal target =
        angle() > 0 ? qreal(m_shakeOriginalRotation) - 5 : qreal(m_shakeOriginalRotation) + 5;
    auto* swing = new QPropertyAnimation(this, "rotation", this);
    swing->setDuration(qMax(1, msFromSeconds(seconds)));
    swing->setEndValue(TableSpace::toSceneAngle(target));
    swing->setEasingCurve(QEasingCurve::InOutSine);
    const QPointer<CardView> self(this);
    connect(swing, &QAbstractAnimation::finished, this, [self, swing, target] {
        swing->deleteLater();
        // Only the current swing may go on to the next one; a superseded swing ends here.
        if (!self || self->m_swing != swing)
            return;
        self->m_swing = nullptr;
        self->setAngle(target);
        self->shakeMac();
    });
    m_swing = swing;
    swing->start();
}

// Only raises the flag: a swing under way runs on to its target, and the card comes to rest there.
void CardView::stopShake() {
    m_cancelShake = true;
    m_waitingForConfirmation = false;
}

void CardView::maskBottom(bool mask, double ratio) {
    if (mask)
        m_maskRatio = ratio;
    else
        m_maskRatio.reset();
    update();
}

QRectF CardView::visibleRect() const {
    const QRectF bounds = boundingRect();
    if (!m_maskRatio)
        return bounds;
    // The band (0, q h, w, q h) measured from the bottom edge upwards.
    const qreal h = bounds.height(), q = *m_maskRatio;
    // With a height of 330 and a ratio of 0.25 the top is -165 + 330 - 165 = 0 and the height
    // 82.5, so the band lies between a quarter and half of the height above the bottom edge.
    return QRectF(bounds.left(), bounds.top() + h - 2 * q * h, bounds.width(), q * h);
}

// Lower suit numbers come first, then higher ranks. A missing card counts as suit -1 and precedes
// all suits. Equal cards give 1 in both directions, so lessThan is false both ways, as a sort's
// ordering requires.
int CardView::compare(const CardView& other) const {
    const qint64 suit = m_card ? m_card->color() : -1, rank = m_card ? m_card->value() : -1;
    const qint64 otherSuit = other.m_card ? other.m_card->color() : -1;
    const qint64 otherRank = other.m_card ? other.m_card->value() : -1;
    if (suit == otherSuit)
        return otherRank >= rank ? 1 : -1;
    return otherSuit < suit ? 1 : -1;
}

QRectF CardView::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

QPainterPath CardView::shape() const {
    // A card below full opacity takes no click: it lets the click through to what lies behind.
    QPainterPath path;
    if (acceptsClicks())
        path.addRect(boundingRect());
    return path;
}

// Follows the same opacity rule as shape, so both hit tests agree.
bool CardView::contains(const QPointF& point) const {
    return acceptsClicks() && boundingRect().contains(point);
}

void CardView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_size.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before the picture and the overlay, so the mask cuts both.
    if (m_maskRatio)
        painter->setClipRect(visibleRect());
    if (!m_imageName.isEmpty())
        drawPicture(*painter);
    if (overlayVisible()) {
        QColor shade = *m_overlayColor;
        // Halves the colour's own opacity: an opaque colour is laid on at 0.5, one at 0.6 at 0.3.
        shade.setAlphaF(shade.alphaF() * 0.5f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(overlayRect(), overlayCornerRadius(), overlayCornerRadius());
    }
    painter->restore();
}

void CardView::drawPicture(QPainter& painter) {
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform world = painter.worldTransform();
    // The comparison rules out a window or viewport mapping on the painter, since the copy below
    // replaces the world transform alone.
    const bool atRest = !m_move && !m_swing && world == painter.combinedTransform();
    if (const std::optional<qreal> turn = atRest ? turnOf(world) : std::nullopt) {
        // A card at rest is only moved and turned: its face is copied pixel for pixel from a
        // rendering made once for that size and angle, at the nearest whole device pixel.
        // The registry's key costs more than the copy: the last face is kept while nothing changes.
        if (m_face.name != m_imageName || m_face.size != m_size || m_face.ratio != deviceRatio ||
            m_face.angle != *turn) {
            // The whole scene is prepared only when this face is not already kept; otherwise the
            // lookup below is enough.
            if (!ImageRegistry::keepsTurned({m_imageName, m_size, deviceRatio, *turn}))
                prepareFaces(world, deviceRatio);
            m_face = {m_imageName, m_size, deviceRatio, *turn,
                      ImageRegistry::turned(m_imageName, m_size, deviceRatio, *turn)};
        }
        const QPixmap& face = m_face.pixmap;
        // The mapped origin is the card's centre. The face is measured in device pixels, so half
        // its width in points is the width over twice the ratio: 200 pixels at ratio 2 reach 50
        // points to each side.
        const QPointF corner =
            world.map(QPointF(0, 0)) - QPointF(face.width(), face.height()) / (2 * deviceRatio);
        // At ratio 2 a corner at 10.3 becomes 20.6, rounds to 21 and lands at 10.5, a whole device
        // pixel.
        const QPointF at(std::round(corner.x() * deviceRatio) / deviceRatio,
                         std::round(corner.y() * deviceRatio) / deviceRatio);
        // The face already contains the turn, so it is drawn untransformed. The world transform is
        // restored afterwards because the overlay is still to be drawn in item coordinates.
        painter.setWorldTransform(QTransform());
        // Nothing to smooth, and the hint alone sends the copy down the raster engine's slow path.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(at, face);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setWorldTransform(world);
        return;
    }
    // Moving, rocking or zoomed: scaled from a rendering at the resolution the card is shown at, to
    // the nearest quarter. A moving card changes size every frame; the rendering at its final size
    // serves the whole move.
    const qreal lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(world);
    // A detail level of 0.33 at ratio 2 gives 0.66, rounded to 0.75. Quarter steps let nearby zoom
    // levels share a rendering, and the lower limit keeps the resolution above zero.
    const qreal dpr = qMax(0.25, std::round(lod * deviceRatio * 4) / 4);
    const QPixmap picture = ImageRegistry::named(m_imageName, m_move ? m_moveTarget.size : m_size, dpr);
    painter.drawPixmap(boundingRect(), picture, QRectF(picture.rect()));
}

void CardView::prepareFaces(const QTransform& world, qreal deviceRatio) const {
    // The first frame of a table finds no face rendered: every card at rest in the scene is
    // rendered at once, side by side, rather than each in turn as the frame reaches it.
    QList<ImageRegistry::Turned> faces;
    bool invertible = false;
    // Undoing this card's scene transform leaves the mapping from scene to painter, which then
    // applies to every other card. Without an inverse no card is collected.
    const QTransform view = sceneTransform().inverted(&invertible) * world;
    const QList<QGraphicsItem*> items = scene() && invertible ? scene()->items() : QList<QGraphicsItem*>{};
    for (QGraphicsItem* item : items) {
        const auto* card = qobject_cast<const CardView*>(item->toGraphicsObject());
        // Moving and swinging cards are left out, as they are drawn from the scaled rendering
        // instead.
        if (!card || card->m_imageName.isEmpty() || card->m_size.isEmpty() || card->m_move || card->m_swing ||
            !card->isVisible())
            continue;
        if (const std::optional<qreal> turn = turnOf(card->sceneTransform() * view))
            faces.append({card->m_imageName, card->m_size, deviceRatio, *turn});
    }
    ImageRegistry::prepareTurned(faces);
}

void CardView::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // An ignored press is offered by the scene to the item behind, in line with the empty shape of
    // a translucent card.
    if (!acceptsClicks()) {
        event->ignore();
        return;
    }
    event->accept();
    UserActivity::pop();
    if (m_delegate)
        m_delegate->cardTouched(this);
}

} // namespace qv
