#pragma once

#include "core/GameServer.h"
#include "services/LocalTeamChampionship.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace qv::local {

class GameServer;
class LocalServerState;

// The team championship of the local server: a calendar (the current month, started, its tours),
// generated teams of generated players spread over the six divisions and a few without one, and
// which team each account plays in, kept with the account. Accounts start without a team. The
// teams players found, the captains' changes, new descriptions and dissolved teams are kept in the
// state's data; the generated teams are made anew on each start. A founded team enters the lowest
// division once it has as many members as a team fields starters, and stands there by the games its
// members play (LocalTeamChampionship.cpp).
class LocalTeamStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kTeamsPerDivision = 40;
    static constexpr int kTeamsWithoutDivision = 10;
    static constexpr int kTours = 4;
    static constexpr int kStarters = 4;
    static constexpr int kMaxPlayers = 6;
    static constexpr int kListedPeriods = 3;
    // The teams a player founded that still last (handed over to another captain or not): a further
    // one is refused.
    static constexpr qsizetype kMaxFounded = 10;

    LocalTeamStore(GameServer& server, LocalServerState& state, QObject* parent = nullptr);

    // Team IDs are "T1" to "T250".
    static QString teamID(int number) { return QStringLiteral("T%1").arg(number); }
    int teamCount() const { return int(m_teams.size()); }

    // What the hooks of the tests set up for an account: its place in a team.
    struct Membership {
        QString teamID;
        bool captain = false;
        bool substitute = false;
        // The team's division ("D01".."D06", or "DNO" for none) in place of the generated one.
        std::optional<QString> division = std::nullopt;
        // The team's size with the player, in place of the generated one (1 to kMaxPlayers).
        std::optional<int> members = std::nullopt;
    };
    // Puts the player in the team (or takes the player out with no team), in the team's chat room
    // too, and tells the player's sessions with a TEAM event. False for an unknown team or player,
    // a division that is not one, or a size out of range.
    bool setMembership(qint64 playerID, const std::optional<Membership>& membership);
    // A member of the team (its generated captain) writes in the team's room; the room's
    // members hear it as a CHAT_MESSAGE and, through a TEAM event, in their summary's count.
    // False when the team has no room yet (no account joined it).
    bool postTeamMessage(const QString& teamID, const QString& body);
    static QString chatroomID(const QString& teamID) { return QStringLiteral("team-") + teamID; }
    // Invitations waiting for the player (or requests for a captain's team); the player is told.
    void setRequestCount(qint64 playerID, int count);
    int requestCount(qint64 playerID) const { return m_requests.value(playerID); }
    // Before the start the summary says not started; each change is sent as a TEAM event.
    void setChampionshipStarted(bool started);

    // While the period changes every team call is refused as the real service does.
    void setChangingPeriod(bool changing);
    // The current tour ends that many seconds from now; the members are told.
    void setTourEndsIn(qint64 seconds);

    // The player's book lists the tours he played in a team: a starter's newest is the current tour
    // of his team in the championship, open; a tour that ended is finished. A player never in a
    // team has none.
    void ensureTour(qint64 playerID);

    // Why the team's "playTournament" is refused to the caller, when it is: only a starter of a team
    // in a division plays, while the championship runs and the period is not changing.
    std::optional<ScriptedAnswer> playRefusal(const RecordedRequest& request) const;

    QJsonObject summaryFor(qint64 playerID) const;
    // The tour open now: a week each from the 1st, the fourth to the month's end.
    int currentTourID() const;
    // None for an unknown team.
    std::optional<QJsonObject> team(const QString& teamID) const;
    // A member's tour of the current period ("players" entry of the team): an account's from its
    // games, a robot's once the tour is over if its team was in the championship and the robot
    // among the tour's starters.
    teamChampionship::MemberTour memberTour(const QJsonObject& team, const QJsonObject& player,
                                            qint64 tourID) const;
    // A row of the player's team tour archives with the player's result, rank among the team and
    // points once a deal of the tour is played.
    QJsonObject withTourResult(qint64 playerID, QJsonObject row) const;
    // Whether a tour's archive is the player's: one he played a deal of, or the current one while
    // he is a starter who has it to play. A substitute's tours are only those he played.
    bool isTourOf(qint64 playerID, const QJsonObject& row) const;
    // The first tour of the current period the team plays: the one it entered the division in.
    qint64 firstTour(const QJsonObject& team) const;
    // A founded team's points in a tour of the current period, from its members' tours.
    qint64 foundedTourPoints(const QJsonObject& team, qint64 tourID) const;
    // The team the player plays in, none without one.
    std::optional<QString> teamOf(qint64 playerID) const;
    // A robot a team has or had among its members, as its team lists him; none for anybody else.
    std::optional<QJsonObject> robotMember(qint64 playerID) const;
    // The teams, not dissolved, whose own list names the player (an account's membership aside).
    QStringList teamsListing(qint64 playerID) const;
    // The team keys of the player's record ("teamID", "teamName", "teamDivision", "teamRank",
    // "teamNbTeams"); empty without a team.
    QJsonObject profileFields(qint64 playerID) const;
    // Every team, in the order of their numbers.
    QStringList teamIDs() const;
    // The teams in a division.
    int championshipTeams() const;
    // The players who started the tour for the team, one in each group; none before the team
    // entered the championship or for a tour still to come.
    QJsonArray tourStarters(const QJsonObject& team, qint64 tourID) const;
    // The current period's ID ("yyyyMM") and the earlier ones the summary lists.
    QString currentPeriodID() const { return m_month.toString(QStringLiteral("yyyyMM")); }
    QStringList listedPeriodIDs() const;
    // The periods the player's summary lists as having rankings, as they happened.
    QStringList periodsFor(qint64 playerID) const;
    bool changingPeriod() const { return m_changingPeriod; }

    // A team founded by a player: no generated members, no division. Answers its ID, never one
    // given before.
    QString addTeam(const QString& name, const QString& description, const QString& countryCode,
                    qint64 founderID);
    bool isFounded(const QString& teamID) const;
    // The teams the player founded that still last.
    qsizetype foundedBy(qint64 playerID) const;
    // A member without an account (a robot) joins a founded team; false for any other team, a full
    // one or a player already in it.
    bool addMember(const QString& teamID, const QJsonObject& player, bool substitute);
    // Case apart, as the service compares names.
    bool nameTaken(const QString& name) const;
    bool setDescription(const QString& teamID, const QString& description);
    // A captain's changes to the members, generated ones too. Each false for an unknown team or
    // a player not in it; the members hear a TEAM event.
    bool setSubstitutes(const QString& teamID, const QHash<qint64, bool>& substitute);
    bool removeMember(const QString& teamID, qint64 playerID);
    bool setCaptain(const QString& teamID, qint64 playerID);
    // The members leave and the team is gone; a founded one with its room and what was kept of it.
    bool dissolve(const QString& teamID);
    // A member playing the current tour keeps the composition as it is.
    void setPlaying(qint64 playerID, bool playing);
    bool playing(qint64 playerID) const { return m_playing.contains(playerID); }
    // Every member's sessions hear a TEAM event.
    void notifyMembers(const QString& teamID) { notifyTeam(teamID); }

