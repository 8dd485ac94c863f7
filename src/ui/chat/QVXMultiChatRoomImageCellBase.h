#pragma once

#include "ui/chat/QVXMultiChatRoomCellBase.h"

namespace qv {

class QVXURLImageView;

// A message with a picture from the image service: the picture at the bubble's picture width with
// its proportions, then the text as in any message. A click shows the whole picture.
class QVXMultiChatRoomImageCellBase : public QVXMultiChatRoomCellBase {
    Q_OBJECT
public:
    explicit QVXMultiChatRoomImageCellBase(Side side, QWidget* parent = nullptr);

    void fillWithMessage(const ChatMessagePtr& message) override;

    QVXURLImageView* imageURLView() const { return m_imageURLView; }
    int imageW() const { return m_imageW; }
    int imageH() const { return m_imageH; }
    // What a click on the picture does.
    void onPicture();

private:
    QVXURLImageView* m_imageURLView = nullptr;
    int m_imageW = 0;
    int m_imageH = 0;
};

} // namespace qv
