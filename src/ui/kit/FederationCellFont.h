#pragma once

#include <QFont>

namespace qv {

// The regular face at 15 points shared by the federation and club rows, their buttons and the
// profile's federation block; one object for the life of the process.
const QFont& federationCellFont();

} // namespace qv
