#pragma once

#include "records/ChatMessage.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qv {

// Shows the held copy of a message deleted by its sender as deleted: its text becomes the
// deletion notice and it loses its picture and quote. False when no copy of it is held.
bool showAsDeleted(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message);

// A message received again under an ID held already was deleted, moderated or restored by someone
// else: the held copy takes its new state (keeping its read mark). False when no copy is held or
// the held copy is of the same kind (the message received again, unchanged).
bool takeChange(const std::optional<QHash<QString, ChatMessagePtr>>& held, const ChatMessagePtr& message);

} // namespace qv
