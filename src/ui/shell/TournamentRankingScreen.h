#pragma once

#include "records/Tournament.h"

#include <QString>

namespace qv {

// The tournament ranking screen's opening properties, for the screens that open it by its
// ScreenFactory name (the deal result, the federation tournaments).
class TournamentRankingScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTournamentRankingViewController");

    virtual ~TournamentRankingScreen() = default;
    virtual void setTournament(const TournamentPtr& tournament) = 0;
    virtual void setCategoryID(qint64 categoryID) = 0;
};

} // namespace qv
