/*
 * Paints a blurred, tinted silhouette of a path and keeps the result for the next repaint. A call
 * first looks for a finished image under a key built from path, blur and colour. On a miss it
 * fills the path black into a mask with room around it, blurs the mask's alpha, colours it, draws
 * it and hands a copy to the cache. The offset only moves the finished image, so it plays no part
 * in the key.
 */
#include "ui/kit/DropShadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace qv {

namespace {

// Three box passes each way come close to a Gaussian of the given sigma.
void blurAlpha(QImage& image, qreal sigma) {
    // The window is 2 * radius + 1 pixels wide: a sigma of 4 averages 9 pixels. The floor of 1
    // keeps some softening for a tiny sigma.
    const int radius = qMax(1, int(std::lround(sigma)));
    const int w = image.width(), h = image.height();
    std::vector<int> line(size_t(qMax(w, h)));
    auto pass = [&](int count, int length, auto get, auto set) {
        for (int i = 0; i < count; ++i) {
            // Each row or column is copied out first, because the results go back into the same
            // image and would otherwise be averaged again within the pass.
            for (int j = 0; j < length; ++j)
                line[size_t(j)] = get(i, j);
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += line[size_t(qBound(0, j, length - 1))];
            for (int j = 0; j < length; ++j) {
                set(i, j, sum / (2 * radius + 1));
                // Slides the window from j to j + 1 by one addition and one subtraction, so the
                // cost doesn't grow with the radius. Indexes past an end repeat the end pixel,
                // just as the first sum does.
                sum += line[size_t(qMin(length - 1, j + radius + 1))] - line[size_t(qMax(0, j - radius))];
            }
        }
    };
    auto at = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    for (int round = 0; round < 3; ++round) {
        pass(
            h, w, [&](int y, int x) { return qAlpha(at(x, y)); },
            [&](int y, int x, int a) { at(x, y) = qRgba(0, 0, 0, a); });
        pass(
            w, h, [&](int x, int y) { return qAlpha(at(x, y)); },
            [&](int x, int y, int a) { at(x, y) = qRgba(0, 0, 0, a); });
    }
}

// A screen's cards of one size share their shadow, and every repaint of one reuses it.
QCache<QByteArray, QImage>& keptShadows() {
    static QCache<QByteArray, QImage> cache(2 * 1024 * 1024);
    return cache;
}

// Everything the image is made of, bit for bit; where it is drawn is not part of it.
QByteArray shadowKey(const QPainterPath& shape, qreal blur, const QColor& color) {
    // Coordinates go in as the path holds them, so the same outline moved within its path gets an
    // entry of its own.
    QByteArray key;
    key.reserve(int(shape.elementCount() * (sizeof(int) + 2 * sizeof(qreal)) + 32));
    auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(blur);
    add(color.rgba64());
    add(int(shape.fillRule()));
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        // The members are added one by one because the bytes of a whole Element could include
        // padding, whose content is undefined and would make equal shapes miss.
        add(int(e.type));
        add(e.x);
        add(e.y);
    }
    return key;
}

} // namespace

void DropShadow::draw(QPainter& painter, const QPainterPath& shape, const QPointF& offset, qreal blur,
                      const QColor& color) {
    const qreal sigma = blur / 2;
    // Three passes spread alpha by three radii, and this leaves space for that: blur 8 gives sigma
    // 4, a spread of 12 and a margin of 14.
    const int margin = int(std::ceil(3 * sigma)) + 2;
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const int w = int(std::ceil(area.width())), h = int(std::ceil(area.height()));
    if (w <= 0 || h <= 0)
        return;
    const QByteArray key = shadowKey(shape, blur, color);
    if (const QImage* kept = keptShadows().object(key)) {
        painter.drawImage(area.topLeft() + offset, *kept);
        return;
    }
    QImage mask(w, h, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        // The scope ends the painter before the mask's pixels are read and changed directly.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        p.fillPath(shape, Qt::black);
    }
    blurAlpha(mask, sigma);
    QImage tinted(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        // The mask's alpha is scaled by the colour's own: 128 under a colour of alpha 0.25 becomes
        // 32. The channels are then premultiplied, as the target format demands.
        for (int x = 0; x < w; ++x)
            out[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(),
                                        int(std::lround(qAlpha(in[x]) * color.alphaF()))));
    }
    painter.drawImage(area.topLeft() + offset, tinted);
    // The cache owns the copy, and its cost is its size in bytes. QCache deletes at once an object
    // costing more than the maximum, so the cost is capped: an 800 by 700 image, 2,240,000 bytes,
    // is still kept, but pushes out the others.
    keptShadows().insert(key, new QImage(tinted),
                         int(qMin<qint64>(qint64(w) * h * 4, keptShadows().maxCost())));
}

} // namespace qv
