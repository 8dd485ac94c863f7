#pragma once

#include "services/LocalChatRoomRoutes.h"
#include "services/LocalResultRoutes.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::local {

class GameServer;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

// The private tournaments of the local server: about 150 settings by generated owners, each with
// its current run (running, starting within a day, later, ended; public or behind a password kept
// only as a salted hash), and what each account keeps of them in its record (the favourites it
// chose, the runs it was let into and those it began). The runs made
// after the generated ones are kept in the state's data, so that they outlive a restart; the
// generated ones are made anew on each start. A run's chat rooms are made with it: its owner is in
// them and moderates; a player joins them when he starts playing it.
class LocalPrivateStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kGenerated = 150;
    static constexpr int kBookRuns = 12;
    static constexpr int kPerPlayer = 5;
    // A name's and a description's sizes in UTF-16 units, beside their characters.
    static constexpr qsizetype kMaxNameSize = 256;
    static constexpr qsizetype kMaxDescriptionSize = 2048;

    LocalPrivateStore(GameServer& server, LocalServerState& state);

    // What a test sets up: one more tournament and its run.
    struct RunSpec {
        QString name = QString();
        qint64 startsInSecs = 0;
        qint64 durationMinutes = 60;
        QString accessRule = QStringLiteral("public");
        QString password = QString();
        qint64 rankingType = 2;
        qint64 nbDeals = 8;
        // 0: a generated owner.
        qint64 ownerID = 0;
        QString ownerPseudo = QString();
        // Messages the owner wrote in the run's general room.
        qint64 nbUnreadMessages = 0;
        QString recurrence = QStringLiteral("once");
        // The number of a run whose settings the new run shares (its next run); 0 for new settings.
        int sameSettingsAs = 0;
    };
    // The new run's id ("P" + number); its settings are "S" + the same number unless it shares them.
    QString addRun(const RunSpec& spec);
    // False for unknown settings or for the player's own.
    bool setFavorite(qint64 playerID, const QString& propertiesID, bool favorite);
    bool isFavorite(qint64 playerID, const QString& propertiesID) const;
    // Whether the password lets a player who was not let in yet into the run.
    bool passwordOpens(const QString& tournamentID, const QString& password);
    // A generated run's password, random for each data file (tests).
    std::optional<QString> generatedPassword(const QString& tournamentID);
    // Why the caller may not play the run now, when so: unknown, not started or ended runs are not
    // available; a run behind a password needs it granted first; a run whose every deal the caller
    // has played is finished for him.
    std::optional<ScriptedAnswer> playRefusal(const RecordedRequest& request);
    // Whether the run is public, the player's own or one he was let into; false for an unknown run.
    bool isOpenTo(const QString& tournamentID, qint64 playerID);
    // The deals of the run, as its settings give them; none for an unknown run.
    std::optional<qint64> dealCount(const QString& tournamentID);
    // The scoring of the run's deals, results and ranking, as its settings give it (1 match points,
    // 2 IMP); none for an unknown run.
    std::optional<qint64> resultType(const QString& tournamentID);
    // How the player belongs in the run's rooms: its owner moderates them, a player who started it
    // takes part; none otherwise.
    std::optional<LocalChatRoomRoutes::Access> roomAccess(const QString& tournamentID, qint64 playerID);
    // Whether the player entered the run, as its page tells him (its owner too); nothing for no run.
    std::optional<bool> hasEntered(const QString& tournamentID, qint64 playerID);
    std::optional<QString> nameOf(const QString& tournamentID);
    // The caller starts playing the run: he joins its rooms.
    void noteStart(const RecordedRequest& request);
    // The player's archive rows of private runs, newest first: the rows of his book and every run
    // he began, a run he played there with his place, result and field as its ranking shows them.
    QJsonArray archivesFor(qint64 playerID, const QJsonArray& book);
    // Unread messages of the run's rooms for the player.
    qint64 unreadMessages(const QString& tournamentID, qint64 playerID);

    static QString runID(int number) { return QStringLiteral("P%1").arg(number); }
    // The deal count and scoring of generated run n.
    static qint64 generatedDeals(int n) { return 3 + (n * 7) % 38; }
    static qint64 generatedRankingType(int n) { return 1 + n % 2; }
    static QString propertiesID(int number) { return QStringLiteral("S%1").arg(number); }

