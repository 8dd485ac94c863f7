#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The one way to get a picture by its name: card faces ("AS-fr-2c"), backs ("back-1",
// "vintageback"), suits ("s-24-2c"), doubles ("X", "XX") and the interface's icons. All of them are
// our own drawings, rendered on demand and kept by name, size and device pixel ratio.
class ImageRegistry {
public:
    ImageRegistry() = delete;

    // At the picture's own size and the application's device pixel ratio; a null pixmap for an
    // unknown name.
    static QPixmap named(const QString& name);
    // At size (points) and dpr (0: the application's).
    static QPixmap named(const QString& name, const QSizeF& size, qreal dpr = 0);
    // The same turned clockwise by degrees about its centre, which is the centre of the pixmap
    // returned: a transparent one, a pixel wider all round than the turned picture. Kept like the
    // upright one; upright, it is the picture itself.
    static QPixmap turned(const QString& name, const QSizeF& size, qreal dpr, qreal degrees);

    // A picture turned() gives.
    struct Turned {
        QString name;
        QSizeF size;
        qreal dpr = 1;
        qreal degrees = 0;
    };
    // Whether turned() has it kept already.
    static bool keepsTurned(const Turned& picture);
    // Renders those of `pictures` not kept yet side by side on the processor's cores, and keeps
    // them: a table's first frame draws some thirty faces, each of them a millisecond or more.
    // Returns once all are kept.
    static void prepareTurned(const QList<Turned>& pictures);

    static bool contains(const QString& name);
    // The picture's own size in points; an invalid size for an unknown name.
    static QSizeF naturalSize(const QString& name);

    static void clearCache();
    // How many renderings the cache holds; tests read it.
    static int cachedCount();
};

} // namespace qv
