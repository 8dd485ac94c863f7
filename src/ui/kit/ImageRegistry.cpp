/*
 * Turns a picture's name into a pixmap, upright or turned, and keeps the result in one
 * process-wide cache bounded by bytes. A request becomes whole pixels, a ratio and a rounded
 * angle; these form the key that named(), turned(), keepsTurned() and prepareTurned() all build
 * alike, so each finds what another stored. On a miss the name is offered to the art classes in a
 * fixed order and drawn into a QImage, which then becomes a pixmap. prepareTurned() fills the same
 * cache ahead of time for cards, with pool threads that work on images while cache and pixmaps
 * stay on the calling thread.
 */
#include "ui/kit/ImageRegistry.h"

#include "ui/kit/BidArt.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/FlagArt.h"
#include "ui/kit/IconArt.h"
#include "ui/kit/RelationIconArt.h"

#include <QCache>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace qv {

namespace {

constexpr QSizeF kCardSize(212, 330);

// Renderings are bounded by their pixel bytes; owners scale cards freely, so sizes vary.
QCache<QString, QPixmap>& cache() {
    // The cost unit is one byte, so the limit is 96 MiB. QCache drops the least recently used
    // entries when an insertion would exceed it, so a pointer from object() holds only until the
    // next insertion and callers copy the pixmap at once.
    static QCache<QString, QPixmap> c(96 * 1024 * 1024);
    return c;
}

qreal applicationRatio() {
    // The cast fails when there is no application object or only a QCoreApplication; the ratio is
    // then 1.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

QString cacheKey(const QString& name, const QSize& pixels, qreal dpr) {
    // A 212 by 330 picture at ratio 2 gives "name|424x660@2". The ratio is part of the key because
    // the stored pixmap carries it: equal pixels at another ratio are a different size in points.
    return name + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
           QString::number(pixels.height()) + QLatin1Char('@') + QString::number(dpr);
}

void keep(const QString& key, const QPixmap& pixmap) {
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * 4;
    // The cache owns the copy, which shares its pixels with the caller's pixmap. QCache refuses an
    // entry that costs more than the whole limit, so the cost is capped there and an oversized
    // picture is still kept, at the price of the others. A 424 by 660 picture costs 1,119,360.
    cache().insert(key, new QPixmap(pixmap), int(qMin<qint64>(bytes, cache().maxCost())));
}

// The country code of a flag's name ("flag-SE"), or nothing.
QString flagCode(const QString& name) {
    static const QString prefix = QStringLiteral("flag-");
    return name.startsWith(prefix) ? name.mid(prefix.size()) : QString();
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
    // A flag name that FlagArt cannot draw falls through to the remaining sources.
    if (const auto code = flagCode(name); !code.isEmpty() && FlagArt::draw(painter, rect, code))
        return true;
    return BidArt::draw(painter, rect, name) || IconArt::draw(painter, rect, name) ||
           RelationIconArt::draw(painter, rect, name);
}

QSize pixelsOf(const QSizeF& size, qreal dpr) {
    // At least one pixel each way, since a size such as 0.2 points would round to zero and give a
    // null image.
    return {qMax(1, int(std::lround(size.width() * dpr))), qMax(1, int(std::lround(size.height() * dpr)))};
}

// To a hundredth of a degree: the angles the layouts give repeat, and the error is invisible.
qreal angleOf(qreal degrees) {
    // The inner fmod keeps the sign, so adding 360 and reducing again brings negatives into range:
    // -90 becomes 270. Rounding comes last and can give 360 itself, as for 359.999, which is why
    // callers test for both 0 and 360.
    return std::round(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0) * 100) / 100;
}

QString turnedKey(const QString& name, const QSize& pixels, qreal dpr, qreal angle) {
    // Two decimals below 360 fit in the six significant digits QString::number writes, so distinct
    // rounded angles keep distinct keys.
    return cacheKey(name, pixels, dpr) + QLatin1Char('/') + QString::number(angle);
}

template <typename Draw> QImage drawn(const QSize& pixels, Draw draw) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage upright(const QString& name, const QSize& pixels) {
    return drawn(pixels, [&](QPainter& painter, const QRectF& rect) { render(painter, rect, name); });
}

// A card's face or back, told by its name on this thread, to be drawn on any: the drawings read
// nothing that changes.
struct CardPicture {
    std::optional<CardArt::Face> face;
    std::optional<int> back;

