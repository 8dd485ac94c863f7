#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qv::local {

class GameServer;
class LocalBroadcast;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

// The live broadcast service: the book of live events, the steps of the broadcast tables and their
// results, and the subscriptions. A session subscribed to any table of a match gets every step of
// that match that goes out afterwards as a LIVE event, until it unsubscribes or ends. Every call
// first lets out the steps that are due.
class LocalLiveRoutes : public QObject {
    Q_OBJECT
public:
    LocalLiveRoutes(GameServer& server, LocalServerState& state);

    LocalBroadcast& broadcast() { return *m_broadcast; }
    // Every live call is refused as the service refuses it while the broadcast is closed (10236),
    // or as after a fault of the service (10235).
    void setClosed(bool closed) { m_closed = closed; }
    void setFaulty(bool faulty) { m_faulty = faulty; }
    // The loopback stand-in of the video host's embed page: each GET "/embed/<id>" as (id, query),
    // while the server records its requests.
    struct EmbedLoad {
        QString videoID;
        QString query;
    };
    const QList<EmbedLoad>& embedLoads() const { return m_embedLoads; }
    // The tables the session is subscribed to.
    QSet<QString> subscriptions(const QString& sessionID) const { return m_subscriptions.value(sessionID); }

    // Whether the player may write in a commentary room: one of the broadcast's commentators.
    bool mayComment(const QString& roomID, qint64 playerID) const;
    // Who comments besides everyone the broadcast's switch makes a commentator.
    void setCommentatorOf(std::function<bool(qint64 playerID)> commentator) {
        m_commentatorOf = std::move(commentator);
    }
    bool isCommentator(qint64 playerID) const;
    // The sessions subscribed to the room's table.
    QStringList followers(const QString& roomID) const;
    // The last step out at the room's table, the step a new comment belongs to.
    std::optional<qint64> currentStep(const QString& roomID) const;
    // Tells a broadcast line just written in a commentary room to the room's readers.
    using LineTold = std::function<void(const QString& roomID, const QString& messageID)>;
    void setLineTold(LineTold told) { m_lineTold = std::move(told); }

private:
    std::optional<ScriptedAnswer> refusal();
    // The table's commentary rooms in the chat store, each narrating the deals and contracts out
    // so far by LIVE lines numbered as their steps, so that a window of step ids finds them. The
    // lines written now, as (room, message) IDs.
    QList<std::pair<QString, QString>> syncCommentaryRooms(const QString& tableID);
    void deliver(const QString& matchID, const QJsonObject& gameEvent);

    LocalServerState& m_state;
    LocalBroadcast* m_broadcast;
    QHash<QString, QSet<QString>> m_subscriptions;
    bool m_closed = false;
    bool m_faulty = false;
    QList<EmbedLoad> m_embedLoads;
    std::function<bool(qint64)> m_commentatorOf;
    LineTold m_lineTold;
};

} // namespace qv::local
