#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QStringList>

namespace qv {

// Our own pictures of the private tournaments: the lock, the stars, the home's entries, the filter
// marks, the check and cross of the forms, and the header band's icon ("header-tp").
class PTArt {
public:
    PTArt() = delete;

    static bool contains(const QString& name);
    static QStringList names();
    // A null pixmap for an unknown name.
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
