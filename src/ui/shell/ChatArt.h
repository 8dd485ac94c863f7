#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The pictures of the chat screens, drawn in code: the row accessories, the failed-send mark and
// the attachment's close cross. Other names come from the shell or the kit.
class ChatArt {
public:
    ChatArt() = delete;

    static bool contains(const QString& name);
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
