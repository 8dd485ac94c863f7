#include "ui/kit/QVXRoundedButton.h"

#include "platform/QVLog.h"

#include "platform/Clock.h"
#include "platform/Localization.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/TextUtils.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>
#include <QTimer>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace qv {

namespace {

constexpr qreal kUnbounded = 1.0e6;
constexpr QChar kLineSeparator(0x2028);
// Room above and below the title in a button's natural height.
constexpr qreal kTitlePadding = 6;

bool isClear(const QColor& c) {
    return c.alpha() == 0 && c.red() == 0 && c.green() == 0 && c.blue() == 0;
}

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

QSizeF pixmapSize(const QPixmap& p) {
    return p.isNull() ? QSizeF() : QSizeF(p.size()) / p.devicePixelRatio();
}

void drawPixmap(QPainter& p, const QRectF& target, const QPixmap& pixmap) {
    if (pixmap.isNull() || target.isEmpty())
        return;
    p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

// Three box passes approximate a gaussian of the given sigma on an 8-bit mask.
void blurMask(std::vector<quint8>& mask, int w, int h, qreal sigma) {
    if (sigma <= 0 || w <= 0 || h <= 0)
        return;
    const int radius = qMax(1, int(std::lround(std::sqrt(3.0 * sigma * sigma + 1.0) - 0.5)));
    std::vector<quint8> tmp(mask.size());
    auto pass = [&](std::vector<quint8>& src, std::vector<quint8>& dst, bool horizontal) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> quint8& {
                return horizontal ? src[size_t(l) * w + i] : src[size_t(i) * w + l];
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < len) ? at(i) : 0;
            for (int i = 0; i < len; ++i) {
                const int value = sum / (2 * radius + 1);
                (horizontal ? dst[size_t(l) * w + i] : dst[size_t(i) * w + l]) = quint8(value);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum += (in < len ? at(in) : 0) - (out >= 0 ? at(out) : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(mask, tmp, true);
        pass(tmp, mask, false);
    }
}

// QPainter has no shadow: the shape is rendered into a mask, blurred and tinted, then drawn
// shifted under the shape.
void drawShadowOf(QPainter& p, const QPainterPath& shape, qreal opacity, const QPointF& offset, qreal blur,
                  const QColor& color) {
    const qreal sigma = blur / 2;
    const int margin = int(std::ceil(3 * sigma)) + 2;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const int w = int(std::ceil(area.width() * dpr));
    const int h = int(std::ceil(area.height() * dpr));
    if (w <= 0 || h <= 0)
        return;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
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
    blurMask(mask, w, h, sigma * dpr);
    // The tinted pixel of each mask level, worked out once rather than per pixel.
    std::array<QRgb, 256> tint;
    for (int level = 0; level < 256; ++level)
        tint[level] = qPremultiply(
            qRgba(color.red(), color.green(), color.blue(), int(std::lround(level * color.alphaF()))));
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const quint8* levels = mask.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            line[x] = tint[levels[x]];
    }
    image.setDevicePixelRatio(dpr);
    p.drawImage(area.topLeft() + offset, image);
}

QFont scaledFont(const QFont& font, qreal scale) {
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(qMax(1, int(std::lround(font.pixelSize() * scale))));
    else
        f.setPointSizeF(qMax(1.0, font.pointSizeF() * scale));
    return f;
}

// A styled text block as the title draws it.
struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
    Qt::Alignment alignment = Qt::AlignHCenter;
};

QString layoutText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\n'), kLineSeparator);
    return t;
}

