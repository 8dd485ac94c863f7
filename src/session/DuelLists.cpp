/*
 * Keeps two duel lists up to date, counts badges from the rows of duels(), and tells the screens
 * through notifications. Either list may be absent, so each use checks for it first. An updated
 * history goes into the lists, then both are marked dirty, and kDuelsListChanged is posted last.
 * MatchMaking stores an expiration date and announces its changes in the same way.
 */
#include "session/DuelLists.h"

#include "platform/NotificationCenter.h"
#include "session/SessionNotifications.h"

namespace qv {

void DuelLists::updateDuelHistory(const DuelHistoryPtr& history) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The opponent's id tells a screen whose history changed.
    QVariantMap info;
    // Without a second player the map stays empty, and the notification carries no id.
    if (history && history->player2())
        info.insert(QStringLiteral("playerID"), history->player2()->playerID());
    if (duels() && duels()->updateDuelHistory(history))
        center.post(kDuelHistoryChangedForPlayer, nullptr, info);
    // Each list answers for itself, so a history updated in both is announced twice.
    if (duelsFriends() && duelsFriends()->updateDuelHistory(history))
        center.post(kDuelHistoryChangedForPlayer, nullptr, info);
    // The marks are set before the post, so an observer that checks them finds them in place.
    markDirty();
    center.post(kDuelsListChanged);
}

void DuelLists::removeDuelHistory(qint64 playerID) {
    if (duels())
        duels()->removeDuelHistory(playerID);
}

void DuelLists::markDirty() {
    if (duels())
        duels()->setDirty(true);
    if (duelsFriends())
        duelsFriends()->setDirty(true);
}

qint64 DuelLists::getDuelsBadgeForPlayerID(qint64 playerID) const {
    qint64 count = 0;
    if (!duels())
        return count;
    for (const DuelHistoryPtr& row : duels()->duelHistories()) {
        if (!row || !row->player2() || row->player2()->playerID() != playerID)
            continue;
        // A row has one status, so it adds at most 1 here or on the next line, but a reset request
        // counts on top: a row to play with a request adds 2.
        count += row->statusType() == DuelHistory::toPlay ? 1 : 0;
        count += row->statusType() == DuelHistory::challengeReceived ? 1 : 0;
        count += row->resetRequest() != 0 ? 1 : 0;
    }
    return count;
}

// Counts over all opponents and keeps the three kinds apart, whereas getDuelsBadgeForPlayerID sums
// them for one player.
DuelLists::Badges DuelLists::getDuelsBadges() const {
    Badges badges;
    if (!duels())
        return badges;
    for (const DuelHistoryPtr& row : duels()->duelHistories()) {
        if (!row)
            continue;
        badges.duels += row->statusType() == DuelHistory::toPlay ? 1 : 0;
        badges.invitations += row->statusType() == DuelHistory::challengeReceived ? 1 : 0;
        badges.resetRequests += row->resetRequest() != 0 ? 1 : 0;
    }
    return badges;
}

void DuelLists::finishedDeal(const DealPtr& deal, const TournamentPtr& tournament) {
    if (!deal || !tournament || !deal->dealID())
        return;
    const qint64 position = tournament->indexOfDeal(*deal->dealID());
    // Positions are matched against the count, so of 5 deals only position 5 marks the lists. The
    // test above 0 keeps a position of 0 from matching an empty tournament.
    if (position > 0 && position == tournament->dealCount())
        markDirty();
}

void MatchMaking::switched(bool enabled, const std::optional<QDateTime>& answeredDate, bool succeeded) {
    *m_expirationDate = answeredDate;
    // The answered date is stored even when the call failed; only a successful switch-off clears
    // it, whatever date came with the answer.
    if (succeeded && !enabled)
        m_expirationDate->reset();
    NotificationCenter::defaultCenter().post(kMatchMakingStatusChanged);
}

void MatchMaking::reset() {
    m_expirationDate->reset();
    NotificationCenter::defaultCenter().post(kMatchMakingStatusChanged);
}

} // namespace qv
