/*
 * Fetches the first page of duels, the team summary and the player's federation and club, and
 * keeps each answer in the session. Each call captures a guarded reference to the session, tested
 * before anything is stored, while the caller's completion runs whether or not the session is
 * still there.
 */
#include "session/QVCore.h"

#include "calls/ClubService.h"
#include "calls/TeamService.h"
#include "calls/TournamentService.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"

namespace qv {

void QVCore::getDuels(std::function<void(const DuelSummaryPtr&)> completion) {
    const Ref self(this);
    TournamentService(*m_coreServer)
        .getDuelsWithFriends(false, 0, 50,
                             [self, completion](const DuelSummaryPtr& summary, const ErrorPtr&) {
                                 // A failure keeps the held list, still dirty: the next visit asks again.
                                 if (self && summary) {
                                     // Stored before the post, so an observer that reads the list
                                     // on this notification finds the new one.
                                     self->summaries().setDuels(summary);
                                     NotificationCenter::defaultCenter().post(kDuelsListChanged);
                                 }
                                 if (completion)
                                     completion(summary);
                             });
}

void QVCore::getTeamSummary(std::function<void(const TeamChampionshipDataPtr&, const ErrorPtr&)> completion) {
    const Ref self(this);
    TeamService(*m_coreServer)
        .getTeamSummary([self, completion](const TeamChampionshipDataPtr& data, const ErrorPtr& error) {
            // Stored whatever the error says: a null answer clears the team data held before.
            if (self)
                self->m_teamData = data;
            if (completion)
                completion(data, error);
        });
}

void QVCore::getFederationAndClubForPlayer(
    std::function<void(const FederationPtr&, const ClubPtr&, const ErrorPtr&)> completion) {
    const Ref self(this);
    ClubService(*m_coreServer)
        .getFederationAndClubForPlayer(
            [self, completion](const FederationPtr& federation, const ClubPtr& club, const ErrorPtr& error) {
                // Both are replaced together, even by null, so the pair set here comes from one
                // answer.
                if (self) {
                    self->m_federation = federation;
                    self->m_club = club;
                }
                if (completion)
                    completion(federation, club, error);
            });
}

} // namespace qv
