#pragma once

#include <QtGlobal>

namespace qv {

// The radius of the rounded rectangles the chat and live screens draw as a path.
inline constexpr qreal roundedCornerRadius = 5.0;

} // namespace qv
