#pragma once

#include <QtGlobal>

namespace qv {

// The screens of one game category (archives, challenges, masters points).
struct CategorySetup {
    qint64 categoryID = -1;
};

} // namespace qv
