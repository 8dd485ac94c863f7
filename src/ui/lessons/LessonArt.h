#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The lesson course's own pictures: the progress marks "not-finished" and "finished", the
// introduction's "icon-introduction" and the course's header badge "entrainement-initiation";
// the header ground and the arrows are the mode screens'. Null for another name.
class LessonArt {
public:
    LessonArt() = delete;

    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
