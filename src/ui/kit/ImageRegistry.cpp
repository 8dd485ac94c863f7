#include "ui/kit/ImageRegistry.h"

#include "ui/kit/BidArt.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/IconArt.h"
#include "ui/kit/RelationIconArt.h"

#include <QCache>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace qv {

namespace {

constexpr QSizeF kCardSize(212, 330);

// Renderings are bounded by their pixel bytes; owners scale cards freely, so sizes vary.
QCache<QString, QPixmap>& cache() {
    static QCache<QString, QPixmap> c(96 * 1024 * 1024);
    return c;
}

qreal applicationRatio() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

QString cacheKey(const QString& name, const QSize& pixels, qreal dpr) {
    return name + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
           QString::number(pixels.height()) + QLatin1Char('@') + QString::number(dpr);
}

void keep(const QString& key, const QPixmap& pixmap) {
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * 4;
    cache().insert(key, new QPixmap(pixmap), int(qMin<qint64>(bytes, cache().maxCost())));
}

bool render(QPainter& painter, const QRectF& rect, const QString& name) {
    if (const auto face = CardArt::parseFaceName(name)) {
        CardArt::drawFace(painter, rect, *face);
        return true;
    }
    if (const auto back = CardArt::parseBackName(name)) {
        CardArt::drawBack(painter, rect, *back);
        return true;
    }
    return BidArt::draw(painter, rect, name) || IconArt::draw(painter, rect, name) ||
           RelationIconArt::draw(painter, rect, name);
}

} // namespace

QSizeF ImageRegistry::naturalSize(const QString& name) {
    if (CardArt::parseFaceName(name) || CardArt::parseBackName(name))
        return kCardSize;
    QSize size = BidArt::naturalSize(name);
    if (!size.isValid())
        size = IconArt::naturalSize(name);
    if (!size.isValid())
        size = RelationIconArt::naturalSize(name);
    return size.isValid() ? QSizeF(size) : QSizeF();
}

bool ImageRegistry::contains(const QString& name) {
    return naturalSize(name).isValid();
}

QPixmap ImageRegistry::named(const QString& name) {
    return named(name, naturalSize(name));
}

QPixmap ImageRegistry::named(const QString& name, const QSizeF& size, qreal dpr) {
    if (!size.isValid() || size.isEmpty() || !contains(name))
        return {};
    if (dpr <= 0)
        dpr = applicationRatio();
    const QSize pixels(qMax(1, int(std::lround(size.width() * dpr))),
                       qMax(1, int(std::lround(size.height() * dpr))));
    const QString key = cacheKey(name, pixels, dpr);
    if (const QPixmap* hit = cache().object(key))
        return *hit;
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), name);
    }
    pixmap.setDevicePixelRatio(dpr);
    keep(key, pixmap);
    return pixmap;
}

QPixmap ImageRegistry::turned(const QString& name, const QSizeF& size, qreal dpr, qreal degrees) {
    const QPixmap upright = named(name, size, dpr);
    // To a hundredth of a degree: the angles the layouts give repeat, and the error is invisible.
    const qreal angle = std::round(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0) * 100) / 100;
    if (upright.isNull() || angle == 0 || angle == 360)
        return upright;
    const qreal ratio = upright.devicePixelRatio();
    const QString key = cacheKey(name, upright.size(), ratio) + QLatin1Char('/') + QString::number(angle);
    if (const QPixmap* hit = cache().object(key))
        return *hit;
    // Centred in whole pixels with one to spare all round, so that a right angle lands the edges on
    // pixel boundaries and any other angle keeps its smoothed edges whole.
    const QSizeF own(upright.size());
    const QRectF bounds = QTransform().rotate(angle).mapRect(QRectF(QPointF(0, 0), own));
    QPixmap pixmap(int(std::ceil(bounds.width() - 1e-6)) + 2, int(std::ceil(bounds.height() - 1e-6)) + 2);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(pixmap.width() / 2.0, pixmap.height() / 2.0);
        painter.rotate(angle);
        painter.drawPixmap(QRectF(QPointF(-own.width() / 2, -own.height() / 2), own), upright,
                           QRectF(upright.rect()));
    }
    pixmap.setDevicePixelRatio(ratio);
    keep(key, pixmap);
    return pixmap;
}

void ImageRegistry::clearCache() {
    cache().clear();
}

int ImageRegistry::cachedCount() {
    return int(cache().count());
}

} // namespace qv
