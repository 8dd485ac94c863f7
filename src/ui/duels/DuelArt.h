#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace qv {

// Our own pictures of the duels page: the trash bin ("trash_bin_2") and the unknown opponent of
// the random search ("unknow").
class DuelArt {
public:
    DuelArt() = delete;
    // A null pixmap for another name.
    static QPixmap named(const QString& name, const QSize& size, const QColor& color);
};

} // namespace qv
