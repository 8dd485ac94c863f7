#pragma once

#include "ui/shell/TournamentRankingSetup.h"

#include <QString>

namespace qv {

// The tournament ranking screen as the deal result and the federation tournaments open it: by its
// ScreenFactory name, with its set-up.
class TournamentRankingScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTournamentRankingViewController");
    using Setup = TournamentRankingSetup;

    TournamentRankingScreen() = delete;
};

} // namespace qv
