#pragma once

#include "ui/chat/QVXMultiChatRoomImageCellBase.h"

namespace qv {

// A picture message of another player, with avatar and nickname.
class QVXMultiChatRoomImageCellLeft : public QVXMultiChatRoomImageCellBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomImageCellLeft");

    explicit QVXMultiChatRoomImageCellLeft(QWidget* parent = nullptr);
    void fillWithMessage(const ChatMessagePtr& message) override;
};

} // namespace qv
