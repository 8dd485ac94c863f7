#pragma once

#include "ui/chat/QVXMultiChatRoomImageCellBase.h"

namespace qv {

// A picture message of the signed-in player, its text white on the blue bubble.
class QVXMultiChatRoomImageCellRight : public QVXMultiChatRoomImageCellBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomImageCellRight");

    explicit QVXMultiChatRoomImageCellRight(QWidget* parent = nullptr);
    void fillWithMessage(const ChatMessagePtr& message) override;
};

} // namespace qv
