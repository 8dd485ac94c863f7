/*
 * Draws a button whose look is computed in one step: geometryForRect turns the settings, the size
 * and the pressed state into shapes, colours and boxes, and paintEvent paints that result. A
 * finished click runs action(), which subclasses can override, and then the click handler.
 * Measuring and drawing a plain title both go through layOut, so a measured box and the drawn
 * lines agree. sizeHint adds up the room for text, image and arrow separately and has to follow
 * changes to the layouts.
 */
#include "ui/kit/QVXFlatButton.h"

#include "ui/kit/ColorBlend.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qv {

namespace {

constexpr qreal kArrow = 5;
constexpr qreal kNotchHalf = 7.5;

// Outline clockwise from the top left; an apex gives the top (or bottom) edge a notch at cx.
QPainterPath outline(qreal left, qreal top, qreal right, qreal bottom, qreal r, qreal cx,
                     std::optional<qreal> topApex, std::optional<qreal> bottomApex) {
    QPainterPath path;
    const qreal d = 2 * r;
    path.moveTo(left + r, top);
    if (topApex) {
        // The notch is 15 wide. With top 5, cx 50 and apex 0 it rises from x 42.5 to the tip at
        // (50, 0) and returns at 57.5.
        path.lineTo(cx - kNotchHalf, top);
        path.lineTo(cx, *topApex);
        path.lineTo(cx + kNotchHalf, top);
    }
    path.lineTo(right - r, top);
    // Arc angles count counter-clockwise, so a sweep of -90 turns clockwise: this corner runs from
    // 90 to 0. With r 0 the edges already meet and no arc is added.
    if (r > 0)
        path.arcTo(QRectF(right - d, top, d, d), 90, -90);
    path.lineTo(right, bottom - r);
    if (r > 0)
        path.arcTo(QRectF(right - d, bottom - d, d, d), 0, -90);
    if (bottomApex) {
        path.lineTo(cx + kNotchHalf, bottom);
        path.lineTo(cx, *bottomApex);
        path.lineTo(cx - kNotchHalf, bottom);
    }
    path.lineTo(left + r, bottom);
    if (r > 0)
        path.arcTo(QRectF(left, bottom - d, d, d), 270, -90);
    path.lineTo(left, top + r);
    if (r > 0)
        path.arcTo(QRectF(left, top, d, d), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal r) {
    QPainterPath path;
    if (r > 0)
        path.addRoundedRect(rect, r, r);
    else
        path.addRect(rect);
    return path;
}

Qt::Alignment alignmentFor(int textAlign) {
    switch (textAlign) {
    case QVXFlatButton::AlignRight:
        return Qt::AlignRight;
    case QVXFlatButton::AlignCenter:
        return Qt::AlignHCenter;
    case QVXFlatButton::AlignJustified:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// Word-wrapped lines at width (unlimited when negative), leading included.
void layOut(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        if (width >= 0)
            line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QSizeF measure(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty())
        return {0, 0};
    QTextLayout layout(text, font);
    layOut(layout, width);
    qreal w = 0;
    qreal h = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        // The width the text really takes, not the wrap width, so callers can centre or
        // right-align the box.
        w = qMax(w, layout.lineAt(i).naturalTextWidth());
        h += layout.lineAt(i).height();
    }
    return {w, h};
}

} // namespace

QVXFlatButton::QVXFlatButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_textColor(85, 85, 85) {
    setFont(UIDefs::fontOfSize(14));
    setAttribute(Qt::WA_TranslucentBackground);
    // clicked() comes only from a press released inside an enabled button.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // action() comes first, so a subclass has changed its state before the handler runs.
        action();
        if (m_clickHandler)
            m_clickHandler();
    });
}

void QVXFlatButton::setColor(const QColor& color) {
    m_color = color;
    // The border follows the face: a new colour recomputes it from that colour and black,
    // replacing any earlier border colour. Without the bottom border it is left alone.
    if (m_showBottomBorder)
        m_borderColor = ColorBlend::colorForFadeBetweenFirstColor(color, Qt::black, 0.5);
    update();
}

void QVXFlatButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void QVXFlatButton::setAttributedText(std::optional<AttributedText> text) {
    m_attributedText = std::move(text);
    update();
}

void QVXFlatButton::setSelected(bool selected) {
    m_selected = selected;
    update();
}

void QVXFlatButton::setDimWhenDisabled(bool on) {
    m_dimWhenDisabled = on;
    updateAlpha();
}

void QVXFlatButton::setImage(const QPixmap& image) {
    m_image = image;
    updateGeometry();
    update();
}

void QVXFlatButton::changeEvent(QEvent* event) {
    // Qt also sends this when an ancestor is disabled, so the alpha stays right in that case too.
    if (event->type() == QEvent::EnabledChange)
        updateAlpha();
    QAbstractButton::changeEvent(event);
}

void QVXFlatButton::updateAlpha() {
    // 0.5 only when the button is disabled and the flag is off; with the flag on, a disabled
    // button keeps 1.0 here.
    m_alphaValue = isEnabled() || m_dimWhenDisabled ? 1.0 : 0.5;
    update();
}

QColor QVXFlatButton::titleColor() const {
    // The selected colour is checked before the selection colour here and in shownImage, so it
    // wins when both are set.
    if (m_selected && m_selectedColor)
        return m_color;
    if (m_selected && m_selectionColor)
        return *m_selectionColor;
    return m_textColor;
}

QPixmap QVXFlatButton::shownImage() const {
    if (m_image.isNull())
        return {};
    // Unselected, the picture takes its own colour if one is set, else the selected colour;
    // selected, it matches the title.
    if (m_selectedColor)
        return QVXHelper::ipMaskedImage(m_image,
                                        m_selected ? m_color : m_imageColor.value_or(*m_selectedColor));
    if (m_selectionColor)
        return QVXHelper::ipMaskedImage(m_image, m_selected ? *m_selectionColor : m_textColor);
    return m_image;
}

