#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The white pictures of the notice banners and message headers ("qv", "amis", "clock",
// "entrainement", "jeuadeux", "duel" and the message icons named after them), drawn in code;
// other names come from the shell's and the kit's pictures.
class NoticeArt {
public:
    NoticeArt() = delete;

    static bool contains(const QString& name);
    // A null pixmap for a name nobody draws.
    static QPixmap named(const QString& name, const QSizeF& size);
    // The banner picture of a notice category.
    static QString nameForCategory(qint64 category);
};

} // namespace qv