private:
    struct Run {
        int number = 0;
        // The number of the settings ("S" + it) the run belongs to.
        int settings = 0;
        QString name = QString();
        QString description;
        qint64 nbDeals = 8;
        qint64 rankingType = 2;
        qint64 duration = 60;
        QString recurrence;
        QString accessRule;
        QString salt;
        QString passwordHash;
        // A hash of older data files, replaced at the next right password.
        bool oldHash = false;
        // Generated runs: the data file's own password.
        QString generatedPassword;
        QDateTime propertiesStart;
        QDateTime start;
        QDateTime end;
        qint64 ownerID = 0;
        QString ownerPseudo = QString();
        QString ownerCountry;
        qint64 nbPlayersFavorite = 0;
        qint64 nbFriendsFavorite = 0;
        qint64 nbPlayers = 0;
        qint64 nbFriends = 0;
    };

    ScriptedAnswer summary(const RecordedRequest& request);
    ScriptedAnswer get(const RecordedRequest& request);
    ScriptedAnswer favorite(const RecordedRequest& request);
    ScriptedAnswer create(const RecordedRequest& request);
    ScriptedAnswer list(const RecordedRequest& request);
    ScriptedAnswer ownProperties(const RecordedRequest& request);
    ScriptedAnswer remove(const RecordedRequest& request);
    ScriptedAnswer changePassword(const RecordedRequest& request);

    void generate();
    // The kept runs are read from the state once, on first use (the data file is opened after the
    // store is made), and written back after each change.
    void load();
    void save();
    // What the state holds again, once it went back to its last commit: a run it refused goes.
    void reload();
    // Into the state's book, written with its next commit.
    void keep();
    static QJsonObject toJson(const Run& run);
    static Run fromJson(const QJsonObject& json);
    const Run* runByID(const QString& tournamentID) const;
    const Run* runByProperties(const QString& propertiesID) const;
    // The account's own part; nothing before it chooses.
    QJsonObject keptBy(qint64 playerID);
    QJsonObject runFor(const Run& run, qint64 playerID);
    bool isOpenTo(const Run& run, qint64 playerID);
    // The settings as the player sees them: his friends among those who hold them as favourite.
    QJsonObject propertiesOf(const Run& run, qint64 playerID);
    // The first run of each settings the player owns, in creation order.
    QList<const Run*> ownSettings(qint64 playerID) const;
    // Settings the caller may change: unknown ones and another's are refused.
    std::optional<ScriptedAnswer> ownerRefusal(const QString& propertiesID, qint64 playerID) const;
    // What the local tables have finished of the run: the caller's deals in order of play and how
    // many accounts played there.
    struct Progress {
        QStringList playedDeals;
        qint64 localPlayers = 0;
        // Everyone who entered the run, a deal finished there or not, and the player's friends
        // among them.
        qint64 entrants = 0;
        qint64 entrantFriends = 0;
        // The player's place in the run's ranking.
        LocalResultRoutes::Standing own;
    };
    Progress progressOf(const Run& run, qint64 playerID) const;
    // From the first deal dealt to the player in this run, finished or not.
    bool hasStarted(const Run& run, qint64 playerID);
    bool checkPassword(const Run& run, const QString& password);
    struct Attempts {
        int failures = 0;
        QDateTime lockedUntil;
    };
    // Wrong passwords by account and run, and by run whatever the account.
    QHash<QPair<qint64, int>, Attempts> m_attempts;
    QHash<int, Attempts> m_runAttempts;
    static constexpr int kRunAttemptsFactor = 4;
    // The run's rooms, with its owner in them when he has an account.
    void openRooms(const Run& run);
    // A removed run's rooms go unless another player than its owner joined them.
    void closeRooms(const Run& run);

    LocalServerState& m_state;
    QList<Run> m_runs;
    QDateTime m_origin;
    int m_lastNumber = 0;
    bool m_loaded = false;
    bool m_reloading = false;
};

} // namespace qv::local
