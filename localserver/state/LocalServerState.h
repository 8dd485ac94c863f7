#pragma once

#include "state/LocalAccountStore.h"
#include "state/LocalChatStore.h"
#include "state/LocalGameStore.h"
#include "state/LocalRelationStore.h"
#include "state/LocalSession.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qv::local {

struct RecordedRequest;

class LocalDatabase;

// Everything the local server knows: accounts, sessions and their event logs, games, the book of
// tournaments, the relations between players. Every route module takes it by reference. With a data
// file, accounts, sessions, finished games, the tables in play, relations, chat, the book and what
// each store keeps under its own name persist in its database, a row per record; save() commits what
// changed.
class LocalServerState : public QObject {
    Q_OBJECT
public:
    explicit LocalServerState(QObject* parent = nullptr);
    ~LocalServerState() override;

    LocalAccountStore& accounts() { return m_accounts; }
    LocalGameStore& games() { return m_games; }
    const LocalGameStore& games() const { return m_games; }
    LocalRelationStore& relations() { return m_relations; }
    const LocalRelationStore& relations() const { return m_relations; }
    LocalChatStore& chat() { return m_chat; }
    // The robots a team lists, whom the team store makes up: found by id as every other player.
    using TeamRobotOf = std::function<std::optional<QJsonObject>(qint64 playerID)>;
    void setTeamRobotOf(TeamRobotOf find) { m_teamRobotOf = std::move(find); }
    std::optional<QJsonObject> teamRobot(qint64 playerID) const {
        return m_teamRobotOf ? m_teamRobotOf(playerID) : std::nullopt;
    }
    // Shared tournaments (the book of each account is in its record).
    QJsonObject& tournamentBook() { return m_tournamentBook; }

    // The tables in play, a row each by game id: what the game server needs to go on with them
    // after a restart. An empty row removes one. Written with the next commit.
    const QHash<QString, QJsonObject>& tables() const { return m_tables; }
    void keepTable(const QString& gameID, const QJsonObject& row);

    // Notices each player has read; they persist, so that a read notice never comes back.
    QSet<QString> readNotices(qint64 playerID) const { return m_readNotices.value(playerID); }
    void markNoticesRead(qint64 playerID, const QStringList& ids);

    // What a store keeps in the data file under its name; empty when none.
    QJsonObject stored(const QString& name) const { return m_stores.value(name).toObject(); }
    // Kept under the name and written at once.
    void store(const QString& name, const QJsonObject& data);

    // Opens the database at `path`, made when missing, and keeps it as the place of save(). A data
    // file of the earlier JSON form found there is read into a new database and kept beside it,
    // renamed (importedPath). False with `error` when it cannot be read or made. The stores hear
    // opened() and read theirs again.
    bool open(const QString& path, QString* error = nullptr);
    static QString importedPath(const QString& path) { return path + QStringLiteral(".imported"); }
    // Commits what changed since the last commit as one transaction; true without a data file.
    // A write that fails (a full disk, a read-only folder, a locked or damaged file) keeps what was
    // committed before: one line is logged, false comes back, and the state goes back to what the
    // database holds (at the end of the change under way, else from the event loop). The sessions'
    // use alone is no change: its refusal is logged, true comes back and a later commit writes it.
    bool save();
    QString dataPath() const { return m_path; }
    // Around each call's change: true when everything it changed is committed.
    quint64 beginChange();
    bool finishChange(quint64 failuresBefore);
    // The call under way only reads: what it writes on the way (a check of older data, a record
    // made when first asked for) may be refused without refusing the call. The state still goes
    // back to what the database holds, and a later call writes it again.
    void markReading() { m_reading = true; }

    // Sessions. One unused for as long as the client's own inactivity sign-out takes is over; the
    // client refreshes its context far more often while it runs.
    static constexpr qint64 kSessionIdleMs = 1800 * 1000;
    // Sessions one account holds at once: a further sign-in ends the oldest, so that the logs
    // kept for each of them stay bounded.
    static constexpr int kMaxSessionsPerPlayer = 16;
    QString openSession(qint64 playerID);
    bool isSessionValid(const QString& sessionID) const;
    // A call or frame carried the session: true and kept alive when valid; an idle one ends here.
    bool useSession(const QString& sessionID);
    void endIdleSessions();
    qsizetype sessionCount() const { return m_sessions.size(); }
    std::optional<qint64> playerForSession(const QString& sessionID) const;
    // The player of the session a request carries ("sessionID" header).
    std::optional<qint64> playerFor(const RecordedRequest& request) const;
    LocalAccountStore::AccountPtr accountFor(const RecordedRequest& request) const;
    // The account's player record, with the deals its games count.
    QJsonObject playerInfoOf(const LocalAccount& account) const;
    QStringList sessionsOf(qint64 playerID) const;
    // Online: a session of the player whose client is still there. A client that signs out or
    // switches accounts tells the server nothing, but it closes its event socket; its next call or
    // socket brings it back.
    bool isOnline(qint64 playerID) const;
    // The players online, read in one pass over the sessions.
    QSet<qint64> onlinePlayers() const;
    void noteEventSocketClosed(const QString& sessionID);
    // Sign-out or expiry: the session's id is refused from now on.
    void endSession(const QString& sessionID);

