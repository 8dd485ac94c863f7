#pragma once

#include <QString>

namespace qv {

// The main rankings screen's opening properties, for the main screen's show operations.
class RankingsScreen {
public:
    static inline const QString kScreenClass = QStringLiteral("QVXRankingsViewController");

    virtual ~RankingsScreen() = default;
    virtual void setFederalTournamentsRanking(bool federation) = 0;
    virtual void setInitialTypeWithType(const QString& type) = 0;
    virtual void setInitialOptionsWithOptions(const QString& options) = 0;
};

} // namespace qv
