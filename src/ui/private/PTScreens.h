#pragma once

#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/PrivateTournamentSetup.h"
#include "ui/shell/PrivateTournamentsSetup.h"

#include <QString>

namespace qv {

// The private tournament screens by the names the screen factory knows them under, and what their
// openers give them, so that they open one another without including each other.
class PTScreens {
public:
    PTScreens() = delete;

    static inline const QString kHome = QStringLiteral("QVXPTHomeViewController");
    static inline const QString kTournament = PrivateTournamentScreen::kScreenClass; // PrivateTournamentSetup
    static inline const QString kSearch = QStringLiteral("QVXPTSearchViewController");
    static inline const QString kManage =
        QStringLiteral("QVXPTManageViewController"); // PrivateTournamentsSetup
    static inline const QString kCreate = QStringLiteral("QVXPTCreateViewController");
};

} // namespace qv
