/*
 * Runs a push button that tracks the pointer itself, calls handlers given by its owner, works out
 * its own size and can show a countdown or a player's avatar. A press picks a tracking mode, moves
 * update the highlight, and the release uses that mode to run a handler and change the selection;
 * disabling the button drops the press. A handler may delete the button, so code that touches it
 * afterwards checks a QPointer first. The size hints add up title, images, round ends, border and
 * shadow, while the auto width methods start from the current frame.
 */
#include "ui/kit/QVXRoundedButton.h"

#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/ButtonTitleText.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>

#include <cmath>

namespace qv {

namespace {

// Width of the rectangle a title is measured in, wide enough that it does not limit the text.
constexpr qreal kUnbounded = 1.0e6;
// Room above and below the title in a button's natural height.
constexpr qreal kTitlePadding = 6;

} // namespace

QVXRoundedButton::QVXRoundedButton(QWidget* parent)
    : QAbstractButton(parent) {
    // The frame starts empty, so it must be given a size before titleAutoWidthSize() is of use.
    setGeometry(QRect());
    setupButton();
}

QVXRoundedButton::QVXRoundedButton(const QRect& frame, QWidget* parent)
    : QAbstractButton(parent) {
    setGeometry(frame);
    setupButton();
}

QVXRoundedButton::~QVXRoundedButton() = default;

// Size in layout units rather than device pixels: 200 x 100 pixels at a ratio of 2 give 100 x 50.
// A null pixmap gives an invalid size, which differs from 0 x 0.
QSizeF QVXRoundedButton::pixmapSize(const QPixmap& p) {
    return p.isNull() ? QSizeF() : QSizeF(p.size()) / p.devicePixelRatio();
}

void QVXRoundedButton::setupButton() {
    m_titleColor = QVColors::textOnBackground();
    m_subtitleColor = QVColors::textOnBackground();
    m_subtitleFont = UIDefs::fontOfSize(14);
    setText(QStringLiteral("Rounded Button"));
    setFont(UIDefs::boldFontOfSize(18));
    // A size of 0 x 0 stands for "not set"; the measuring code then falls back on the picture's
    // own size or the button's height.
    if (!m_image.isNull() && m_imageSize == QSizeF(0, 0))
        m_imageSize = pixmapSize(m_image);
    // Reached by Tab, never by a click: a click leaves the focus where the user typed.
    setFocusPolicy(Qt::TabFocus);
    m_timer = nullptr;
}

QColor QVXRoundedButton::pressedColor(const QColor& color) const {
    const qreal f = m_selectionColorFraction;
    const QColor a = color.toRgb();
    const QColor b = m_selectionColor.toRgb();
    auto mix = [f](float x, float y) { return float(x + (y - x) * f); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

void QVXRoundedButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Auto-repeat goes to the base class, so a key held down fires the handler once.
    if ((key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) || event->isAutoRepeat() ||
        !isEnabled()) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const QPointer<QVXRoundedButton> alive(this);
    fireClickHandler();
    if (!alive)
        return;
    // As with the mouse, the handler has run with the old selection. An on/off button flips; any
    // other stays selected from its first click on.
    m_isSelected = m_typeOnOff ? !m_isSelected : true;
    // The signal stands in for a missing click handler, so an owner that uses both does not hear
    // one press twice.
    if (isEnabled() && !m_clickHandler)
        Q_EMIT clicked(false);
    if (alive)
        update();
}

// The mode chosen here lasts until the release, so a press begun on the right image cannot turn
// into a main click by moving off it.
void QVXRoundedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_isToggle && m_isSelected) {
        // A selected toggle is inert, yet the click is still the button's, not its parent's.
        m_tracking = Tracking::Inert;
        return;
    }
    if (!m_btnRightImage.isNull() && m_btnRightRect.contains(event->position())) {
        m_tracking = Tracking::Right;
        m_btnRightClicked = true;
    } else {
        m_tracking = Tracking::Main;
        m_highlighted = true;
    }
    repaint();
}

void QVXRoundedButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking == Tracking::None || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    if (m_tracking == Tracking::Inert)
        return;
    const QPointF pos = event->position();
    if (m_tracking == Tracking::Right) {
        m_btnRightClicked = m_btnRightRect.contains(pos);
    } else {
        // Left and top edges belong to the button, right and bottom do not: at a width of 100, x =
        // 99.5 is inside and 100 is outside.
        const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
        if (inside) {
            const QPointer<QVXRoundedButton> alive(this);
            fireDragHandler();
            // The handler may also have disabled the button. endTracking() has then cleared the
            // highlight, and going on would set it again.
            if (!alive || m_tracking == Tracking::None)
                return;
        }
        m_highlighted = inside;
    }
    repaint();
}

void QVXRoundedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_tracking == Tracking::None || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Tracking tracking = m_tracking;
    // Cleared before any handler runs, so a handler that starts its own event loop finds the press
    // already over.
    m_tracking = Tracking::None;
    if (tracking == Tracking::Inert)
        return;
    const QPointF pos = event->position();
    const QPointer<QVXRoundedButton> alive(this);
    if (tracking == Tracking::Right) {
        if (m_btnRightRect.contains(pos))
            fireRightButtonHandler();
        if (!alive)
            return;
        m_btnRightClicked = false;
    } else {
        // Releasing outside runs no handler and leaves the selection alone, which lets the user
        // back out of a press.
        const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
        if (inside) {
            // The handler sees the selection from before the click.
            fireClickHandler();
            if (!alive)
                return;
            m_isSelected = m_typeOnOff ? !m_isSelected : true;
            if (isEnabled() && !m_clickHandler) {
                Q_EMIT clicked(false);
                if (!alive)
                    return;
            }
            // Flips with each completed main click, whatever the selection does.
            m_hasPressed = !m_hasPressed;
        }
        m_highlighted = false;
    }
    repaint();
}

QSize QVXRoundedButton::sizeHint() const {
    return naturalSize(false);
}

QSize QVXRoundedButton::minimumSizeHint() const {
    return naturalSize(true);
}

