/*
 * Keeps an on/off state and shows it as a track colour, a knob position and a cross-fade between
 * the on and off pictures and labels. The state setters change m_on and go through showState,
 * which works out the target look and applies it at once or slides to it with one reused
 * animation. Painting reads the stored knob rectangle, radii, colours and opacity, so a slide
 * under way needs no special case there.
 */
#include "ui/kit/QVXSwitch.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace qv {

namespace {

QLabel* makeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(UIDefs::fontOfSize(16));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Presses on a label must reach the switch, whose mousePressEvent does the toggling.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QVXSwitch::QVXSwitch(QWidget* parent)
    : QVXSwitch(QRect(), parent) {}

QVXSwitch::QVXSwitch(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame.isEmpty() ? QRect(frame.topLeft(), QSize(50, 30)) : frame);
    // Radii, labels and knob are computed from the widget's size, so the geometry has to be set
    // first.
    setup();
}

void QVXSwitch::setup() {
    setAttribute(Qt::WA_TranslucentBackground);
    m_offLabel = makeLabel(this);
    m_onLabel = makeLabel(this);
    m_onLabelOpacity = new QGraphicsOpacityEffect(m_onLabel);
    m_offLabelOpacity = new QGraphicsOpacityEffect(m_offLabel);
    m_onLabel->setGraphicsEffect(m_onLabelOpacity);
    m_offLabel->setGraphicsEffect(m_offLabelOpacity);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::finished, this, [this] { m_animating = false; });
    setIsRounded(true);
    applyLayout();
    showState(false);
}

// At 50 × 30 the knob is 28 × 28 with radius 14 and sits at x = 1 when off and x = 50 - 30 + 1 =
// 21 when on. Pictures and labels get the 20 wide strip that the knob leaves free in their state:
// 0 to 20 for on, 30 to 50 for off.
QVXSwitch::Geometry QVXSwitch::geometryForSize(const QSizeF& size) const {
    Geometry g;
    const qreal W = size.width(), H = size.height();
    const qreal k = H - 2;
    g.track = QRectF(0, 0, W, H);
    g.trackRadius = m_isRounded ? H / 2 : 2;
    g.knob = m_on ? QRectF(W - H + 1, 1, k, k) : QRectF(1, 1, k, k);
    g.knobRadius = m_isRounded ? H / 2 - 1 : 2;
    g.onImage = QRectF(0, 0, W - H, H);
    g.offImage = QRectF(H, 0, W - H, H);
    const QFontMetricsF fm(m_onLabel ? m_onLabel->font() : UIDefs::fontOfSize(16));
    const qreal t =
        fm.boundingRect(QRectF(0, 0, W, H), Qt::TextWordWrap, m_onLabel ? m_onLabel->text() : QString())
            .height();
    // The on label's text height places both labels, so they stay level: a height of 19 in 30
    // gives ceil(5.5) + 1 = 7.
    const qreal y = std::ceil((H - t) / 2) + 1;
    g.onLabel = QRectF(0, y, W - H, t);
    g.offLabel = QRectF(H, y, W - H, t);
    return g;
}

// During a slide the animation writes m_knobRect, and a layout pass would make the knob jump.
void QVXSwitch::applyLayout() {
    if (m_animating)
        return;
    const Geometry g = geometryForSize(QSizeF(size()));
    m_trackRadius = g.trackRadius;
    m_knobRadius = g.knobRadius;
    // A tracking knob grows towards the middle: its outer edge stays 1 from the track's end, so
    // when on at width 50 it starts at 50 - 1 - 33 = 16.
    const qreal kw = g.knob.width() + (m_isTracking ? 5 : 0);
    m_knobRect = QRectF(m_on ? width() - 1 - kw : 1, g.knob.y(), kw, g.knob.height());
    m_onLabel->setGeometry(g.onLabel.toAlignedRect());
    m_offLabel->setGeometry(g.offLabel.toAlignedRect());
    update();
}

void QVXSwitch::resizeEvent(QResizeEvent*) {
    applyLayout();
}

bool QVXSwitch::inShownWindow() const {
    return window()->isVisible();
}

// The handler runs after m_on has changed but before the look does, so isOn() already gives it the
// new state. If it sets the state again, showState below still shows the last value of m_on.
void QVXSwitch::setOn(bool on, bool animated) {
    const bool changed = on != m_on;
    m_on = on;
    if (changed && inShownWindow() && m_handler)
        m_handler(this);
    showState(animated);
}

void QVXSwitch::setOnNoNotif(bool on, bool animated) {
    m_on = on;
    showState(animated);
}

void QVXSwitch::setOnOpacity(qreal opacity) {
    m_onOpacity = opacity;
    m_onLabelOpacity->setOpacity(opacity);
    m_offLabelOpacity->setOpacity(1 - opacity);
    update();
}

