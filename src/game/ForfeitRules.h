#pragma once

#include "records/AuthorComments.h"
#include "records/Tournament.h"

#include <QString>

#include <memory>

namespace qv {

class SessionSummaries;
class PlayerStats;

// Who may give up or restart at a shared table, and what giving up a tournament counts.
class ForfeitRules {
public:
    ForfeitRules() = delete;

    enum class Seat { Allowed, DeclarerOnly, AdminOnly };

    // declarer -1 when there is no contract yet; partner is the user's partner seat.
    static Seat seatRule(bool hasContract, qint64 declarer, qint64 userSeat, qint64 partnerSeat,
                         bool userLeadsTable);
    // The message key of a refusal; empty when allowed.
    static QString refusalKey(Seat seat);

    // Deals the player leaves out: dealCount minus the deal's 1-based position. A deal the
    // tournament does not list adds nothing, nor does a lesson deal.
    static qint64 dealsLeftOut(qint64 category, qint64 dealCount, qint64 position);

    // The tournament's bookkeeping after a withdrawal, up to (not including) the table's own
    // end of deal. Answers true when the category wants `finishedDeal`.
    struct Withdrawal {
        Tournament* tournament = nullptr;
        QString dealID;
        std::shared_ptr<AuthorComments> author;
        SessionSummaries* summaries = nullptr;
        PlayerStats* stats = nullptr;
    };
    static bool applyTournamentWithdrawal(const Withdrawal& w, qint64* nbPlayedDeals);
};

} // namespace qv