// Sums the body's width and height first, then the round ends, whose radius may depend on the
// final height, and last the margin for border and shadow. A plain title of 60 x 20 without offset
// gives a body of 70 x 32; radius -1 makes r 16 and the width 102; a border of 1 with a shadow
// offset of 0 x 2 and a blur of 3 adds 8 x 7, so the result is 110 x 39.
QSize QVXRoundedButton::naturalSize(bool minimum) const {
    const DrawPresets presets = drawPresets();
    const QSizeF shadow = presets.shadowOffset;
    const qreal blur = presets.shadowBlurRadius;
    const qreal t = m_borderWidth;
    const qreal ox = m_textOffset.width();
    const qreal oy = m_textOffset.height();
    // Doubling reserves the image's room a second time, as if a twin stood on the other side,
    // which keeps the title centred.
    const qreal f = m_fakeImageToCenter ? 2 : 1;
    // The shadow's room is counted on both sides across but once in height.
    const qreal marginW = 2 * (std::abs(shadow.width()) + blur) + 2 * t;
    const qreal marginH = std::abs(shadow.height()) + blur + 2 * t;

    qreal textW = 0;
    qreal textH = 0;
    if (m_imagePosition != ImagePosition::ImageOnly) {
        ButtonTitleText S;
        S.font = font();
        S.alignment = m_alignment;
        S.text = m_useAttribuated ? m_attributedTitle.text() : text();
        if (m_useAttribuated)
            S.formats = m_attributedTitle.formats();
        if (!m_subtitle.trimmed().isEmpty()) {
            S.text += QLatin1Char('\n');
            QTextLayout::FormatRange range;
            // Taken after the newline and before the subtitle is appended, so the range covers the
            // subtitle alone: behind a title of 4 characters it starts at 5.
            range.start = int(S.text.size());
            range.length = int(m_subtitle.size());
            range.format.setFont(m_subtitleFont);
            S.text += m_subtitle;
            S.formats.append(range);
        }
        const QFontMetricsF metrics(S.font);
        if (!S.text.isEmpty()) {
            const auto layout = S.layOut(-1, true);
            textW = std::ceil(S.width());
            textH = ButtonTitleText::heightOf(*layout);
        }
        // An empty title still keeps the height of one line.
        textH = qMax(textH, metrics.height());
        // The minimum leaves room for an ellipsis and about two characters; a title shorter than
        // that keeps its full width.
        if (minimum)
            textW = qMin(textW,
                         metrics.horizontalAdvance(QString(QChar(0x2026))) + 2 * metrics.averageCharWidth());
    }

    qreal bh = textH + 2 * oy + 2 * kTitlePadding;
    qreal bw = textW + 10 + 2 * ox;
    bool roundEnds = !m_ignoreRadiusForText; // the title keeps clear of both round ends
    qreal freeImageWidth = -1;               // a free side image sits centred on a round end
    qreal rightButton = 0;

    const QSizeF own = pixmapSize(m_image);
    const QSizeF drawn = m_imageSize == QSizeF(0, 0) ? own : m_imageSize;
    if (!m_image.isNull()) {
        // Here the picture counts at its own size, m_imageSize being ignored, with the text offset
        // as the gap to the title.
        if (m_imageRelatedTitle) {
            bw += ox + own.width();
            bh = qMax(bh, own.height() + 2 * oy);
        } else if (m_imagePosition == ImagePosition::ImageLeft ||
                   m_imagePosition == ImagePosition::ImageRight) {
            const qreal iw0 = m_imageOffset.width() + t / 2;
            const qreal ih0 = m_imageOffset.height() + t / 2;
            if (m_imageExtended || m_imageBackgroundColor) {
                // An extended image is scaled to the body and so does not raise its height; one
                // that merely has a background does.
                if (!m_imageExtended)
                    bh = qMax(bh, drawn.height() + 2 * ih0);
                // The picture fills the height between its offsets and keeps its proportions: 40 x
                // 20 in a body 32 high with ih0 at 4 becomes 48 x 24.
                const qreal Eh = bh - 2 * ih0;
                const qreal Ew = own.height() != 0 ? Eh * own.width() / own.height() : 0;
                bw += f * (Ew + iw0);
                roundEnds = false;
            } else {
                bh = qMax(bh, drawn.height() + 2 * m_imageOffset.height());
                // Its share of the width has to wait until the radius is known.
                freeImageWidth = drawn.width();
                roundEnds = false;
            }
        } else if (m_imagePosition == ImagePosition::ImageAbove) {
            // The image takes the upper two thirds of the body, the title the lower third.
            bh = qMax(3 * (textH + oy), 1.5 * (own.height() + 2 * m_imageOffset.height()));
            bw = qMax(bw, own.width() + 2 * m_imageOffset.width());
            roundEnds = false;
        } else {
            // In the remaining positions image and title share the same room, so the larger one
            // counts instead of the sum.
            const QSizeF shown = m_imageExtended ? own : drawn;
            bw = qMax(bw, shown.width());
            bh = qMax(bh, shown.height());
        }
    }
    if (!m_btnRightImage.isNull()) {
        const QSizeF bo = m_btnRightBackgroundOffset;
        // This can raise the height, so it has to come before the radius is derived from it.
        bh = qMax(bh, m_btnRightSize.height() + 2 * bo.height());
        rightButton = f * (m_btnRightSize.width() / 2 + bo.width());
    }

    // With a body 32 high and a margin of 7, m_common gives 19.5, half of the whole height; -1
    // gives 16, half of the body; any other radius is taken as it is.
    const qreal r = m_common ? (bh + marginH) / 2 : m_radius == -1 ? bh / 2 : m_radius;
    if (roundEnds)
        bw += 2 * r;
    // The title of a free side image starts past it in the button's coordinates, the body's
    // offset included.
    const qreal bodyLeft = t + (shadow.width() <= 0 ? std::abs(shadow.width()) + blur : 0);
    // With the body starting at 4, a radius of 16 and an image 24 wide this adds 4 + 16 + 12 = 32.
    if (freeImageWidth >= 0)
        bw += f * (bodyLeft + r + freeImageWidth / 2);
    bw += rightButton;
    return QSize(int(std::ceil(bw + marginW)), int(std::ceil(bh + marginH)));
}

