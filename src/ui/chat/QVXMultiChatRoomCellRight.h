#pragma once

#include "ui/chat/QVXMultiChatRoomCellBase.h"

namespace qv {

// A text message of the signed-in player.
class QVXMultiChatRoomCellRight : public QVXMultiChatRoomCellBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomCellRight");

    explicit QVXMultiChatRoomCellRight(QWidget* parent = nullptr);
    void fillWithMessage(const ChatMessagePtr& message) override;
};

} // namespace qv
