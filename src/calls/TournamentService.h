#pragma once

#include "records/AuthorComments.h"
#include "records/CreateChallengeResult.h"
#include "records/DealComment.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/FederalTournament.h"
#include "records/PEData.h"
#include "records/PrivateTournament.h"
#include "records/PrivateTournamentData.h"
#include "records/PrivateTournamentProperties.h"
#include "records/PrivateTournamentsData.h"
#include "records/TableTournament.h"
#include "records/Tournament.h"
#include "records/TournamentBadges.h"
#include "records/TournamentDuelResult.h"
#include "server/CoreServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The calls of the game server's "tournament" service: starting and leaving games, duels and
// partner-training challenges, commented deals and lessons, day tournaments, badges, federations
// and private tournaments.
//
// Each service family has its own class in src/server named <Service>Service, made on demand over
// a CoreServer (the shared one by default) and holding no state: `TournamentService().getDuel...`.
//
// Every operation sends one request and calls its handler once, later, on the main thread. A call
// refused by the session guard (no session id) never completes, so callers must not wait on it.
// Answers are read leniently: a missing key or a value of another type gives an empty result with
// no error; callers treat "neither record nor error" as a failure.
class TournamentService {
public:
    using BoolHandler = std::function<void(bool ok, const ErrorPtr& error)>;
    using DateHandler = std::function<void(const std::optional<QDateTime>& date, const ErrorPtr& error)>;
    using TableTournamentHandler =
        std::function<void(const std::optional<TableTournament>& table, const ErrorPtr& error)>;
    using DuelHistoryHandler = std::function<void(const DuelHistoryPtr& history, const ErrorPtr& error)>;
    using DuelHistoryResultsHandler = std::function<void(
        const DuelHistoryPtr& history, const std::optional<QList<TournamentDuelResultPtr>>& results,
        const ErrorPtr& error)>;
    using DuelHandler = std::function<void(const DuelPtr& duel, const ErrorPtr& error)>;
    using DuelSummaryHandler = std::function<void(const DuelSummaryPtr& summary, const ErrorPtr& error)>;
    using CreateChallengeHandler =
        std::function<void(const std::optional<CreateChallengeResult>& result, const ErrorPtr& error)>;
    using AuthorsHandler =
        std::function<void(const std::optional<QList<AuthorCommentsPtr>>& authors, const ErrorPtr& error)>;
    using DealCommentHandler = std::function<void(const DealCommentPtr& comment, const ErrorPtr& error)>;
    // Outer index: ranking type; inner index: time zone; both as the server sent them.
    using TimezoneTournamentsHandler =
        std::function<void(const std::optional<QList<QList<TournamentPtr>>>& lists, const ErrorPtr& error)>;
    using TournamentBadgesHandler =
        std::function<void(const std::optional<TournamentBadges>& badges, const ErrorPtr& error)>;
    using PEDataHandler = std::function<void(const PEDataPtr& summary, const ErrorPtr& error)>;
    using RegistrationHandler =
        std::function<void(bool registered, qint64 nbPlayersRegistered, const ErrorPtr& error)>;
    using FederalTournamentHandler =
        std::function<void(const FederalTournamentPtr& tournament, const ErrorPtr& error)>;
    using PrivateTournamentsDataHandler =
        std::function<void(const PrivateTournamentsDataPtr& summary, const ErrorPtr& error)>;
    using PrivateTournamentHandler =
        std::function<void(const PrivateTournamentPtr& tournament, const ErrorPtr& error)>;
    using PrivateTournamentDataHandler =
        std::function<void(const PrivateTournamentDataPtr& data, const ErrorPtr& error)>;
    using PrivateTournamentListHandler =
        std::function<void(const std::optional<QList<PrivateTournamentPtr>>& tournaments, qint64 offset,
                           qint64 totalSize, const ErrorPtr& error)>;
    using PropertiesListHandler = std::function<void(
        const std::optional<QList<PrivateTournamentPropertiesPtr>>& properties, const ErrorPtr& error)>;

    explicit TournamentService(CoreServer& core = CoreServer::shared());

