#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace qv {

// The pictures of the community pages: the service's mark ("qv"), Facebook's ("facebook") and the
// search loupe ("loupe"), drawn in one colour at the size asked.
class CommunityArt {
public:
    CommunityArt() = delete;

    // A null pixmap for another name.
    static QPixmap named(const QString& name, const QColor& color, int side);
};

} // namespace qv