QVXFlatButton::Geometry QVXFlatButton::geometryForRect(const QRectF& R, bool highlighted) const {
    Geometry g;
    g.inset = highlighted && !m_selected ? 1 : 0;
    // 0 stands for the default of 5, so square corners come from m_notRounded and not from a zero
    // radius.
    g.radius = m_cornerRadius == 0 ? 5 : m_cornerRadius;
    QRectF B = R.adjusted(g.inset, g.inset, -g.inset, -g.inset);
    // The arrow's strip comes off the body; with both flags set the top one wins. A 100 by 30
    // button with a top arrow has a body of 100 by 25 starting at y 5.
    if (m_arrowTop)
        B.adjust(0, kArrow, 0, 0);
    else if (m_arrowBottom)
        B.adjust(0, 0, 0, -kArrow);
    g.body = B;
    const qreal x = B.x(), y = B.y(), w = B.width(), h = B.height();
    const qreal r = g.radius;
    g.shapeRadius = m_notRounded ? 0 : r;

    // A bottom arrow turns the border off whatever the other settings say.
    g.bordered = m_showBottomBorder && m_borderColor && !m_arrowBottom;
    if (g.bordered) {
        g.borderFill = *m_borderColor;
        g.faceFill = m_color;
        if (m_arrowTop && m_selected) {
            g.outline = Outline::NotchedTop;
            const qreal left = m_notRounded ? x : 0;
            const qreal rr = m_notRounded ? 0 : r;
            g.borderShape = outline(left, kArrow, left + w, h + kArrow, rr, w / 2, 0, std::nullopt);
            g.faceShape = outline(left, kArrow, left + w, h + 3, rr, w / 2, 0, std::nullopt);
            g.borderRect = g.borderShape.boundingRect();
            g.faceRect = g.faceShape.boundingRect();
        } else {
            // At 100 by 30 the border covers y 2 to 30 and the face, painted over it, 0 to 28: a
            // strip of 2 stays visible at the bottom.
            g.borderRect = QRectF(x, y + 2, w, h - 2);
            g.faceRect = QRectF(x, y, w, h - 2);
            g.borderShape = roundedRect(g.borderRect, g.shapeRadius);
            g.faceShape = roundedRect(g.faceRect, g.shapeRadius);
        }
    } else {
        if (!isEnabled()) {
            g.faceFill = m_color;
            // This replaces the colour's own alpha. paintEvent multiplies it by the widget alpha,
            // so the face ends at 0.25 when that is 0.5 as well.
            g.faceFill.setAlphaF(0.5f);
        } else {
            g.faceFill = m_selected && m_selectedColor ? *m_selectedColor : m_color;
        }
        if (m_arrowBottom) {
            g.outline = Outline::NotchedBottom;
            g.faceShape = outline(x, 0, x + w, h, r, w / 2, std::nullopt,
                                  m_selected ? std::optional<qreal>(h + kArrow) : std::nullopt);
            g.faceRect = QRectF(x, 0, w, h);
        } else {
            g.faceRect = QRectF(x, y, w, h - 2);
            g.faceShape = roundedRect(g.faceRect, g.shapeRadius);
        }
    }

    // Title box by the first layout that applies.
    const QString title = text();
    const QFont f = font();
    const QMarginsF m = m_insets;
    const bool hasImage = !m_image.isNull();
    const QSizeF imageSize = hasImage ? m_image.deviceIndependentSize() : QSizeF();
    qreal px = 0;
    qreal titleWidth = 0;
    if (m_alignBottom) {
        g.titleLayout = TitleLayout::AlignBottom;
        const QSizeF t = measure(title, f, w - m.left() - m.right());
        qreal ty = h / 2;
        // Text no higher than the font size plus 10 counts as one line and moves 5 further down:
        // at size 14 a height of 17 does, 34 does not. pixelSize() is -1 for a font set in points,
        // hence the fallback.
        if (t.height() <= (f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF()) + 10)
            ty += 5;
        if (m_arrowTop)
            ty += kArrow;
        if (m_arrowBottom)
            ty -= kArrow;
        g.titleBox = QRectF(w / 2 - t.width() / 2, ty, t.width(), t.height());
    } else if (m_textAlign == AlignRight) {
        g.titleLayout = TitleLayout::Right;
        const QSizeF t = measure(title, f, w - 4 - m.left() - m.right());
        g.titleBox = QRectF(w - t.width(), h / 2 - t.height() / 2, t.width(), t.height());
    } else if (m_marginLeft) {
        g.titleLayout = TitleLayout::MarginLeft;
        const QSizeF t = measure(title, f, w - 4 - m.left() - m.right() - h);
        // A square of side h stays free on the left. With w 120, h 30 and a text 50 wide, x is 45
        // - 25 + 30 = 50, which centres the text in the remaining 30 to 120.
        g.titleBox = QRectF((w - h) / 2 - t.width() / 2 + h, h / 2 - t.height() / 2, t.width(), t.height());
    } else if (m_forceCenterY) {
        g.titleLayout = TitleLayout::ForceCenterY;
        const qreal available = hasImage ? w - 10 - imageSize.width() : w;
        const QSizeF box = measure(title, f, available);
        const QSizeF natural = measure(title, f, -1);
        const qreal bw = box.width(), bh = box.height();
        const float sw = float(natural.width()), sh = float(natural.height());
        // Wider on one line than in the wrapped measure means the title does not fit, so the
        // wrapped box is used. Otherwise it is drawn from a point, unwrapped.
        if (sw > bw) {
            g.titleTruncated = true;
            g.titleBox = QRectF((w - bw) / 2, -2, bw, bh);
            px = g.titleBox.x();
        } else {
            const QFontMetricsF fm(f);
            float fx = float(w) / 2 - sw / 2;
            // Moves the title right by half of picture and gap. With w 200, a title 60 wide and a
            // picture 20 wide, fx is 70 + 15 = 85 and the picture starts at 55, so the pair spans
            // 55 to 145 around the middle.
            if (hasImage && m_imagePosition == ImagePosition::ImageLeft)
                fx += float(imageSize.width() + 10) / 2;
            else if (hasImage && m_imagePosition == ImagePosition::ImageRight)
                fx -= float(imageSize.width() - 10) / 2;
            const float fy = float(h) / 2 - sh / 2 - (sh - float(fm.ascent() + fm.descent())) / 2;
            px = fx;
            g.titleAtPoint = true;
            g.titlePoint = QPointF(fx, fy);
            g.titleBox = QRectF((w - bw) / 2, fy, qMin<qreal>(sw, bw), sh);
        }
        titleWidth = g.titleBox.width();
    } else {
        const QSizeF t = measure(title, f, w - 4 - m.left() - m.right());
        g.titleBox = QRectF(w / 2 - t.width() / 2, h / 2 - t.height() / 2, t.width(), t.height());
    }
    if (g.titleLayout != TitleLayout::ForceCenterY)
        titleWidth = g.titleBox.width();

    if (hasImage) {
        if (m_alignBottom) {
            const float side = float(h / 2.5);
            g.imageBox = QRectF(w / 2 - side / 2, m_arrowTop ? 15 : 10, side, side);
        } else if (m_imagePosition == ImagePosition::ImageLeft) {
            g.imageBox =
                QRectF(QPointF(px - 10 - imageSize.width(), h / 2 - imageSize.height() / 2), imageSize);
        } else if (m_imagePosition == ImagePosition::ImageRight) {
            g.imageBox = QRectF(QPointF(px + titleWidth + 10, h / 2 - imageSize.height() / 2), imageSize);
        } else {
            g.imageBox = B;
        }
    }

    if (m_attributedText) {
        g.drawsText = false;
        // Wrapped at the inner width first, then capped to the body less insets and 4, and centred
        // on the body.
        const QSizeF s = m_attributedText->size(w - 4 - m.left() - m.right())
                             .boundedTo(QSizeF(w - 4 - m.left() - m.right(), h - m.top() - m.bottom() - 4));
        g.attributedRect =
            QRectF(B.center().x() - s.width() / 2, B.center().y() - s.height() / 2, s.width(), s.height());
    }

    const qreal cx = w / 2, cy = h / 2;
    switch (m_decoration) {
    case 1: {
        // Taken from the shorter side so the cross stays square; at 40 by 20 it reaches 5 from the
        // centre each way.
        const qreal q = qMin(w, h) / 4;
        g.decoration = {QLineF(cx - q, cy - q, cx + q, cy + q), QLineF(cx - q, cy + q, cx + q, cy - q)};
        break;
    }
    case 2:
        g.decoration = {QLineF(cx + w / 8, cy - h / 4, cx - w / 8, cy),
                        QLineF(cx - w / 8, cy, cx + w / 8, cy + h / 4)};
        break;
    case 3:
        g.decoration = {QLineF(cx - w / 8, cy - h / 4, cx + w / 8, cy),
                        QLineF(cx + w / 8, cy, cx - w / 8, cy + h / 4)};
        break;
    case 4:
        g.decoration = {QLineF(cx - w / 4, cy + h / 8, cx, cy - h / 8),
                        QLineF(cx, cy - h / 8, cx + w / 4, cy + h / 8)};
        break;
    case 5:
        g.decoration = {QLineF(cx - w / 4, cy, cx + w / 4, cy), QLineF(cx, cy - h / 4, cx, cy + h / 4)};
        break;
    default:
        break;
    }
    return g;
}

