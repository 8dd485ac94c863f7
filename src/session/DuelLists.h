#pragma once

#include "model/Deal.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/Tournament.h"

#include <QDateTime>

#include <optional>

namespace qv {

// The session's two pages of the duel list (all opponents, friends only), kept up to date with
// the histories the server returns, and the badge counts read from them: a view on the session's
// two fields. Main thread only.
class DuelLists {
public:
    DuelLists(DuelSummaryPtr& duels, DuelSummaryPtr& duelsFriends)
        : m_duels(&duels)
        , m_duelsFriends(&duelsFriends) {}

    struct Badges {
        qint64 duels = 0;
        qint64 invitations = 0;
        qint64 resetRequests = 0;
    };

    const DuelSummaryPtr& duels() const { return *m_duels; }
    const DuelSummaryPtr& duelsFriends() const { return *m_duelsFriends; }

    // Replaces the opponent's row in each page that has one (posting kDuelHistoryChangedForPlayer
    // for each), marks both pages dirty and posts kDuelsListChanged.
    void updateDuelHistory(const DuelHistoryPtr& history);
    void removeDuelHistory(qint64 playerID);
    void markDirty();

    // 1 for a duel to play, 1 for an invitation received, 1 for a pending reset request, over the
    // rows of that opponent.
    qint64 getDuelsBadgeForPlayerID(qint64 playerID) const;
    Badges getDuelsBadges() const;

    // Both pages are dirty once the last deal of the tournament has been played.
    void finishedDeal(const DealPtr& deal, const TournamentPtr& tournament);

private:
    DuelSummaryPtr* m_duels;
    DuelSummaryPtr* m_duelsFriends;
};

// The end of the running match-making search, as the session keeps it.
class MatchMaking {
public:
    explicit MatchMaking(std::optional<QDateTime>& expirationDate)
        : m_expirationDate(&expirationDate) {}

    const std::optional<QDateTime>& expirationDate() const { return *m_expirationDate; }
    // The answer of the switch: the date answered, none when the call failed, and none once
    // switched off successfully. Posts kMatchMakingStatusChanged.
    void switched(bool enabled, const std::optional<QDateTime>& answeredDate, bool succeeded);
    // Clears the date and posts kMatchMakingStatusChanged.
    void reset();

private:
    std::optional<QDateTime>* m_expirationDate;
};

} // namespace qv
