#pragma once

#include "records/PeriodResult.h"
#include "records/PlayerRequest.h"
#include "records/TableTournament.h"
#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamPlayer.h"
#include "records/TeamPlayerComposition.h"
#include "records/TeamRankingResult.h"
#include "records/TeamRequest.h"
#include "records/TeamSearchResult.h"
#include "records/TourResult.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The calls of the service "team": the championship summary, teams and their members, the team
// tour deal, results and rankings, join requests, invitations and searches.
//
// A light handle on a CoreServer (the shared one by default); it holds no state, so it may be made where
// needed and dropped while calls are outstanding. Every call goes through CoreServer::send: its completion
// runs later, on the main thread, at most once, and never when the session guard refuses the call. A record
// or list is none when its key is missing or malformed (a list with anything but objects is malformed as a
// whole; an empty list stays an empty list); the error is then the call's own, usually none.
class TeamService {
public:
    template <typename T> using RecordHandler = std::function<void(const T& record, const ErrorPtr& error)>;
    template <typename T>
    using ListHandler = std::function<void(const std::optional<QList<T>>& list, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;
    // A refused change is no error: false with the pseudos of the players that stop it.
    using CompositionHandler =
        std::function<void(bool result, const std::optional<QStringList>& listPseudo, const ErrorPtr& error)>;

    explicit TeamService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // ---- Championship and teams ----

    void getTeamSummary(RecordHandler<TeamChampionshipDataPtr> completion);
    void getTeam(const QString& teamID, RecordHandler<TeamPtr> completion);
    void createTeamWithName(const QString& name, const QString& description, BoolHandler completion);
    void updateTeam(const QString& description, BoolHandler completion);
    void deleteTeam(BoolHandler completion);
    void leaveTeam(BoolHandler completion);
    void changeCaptainWithPlayerID(qint64 playerID, BoolHandler completion);
    void removePlayerWithPlayerID(qint64 playerID, BoolHandler completion);
    // The whole new composition, one entry per member.
    void changeComposition(const QList<TeamPlayerComposition>& players, CompositionHandler completion);
    // Starts or resumes the deal of the current team tour.
    void playTeamTournamentWithConventionProfile(qint64 conventionProfile, const QString& conventionValue,
                                                 qint64 cardsConventionProfile,
                                                 const QString& cardsConventionValue,
                                                 RecordHandler<std::optional<TableTournament>> completion);
    void getTourResultWithTeamID(const QString& teamID, qint64 tourID, ListHandler<TourResultPtr> completion);
    // periodID: "yyyyMM" for a month period, "yyyyMMdd" for a day period.
    void getPeriodResultWithTeamID(const QString& teamID, const QString& periodID,
                                   ListHandler<PeriodResultPtr> completion);
    // tourID and group are sent only when given.
    void getTeamRanking(const QString& division, const QString& periodID, const std::optional<qint64>& tourID,
                        const std::optional<QString>& group, qint64 offset, qint64 nbMaxResult,
                        RecordHandler<TeamRankingResultPtr> completion);

    // ---- Requests and searches ----

    // An absent country code is sent as "".
    void listTeamsWithSearch(const QString& search, qint64 offset, qint64 nbMax, bool searchMode,
                             const std::optional<QString>& countryCode,
                             RecordHandler<TeamSearchResultPtr> completion);
    // friendsOnly travels as "friend"; an absent country code is sent as "".
    void searchPlayerWithSearch(const QString& search, bool friendsOnly,
                                const std::optional<QString>& countryCode,
                                ListHandler<TeamPlayerPtr> completion);
    void listRequestsForTeam(ListHandler<TeamRequestPtr> completion);
    void listRequestsForPlayer(ListHandler<PlayerRequestPtr> completion);
    // Asks a team to take the player in; answers the new request.
    void sendRequestToTeamWithTeamID(const QString& teamID, RecordHandler<TeamRequestPtr> completion);
    // The captain invites a player; answers the new invitation.
    void sendRequestToPlayerWithPlayerID(qint64 playerID, RecordHandler<PlayerRequestPtr> completion);
    void answerRequestWithRequestID(const QString& requestID, bool accept, BoolHandler completion);
    void cancelRequestWithRequestID(const QString& requestID, BoolHandler completion);

private:
    // The calls without fields send no body at all.
    void sendTeamRequestWithoutParameters(const QString& endPoint, Completion reader);

    CoreServer& m_server;
};

} // namespace qv
