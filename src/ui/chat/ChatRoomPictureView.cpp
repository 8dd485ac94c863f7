#include "ui/chat/ChatRoomPictureView.h"

#include "ui/kit/QVXURLAvatarView.h"
#include "ui/shell/ChatArt.h"

namespace qv {

void ChatRoomPictureView::show(QVXURLAvatarView* avatar, const ChatRoomPicture& picture, int side) {
    using Kind = ChatRoomPicture::Kind;
    // A download for the player the view showed before must not land over the new picture.
    if (picture.kind != Kind::player)
        avatar->setPlayer(-1, false);
    switch (picture.kind) {
    case Kind::roomImage:
        avatar->setURL(picture.imageURL, false);
        break;
    case Kind::groupIcon:
    case Kind::placeholder:
    case Kind::teamIcon:
        avatar->setImage(ChatArt::named(picture.iconName(), QSizeF(side, side)));
        break;
    case Kind::player:
        avatar->setPlayer(picture.playerID, picture.hasAvatar, false);
        break;
    case Kind::defaultAvatar:
        break;
    }
    avatar->setConnected(picture.kind == Kind::player && picture.online);
}

} // namespace qv
