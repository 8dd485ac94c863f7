#pragma once

#include <QString>

namespace qv {

// Where a module loaded at run time is found: beside the program once installed, else where the
// build put it (builtPath, absolute).
QString moduleLocation(const QString& builtPath);

} // namespace qv
