#pragma once

#include <QtGlobal>

namespace qv {

// The corner radius of the interface's rounded plates and buttons.
inline constexpr qreal defaultCornerRadius = 4.0;

} // namespace qv
