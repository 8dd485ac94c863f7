/*
 * Turns the button's properties into pixels. A paint first writes the effective shadow and radius
 * back into the members, then gets a set of rectangles from geometryForRect and draws from back to
 * front: shadow, body, border, image, secondary button, title. geometryForRect is const and reads
 * the same presets, so other code can measure without painting. Painting does change state: it
 * settles a radius of -1, stores the secondary button's rectangle and can switch fittingForced on.
 * Finished shadow images sit in a cache shared by the buttons.
 */
#include "ui/kit/QVXRoundedButton.h"

#include "ui/kit/ButtonTitleText.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/ShadowBlur.h"
#include "ui/kit/TextUtils.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// True for the fully zeroed colour alone; white at alpha 0 does not count. It keeps an unfilled
// button unfilled under a press, where blending alpha 0 halfway toward an opaque selection colour
// would make the body visible.
bool isClear(const QColor& c) {
    return c.alpha() == 0 && c.red() == 0 && c.green() == 0 && c.blue() == 0;
}

// A radius beyond half a side is cut to that half, so callers may pass one taken from a larger
// box: 24 on a body 44 high is drawn as 22.
QPainterPath roundedRect(const QRectF& r, qreal rx, qreal ry) {
    QPainterPath path;
    path.addRoundedRect(r, qBound(0.0, rx, r.width() / 2), qBound(0.0, ry, r.height() / 2));
    return path;
}

QPainterPath ellipse(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// The source is the whole pixmap in its own pixels, stretched to the target. Geometry can hand in
// an empty or negative rectangle, as when imageSize stays at zero, and nothing is drawn then.
void drawPixmap(QPainter& p, const QRectF& target, const QPixmap& pixmap) {
    if (pixmap.isNull() || target.isEmpty())
        return;
    p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

// The shadows of buttons alike (most of a screen's) and of every repaint of a button are one image.
QCache<QByteArray, QImage>& shadowCache() {
    // The limit is in bytes, because entries go in with their pixel data's size as cost; beyond it
    // QCache drops the least recently used. The cache owns its images and has no lock, so it
    // belongs to the thread that paints widgets.
    static QCache<QByteArray, QImage> cache(4 * 1024 * 1024);
    return cache;
}

// QPainter has no shadow: the shape is rendered into a mask, blurred and tinted, then drawn
// shifted under the shape.
void drawShadowOf(QPainter& p, const QRectF& body, qreal radius, qreal opacity, const QPointF& offset,
                  qreal blur, const QColor& color) {
    // The blur is given room for three sigma plus two units around the body. Blur 4 gives sigma 2
    // and margin 8: a body of 192 by 40 needs 208 by 56 units, or 416 by 112 pixels at a device
    // ratio of 2.
    const qreal sigma = blur / 2;
    const int margin = int(std::ceil(3 * sigma)) + 2;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPainterPath shape = roundedRect(body, radius, radius);
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const int w = int(std::ceil(area.width() * dpr));
    const int h = int(std::ceil(area.height() * dpr));
    if (w <= 0 || h <= 0)
        return;
    // Every input of the image, bit for bit.
    const double inputs[] = {body.x(), body.y(), body.width(), body.height(), radius, opacity, blur, dpr};
    // The offset stays out of the key because it moves the finished image without altering it. A
    // new input that changes the pixels has to join the key, or buttons would be given each
    // other's shadows.
    QByteArray key(reinterpret_cast<const char*>(inputs), sizeof(inputs));
    const quint64 colour = color.rgba64();
    key.append(reinterpret_cast<const char*>(&colour), sizeof(colour));
    if (const QImage* kept = shadowCache().object(key)) {
        p.drawImage(area.topLeft() + offset, *kept);
        return;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixels are read. Opacity goes into the
        // mask, so a half transparent body casts a half strength shadow and a clear one casts
        // none.
        QPainter mp(&image);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.scale(dpr, dpr);
        mp.translate(-area.topLeft());
        mp.fillPath(shape, QColor(0, 0, 0, int(std::lround(255 * qBound(0.0, opacity, 1.0)))));
    }
    std::vector<quint8> mask(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            mask[size_t(y) * w + x] = quint8(qAlpha(line[x]));
    }
    // Sigma is in the button's units while the mask is in device pixels, hence the factor.
    ShadowBlur::blurFolded(mask, w, h, sigma * dpr);
    // The tinted pixel of each mask level, worked out once rather than per pixel.
    std::array<QRgb, 256> tint;
    // The image format holds premultiplied colour, so the tints are premultiplied as well. With a
    // shadow colour at alpha 0.5, mask level 128 becomes alpha 64.
    for (int level = 0; level < 256; ++level)
        tint[level] = qPremultiply(
            qRgba(color.red(), color.green(), color.blue(), int(std::lround(level * color.alphaF()))));
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const quint8* levels = mask.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            line[x] = tint[levels[x]];
    }
    // Set before the image is copied into the cache, so that a later hit carries the ratio and is
    // drawn at the same size.
    image.setDevicePixelRatio(dpr);
    p.drawImage(area.topLeft() + offset, image);
    // QCache deletes an object at once when its cost exceeds the limit. Capping the cost lets a
    // very large shadow stay, at the expense of the other entries.
    shadowCache().insert(key, new QImage(image),
                         int(qMin<qint64>(qint64(w) * h * 4, shadowCache().maxCost())));
}

} // namespace

