#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QStringList>

namespace qv {

// Our own small logos of the federations that have no flag to stand for them, and the icons of
// the federation screens' buttons.
class FederationArt {
public:
    FederationArt() = delete;

    static bool contains(const QString& name);
    static QStringList names();
    // A null pixmap for an unknown name.
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