// Lays the text out in lines of the given width, or as wide as its widest line when width < 0.
// Leading is part of a line's height only when asked, as text measurement differs there from a
// text layout's used rectangle.
std::unique_ptr<QTextLayout> layOut(const StyledText& s, qreal width, bool leading) {
    if (width < 0) {
        auto probe = layOut(s, kUnbounded, leading);
        qreal widest = 0;
        for (int i = 0; i < probe->lineCount(); ++i)
            widest = qMax(widest, probe->lineAt(i).naturalTextWidth());
        width = std::ceil(widest);
    }
    auto layout = std::make_unique<QTextLayout>(layoutText(s.text), s.font);
    layout->setFormats(s.formats);
    QTextOption option(s.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(leading);
        line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

qreal heightOf(const QTextLayout& layout) {
    qreal h = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        h += layout.lineAt(i).height();
    return h;
}

qreal widthOf(const StyledText& s) {
    auto layout = layOut(s, kUnbounded, false);
    qreal widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}

QFont fontAt(const StyledText& s, int position) {
    QFont font = s.font;
    for (const auto& range : s.formats) {
        if (position >= range.start && position < range.start + range.length &&
            range.format.hasProperty(QTextFormat::FontFamilies))
            font = range.format.font();
    }
    return font;
}

// Draws as many lines as fit in rect's height; the last one shown ends with an ellipsis when text is
// left over. Returns the height the visible lines take.
qreal visibleHeight(const StyledText& s, const QSizeF& area, int* visibleLines) {
    auto layout = layOut(s, area.width(), true);
    qreal h = 0;
    int n = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const qreal lh = layout->lineAt(i).height();
        if (n > 0 && h + lh > area.height())
            break;
        h += lh;
        ++n;
    }
    *visibleLines = n;
    return h;
}

void drawTruncated(QPainter& p, const StyledText& s, const QRectF& rect, int visibleLines) {
    auto layout = layOut(s, rect.width(), true);
    const int total = layout->lineCount();
    for (int i = 0; i < visibleLines - 1 && i < total; ++i)
        layout->lineAt(i).draw(&p, rect.topLeft());
    if (visibleLines <= 0 || visibleLines > total)
        return;
    const QTextLine last = layout->lineAt(visibleLines - 1);
    if (visibleLines == total) {
        last.draw(&p, rect.topLeft());
        return;
    }
    // The rest of the text on one line, cut where it and the ellipsis fill the width.
    const int from = last.textStart();
    StyledText rest;
    rest.text = s.text.mid(from);
    rest.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    rest.font = s.font;
    rest.alignment = Qt::AlignLeft; // measured from the line's start
    for (auto range : s.formats) {
        const int start = qMax(range.start, from);
        const int end = range.start + range.length;
        if (end <= start)
            continue;
        range.start = start - from;
        range.length = end - start;
        rest.formats.append(range);
    }
    const QString ellipsis(QChar(0x2026));
    auto probe = layOut(rest, kUnbounded, true);
    int cut = rest.text.size();
    if (probe->lineCount() > 0) {
        const QFont font = fontAt(rest, 0);
        const qreal room = rect.width() - QFontMetricsF(font).horizontalAdvance(ellipsis);
        cut = probe->lineAt(0).xToCursor(qMax<qreal>(0, room), QTextLine::CursorBetweenCharacters);
        while (cut > 0 && probe->lineAt(0).cursorToX(cut) > room)
            --cut;
    }
    StyledText shown = rest;
    shown.text = rest.text.left(cut);
    while (shown.text.endsWith(QLatin1Char(' ')))
        shown.text.chop(1);
    cut = shown.text.size();
    shown.text += ellipsis;
    shown.formats.clear();
    for (auto range : rest.formats) {
        if (range.start >= cut)
            continue;
        if (range.start + range.length >= cut)
            range.length = cut - range.start + 1; // the ellipsis takes the format before it
        shown.formats.append(range);
    }
    QTextLayout line(shown.text, s.font);
    line.setFormats(shown.formats);
    QTextOption option(s.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    line.setTextOption(option);
    line.beginLayout();
    QTextLine l = line.createLine();
    if (l.isValid()) {
        l.setLeadingIncluded(true);
        l.setLineWidth(rect.width());
        l.setPosition(QPointF(0, last.y()));
    }
    line.endLayout();
    line.draw(&p, rect.topLeft());
}

} // namespace

QVXRoundedButton::QVXRoundedButton(QWidget* parent)
    : QAbstractButton(parent) {
    setGeometry(QRect());
    setupButton();
}

QVXRoundedButton::QVXRoundedButton(const QRect& frame, QWidget* parent)
    : QAbstractButton(parent) {
    setGeometry(frame);
    setupButton();
}

QVXRoundedButton::~QVXRoundedButton() = default;

void QVXRoundedButton::setupButton() {
    m_titleColor = QVColors::textOnBackground();
    m_subtitleColor = QVColors::textOnBackground();
    m_subtitleFont = UIDefs::fontOfSize(14);
    setText(QStringLiteral("Rounded Button"));
    setFont(UIDefs::boldFontOfSize(18));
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

QVXRoundedButton::Geometry QVXRoundedButton::geometryForRect(const QRectF& R, bool pressed) const {
    Geometry g;
    const qreal dx = m_shadowOffset.width();
    const qreal dy = m_shadowOffset.height();
    const qreal s = m_shadowBlurRadius;
    const qreal t = m_borderWidth;
    const qreal o = m_offsetSelection;
    const qreal ox = m_textOffset.width();
    const qreal oy = m_textOffset.height();
    const qreal f = m_fakeImageToCenter ? 2 : 1;

    qreal bx = R.x() + t + (dx <= 0 ? std::abs(dx) + s : 0);
    qreal by = R.y() + t + (dy > 0 ? std::abs(dy) + s : 0);
    qreal bw = R.width() - 2 * (std::abs(dx) + s) - 2 * t;
    qreal bh = R.height() - (std::abs(dy) + s) - 2 * t;
    g.bodyHeight = bh;
    g.scale = bh != 0 ? (bh - 2 * o) / bh : 1;
    if (pressed) {
        bx += o;
        by += o;
        bw -= 2 * o;
        bh -= 2 * o;
    }
    g.body = QRectF(bx, by, bw, bh);
    const qreal r = m_radius == -1 ? bh / 2 : m_radius;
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
            const qreal Eh = bh - 2 * ih0;
            const qreal Ew = own.height() != 0 ? Eh * own.width() / own.height() : 0;
            const QRectF E(left ? bx + iw0 : bx + bw - iw0 - Ew, by + ih0, Ew, Eh);
            g.imageFrame = E;
            g.imageFrameRadius = m_imageRound ? Eh / 2 : 0;
            if (m_imageExtended || m_imageBackgroundColor) {
                g.imageKind = m_imageExtended ? Kind::Framed : Kind::FramedCentered;
                g.imageRect =
                    m_imageExtended ? E : QRectF(E.center().x() - w2 / 2, E.center().y() - h2 / 2, w2, h2);
                tx = bx + Ew + iw0 + ox;
                tw = bw - f * (Ew + iw0) - 2 * ox;
            } else {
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
            g.imageKind = Kind::Fill;
            g.imageRect = g.body;
        } else {
            g.imageKind = Kind::Centered;
            g.imageRect = QRectF(bx + bw / 2 - w2 / 2, by + bh / 2 - h2 / 2, w2, h2);
        }
    }

    if (!m_btnRightImage.isNull()) {
        const bool held = pressed || m_btnRightClicked;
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

void QVXRoundedButton::applyDrawPresets() {
    if (m_common) {
        m_shadowOffset = QSizeF(0, -2);
        m_shadowBlurRadius = 2;
        m_radius = height() / 2.0;
    }
    if (!m_drawShadow) {
        m_shadowBlurRadius = 0;
        m_shadowOffset = QSizeF(0, 0);
    }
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
    const Geometry g = geometryForRect(rect(), false);
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
    const QRectF ring = g.body.adjusted(1, 1, -1, -1);
    const qreal radius = std::max<qreal>(0.0, g.radius - 1);
    p.drawRoundedRect(ring, radius, radius);
}

void QVXRoundedButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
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
    m_isSelected = m_typeOnOff ? !m_isSelected : true;
    if (isEnabled() && !m_clickHandler)
        Q_EMIT clicked(false);
    if (alive)
        update();
}

void QVXRoundedButton::drawButton(QPainter& p, const QRectF& bounds) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    applyDrawPresets();
    const bool pressed = m_highlighted;
    const Geometry g = geometryForRect(bounds, pressed);
    if (m_radius == -1)
        m_radius = g.body.height() / 2;
    const qreal r = g.radius;
    const QPainterPath body = roundedRect(g.body, r, r);

    const QColor fill = pressed && !isClear(m_color) ? pressedColor(m_color) : m_color;
    // Only the body carries the shadow.
    if (!pressed && m_drawShadow) {
        QColor shadow = m_shadowColor;
        shadow.setAlphaF(float(m_shadowColor.alphaF() * m_shadowFraction));
        drawShadowOf(p, body, fill.alphaF(), QPointF(m_shadowOffset.width(), -m_shadowOffset.height()),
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

void QVXRoundedButton::drawTitle(QPainter& p, const Geometry& g, bool pressed) {
    qreal tx = g.textArea.x();
    qreal ty = g.textArea.y();
    qreal tw = g.textArea.width();
    qreal th = g.textArea.height();
    const qreal scale = pressed && isEnabled() ? g.scale : 1.0;
    const QColor tc = pressed ? pressedColor(m_titleColor) : m_titleColor;

    StyledText S;
    S.font = scaledFont(font(), scale);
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
    }
    if (m_underlineTitle) {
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
        range.start = int(S.text.size());
        range.length = int(m_subtitle.size());
        range.format.setFont(scaledFont(m_subtitleFont, scale));
        range.format.setForeground(sc);
        if (m_underlineSubtitle) {
            range.format.setFontUnderline(true);
            range.format.setUnderlineColor(sc);
        }
        S.text += m_subtitle;
        S.formats.append(range);
    }

    const qreal bt = heightOf(*layOut(S, tw, false));
    if (m_imageToTop && !m_image.isNull()) {
        const qreal b2 = heightOf(*layOut(S, -1, false));
        th += b2 / 2;
        ty -= b2 / 2;
    }
    p.setPen(tc);

    if (th > bt || m_fittingForced) {
        const qreal uh = heightOf(*layOut(S, tw, true));
        const qreal d = bt - uh;
        if (m_verticallyCentered)
            ty = ty + th / 2 - uh / 2 - (TextUtils::containsEmoji(S.text) ? d / 2 : d);
        else
            ty = ty - d;
        if (m_textIsCentered)
            tw -= g.radius;
        if (!m_imageRelatedTitle) {
            layOut(S, tw, false)->draw(&p, QPointF(tx, ty));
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
        const qreal tb = widthOf(S);
        const qreal x0 = tx + tw / 2 - (ox + imgSize.width() + tb) / 2;
        qreal xt, xi;
        if (m_imagePosition == ImagePosition::ImageRight) {
            xt = x0 + ox;
            xi = xt + tb + ox;
        } else {
            xt = x0 + ox + imgSize.width();
            xi = x0;
        }
        layOut(S, tb, false)->draw(&p, QPointF(xt, ty));
        const QRectF B = g.body;
        drawPixmap(
            p, QRectF(xi, B.y() + B.height() / 2 - imgSize.height() / 2, imgSize.width(), imgSize.height()),
            img);
        return;
    }

    // Too long: as many lines as fit, the last one ending with an ellipsis.
    int lines = 0;
    const qreal bh = visibleHeight(S, QSizeF(tw, th), &lines);
    ty = ty + th / 2 - bh / 2;
    drawTruncated(p, S, QRectF(tx, ty, tw, bh), lines);
}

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
        const bool inside = pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
        if (inside) {
            const QPointer<QVXRoundedButton> alive(this);
            fireDragHandler();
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

QSize QVXRoundedButton::naturalSize(bool minimum) const {
    // The shadow as the next paint will set it.
    QSizeF shadow = m_shadowOffset;
    qreal blur = m_shadowBlurRadius;
    if (m_common) {
        shadow = QSizeF(0, -2);
        blur = 2;
    }
    if (!m_drawShadow) {
        shadow = QSizeF(0, 0);
        blur = 0;
    }
    const qreal t = m_borderWidth;
    const qreal ox = m_textOffset.width();
    const qreal oy = m_textOffset.height();
    const qreal f = m_fakeImageToCenter ? 2 : 1;
    const qreal marginW = 2 * (std::abs(shadow.width()) + blur) + 2 * t;
    const qreal marginH = std::abs(shadow.height()) + blur + 2 * t;

    qreal textW = 0;
    qreal textH = 0;
    if (m_imagePosition != ImagePosition::ImageOnly) {
        StyledText S;
        S.font = font();
        S.alignment = m_alignment;
        S.text = m_useAttribuated ? m_attributedTitle.text() : text();
        if (m_useAttribuated)
            S.formats = m_attributedTitle.formats();
        if (!m_subtitle.trimmed().isEmpty()) {
            S.text += QLatin1Char('\n');
            QTextLayout::FormatRange range;
            range.start = int(S.text.size());
            range.length = int(m_subtitle.size());
            range.format.setFont(m_subtitleFont);
            S.text += m_subtitle;
            S.formats.append(range);
        }
        const QFontMetricsF metrics(S.font);
        if (!S.text.isEmpty()) {
            const auto layout = layOut(S, -1, true);
            textW = std::ceil(widthOf(S));
            textH = heightOf(*layout);
        }
        textH = qMax(textH, metrics.height());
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
        if (m_imageRelatedTitle) {
            bw += ox + own.width();
            bh = qMax(bh, own.height() + 2 * oy);
        } else if (m_imagePosition == ImagePosition::ImageLeft ||
                   m_imagePosition == ImagePosition::ImageRight) {
            const qreal iw0 = m_imageOffset.width() + t / 2;
            const qreal ih0 = m_imageOffset.height() + t / 2;
            if (m_imageExtended || m_imageBackgroundColor) {
                if (!m_imageExtended)
                    bh = qMax(bh, drawn.height() + 2 * ih0);
                const qreal Eh = bh - 2 * ih0;
                const qreal Ew = own.height() != 0 ? Eh * own.width() / own.height() : 0;
                bw += f * (Ew + iw0);
                roundEnds = false;
            } else {
                bh = qMax(bh, drawn.height() + 2 * m_imageOffset.height());
                freeImageWidth = drawn.width();
                roundEnds = false;
            }
        } else if (m_imagePosition == ImagePosition::ImageAbove) {
            // The image takes the upper two thirds of the body, the title the lower third.
            bh = qMax(3 * (textH + oy), 1.5 * (own.height() + 2 * m_imageOffset.height()));
            bw = qMax(bw, own.width() + 2 * m_imageOffset.width());
            roundEnds = false;
        } else {
            const QSizeF shown = m_imageExtended ? own : drawn;
            bw = qMax(bw, shown.width());
            bh = qMax(bh, shown.height());
        }
    }
    if (!m_btnRightImage.isNull()) {
        const QSizeF bo = m_btnRightBackgroundOffset;
        bh = qMax(bh, m_btnRightSize.height() + 2 * bo.height());
        rightButton = f * (m_btnRightSize.width() / 2 + bo.width());
    }

    const qreal r = m_common ? (bh + marginH) / 2 : m_radius == -1 ? bh / 2 : m_radius;
    if (roundEnds)
        bw += 2 * r;
    // The title of a free side image starts past it in the button's coordinates, the body's
    // offset included.
    const qreal bodyLeft = t + (shadow.width() <= 0 ? std::abs(shadow.width()) + blur : 0);
    if (freeImageWidth >= 0)
        bw += f * (bodyLeft + r + freeImageWidth / 2);
    bw += rightButton;
    return QSize(int(std::ceil(bw + marginW)), int(std::ceil(bh + marginH)));
}

void QVXRoundedButton::endTracking() {
    m_tracking = Tracking::None;
    m_highlighted = false;
    m_btnRightClicked = false;
}

void QVXRoundedButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_alphaValue = isEnabled() || !m_hideWhenDisabled ? 1.0 : 0.5;
        if (!isEnabled())
            endTracking();
        update();
    }
}

bool QVXRoundedButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        performKeyEquivalent(static_cast<QShortcutEvent*>(event)->key());
        return true;
    }
    return QAbstractButton::event(event);
}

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
    updateCountdownTitle();
    stop();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_countdownInterval);
    connect(m_timer, &QTimer::timeout, this, &QVXRoundedButton::timerTick);
    m_timer->start();
}