// Works from the outside in: shadow and border come off the frame, then the pressed inset, then
// the text margins, which an image or the secondary button may change. A 200 by 48 frame with
// default properties gives a body at (4, 0) of 192 by 40, radius 20, and text from x 25, 150 wide.
// Pressed, the body is at (6, 2), 188 by 36, with radius 18.
QVXRoundedButton::Geometry QVXRoundedButton::geometryForRect(const QRectF& R, bool pressed) const {
    Geometry g;
    // A fit measured before the first paint holds after it.
    const DrawPresets presets = drawPresets();
    const qreal dx = presets.shadowOffset.width();
    const qreal dy = presets.shadowOffset.height();
    const qreal s = presets.shadowBlurRadius;
    const qreal t = m_borderWidth;
    const qreal o = m_offsetSelection;
    const qreal ox = m_textOffset.width();
    const qreal oy = m_textOffset.height();
    const qreal f = m_fakeImageToCenter ? 2 : 1;

    // The body moves away from a shadow that falls left or up, by the offset plus the blur. A
    // positive height means upward, so a downward shadow leaves the body at the top. Width gives
    // up this room twice, height once.
    qreal bx = R.x() + t + (dx <= 0 ? std::abs(dx) + s : 0);
    qreal by = R.y() + t + (dy > 0 ? std::abs(dy) + s : 0);
    qreal bw = R.width() - 2 * (std::abs(dx) + s) - 2 * t;
    qreal bh = R.height() - (std::abs(dy) + s) - 2 * t;
    g.bodyHeight = bh;
    // Pressed height over resting height, taken before the inset: 36 / 40 = 0.9 for a body 40 high
    // and an offsetSelection of 2.
    g.scale = bh != 0 ? (bh - 2 * o) / bh : 1;
    if (pressed) {
        bx += o;
        by += o;
        bw -= 2 * o;
        bh -= 2 * o;
    }
    g.body = QRectF(bx, by, bw, bh);
    const qreal r = presets.radius == -1 ? bh / 2 : presets.radius;
    g.radius = r;

    qreal tx, tw;
    qreal ty = by + oy;
    qreal th = bh - 2 * oy;
    if (m_ignoreRadiusForText) {
        tx = bx + ox;
        tw = bw - 2 * ox;
    } else {
        tx = bx + r + ox;
        tw = bw - 2 * r - 2 * ox;
    }

    const QSizeF own = pixmapSize(m_image);
    if (!m_imageRelatedTitle && !m_image.isNull()) {
        using Kind = Geometry::ImageKind;
        const bool side =
            m_imagePosition == ImagePosition::ImageLeft || m_imagePosition == ImagePosition::ImageRight;
        const bool left = m_imagePosition == ImagePosition::ImageLeft;
        // The drawing size of a non-extended image, smaller while pressed.
        const qreal h2 = m_imageSize.height() - (pressed && isEnabled() ? 2 * o : 0);
        const qreal w2 = m_imageSize.height() != 0 ? h2 * m_imageSize.width() / m_imageSize.height() : 0;
        if (side) {
            const qreal iw0 = m_imageOffset.width() + t / 2;
            const qreal ih0 = m_imageOffset.height() + t / 2;
            // The frame's height is the body's less the offset and half the border at both ends,
            // and the picture's own proportions set its width: body 40, offset 5, no border and a
            // 64 by 32 picture give 60 by 30.
            const qreal Eh = bh - 2 * ih0;
            const qreal Ew = own.height() != 0 ? Eh * own.width() / own.height() : 0;
            const QRectF E(left ? bx + iw0 : bx + bw - iw0 - Ew, by + ih0, Ew, Eh);
            g.imageFrame = E;
            g.imageFrameRadius = m_imageRound ? Eh / 2 : 0;
            if (m_imageExtended || m_imageBackgroundColor) {
                g.imageKind = m_imageExtended ? Kind::Framed : Kind::FramedCentered;
                g.imageRect =
                    m_imageExtended ? E : QRectF(E.center().x() - w2 / 2, E.center().y() - h2 / 2, w2, h2);
                // With fakeImageToCenter the image's room is taken off at both ends, which keeps
                // the title centred on the body. For a frame 60 wide at offset 5 in a body of 192,
                // text starts 66 in and is 192 - 130 - 2 = 60 wide, leaving 66 on the far side.
                tx = bx + Ew + iw0 + ox;
                tw = bw - f * (Ew + iw0) - 2 * ox;
            } else {
                // The image's centre lies one radius in from the body's edge, which is the centre
                // of the round end when the radius is half the height.
                qreal xI = left ? bx + r - w2 / 2 : bx + bw - r - w2 / 2;
                qreal yI = m_imageToTop ? by + ih0 : by + bh / 2 - h2 / 2;
                if (yI < 0) {
                    xI = bx;
                    yI += ih0;
                } else if (xI < 0) {
                    xI = bx + iw0;
                }
                g.imageKind = Kind::Free;
                g.imageRect = QRectF(xI, yI, w2, h2);
                tx = xI + w2 + ox;
                tw = bw - f * (xI + w2) - 2 * ox;
                ty = by + oy + (m_imageToTop ? m_imageOffset.height() + m_imageSize.height() / 2 : 0);
            }
        } else if (m_imagePosition == ImagePosition::ImageAbove) {
            // The image gets the upper two thirds and the title the lower third. In a body 60 high
            // with offset 5, the share is 40: a picture 38 high is scaled to 30, while one 20 high
            // keeps its size and is centred in the share.
            const qreal A = bh * 2 / 3;
            g.imageKind = Kind::Above;
            if (own.height() + m_imageOffset.height() >= A) {
                const qreal h3 = A - 2 * m_imageOffset.height();
                const qreal w3 = own.height() != 0 ? h3 * own.width() / own.height() : 0;
                g.imageRect = QRectF(bx + bw / 2 - w3 / 2, by + m_imageOffset.height(), w3, h3);
            } else {
                g.imageRect = QRectF(bx + bw / 2 - own.width() / 2, by + A / 2 - own.height() / 2,
                                     own.width(), own.height());
            }
            tx = bx + ox;
            ty = by + bh - oy - bh / 3;
            tw = bw - 2 * ox;
            th = bh / 3;
        } else if (m_imageExtended) {
            // NoImage, ImageOnly, ImageBelow and ImageOverlaps all end up in these last two cases,
            // so a picture that is set gets drawn even under NoImage. The text area is left alone
            // and the title is painted over the picture.
            g.imageKind = Kind::Fill;
            g.imageRect = g.body;
        } else {
            g.imageKind = Kind::Centered;
            g.imageRect = QRectF(bx + bw / 2 - w2 / 2, by + bh / 2 - h2 / 2, w2, h2);
        }
    }

    if (!m_btnRightImage.isNull()) {
        const bool held = pressed || m_btnRightClicked;
        // The secondary image shrinks when either the whole button or its own part is held. Its
        // rectangle grows by the background offset on all sides: 40 by 40 with offset 8 gives 56
        // by 56.
        const QSizeF d2 = held ? m_btnRightSize * g.scale : m_btnRightSize;
        const qreal xR = bx + bw - r - d2.width() / 2;
        const qreal yR = by + bh / 2 - d2.height() / 2;
        if (!m_fakeImageToCenter)
            tw -= r + d2.width() / 2;
        const QSizeF bo = m_btnRightBackgroundOffset;
        g.hasRightButton = true;
        g.btnRightImageRect = QRectF(xR, yR, d2.width(), d2.height());
        g.btnRightRect = QRectF(xR - bo.width(), yR - bo.height(), d2.width() + 2 * bo.width(),
                                d2.height() + 2 * bo.height());
    }

    g.textArea = QRectF(tx, ty, tw, th);
    return g;
}