void QVXSwitch::showState(bool animated) {
    const qreal k = height() - 2;
    const qreal kw = k + (m_isTracking ? 5 : 0);
    const QRectF target(m_on ? width() - 1 - kw : 1, 1, kw, k);
    m_trackFill = m_on ? m_onColor : (m_isTracking ? m_activeColor : m_inactiveColor);
    m_trackBorder = m_on ? m_onColor : m_borderColor;
    const qreal opacity = m_on ? 1 : 0;
    // Stopping midway emits no finished signal, so the branch without animation clears m_animating
    // itself.
    m_animation->stop();
    if (!animated) {
        m_animating = false;
        m_knobRect = target;
        setOnOpacity(opacity);
        return;
    }
    m_animating = true;
    // Starting from what is shown now, not from the opposite end, lets a second toggle turn a
    // running slide round without a jump.
    const QRectF fromKnob = m_knobRect;
    const qreal fromOpacity = m_onOpacity;
    // Drops the lambda of the previous slide, which would go on writing its own old target; the
    // finished connection stays.
    m_animation->disconnect(SIGNAL(valueChanged(QVariant)));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& v) {
        const qreal p = v.toReal();
        m_knobRect = QRectF(fromKnob.x() + (target.x() - fromKnob.x()) * p, target.y(),
                            fromKnob.width() + (target.width() - fromKnob.width()) * p, target.height());
        setOnOpacity(fromOpacity + (opacity - fromOpacity) * p);
    });
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_animationDuration);
    m_animation->start();
}

void QVXSwitch::setInactiveColor(const QColor& color) {
    m_inactiveColor = color;
    if (!m_on && !m_isTracking)
        m_trackFill = color;
    update();
}

void QVXSwitch::setOnColor(const QColor& color) {
    m_onColor = color;
    if (m_on && !m_isTracking)
        m_trackFill = color;
    update();
}

void QVXSwitch::setBorderColor(const QColor& color) {
    m_borderColor = color;
    if (!m_on)
        m_trackBorder = color;
    update();
}

void QVXSwitch::setKnobColor(const QColor& color) {
    m_knobColor = color;
    update();
}

void QVXSwitch::setShadowColor(const QColor& color) {
    m_shadowColor = color;
    update();
}

void QVXSwitch::setIsRounded(bool rounded) {
    m_isRounded = rounded;
    m_trackRadius = rounded ? height() / 2.0 : 2;
    m_knobRadius = rounded ? height() / 2.0 - 1 : 2;
    update();
}

void QVXSwitch::setOnImage(const QPixmap& image) {
    m_onImage = image;
    update();
}

void QVXSwitch::setOffImage(const QPixmap& image) {
    m_offImage = image;
    update();
}

void QVXSwitch::defaultColor() {
    setOnColor(QVColors::green());
    setActiveColor(QVColors::green());
    QColor inactive = QVColors::buttonGrey();
    inactive.setAlphaF(0.5f);
    setInactiveColor(inactive);
    m_onLabel->setText(QStringLiteral("I"));
    m_offLabel->setText(QStringLiteral("0"));
    for (QLabel* label : {m_onLabel, m_offLabel}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
    }
    applyLayout();
}

// The toggle happens on the press, not the release. A click handler replaces it altogether: the
// state stays as it is unless that handler changes it.
void QVXSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_clickHandler) {
        m_clickHandler(this);
        return;
    }
    setOn(!m_on, true);
}

void QVXSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Geometry g = geometryForSize(QSizeF(size()));
    // A 1 wide pen is centred on its path, so an inset of half a unit keeps the outline inside the
    // widget.
    const QRectF track = g.track.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_trackBorder, 1));
    p.setBrush(m_trackFill);
    p.drawRoundedRect(track, m_trackRadius - 0.5, m_trackRadius - 0.5);
    auto drawImage = [&](const QPixmap& image, const QRectF& box, qreal opacity) {
        if (image.isNull() || opacity <= 0)
            return;
        const QSizeF s = image.deviceIndependentSize().scaled(box.size(), Qt::KeepAspectRatio);
        p.setOpacity(opacity);
        p.drawPixmap(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s), image,
                     QRectF(image.rect()));
        p.setOpacity(1);
    };
    drawImage(m_onImage, g.onImage, m_onOpacity);
    drawImage(m_offImage, g.offImage, 1 - m_onOpacity);
    // The shadow is given with y up: 3 up, radius 2, half opaque.
    QColor shadow = m_shadowColor;
    shadow.setAlphaF(shadow.alphaF() * 0.5f);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(m_knobRect.translated(0, -3).adjusted(-1, -1, 1, 1), m_knobRadius + 1,
                      m_knobRadius + 1);
    p.setBrush(m_knobColor);
    p.drawRoundedRect(m_knobRect, m_knobRadius, m_knobRadius);
}

} // namespace qv
