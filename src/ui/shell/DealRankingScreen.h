#pragma once

#include "ui/shell/DealRankingSetup.h"

#include <QString>

namespace qv {

// The deal ranking screen as the deal result opens it: by its ScreenFactory name, with its set-up.
class DealRankingScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXDealRankingViewController");
    using Setup = DealRankingSetup;

    DealRankingScreen() = delete;
};

} // namespace qv
