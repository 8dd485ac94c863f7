#pragma once

#include "ui/modes/QVXTimezoneTextCell.h"

namespace qv {

// The elite and easy lists end with the same text row as the day tournaments'.
using QVXChallengeElitesTextCell = QVXTimezoneTextCell;

} // namespace qv
