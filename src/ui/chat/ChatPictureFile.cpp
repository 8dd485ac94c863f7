/*
 * Turns the path chosen in the file panel into a decoded image, leaving it to QImage to judge
 * whether the content is readable.
 */
#include "ui/chat/ChatPictureFile.h"

#include "ui/kit/FileOpenPanel.h"

namespace qv {

QImage ChatPictureFile::choose(QWidget* parent) {
    const std::optional<QString> path =
        FileOpenPanel::chooseFile(parent, {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("png"), QStringLiteral("bmp")});
    return path ? QImage(*path) : QImage();
}

} // namespace qv