    // Event log. The event's timestamp is set (strictly rising per session) and its receiver is
    // the session's player unless given; the timestamp is returned, or -1 for an unknown session.
    // A client that does not take its events finds only the newest kMaxLoggedEvents.
    static constexpr int kMaxLoggedEvents = 1000;
    qint64 appendEvent(const QString& sessionID, QJsonObject event);
    // To every session of the player, whose logs share one body of it; how many got it.
    int appendEventForPlayer(qint64 playerID, const QJsonObject& event);
    // The events after `lastTS`, in order.
    QJsonArray eventsAfter(const QString& sessionID, qint64 lastTS) const;
    // The same, one at a time for as long as `take` wants more.
    void visitEventsAfter(const QString& sessionID, qint64 lastTS,
                          const std::function<bool(const QJsonObject&)>& take) const;
    // The client has everything up to `lastTS` (an acknowledgement or a poll).
    void acknowledge(const QString& sessionID, qint64 lastTS);
    qint64 deliveredTS(const QString& sessionID) const;
    void setTableID(const QString& sessionID, qint64 tableID);
    qint64 tableID(const QString& sessionID) const;

    // An event with fields given as {name, value, data} triples (an empty text leaves a key out).
    static QJsonObject event(const QList<QStringList>& fields);

Q_SIGNALS:
    void opened();
    void eventAppended(const QString& sessionID);
    void sessionEnded(const QString& sessionID);
    // The player came online (a session opened, or his client came back) or went off.
    void presenceChanged(qint64 playerID, bool online);

private:
    bool isIdle(const LocalSession& session) const;
    void readJson(const QJsonObject& root);
    bool importJson(const QString& path, QString* error);
    bool openDatabase(const QString& path, QString* error);
    bool load(bool refused);
    bool writeChanges();
    bool writeAll();
    bool begin();
    void keepCommitted();
    bool failed();
    void reload();
    void settleBeforeCall();

    struct SavedSession {
        qint64 playerID = 0;
        qint64 opened = 0;
        qint64 lastUsed = 0;
    };

    LocalAccountStore m_accounts;
    LocalGameStore m_games;
    LocalRelationStore m_relations;
    TeamRobotOf m_teamRobotOf;
    LocalChatStore m_chat;
    QJsonObject m_tournamentBook;
    QHash<qint64, QSet<QString>> m_readNotices;
    QJsonObject m_stores;
    QHash<QString, LocalSession> m_sessions;
    QHash<QString, QJsonObject> m_tables;
    QSet<QString> m_changedTables;
    qint64 m_sessionsOpened = 0;
    QString m_path;

    std::unique_ptr<LocalDatabase> m_db;
    bool m_inTransaction = false;
    // The commit under way writes more than the sessions' use.
    bool m_changeWritten = false;
    bool m_ready = false;
    int m_changes = 0;
    // Events logged during the change under way: they go out once it is kept, and go with it.
    QList<std::pair<QString, qint64>> m_heldEvents;
    void releaseHeldEvents(bool kept);
    bool m_reloadPending = false;
    bool m_reading = false;
    quint64 m_writeFailures = 0;
    // What the database holds: the state as it was at the last commit. Copies share their data
    // with the state until it changes, so that comparing an unchanged record costs little.
    QHash<qint64, LocalAccount> m_savedAccounts;
    QJsonObject m_savedAccountCounters;
    LocalRelationStore::Links m_savedLinks;
    QJsonObject m_savedBook;
    QHash<qint64, QSet<QString>> m_savedNotices;
    QHash<QString, LocalChatRoom> m_savedRooms;
    QJsonObject m_savedChatCounters;
    QJsonObject m_savedPictures;
    quint64 m_savedPictureRevision = 0;
    QJsonObject m_savedStores;
    QHash<QString, SavedSession> m_savedSessions;
    QHash<QString, std::optional<SavedSession>> m_writtenSessions;
    QSet<QString> m_changedGames;
};

} // namespace qv::local