// The order matters: the shadow switch comes last and so wins over the common style. Common takes
// its radius from the widget's full height, so it can exceed half the body's height; the drawn
// corner is capped, but the text margin uses the full value.
QVXRoundedButton::DrawPresets QVXRoundedButton::drawPresets() const {
    DrawPresets d{m_shadowOffset, m_shadowBlurRadius, m_radius};
    if (m_common) {
        d.shadowOffset = QSizeF(0, -2);
        d.shadowBlurRadius = 2;
        d.radius = height() / 2.0;
    }
    if (!m_drawShadow) {
        d.shadowBlurRadius = 0;
        d.shadowOffset = QSizeF(0, 0);
    }
    return d;
}

// Overwrites the members and keeps no copy of the caller's values. After a paint with drawShadow
// off, offset and blur are zero and have to be set again if the shadow is wanted back. Applying
// the presets twice at the same height changes nothing more.
void QVXRoundedButton::applyDrawPresets() {
    const DrawPresets d = drawPresets();
    m_shadowOffset = d.shadowOffset;
    m_shadowBlurRadius = d.shadowBlurRadius;
    m_radius = d.radius;
}

void QVXRoundedButton::paintEvent(QPaintEvent*) {
    if (m_alphaValue >= 1.0) {
        QPainter p(this);
        drawButton(p, rect());
        drawFocusRing(p);
        return;
    }
    // The whole button fades as one layer, so overlapping parts do not show through each other.
    const qreal dpr = devicePixelRatioF();
    QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        drawButton(lp, rect());
    }
    QPainter p(this);
    p.setOpacity(m_alphaValue);
    p.drawImage(QPointF(0, 0), layer);
    drawFocusRing(p);
}

