#pragma once

#include "records/Archives.h"
#include "records/TableTournament.h"
#include "server/Error.h"
#include "session/SessionAccess.h"
#include "session/SessionCaches.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class ConventionManager;

// The player's convention choice as a game start sends it.
struct ConventionFields {
    qint64 profile = 0;
    QString value;
    qint64 cardsProfile = 0;
    QString cardsValue;

    // The selected profiles; the value texts only while the free profile is selected.
    static ConventionFields fromManager(const ConventionManager& manager);
    // Lessons always play bidding profile 4 and card-play profile 1.
    static ConventionFields learning() { return {4, QString(), 1, QString()}; }
    // Starting a table's game: 0 in place of the profiles unless they are to be sent.
    ConventionFields forStartGame(bool sendConvention) const {
        return sendConvention ? *this : ConventionFields{0, value, 0, cardsValue};
    }
    friend bool operator==(const ConventionFields&, const ConventionFields&) = default;
};

// Every game mode starts its deal here: the mode's call with the player's conventions, then what the
// answer says is recorded on the session (replay allowed, badges due) before the caller opens the
// table. Also withdrawing from a tournament, the archives pages and the day tournaments.
class GameStarters {
public:
    using TableTournamentHandler = SessionAccess::TableTournamentHandler;
    using BoolHandler = std::function<void(bool ok, const ErrorPtr& error)>;
    using ArchivesHandler =
        std::function<void(const std::optional<Archives>& archives, const ErrorPtr& error)>;
    using TimezoneHandler =
        std::function<void(const std::optional<TimezoneTournaments::Lists>& lists, const ErrorPtr& error)>;

    static constexpr qint64 kWithdrawArchivesCount = 50;

    using ReplayHandler = std::function<void(const std::optional<TableTournament>& table, bool replayDisabled,
                                             const ErrorPtr& error)>;

    // The session and the storage behind the views must outlive this object.
    GameStarters(SessionAccess& session, ArchivesCache archives)
        : m_session(session)
        , m_archives(archives) {}

    void playSeriesTournament(TableTournamentHandler completion);
    void playTrainingTournamentWithType(qint64 type, TableTournamentHandler completion);
    void playDayTournament(const QString& tournamentID, TableTournamentHandler completion);
    void playCommentedDealsTournament(const QString& authorID, TableTournamentHandler completion);
    void playDuelTournament(const QString& tournamentID, TableTournamentHandler completion);
    void playElitesTournament(TableTournamentHandler completion);
    void playEasyTournament(TableTournamentHandler completion);
    void playTournamentFederation(const QString& federation, const QString& tournamentID,
                                  TableTournamentHandler completion);
    void playTeamTournament(TableTournamentHandler completion);
    void playPrivateTournament(const QString& tournamentID, const QString& password,
                               TableTournamentHandler completion);
    void playLearningTournament(const QString& chapterID, TableTournamentHandler completion);
    // Partner training: no conventions; the answer only sets whether replays are allowed.
    void playTournamentTwoPlayersTraining(qint64 challengeID, TableTournamentHandler completion);

    // The game of a table: the profiles are sent only when asked (0 otherwise), the values always.
    // Nothing is recorded on the session.
    void startGame(const QString& gameID, bool sendConvention, BoolHandler completion);
    // The deal comes back marked as a replay; the flag tells the table whether replays are off.
    void replay(const QString& dealID, qint64 category, bool skipBids, ReplayHandler completion);

    // Categories 1, 6 and 8 reload their first archives page afterwards, whatever the outcome.
    void withdrawOnTournament(const QString& tournamentID, qint64 category, BoolHandler completion);
    void getArchives(qint64 category, qint64 offset, qint64 numResult, const std::optional<QString>& authorID,
                     ArchivesHandler completion);
    void getTimeZoneTournaments(TimezoneTournaments store, TimezoneHandler completion);

    // The replay of a deal is disabled when the answer forbids replays, except in federation
    // tournaments and categories 9 and 22; never without an answer.
    static bool replayDisabled(const std::optional<TableTournament>& answer, qint64 category);
    // Federation tournament categories: 11, 13, 14, 17 to 21, 23 to 28, 30 and 31.
    static bool categoryIsFederalTournament(qint64 category);

private:
    // The completion of a starter, recording the answer on the session first.
    TableTournamentHandler adopting(TableTournamentHandler completion, bool partnerTraining) const;
    ConventionFields conventions() const;

    SessionAccess& m_session;
    ArchivesCache m_archives;
    // Completions that arrive after this object is gone record nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace qv