    // --- Starting and leaving games ---
    // Every start but partner training sends the player's four convention values after the call's own
    // keys; the value strings are empty unless the free profile of that mode is selected.

    void playTournamentSerie2WithConventionProfile(qint64 conventionProfile, const QString& conventionValue,
                                                   qint64 cardsConventionProfile,
                                                   const QString& cardsConventionValue,
                                                   TableTournamentHandler handler);
    // Free training.
    void playTrainingTournamentWithConventionProfile(qint64 conventionProfile, const QString& conventionValue,
                                                     qint64 cardsConventionProfile,
                                                     const QString& cardsConventionValue, qint64 resultType,
                                                     TableTournamentHandler handler);
    // A day tournament.
    void playTournamentTimezoneWithTournamentID(const QString& tournamentID, qint64 conventionProfile,
                                                const QString& conventionValue, qint64 cardsConventionProfile,
                                                const QString& cardsConventionValue,
                                                TableTournamentHandler handler);
    void playTournamentDuel(const QString& tournamentID, qint64 conventionProfile,
                            const QString& conventionValue, qint64 cardsConventionProfile,
                            const QString& cardsConventionValue, TableTournamentHandler handler);
    // An accepted partner-training challenge; no conventions.
    void playTournamentTrainingPartner(qint64 challengeID, TableTournamentHandler handler);
    void playTournamentCommentedWithAuthorID(const QString& authorID, qint64 conventionProfile,
                                             const QString& conventionValue, qint64 cardsConventionProfile,
                                             const QString& cardsConventionValue,
                                             TableTournamentHandler handler);
    void playElitesTournamentWithConventionProfile(qint64 conventionProfile, const QString& conventionValue,
                                                   qint64 cardsConventionProfile,
                                                   const QString& cardsConventionValue,
                                                   TableTournamentHandler handler);
    void playEasyTournamentWithConventionProfile(qint64 conventionProfile, const QString& conventionValue,
                                                 qint64 cardsConventionProfile,
                                                 const QString& cardsConventionValue,
                                                 TableTournamentHandler handler);
    // The federation by its short name ("FFB").
    void playTournamentFederationWithFederation(const QString& federation, const QString& tournamentID,
                                                qint64 conventionProfile, const QString& conventionValue,
                                                qint64 cardsConventionProfile,
                                                const QString& cardsConventionValue,
                                                TableTournamentHandler handler);
    // The password is always sent, empty when the caller has none.
    void playPrivateTournamentWithTournamentID(const QString& tournamentID, const QString& password,
                                               qint64 conventionProfile, const QString& conventionValue,
                                               qint64 cardsConventionProfile,
                                               const QString& cardsConventionValue,
                                               TableTournamentHandler handler);
    // A lesson's practice deal; the caller passes the lesson's fixed conventions.
    void playLearningTournamentWithChapterID(const QString& chapterID, qint64 conventionProfile,
                                             const QString& conventionValue, qint64 cardsConventionProfile,
                                             const QString& cardsConventionValue,
                                             TableTournamentHandler handler);
    // Success whenever the server answered.
    void leaveTournament(const QString& tournamentID, qint64 categoryID, BoolHandler handler);

    // --- Duels, challenges and match making ---

    // The results list is read only when the duel record came.
    void getDuelHistoryWithPlayerDuelID(const QString& playerDuelID, DuelHistoryResultsHandler handler);
    void resetDuelHistoryWithDuelID(const QString& duelID, DuelHistoryHandler handler);
    void getDuelWithTournamentID(const QString& tournamentID, DuelHandler handler);
    void answerDuelResetWithDuelID(const QString& duelID, bool answer, DuelHistoryHandler handler);
    void answerDuelRequestWithDuelID(const QString& duelID, bool answer, DuelHistoryHandler handler);
    void requestDuelWithPlayerID(qint64 playerID, DuelHistoryHandler handler);
    // `settings` is the deal criteria as JSON text; it travels as a string.
    void createChallengeWithCategoryID(qint64 categoryID, qint64 partnerID, const QString& settings,
                                       CreateChallengeHandler handler);
    void setChallengeResponseWithChallengeID(qint64 challengeID, bool response, BoolHandler handler);
    // The summary's isFriends is the `friends` asked for.
    void getDuelsWithFriends(bool friends, qint64 offset, qint64 nbMax, DuelSummaryHandler handler);
    void removePlayerFromDuelListWithPlayerID(qint64 playerID, BoolHandler handler);
    // Answers the end of the search.
    void setMatchMakingEnabledWithEnabled(bool enabled, DateHandler handler);

