#pragma once

#include "ui/chat/ChatMessageTextField.h"
#include "ui/chat/MessageTextFieldCell.h"

namespace qv {

// The chat room screen's name for the same field.
using MessageTextField = ChatMessageTextField;

} // namespace qv