void QVXFlatButton::drawTitleInBox(QPainter& p, const QRectF& box, bool truncateLast) const {
    const QString title = text();
    if (title.isEmpty() || box.width() <= 0)
        return;
    const QFont f = font();
    QTextLayout layout(title, f);
    layOut(layout, box.width());
    const Qt::Alignment align = alignmentFor(m_textAlign);
    const QFontMetricsF fm(f);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The last line is the one whose follower would pass the bottom of the box; 0.5 absorbs
        // rounding.
        const bool last = i + 1 == layout.lineCount() ||
                          layout.lineAt(i + 1).y() + layout.lineAt(i + 1).height() > box.height() + 0.5;
        if (line.y() + line.height() > box.height() + 0.5)
            break;
        const bool cut = truncateLast && last &&
                         (i + 1 < layout.lineCount() || line.naturalTextWidth() > box.width() + 0.5);
        if (cut) {
            // All the text from this line on is elided together, so the dots stand for everything
            // left out.
            const QString rest = title.mid(line.textStart());
            const QString shown = fm.elidedText(rest, Qt::ElideRight, box.width());
            p.drawText(QRectF(box.x(), box.y() + line.y(), box.width(), line.height()),
                       int(align) | Qt::AlignTop | Qt::TextSingleLine, shown);
            break;
        }
        qreal dx = 0;
        if (align & Qt::AlignHCenter)
            dx = (box.width() - line.naturalTextWidth()) / 2;
        else if (align & Qt::AlignRight)
            dx = box.width() - line.naturalTextWidth();
        // draw() adds the line's own position, so its y must not be added here.
        line.draw(&p, QPointF(box.x() + dx, box.y()));
        if (last)
            break;
    }
}

