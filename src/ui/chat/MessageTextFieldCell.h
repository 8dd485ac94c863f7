#pragma once

#include "ui/chat/ChatMessageTextFieldCell.h"

namespace qv {

// The chat room screen's name for the same cell.
using MessageTextFieldCell = ChatMessageTextFieldCell;

} // namespace qv