Q_SIGNALS:
    // An account joined or left a team, or a team's captain changed.
    void membersChanged();
    void teamFounded(const QString& teamID);
    void teamDissolved(const QString& teamID);

private:
    // A robot's record as the first team listing him keeps it, and that team.
    struct RobotEntry {
        QString teamID;
        QJsonObject record;
    };
    std::optional<RobotEntry> robotEntry(qint64 playerID) const;
    void assignGroups(QJsonArray& players) const;
    // Whether the player was among the team's starters at the tour's end; none for a team kept
    // before its starters were noted.
    std::optional<bool> startedTour(const QJsonObject& team, qint64 playerID, qint64 tourID) const;
    // A founded team in a division notes its starters for the current tour.
    void noteStarters(const QString& teamID);
    void generate();
    void load();
    void save();
    QJsonObject calendarPeriod() const;
    QJsonObject currentTour(qint64 playerID) const;
    QDateTime tourStart(int tourID) const;
    void installRoutes();
    ScriptedAnswer leaveTeam(qint64 playerID);
    std::optional<Membership> membershipOf(qint64 playerID) const;
    const QJsonObject* generated(const QString& teamID) const;
    void applyOverrides(QJsonObject& team, QJsonArray& players, const Membership& membership) const;
    // The account's place in the team's room follows its membership.
    void syncChatroom(qint64 playerID, const std::optional<QString>& left,
                      const std::optional<Membership>& joined);
    void notifyAll();
    void notifyTeam(const QString& teamID);
    // A founded team with the starters a team fields enters the championship's lowest division.
    void enterDivision(const QString& teamID);
    // The team as team() answers it, but a founded team's rank.
    std::optional<QJsonObject> assemble(const QString& teamID) const;
    qsizetype indexOf(const QString& teamID) const;

    GameServer& m_server;
    LocalServerState& m_state;
    QList<QJsonObject> m_teams;
    // The generated teams come first; those after them were founded by players.
    qsizetype m_generated = 0;
    // The number of the latest team founded: a dissolved team's ID is never given again.
    int m_lastTeam = 0;
    QDate m_month;
    bool m_started = true;
    bool m_changingPeriod = false;
    std::optional<QDateTime> m_tourEnd;
    QHash<qint64, int> m_requests;
    struct Edits {
        QSet<qint64> removed;
        QHash<qint64, bool> substitute;
        std::optional<qint64> captain;
    };
    QHash<QString, Edits> m_edits;
    QSet<QString> m_dissolved;
    QSet<qint64> m_playing;
};

} // namespace qv::local