void QVXFlatButton::paintEvent(QPaintEvent*) {
    const Geometry g = geometryForRect(QRectF(rect()), isDown());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_alphaValue);
    // Border first, since the face covers all but its lower strip.
    if (g.bordered)
        p.fillPath(g.borderShape, g.borderFill);
    p.fillPath(g.faceShape, g.faceFill);

    if (!g.imageBox.isEmpty()) {
        const QPixmap image = shownImage();
        p.drawPixmap(g.imageBox, image, QRectF(image.rect()));
    }

    if (m_attributedText) {
        m_attributedText->draw(p, g.attributedRect);
    } else {
        p.setFont(font());
        p.setPen(titleColor());
        if (g.titleAtPoint) {
            QTextLayout layout(text(), font());
            // Laid out without wrapping, as the point was worked out from that measure.
            layOut(layout, -1);
            layout.draw(&p, g.titlePoint);
        } else {
            drawTitleInBox(p, g.titleBox, g.titleTruncated);
        }
    }

    if (!g.decoration.isEmpty()) {
        p.setPen(QPen(m_decoColor, 1));
        for (const QLineF& line : g.decoration)
            p.drawLine(line);
    }
}

QSize QVXFlatButton::sizeHint() const {
    const QSizeF t = m_attributedText ? m_attributedText->size() : measure(text(), font(), -1);
    const QFontMetricsF fm(font());
    qreal w = t.width() + 24 + m_insets.left() + m_insets.right();
    // An empty title still gets the height of one line.
    qreal h = qMax(t.height(), fm.lineSpacing()) + 14 + m_insets.top() + m_insets.bottom();
    if (!m_image.isNull()) {
        const QSizeF i = m_image.deviceIndependentSize();
        if (m_alignBottom) {
            h += i.height() + 10;
        } else {
            w += i.width() + 10;
            h = qMax(h, i.height() + 8);
        }
    }
    // Added before the arrow's height, because geometryForRect reserves a square of the body
    // height without the arrow.
    if (m_marginLeft)
        w += h;
    if (m_arrowTop || m_arrowBottom)
        h += kArrow;
    return {qCeil(qMax<qreal>(w, 40)), qCeil(h)};
}

QSize QVXFlatButton::minimumSizeHint() const {
    const QFontMetricsF fm(font());
    return {24, qCeil(fm.lineSpacing() + 6 + ((m_arrowTop || m_arrowBottom) ? kArrow : 0))};
}

} // namespace qv
