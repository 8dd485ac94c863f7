/*
 * Paints a picture over a felt-coloured patch and blinks it through a loop of a single-shot timer
 * and a fade. The public blink starts the loop, the timer fires runStep, and the end of each fade
 * calls blink again with the opposite direction. The loop runs on while m_flashing is set;
 * stopBlink breaks it at either stage. The patch colour follows the table brightness through a
 * notification.
 */
#include "ui/table/FocusView.h"

#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"

#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace qv {

FocusView::FocusView(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_stepTimer(new QTimer(this)) {
    setAcceptedMouseButtons(Qt::NoButton);
    setTransformOriginPoint(boundingRect().center());
    const auto settings = PlayerSettingsSource::installed();
    m_background = feltColor(settings ? settings->tableBrightness() : 0.5);
    m_stepTimer->setSingleShot(true);
    // The direction is read when the timer fires, so the latest blink call decides it.
    connect(m_stepTimer, &QTimer::timeout, this, [this] { runStep(m_nextBright); });
    NotificationCenter::defaultCenter().addObserver(
        kSettingsTableBrightnessChanged, this,
        [this](const Notification& n) { contrastChanged(n.userInfo); });
}

FocusView::~FocusView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

QColor FocusView::feltColor(double brightnessValue) {
    return QVXUtils::colorWithBrightness(QVColors::tapis(),
                                         QVXUtils::convertTableBrightnessWithValue(brightnessValue));
}

void FocusView::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
    setTransformOriginPoint(boundingRect().center());
}

void FocusView::setCenter(const QPointF& centre) {
    // Uses the current size, and setSize keeps the top left corner, so set the size before the
    // centre.
    setPos(centre - QPointF(m_size.width() / 2, m_size.height() / 2));
}

void FocusView::setPlayerPosition(qint64 position) {
    m_playerPosition = position;
    update();
}

void FocusView::setArrowAlpha(qreal alpha) {
    m_arrowAlpha = alpha;
    update();
}

void FocusView::setBlinkTimes(int delayMs, int stepMs) {
    m_blinkDelay = delayMs;
    m_blinkStep = stepMs;
}

void FocusView::blink() {
    m_flashing = true;
    setOpacity(1.0);
    // Starts towards the end the picture is not at: from 0.1 it brightens, from another value it
    // dims. The cast to float lets the stored double 0.1 match.
    blink(float(m_arrowAlpha) == 0.1f);
}

void FocusView::blink(bool bright) {
    // A fade that ends after m_flashing was cleared arrives here and hides the picture.
    if (!m_flashing) {
        setArrowAlpha(0);
        return;
    }
    m_nextBright = bright;
    m_stepTimer->start(m_blinkDelay);
}

void FocusView::runStep(bool bright) {
    if (!m_flashing)
        return;
    if (m_fade)
        m_fade->stop();
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(m_blinkStep);
    // Fading from the current alpha avoids a jump when a fade was cut short.
    fade->setStartValue(m_arrowAlpha);
    fade->setEndValue(bright ? 1.0 : 0.1);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setArrowAlpha(v.toReal()); });
    connect(fade, &QVariantAnimation::finished, this, [this, bright] { blink(!bright); });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FocusView::stopBlink() {
    m_flashing = false;
    m_stepTimer->stop();
    if (m_fade) {
        // Disconnected first, so that the fade can neither change the alpha set below nor schedule
        // another step.
        m_fade->disconnect(this);
        m_fade->stop();
    }
    setArrowAlpha(1.0);
}

void FocusView::contrastChanged(const QVariantMap& userInfo) {
    const auto it = userInfo.constFind(QStringLiteral("value"));
    if (it == userInfo.cend())
        return;
    m_background = feltColor(it->toFloat());
    update();
}

void FocusView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF r = boundingRect();
    painter->fillRect(r, m_background);
    if (m_arrowAlpha <= 0)
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_arrowAlpha);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(r, ImageRegistry::named(QStringLiteral("trait"), r.size()), QRectF());
    painter->restore();
}

} // namespace qv
