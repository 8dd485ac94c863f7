#pragma once

#include "ui/shell/ChatMessageTextFieldCell.h"

namespace qv {

// The chat room screen's name for the same cell.
using MessageTextFieldCell = ChatMessageTextFieldCell;

} // namespace qv
