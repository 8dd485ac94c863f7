#pragma once

#include "ui/chat/QVXMultiChatRoomCellBase.h"

namespace qv {

// A system message, in italics on a grey bubble in the middle of a light row.
class QVXMultiChatRoomCellMessage : public QVXMultiChatRoomCellBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXMultiChatRoomCellMessage");

    explicit QVXMultiChatRoomCellMessage(QWidget* parent = nullptr)
        : QVXMultiChatRoomCellBase(Side::center, parent) {}
};

} // namespace qv