// Drops a press without calling a handler or touching the selection. The release that may still
// follow finds no tracking and is ignored.
void QVXRoundedButton::endTracking() {
    m_tracking = Tracking::None;
    m_highlighted = false;
    m_btnRightClicked = false;
}

void QVXRoundedButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_alphaValue = isEnabled() || !m_hideWhenDisabled ? 1.0 : 0.5;
        // A disabled widget gets no mouse events, so a press under way would otherwise leave the
        // highlight on.
        if (!isEnabled())
            endTracking();
        update();
    }
}

bool QVXRoundedButton::event(QEvent* event) {
    // Caught before QAbstractButton can answer the shortcut with a click of its own.
    if (event->type() == QEvent::Shortcut) {
        performKeyEquivalent(static_cast<QShortcutEvent*>(event)->key());
        return true;
    }
    return QAbstractButton::event(event);
}

// Emits the signal and then runs the click handler as well, where a mouse click emits only if no
// handler is set. The selection does not change. False means disabled, no shortcut set, or other
// keys.
bool QVXRoundedButton::performKeyEquivalent(const QKeySequence& keys) {
    if (!isEnabled() || shortcut().isEmpty() || keys != shortcut())
        return false;
    const QPointer<QVXRoundedButton> alive(this);
    Q_EMIT clicked(false);
    if (alive)
        fireClickHandler();
    return true;
}

void QVXRoundedButton::fireClickHandler() {
    if (isEnabled() && m_clickHandler) {
        const Handler handler = m_clickHandler; // the handler may replace itself
        handler(this);
    }
}

void QVXRoundedButton::fireDragHandler() {
    if (isEnabled() && m_dragHandler) {
        // Copied for the same reason as the click handler: replacing the member during the call
        // would destroy the function being run.
        const Handler handler = m_dragHandler;
        handler(this);
    }
}

void QVXRoundedButton::fireRightButtonHandler() {
    if (isEnabled() && m_btnRightHandler) {
        const Handler handler = m_btnRightHandler;
        handler(this);
    }
}

void QVXRoundedButton::start() {
    // Shows the remaining time at once instead of after the first interval.
    updateCountdownTitle();
    // A second start() replaces the running timer, so two never tick side by side.
    stop();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_countdownInterval);
    connect(m_timer, &QTimer::timeout, this, &QVXRoundedButton::timerTick);
    m_timer->start();
}

void QVXRoundedButton::timerTick() {
    const double offset = Clock::serverTimeOffset();
    // For the end check an offset of less than a second either way counts as none.
    const bool offsetCounts = std::trunc(offset) != 0;
    if (!m_endDate)
        return;
    const QDateTime reference = Clock::now().addMSecs(offsetCounts ? qint64(std::llround(offset * 1000)) : 0);
    if (reference >= *m_endDate)
        stop();
    else
        updateCountdownTitle();
}

void QVXRoundedButton::stop() {
    if (!m_timer)
        return;
    m_timer->stop();
    // Deletion is put off because timerTick() can call this from within the timer's own signal.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void QVXRoundedButton::updateCountdownTitle() {
    setText(countdownText());
    repaint();
}

