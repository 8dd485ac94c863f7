#pragma once

#include "records/FederalTournament.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// Which federation tournament the result screen registers the player for after a finished one.
class FederalRegistrationChoice {
public:
    enum class Action { none, backToFederation, registerFor };
    struct Choice {
        Action action = Action::none;
        FederalTournamentPtr tournament;
    };

    FederalRegistrationChoice() = delete;

    // The shown tournament and statuses 0, 3 and 4 are skipped; the first one already registered
    // sends back; else the first that can still be finished (more than nbDeals × 120 s left on the
    // server's clock: now moved by the server offset, in seconds) is registered for.
    static Choice choose(const QList<FederalTournamentPtr>& tournaments,
                         const std::optional<QString>& shownTournamentID, const QDateTime& now,
                         double serverTimeOffset);
    static constexpr qint64 kSecondsPerDeal = 120;
};

} // namespace qv