    // --- Commented deals and lessons ---

    void listAuthorComments(AuthorsHandler handler);
    void getDealCommentedWithDealID(const QString& dealID, DealCommentHandler handler);
    void getLearningDealCommentedWithDealID(const QString& dealID, DealCommentHandler handler);
    // kb: the course book code.
    void setLearningProgressionWithStatus(qint64 status, const QString& kb, qint64 chapter, qint64 deal,
                                          BoolHandler handler);

    // --- Day tournaments, badges and federations (federations by short name) ---

    void getTimezoneTournaments(TimezoneTournamentsHandler handler);
    void getTournamentBadges(TournamentBadgesHandler handler);
    void getFederationSummary(const QString& federation, PEDataHandler handler);
    // An empty licence erases the membership number.
    void setFederationSettingsWithLicence(const QString& licence, const QString& federation,
                                          BoolHandler handler);
    // `registerPlayer` false cancels the registration; the count is the one after the change.
    void registerTournamentFederationWithFederation(const QString& federation, const QString& tourID,
                                                    bool registerPlayer, RegistrationHandler handler);
    void getInstantTournamentWithFederation(const QString& federation, FederalTournamentHandler handler);

    // --- Private tournaments ---

    void getPrivateTournamentSummaryWithNbMaxTournaments(qint64 nbMaxTournaments,
                                                         PrivateTournamentsDataHandler handler);
    void createPrivateTournamentPropertiesWithProperties(const PrivateTournamentProperties& properties,
                                                         PrivateTournamentHandler handler);
    void removePrivateTournamentPropertiesWithPropertiesID(const QString& propertiesID, BoolHandler handler);
    void changePasswordPrivateTournamentWithPropertiesID(const QString& propertiesID,
                                                         const QString& newPassword, BoolHandler handler);
    // A criterion not chosen is an empty text, or 0 for the ranking type.
    void listPrivateTournamentsWithSearch(const QString& search, const QString& nbDeals, qint64 rankingType,
                                          const QString& accessRule, const QString& countryCode,
                                          qint64 offset, qint64 nbMax, bool favorite,
                                          PrivateTournamentListHandler handler);
    // The player's own settings.
    void getPlayerPrivateTournaments(PropertiesListHandler handler);
    void setPrivateTournamentFavoriteWithPropertiesID(const QString& propertiesID, bool favorite,
                                                      BoolHandler handler);
    // The archives open a tournament with an empty password.
    void getPrivateTournamentWithTournamentID(const QString& tournamentID, const QString& password,
                                              PrivateTournamentDataHandler handler);

    // --- Readers of the answers that take more than one key ---

    static void readDuelHistory(const Answer& answer, const ErrorPtr& error,
                                const DuelHistoryHandler& handler);
    static void readDuelHistoryWithResults(const Answer& answer, const ErrorPtr& error,
                                           const DuelHistoryResultsHandler& handler);
    static void readDealComment(const Answer& answer, const ErrorPtr& error,
                                const DealCommentHandler& handler);
    static void readTimezoneTournaments(const Answer& answer, const ErrorPtr& error,
                                        const TimezoneTournamentsHandler& handler);
    static void readRegistration(const Answer& answer, const ErrorPtr& error,
                                 const RegistrationHandler& handler);
    static void readPrivateTournamentList(const Answer& answer, const ErrorPtr& error,
                                          const PrivateTournamentListHandler& handler);

private:
    template <typename H, typename A>
    void call(const QString& endPoint, std::optional<QJsonObject> parameters, H handler, A adapter);

    QPointer<CoreServer> m_core;
};

} // namespace qv