    static std::optional<CardPicture> of(const QString& name) {
        CardPicture picture{CardArt::parseFaceName(name), std::nullopt};
        if (!picture.face)
            picture.back = CardArt::parseBackName(name);
        return picture.face || picture.back ? std::optional<CardPicture>(picture) : std::nullopt;
    }
    QImage upright(const QSize& pixels) const {
        return drawn(pixels, [this](QPainter& painter, const QRectF& rect) {
            if (face)
                CardArt::drawFace(painter, rect, *face);
            else
                CardArt::drawBack(painter, rect, *back);
        });
    }
};

QImage turnedImage(const QImage& upright, qreal angle) {
    // Centred in whole pixels with one to spare all round, so that a right angle lands the edges on
    // pixel boundaries and any other angle keeps its smoothed edges whole.
    const QSizeF own(upright.size());
    const QRectF bounds = QTransform().rotate(angle).mapRect(QRectF(QPointF(0, 0), own));
    // The small subtraction absorbs floating-point noise that would otherwise add a pixel. A 212
    // by 330 image turned by 90 degrees gives 332 by 214: its centre is at 166, and half of 330
    // puts the edges at 1 and 331.
    QImage image(int(std::ceil(bounds.width() - 1e-6)) + 2, int(std::ceil(bounds.height() - 1e-6)) + 2,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.rotate(angle);
    painter.drawImage(QRectF(QPointF(-own.width() / 2, -own.height() / 2), own), upright,
                      QRectF(upright.rect()));
    return image;
}

} // namespace

QSizeF ImageRegistry::naturalSize(const QString& name) {
    // Cards are recognised by parsing alone and share one size; the other sources are asked in
    // turn until one gives a valid size.
    if (CardArt::parseFaceName(name) || CardArt::parseBackName(name))
        return kCardSize;
    QSize size = BidArt::naturalSize(name);
    if (!size.isValid())
        size = FlagArt::naturalSize(flagCode(name));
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
    // Resolved before the key is built, so a request with 0 and one naming the application's ratio
    // share an entry.
    if (dpr <= 0)
        dpr = applicationRatio();
    const QSize pixels = pixelsOf(size, dpr);
    const QString key = cacheKey(name, pixels, dpr);
    if (const QPixmap* hit = cache().object(key))
        return *hit;
    QPixmap pixmap = QPixmap::fromImage(upright(name, pixels));
    pixmap.setDevicePixelRatio(dpr);
    keep(key, pixmap);
    return pixmap;
}

QPixmap ImageRegistry::turned(const QString& name, const QSizeF& size, qreal dpr, qreal degrees) {
    const QPixmap picture = named(name, size, dpr);
    const qreal angle = angleOf(degrees);
    if (picture.isNull() || angle == 0 || angle == 360)
        return picture;
    // The ratio and pixel size are read from the upright picture, where defaults are already
    // resolved, so the key equals the one keepsTurned() computes.
    const qreal ratio = picture.devicePixelRatio();
    const QString key = turnedKey(name, picture.size(), ratio, angle);
    if (const QPixmap* hit = cache().object(key))
        return *hit;
    QPixmap pixmap = QPixmap::fromImage(turnedImage(picture.toImage(), angle));
    pixmap.setDevicePixelRatio(ratio);
    keep(key, pixmap);
    return pixmap;
}

bool ImageRegistry::keepsTurned(const Turned& picture) {
    // A picture that turned() would answer with a null pixmap counts as kept, as there is nothing
    // to prepare.
    if (!picture.size.isValid() || picture.size.isEmpty() || !contains(picture.name))
        return true;
    const qreal dpr = picture.dpr > 0 ? picture.dpr : applicationRatio();
    const QSize pixels = pixelsOf(picture.size, dpr);
    const qreal angle = angleOf(picture.degrees);
    const bool upright = angle == 0 || angle == 360;
    // Unlike object(), contains() does not mark the entry as recently used.
    return cache().contains(upright ? cacheKey(picture.name, pixels, dpr)
                                    : turnedKey(picture.name, pixels, dpr, angle));
}

void ImageRegistry::prepareTurned(const QList<Turned>& pictures) {
    // One picture at one size, and the angles it is wanted at: each job renders it once. The
    // workers touch nothing else; the cache stays on this thread.
    struct Job {
        QString name;
        CardPicture card;
        QSize pixels;
        qreal dpr = 1;
        bool kept = false;
        QImage upright;
        QList<qreal> angles;
        QList<QImage> turned;
    };
    std::vector<Job> jobs;
    QHash<QString, size_t> jobOf;
    QSet<QString> wanted;
    for (const Turned& picture : pictures) {
        if (keepsTurned(picture))
            continue;
        // Other pictures are quick to draw, and drawn when asked for.
        const std::optional<CardPicture> card = CardPicture::of(picture.name);
        if (!card)
            continue;
        const qreal dpr = picture.dpr > 0 ? picture.dpr : applicationRatio();
        const QSize pixels = pixelsOf(picture.size, dpr);
        const QString key = cacheKey(picture.name, pixels, dpr);
        const qreal angle = angleOf(picture.degrees);
        const bool upright = angle == 0 || angle == 360;
        // Repeats of a turned picture stop here; repeats of an upright one find their job below
        // and add nothing. One new face asked for at 0, 15, -15 and 15 degrees gives a single job
        // with the angles 15 and 345.
        if (!upright && (wanted.contains(turnedKey(picture.name, pixels, dpr, angle))))
            continue;
        auto found = jobOf.constFind(key);
        if (found == jobOf.constEnd()) {
            Job job{picture.name, *card, pixels, dpr, false, {}, {}, {}};
            // An upright picture already in the cache is converted here, on this thread, and the
            // job only turns it.
            if (const QPixmap* kept = cache().object(key)) {
                job.kept = true;
                job.upright = kept->toImage();
            }
            // The map holds indexes because push_back may move the jobs. The sort below reorders
            // them, so the map is of no use after it.
            found = jobOf.insert(key, jobs.size());
            jobs.push_back(std::move(job));
        }
        if (!upright) {
            wanted.insert(turnedKey(picture.name, pixels, dpr, angle));
            jobs[*found].angles.append(angle);
        }
    }
    if (jobs.empty())
        return;
    // The longest first: a picture wanted at several angles.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.angles.size() > b.angles.size(); });
    // Renderings go to QImage, which any thread may paint on. This thread takes its share and waits
    // for the jobs, not for the helpers: one that starts late finds nothing left, and the state it
    // holds outlives this call.
    struct State {
        std::vector<Job> jobs;
        std::atomic<size_t> next{0};
        QSemaphore done;
    };
    const auto state = std::make_shared<State>();
    state->jobs = std::move(jobs);
    const auto work = [](State& s) {
        // The atomic counter hands each index to one thread, so no job needs a lock. Each finished
        // job releases the semaphore once.
        for (size_t i = s.next++; i < s.jobs.size(); i = s.next++) {
            Job& job = s.jobs[i];
            if (!job.kept)
                job.upright = job.card.upright(job.pixels);
            for (qreal angle : job.angles)
                job.turned.append(turnedImage(job.upright, angle));
            s.done.release();
        }
    };
    CardArt::prepareShapes();
    QThreadPool* pool = QThreadPool::globalInstance();
    // This thread also works, hence one less on both sides: 30 jobs and 8 pool threads give 7
    // helpers, and a single job gives none.
    const qsizetype helpers = qMin<qsizetype>(qsizetype(state->jobs.size()) - 1, pool->maxThreadCount() - 1);
    for (qsizetype i = 0; i < helpers; ++i)
        pool->start([state, work] { work(*state); });
    work(*state);
    // One permit per job: past this point no worker touches a job, and their images can be moved
    // out. The vector itself must keep its size, which a late helper may still read.
    state->done.acquire(int(state->jobs.size()));
    for (Job& job : state->jobs) {
        if (!job.kept) {
            QPixmap upright = QPixmap::fromImage(std::move(job.upright));
            upright.setDevicePixelRatio(job.dpr);
            keep(cacheKey(job.name, job.pixels, job.dpr), upright);
        }
        // The workers appended the turned images in the order of the angles, so one index pairs
        // them.
        for (qsizetype i = 0; i < job.angles.size(); ++i) {
            QPixmap turned = QPixmap::fromImage(std::move(job.turned[i]));
            turned.setDevicePixelRatio(job.dpr);
            keep(turnedKey(job.name, job.pixels, job.dpr, job.angles.at(i)), turned);
        }
    }
}

void ImageRegistry::clearCache() {
    // Pixmaps handed out earlier stay valid, since they share the pixel data rather than point
    // into the cache.
    cache().clear();
}

int ImageRegistry::cachedCount() {
    return int(cache().count());
}

} // namespace qv
