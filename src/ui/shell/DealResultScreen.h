#pragma once

#include "ui/shell/DealResultSetup.h"

#include <QString>

namespace qv {

// The deal result screen as the table and the lists open it: by its ScreenFactory name, with its
// set-up.
class DealResultScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXDealViewController");
    using Setup = DealResultSetup;

    DealResultScreen() = delete;
};

} // namespace qv
