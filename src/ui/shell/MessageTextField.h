#pragma once

#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/MessageTextFieldCell.h"

namespace qv {

// The chat room screen's name for the same field.
using MessageTextField = ChatMessageTextField;

} // namespace qv