QString QVXRoundedButton::countdownText() const {
    QString remaining;
    if (m_endDate) {
        const double offset = Clock::serverTimeOffset();
        const QDateTime now = Clock::now().addMSecs(qint64(std::llround(offset * 1000)));
        // An end already behind us reads as nothing left, never as negative fields.
        const qint64 secs = qMax<qint64>(0, now.msecsTo(*m_endDate) / 1000);
        // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds. The largest field that
        // is not zero picks the format, and minutes stay even at 0.
        const qint64 days = secs / 86400;
        const qint64 hours = secs % 86400 / 3600;
        const qint64 minutes = secs % 3600 / 60;
        const qint64 seconds = secs % 60;
        if (days >= 1)
            remaining = Localization::format(
                QStringLiteral("%02li %@ %02li:%02li:%02li"),
                {days, Localization::shared().noun(days, QStringLiteral("day"), QStringLiteral("days")),
                 hours, minutes, seconds});
        else if (hours >= 1)
            remaining = Localization::format(QStringLiteral("%02li:%02li:%02li"), {hours, minutes, seconds});
        else
            remaining = Localization::format(QStringLiteral("%02d:%02d"), {int(minutes), int(seconds)});
    }
    // Without an end date the pattern is filled with an empty string.
    return Localization::format(m_textPattern, {remaining});
}

// Measures the plain title on the current height, so the frame must be set first. Without an
// image, a title 80 wide at a height of 40, a shadow offset of 2 and radius -1 gives 80 + 10 + 38
// = 128.
double QVXRoundedButton::titleAutoWidthSize() const {
    const QRectF bounds = rect();
    if (bounds.width() == 0 && bounds.height() == 0) {
        QVLog::debug(QStringLiteral("QVXRoundedButton: titleAutoWidthSize needs the button's frame first"));
    }
    const QFontMetricsF metrics(font());
    const int flags = int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    double width = metrics.boundingRect(QRectF(0, 0, kUnbounded, bounds.height()), flags, text()).width() +
                   10 + 2 * m_textOffset.width();
    const double H = bounds.height();
    const double f = m_fakeImageToCenter ? 2 : 1;
    if (!m_image.isNull()) {
        if (m_imageSize == QSizeF(0, 0)) {
            // An image without a set size counts as a square: height 40, offsets of 4 and a shadow
            // offset of 2 leave 30.
            const double m = H - 2 * m_imageOffset.height() - m_shadowOffset.height();
            width += 2 * m_imageOffset.width() + f * m;
        } else {
            const double r = m_radius == -1 ? (H - m_shadowOffset.height()) / 2 : m_radius;
            // Half the image lies beyond the radius: 24 wide with a radius of 19 adds 31.
            width += f * (m_imageSize.width() + r - m_imageSize.width() / 2);
        }
    }
    if (m_radius == -1)
        width += H - m_shadowOffset.height();
    if (parentWidget() && width > parentWidget()->width())
        width = parentWidget()->width();
    return width;
}

void QVXRoundedButton::titleAutoWidth() {
    titleAutoWidthWithPadding(0);
}

void QVXRoundedButton::titleAutoWidthWithPadding(double padding) {
    const double width = titleAutoWidthSize() + 2 * padding;
    // One fixed width replaces the previous one.
    m_constraintWidth = width;
    // Rounded up so that a fraction does not cost the title its last pixel; m_constraintWidth
    // keeps the exact value.
    setFixedWidth(int(std::ceil(width)));
}

void QVXRoundedButton::setAvatarForPlayer(qint64 playerID, bool load) {
    // Set before any fetch, since a late answer is compared with it.
    m_playerID = playerID;
    const auto source = AvatarSource::installed();
    const QPixmap placeholder = ImageRegistry::named(QStringLiteral("avatar"));
    if (!load || !source) {
        m_image = placeholder;
        update();
        return;
    }
    const QPixmap cached = source->cachedAvatar(playerID);
    if (!cached.isNull()) {
        m_image = cached;
        update();
        return;
    }
    // The answer may come after the button is gone, so the callback holds it weakly.
    const QPointer<QVXRoundedButton> self(this);
    source->fetchAvatar(playerID, true, [self, playerID](const QPixmap& avatar) {
        // A late answer for a player the button no longer shows is dropped.
        if (!self || self->m_playerID != playerID)
            return;
        // A null avatar leaves the picture shown so far in place.
        if (!avatar.isNull())
            self->m_image = avatar;
        self->update();
    });
    m_image = placeholder;
    update();
}

} // namespace qv
