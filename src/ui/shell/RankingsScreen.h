#pragma once

#include "ui/shell/RankingsSetup.h"

#include <QString>

namespace qv {

// The main rankings screen as the main screen opens it: by its ScreenFactory name, with its set-up.
class RankingsScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXRankingsViewController");
    using Setup = RankingsSetup;

    RankingsScreen() = delete;
};

} // namespace qv
