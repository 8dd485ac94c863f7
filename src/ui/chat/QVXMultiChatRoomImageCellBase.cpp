/*
 * Adds a clickable picture to the common message row. Each fill with a message recomputes the
 * picture's height from the media size at a fixed width, then asks for the hosted image at the
 * chat's message width. A click asks for the same media without that width and opens it full
 * screen.
 */
#include "ui/chat/QVXMultiChatRoomImageCellBase.h"

#include "chat/ChatPicture.h"
#include "chat/QVChatController.h"
#include "server/HostedImages.h"
#include "ui/kit/QVXURLImageView.h"
#include "ui/shell/QVXPopupManager.h"

#include <QVBoxLayout>

#include <cmath>

namespace qv {

QVXMultiChatRoomImageCellBase::QVXMultiChatRoomImageCellBase(Side side, QWidget* parent)
    : QVXMultiChatRoomCellBase(side, parent)
    , m_imageW(int(ChatPicture::kWidth))
    , m_imageH(int(ChatPicture::kWidth)) {
    m_imageURLView = new QVXURLImageView(this);
    m_imageURLView->setStyle(QVXURLImageView::plain);
    m_imageURLView->setFixedSize(m_imageW, m_imageH);
    m_imageURLView->setCursor(Qt::PointingHandCursor);
    m_imageURLView->setClickHandler([this] { onPicture(); });
    // Under the quote block, above the text.
    bubbleLayout()->insertWidget(1, m_imageURLView, 0, Qt::AlignHCenter);
    // Set once, because the picture's width does not change with the message; the bubble is 16
    // pixels wider than the picture.
    setBubbleWidth(m_imageW + 16);
}

void QVXMultiChatRoomImageCellBase::fillWithMessage(const ChatMessagePtr& message) {
    QVXMultiChatRoomCellBase::fillWithMessage(message);
    if (!message)
        return;
    // A message without a usable size gets a square, never what a reused row showed before.
    m_imageH =
        int(std::lround(ChatPicture::pictureHeight(message->mediaWidth(), message->mediaHeight(), m_imageW)));
    m_imageURLView->setFixedSize(m_imageW, m_imageH);
    if (message->mediaID())
        m_imageURLView->setURL(
            HostedImages::hostedImageURL(*message->mediaID(), QVChatController::chatImageMessageWidth),
            false);
    else
        m_imageURLView->setURL(std::nullopt, false);
}

// Reads the row's current message at the time of the click, so a reused row opens its present
// picture. Without a message, a media ID or a URL the click does nothing.
void QVXMultiChatRoomImageCellBase::onPicture() {
    const ChatMessagePtr& m = message();
    if (!m || !m->mediaID())
        return;
    if (const std::optional<QString> url = HostedImages::hostedImageURL(*m->mediaID()))
        QVXPopupManager::sharedManager().showCLDFullScreen(*url);
}

} // namespace qv