void QVXRoundedButton::timerTick() {
    const double offset = Clock::serverTimeOffset();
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
        const qint64 days = secs / 86400;
        const qint64 hours = secs % 86400 / 3600;
        const qint64 minutes = secs % 3600 / 60;
        const qint64 seconds = secs % 60;
        if (days >= 1)
            remaining =
                Localization::format(QStringLiteral("%02li %@ %02li:%02li:%02li"),
                                     {days, L(days == 1 ? QStringLiteral("day") : QStringLiteral("days")),
                                      hours, minutes, seconds});
        else if (hours >= 1)
            remaining = Localization::format(QStringLiteral("%02li:%02li:%02li"), {hours, minutes, seconds});
        else
            remaining = Localization::format(QStringLiteral("%02d:%02d"), {int(minutes), int(seconds)});
    }
    return Localization::format(m_textPattern, {remaining});
}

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
            const double m = H - 2 * m_imageOffset.height() - m_shadowOffset.height();
            width += 2 * m_imageOffset.width() + f * m;
        } else {
            const double r = m_radius == -1 ? (H - m_shadowOffset.height()) / 2 : m_radius;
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
    setFixedWidth(int(std::ceil(width)));
}

void QVXRoundedButton::setAvatarForPlayer(qint64 playerID, bool load) {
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
    const QPointer<QVXRoundedButton> self(this);
    source->fetchAvatar(playerID, true, [self, playerID](const QPixmap& avatar) {
        // A late answer for a player the button no longer shows is dropped.
        if (!self || self->m_playerID != playerID)
            return;
        if (!avatar.isNull())
            self->m_image = avatar;
        self->update();
    });
    m_image = placeholder;
    update();
}

} // namespace qv
