/*
 * Shows a scaled preview of the chosen picture and lets the user take it away again. A click on
 * the cross does not alter the cell: it asks the host screen to set a null attachment, and the
 * host decides what follows.
 */
#include "ui/chat/QVImageAttachmentCell.h"

#include "ui/shell/ChatArt.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace qv {

QVImageAttachmentCell::QVImageAttachmentCell(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kItemSize);
    m_imageView = new QLabel(this);
    m_imageView->setGeometry(0, 0, kPictureSide, kPictureSide);
    m_imageView->setAlignment(Qt::AlignCenter);
    const QPixmap cross = ChatArt::named(QStringLiteral("icon-darkcross"), QSizeF(kCrossSide, kCrossSide));
    // The picture label is already in place, so the cell still works as a preview; it just has no
    // cross.
    if (cross.isNull())
        return;
    m_deleteBtn = new QPushButton(this);
    m_deleteBtn->setGeometry(kItemSize.width() - kCrossSide, 0, kCrossSide, kCrossSide);
    m_deleteBtn->setFlat(true);
    m_deleteBtn->setFocusPolicy(Qt::NoFocus);
    m_deleteBtn->setCursor(Qt::PointingHandCursor);
    m_deleteBtn->setIcon(cross);
    m_deleteBtn->setIconSize(QSize(kCrossSide, kCrossSide));
    m_deleteBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    connect(m_deleteBtn, &QPushButton::clicked, this, &QVImageAttachmentCell::onDelete);
}

void QVImageAttachmentCell::setParentHost(MultiChatCellHost* host) {
    m_parentHost = host;
    // The plain host pointer cannot tell when the screen is destroyed, but this guarded one turns
    // null. Both must be set together, because parentHost() trusts the first only while the second
    // is alive.
    m_parentObject = host ? host->hostObject() : nullptr;
}

void QVImageAttachmentCell::setImage(const QImage& image) {
    // The picture is fitted into the 70 pixel square without distortion: 700 by 350 becomes 70 by
    // 35, and the label centres it. Smaller pictures are enlarged.
    m_imageView->setPixmap(QPixmap::fromImage(image).scaled(QSize(kPictureSide, kPictureSide),
                                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QVImageAttachmentCell::onDelete() {
    if (MultiChatCellHost* host = parentHost())
        host->setAttachment(QImage());
}

} // namespace qv
