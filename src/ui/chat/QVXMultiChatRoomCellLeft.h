#pragma once

#include "ui/chat/QVXMultiChatRoomCellBase.h"

namespace qv {

// A text message of another player, with the author's avatar and nickname.
class QVXMultiChatRoomCellLeft : public QVXMultiChatRoomCellBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomCellLeft");

    explicit QVXMultiChatRoomCellLeft(QWidget* parent = nullptr);
    void fillWithMessage(const ChatMessagePtr& message) override;
};

} // namespace qv
