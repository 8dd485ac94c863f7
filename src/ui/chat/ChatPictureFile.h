#pragma once

#include <QImage>

class QWidget;

namespace qv {

// A picture file the player picks for the chat (jpg, jpeg, png, bmp).
class ChatPictureFile {
public:
    ChatPictureFile() = delete;

    // Null when the player cancels or the file is not a picture. The panel is modal: callers check
    // that they still exist afterwards.
    static QImage choose(QWidget* parent);
};

} // namespace qv
