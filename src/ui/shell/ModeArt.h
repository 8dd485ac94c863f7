#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// Our own pictures of the mode screens (mode icons, federation badges, the bin and the grey arrow);
// any other name is the shell's.
class ModeArt {
public:
    ModeArt() = delete;

    static bool contains(const QString& name);
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