void QVXRoundedButton::drawFocusRing(QPainter& p) {
    if (!hasFocus() || !isEnabled())
        return;
    // Measured unpressed, so the ring stays still while the body shrinks. The pen is 2 wide and
    // runs 1 inside the body, which puts its outer edge on the body's edge.
    const Geometry g = geometryForRect(rect(), false);
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
    const QRectF ring = g.body.adjusted(1, 1, -1, -1);
    const qreal radius = std::max<qreal>(0.0, g.radius - 1);
    p.drawRoundedRect(ring, radius, radius);
}

void QVXRoundedButton::drawButton(QPainter& p, const QRectF& bounds) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    applyDrawPresets();
    const bool pressed = m_highlighted;
    const Geometry g = geometryForRect(bounds, pressed);
    // From here on the radius is a fixed number that no longer follows the height; a caller who
    // wants that again sets -1 once more.
    if (m_radius == -1)
        m_radius = g.body.height() / 2;
    const qreal r = g.radius;
    const QPainterPath body = roundedRect(g.body, r, r);

    const QColor fill = pressed && !isClear(m_color) ? pressedColor(m_color) : m_color;
    // Only the body carries the shadow.
    if (!pressed && m_drawShadow) {
        // The colour's own alpha is multiplied by shadowFraction. The height changes sign in the
        // call because the painter's y axis points down: (0, -4) lands 4 below the body. A pressed
        // button casts no shadow, though its room stays reserved.
        QColor shadow = m_shadowColor;
        shadow.setAlphaF(float(m_shadowColor.alphaF() * m_shadowFraction));
        drawShadowOf(p, g.body, r, fill.alphaF(), QPointF(m_shadowOffset.width(), -m_shadowOffset.height()),
                     m_shadowBlurRadius, shadow);
    }
    p.fillPath(body, fill);

    if (m_borderColor) {
        const qreal t = m_borderWidth;
        QPainterPath border = body;
        if (t == 1)
            border.translate(0.5, 0.5);
        p.strokePath(border, QPen(pressed ? pressedColor(*m_borderColor) : *m_borderColor, t));
    }

    // A picture tied to the title is drawn in the fitting branch of drawTitle, and the ellipsis
    // branch draws none. The flag stays on after this paint.
    if (m_imageRelatedTitle)
        m_fittingForced = true;

    using Kind = Geometry::ImageKind;
    const QColor tint = [&] {
        QColor c = pressedColor(m_color);
        c.setAlphaF(float(m_selectionColorFraction));
        return c;
    }();
    if (!m_imageRelatedTitle && g.imageKind != Kind::None) {
        const QPixmap D = pressed ? QVXHelper::ipMaskedImage(m_image, tint) : m_image;
        const QPainterPath frame = roundedRect(g.imageFrame, g.imageFrameRadius, g.imageFrameRadius);
        auto fillBackground = [&] {
            if (m_imageBackgroundColor)
                p.fillPath(frame, pressed ? pressedColor(*m_imageBackgroundColor) : *m_imageBackgroundColor);
        };
        auto strokeBorder = [&](const QPainterPath& shape) {
            if (m_imageBorderColor)
                p.strokePath(shape, QPen(*m_imageBorderColor, m_imageBorderWidth));
        };
        switch (g.imageKind) {
        case Kind::Framed:
            fillBackground();
            p.save();
            // Intersecting keeps a clip the painter already has. The border is stroked after the
            // restore, since this clip would cut off the outer half of its line.
            p.setClipPath(frame, Qt::IntersectClip);
            drawPixmap(p, g.imageRect, D);
            p.restore();
            strokeBorder(frame);
            break;
        case Kind::FramedCentered:
            fillBackground();
            strokeBorder(frame);
            drawPixmap(p, g.imageRect, D);
            break;
        case Kind::Free:
            drawPixmap(p, g.imageRect, D);
            strokeBorder(ellipse(g.imageRect));
            break;
        case Kind::Fill:
            p.save();
            p.setClipPath(body, Qt::IntersectClip);
            drawPixmap(p, g.imageRect, D);
            p.restore();
            break;
        case Kind::Above:
        case Kind::Centered:
            drawPixmap(p, g.imageRect, D);
            break;
        case Kind::None:
            break;
        }
    }

    if (g.hasRightButton) {
        // Refreshed just when a secondary image is painted, so the member describes the last such
        // paint and keeps its old value once the image is removed.
        m_btnRightRect = g.btnRightRect;
        const bool held = pressed || m_btnRightClicked;
        if (m_btnRightBackgroundColor) {
            const QRectF& hit = g.btnRightRect;
            p.fillPath(roundedRect(hit, hit.height() / 2, hit.height() / 2),
                       held ? pressedColor(*m_btnRightBackgroundColor) : *m_btnRightBackgroundColor);
        }
        drawPixmap(p, g.btnRightImageRect,
                   held ? QVXHelper::ipMaskedImage(m_btnRightImage, tint) : m_btnRightImage);
        if (m_btnRightBorderColor)
            p.strokePath(ellipse(g.btnRightRect), QPen(*m_btnRightBorderColor, m_btnRightBorderWidth));
    }

    if (m_imagePosition != ImagePosition::ImageOnly)
        drawTitle(p, g, pressed);
}

