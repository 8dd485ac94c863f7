#pragma once

#include "records/ChatMessage.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qv {

// Shows the held copy of a message deleted by its sender as deleted: its text becomes the
// deletion notice and it loses its picture and quote. False when no copy of it is held.
bool showAsDeleted(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message);

} // namespace qv
