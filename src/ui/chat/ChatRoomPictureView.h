#pragma once

#include "chat/ChatRoomPicture.h"

namespace qv {

class QVXURLAvatarView;

// Puts a room's picture on an avatar view, for the rooms list and the options' header alike.
class ChatRoomPictureView {
public:
    ChatRoomPictureView() = delete;

    // side: the icons' drawing size.
    static void show(QVXURLAvatarView* avatar, const ChatRoomPicture& picture, int side);
};

} // namespace qv