// Takes off one radius for centred text, as drawTitle does before it lays the title out: 150 of
// text area at radius 20 leaves 130.
qreal QVXRoundedButton::titleRoom() const {
    const Geometry g = geometryForRect(QRectF(rect()), false);
    return m_textIsCentered ? g.textArea.width() - g.radius : g.textArea.width();
}

void QVXRoundedButton::fitTitle(QFont font, qreal room, int smallest) {
    // Measures the whole title as one line. At the smallest size the loop stops even if the title
    // is still too wide. A font sized in points reports -1 pixels, so for a positive limit it is
    // taken unchanged.
    while (font.pixelSize() > smallest && QFontMetricsF(font).horizontalAdvance(text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    if (this->font() != font)
        setFont(font);
}

void QVXRoundedButton::drawTitle(QPainter& p, const Geometry& g, bool pressed) {
    qreal tx = g.textArea.x();
    qreal ty = g.textArea.y();
    qreal tw = g.textArea.width();
    qreal th = g.textArea.height();
    const qreal scale = pressed && isEnabled() ? g.scale : 1.0;
    const QColor tc = pressed ? pressedColor(m_titleColor) : m_titleColor;

    ButtonTitleText S;
    S.font = ButtonTitleText::scaledFont(font(), scale);
    S.alignment = m_alignment;
    if (m_useAttribuated) {
        S.text = m_attributedTitle.text();
        S.formats = m_attributedTitle.formats();
    } else {
        S.text = text();
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = int(S.text.size());
        range.format.setFont(S.font);
        range.format.setForeground(tc);
        S.formats.append(range);
        S.formats.append(TextUtils::suitEmojiColours(S.text));
    }
    if (m_underlineTitle) {
        // This range is made before the subtitle is appended, so its length covers the title
        // alone.
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = int(S.text.size());
        range.format.setFontUnderline(true);
        range.format.setUnderlineColor(tc);
        S.formats.append(range);
    }
    if (!m_subtitle.trimmed().isEmpty()) {
        const QColor sc = pressed ? pressedColor(m_subtitleColor) : m_subtitleColor;
        S.text += QLatin1Char('\n');
        QTextLayout::FormatRange range;
        // Taken after the line break is added: for the title "Play" the break is at 4 and the
        // subtitle starts at 5.
        range.start = int(S.text.size());
        range.length = int(m_subtitle.size());
        range.format.setFont(ButtonTitleText::scaledFont(m_subtitleFont, scale));
        range.format.setForeground(sc);
        if (m_underlineSubtitle) {
            range.format.setFontUnderline(true);
            range.format.setUnderlineColor(sc);
        }
        S.text += m_subtitle;
        S.formats.append(range);
    }

    const qreal bt = ButtonTitleText::heightOf(*S.layOut(tw, false));
    if (m_imageToTop && !m_image.isNull()) {
        // The area grows upward by half the height of the text laid out at width -1; its bottom
        // edge stays where it was.
        const qreal b2 = ButtonTitleText::heightOf(*S.layOut(-1, false));
        th += b2 / 2;
        ty -= b2 / 2;
    }
    p.setPen(tc);

    if (th > bt || m_fittingForced) {
        const qreal uh = ButtonTitleText::heightOf(*S.layOut(tw, true));
        // Splitting d decides the vertical place. With th 38, bt 20 and uh 16, d is 4: text with
        // emoji starts at 19 - 8 - 2 = 9, which centres bt exactly, and other text at 19 - 8 - 4 =
        // 7, half of d higher.
        const qreal d = bt - uh;
        if (m_verticallyCentered)
            ty = ty + th / 2 - uh / 2 - (TextUtils::containsEmoji(S.text) ? d / 2 : d);
        else
            ty = ty - d;
        if (m_textIsCentered)
            tw -= g.radius;
        if (!m_imageRelatedTitle) {
            S.layOut(tw, false)->draw(&p, QPointF(tx, ty));
            return;
        }
        if (m_image.isNull())
            return;
        const qreal ox = m_textOffset.width();
        QPixmap img = m_image;
        QSizeF imgSize = pixmapSize(m_image);
        if (pressed) {
            img = QVXHelper::ipMaskedImage(m_image, [&] {
                QColor c = pressedColor(m_color);
                c.setAlphaF(float(m_selectionColorFraction));
                return c;
            }());
            imgSize *= g.scale;
        }
        const qreal tb = S.width();
        // Centres picture, gap and title as one group. With tx 25, tw 150, a picture 20 wide, gap
        // 1 and a title of 60, the group starts at 100 - 40.5 = 59.5 and the title at 80.5.
        const qreal x0 = tx + tw / 2 - (ox + imgSize.width() + tb) / 2;
        qreal xt, xi;
        if (m_imagePosition == ImagePosition::ImageRight) {
            xt = x0 + ox;
            xi = xt + tb + ox;
        } else {
            xt = x0 + ox + imgSize.width();
            xi = x0;
        }
        // Laid out in its own width, so the alignment has no spare room in which to move the title
        // away from the picture.
        S.layOut(tb, false)->draw(&p, QPointF(xt, ty));
        const QRectF B = g.body;
        drawPixmap(
            p, QRectF(xi, B.y() + B.height() / 2 - imgSize.height() / 2, imgSize.width(), imgSize.height()),
            img);
        return;
    }

    // Too long: as many lines as fit, the last one ending with an ellipsis.
    int lines = 0;
    // The line count found here goes on to drawTruncated, so the height used for centring and the
    // lines drawn agree. This branch centres vertically whatever verticallyCentered says.
    const qreal bh = S.visibleHeight(QSizeF(tw, th), &lines);
    ty = ty + th / 2 - bh / 2;
    S.drawTruncated(p, QRectF(tx, ty, tw, bh), lines);
}

} // namespace qv
