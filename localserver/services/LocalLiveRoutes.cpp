/*
 * Answers the live calls and passes the broadcast's steps on to the sessions that follow them. The
 * calls registered through the add helper publish the steps that are due and then answer from
 * m_broadcast. A published step comes back through deliver, which brings the table's commentary
 * rooms up to date, queues the event for the subscribed sessions and then tells the new lines.
 * Subscriptions are kept by session ID and shrink when a session unsubscribes or ends, or when a
 * table is removed. The questions about a room first turn its ID into a table, so an ID the
 * broadcast does not know gets an empty or negative answer.
 */
#include "services/LocalLiveRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalChatRoomRoutes.h"
#include "state/LocalChatStore.h"
#include "state/LocalServerState.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <utility>

namespace qv::local {

namespace {

// The add helper compares the service name with this one, so only calls under it are subject to
// the closed and faulty switches.
const QString kLive = QStringLiteral("live");

// A contract as people read it, "4♠X by North"; none for a passed-out deal or an unknown code.
std::optional<QString> spokenContract(const QJsonObject& value) {
    // A strain letter missing from this table makes the whole contract unreadable, and the
    // function gives none.
    static const QHash<QChar, QString> kStrains{{u'C', QStringLiteral("\u2663")},
                                                {u'D', QStringLiteral("\u2666")},
                                                {u'H', QStringLiteral("\u2665")},
                                                {u'S', QStringLiteral("\u2660")},
                                                {u'N', QStringLiteral("NT")}};
    // A missing or unknown declarer comes out of this table as an empty seat, which the check
    // below turns into none.
    static const QHash<QString, QString> kSeats{{QStringLiteral("N"), QStringLiteral("North")},
                                                {QStringLiteral("E"), QStringLiteral("East")},
                                                {QStringLiteral("S"), QStringLiteral("South")},
                                                {QStringLiteral("W"), QStringLiteral("West")}};
    const QString code = value.value("contract").toString();
    const qint64 type = value.value("contractType").toInteger();
    const QString seat = kSeats.value(value.value("declarer").toString());
    // The size is tested first because at(0) and at(1) need two characters. A missing contractType
    // reads as 0 and fails the range.
    if (code.size() != 2 || !code.at(0).isDigit() || !kStrains.contains(code.at(1)) || seat.isEmpty() ||
        type < 1 || type > 3)
        return std::nullopt;
    // The type less one is the number of X marks: 1 adds none, 2 one and 3 two. The code 3N with
    // type 2 and declarer W reads "3NTX by West".
    return code.at(0) + kStrains.value(code.at(1)) + QString(int(type) - 1, u'X') + QStringLiteral(" by ") +
           seat;
}

// A LIVE line for the steps worth a line in the commentary; none for the others.
std::optional<QString> narration(const LocalBroadcast::Step& step) {
    const qint64 deal = step.value.value("dealIndex").toInteger();
    if (step.type == QLatin1String("DEAL"))
        return QStringLiteral("Deal %1 is dealt").arg(deal);
    if (step.type == QLatin1String("CONTRACT")) {
        if (const std::optional<QString> contract = spokenContract(step.value))
            return QStringLiteral("Deal %1: the contract is %2").arg(deal).arg(*contract);
        return QStringLiteral("Deal %1 is passed out").arg(deal);
    }
    // With no line for a step, syncCommentaryRooms writes no message for it.
    return std::nullopt;
}

ScriptedAnswer notValid(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

// A missing field or one that is not a string gives an empty string, which the handlers then look
// up like any other ID.
QString text(const RecordedRequest& r, const char* key) {
    return r.json().value(QLatin1String(key)).toString();
}

// Subscribing and unsubscribing both take their key from this header, and deliver hands the same
// key to appendEvent, so all of them must mean the same session ID.
QString sessionOf(const RecordedRequest& r) {
    return QString::fromUtf8(r.header("sessionID"));
}

} // namespace

// By Qt parenting the server owns these routes and the routes own the broadcast. The state is only
// held by reference and must outlive them.
LocalLiveRoutes::LocalLiveRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state)
    , m_broadcast(new LocalBroadcast(this)) {
    // For a step emitted on this object's own thread the connection is direct, so deliver has
    // finished before the broadcast goes on.
    connect(m_broadcast, &LocalBroadcast::stepPublished, this, &LocalLiveRoutes::deliver);
    // Without this, deliver would go on queueing events for a session that has ended.
    connect(&state, &LocalServerState::sessionEnded, this,
            [this](const QString& sessionID) { m_subscriptions.remove(sessionID); });
    // A round no longer kept takes its commentary with it.
    connect(m_broadcast, &LocalBroadcast::tablesRemoved, this, [this](const QStringList& tables) {
        // Every supported language is tried, whether its room was opened or not, so no list of
        // opened rooms has to be kept here.
        for (const QString& table : tables)
            for (const QString& lang : m_broadcast->supportedLangs())
                m_state.chat().rooms().remove(LocalBroadcast::commentaryRoomID(table, lang));
        // A session may be left with an empty set here. That does no harm to the lookups, since an
        // empty set matches no table in deliver or followers.
        for (QSet<QString>& subscribed : m_subscriptions)
            for (const QString& table : tables)
                subscribed.remove(table);
    });

    // No session: the video host's page is public. The offline service films nothing; its page
    // says so rather than show the video's id.
    server.setGetPrefixHandler(QStringLiteral("/embed/"), [this, &server](const RecordedRequest& r) {
        // What follows the prefix is the ID: "/embed/abc" gives "abc". The query is noted apart
        // from it.
        const QString id = r.path.mid(QStringLiteral("/embed/").size());
        // Noted for tests only, as the server's own record of requests.
        if (server.isRecording())
            m_embedLoads.append({id, r.query});
        const QString page = QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Video</title></head>"
            "<body style=\"background:#111;color:#ddd;font-family:sans-serif;margin:0;display:flex;"
            "align-items:center;justify-content:center;height:100vh;text-align:center\"><p id=\"video\">"
            "No video is broadcast from this table.</p></body></html>");
        return ScriptedAnswer::raw(200, page.toUtf8(), "text/html; charset=utf-8");
    });

    using Param = Router::Param;
    const Param tableID{QStringLiteral("tableID")};
    // A live call: the refusals of the service's switches, then the due steps, then the handler.
    const auto add = [this, &server](const QString& service, const char* endPoint, QList<Param> params,
                                     std::function<ScriptedAnswer(const RecordedRequest&)> handler) {
        // The service name and the handler are copied into the stored function, because the
        // arguments of add are gone by the time a request arrives.
        server.router().add({service, QLatin1String(endPoint), Router::Guard::session, std::move(params),
                             [this, service, handler](const RecordedRequest& r) {
                                 // A team call passes by the switches, so a session can still
                                 // unsubscribe while the live service refuses its calls.
                                 if (service == kLive)
                                     if (auto refused = refusal())
                                         return *refused;
                                 // A refused call has already returned and publishes nothing. For
                                 // the others this comes before the handler, so that the answer is
                                 // built on the steps due by now.
                                 m_broadcast->publishDue();
                                 return handler(r);
                             }});
    };

    add(kLive, "getLiveEventsAndMatches", {},
        [this](const RecordedRequest&) { return ScriptedAnswer::data(m_broadcast->liveEvents()); });
    add(kLive, "getMatches", {Param{QStringLiteral("eventID")}}, [this](const RecordedRequest& r) {
        // Only an absent value is refused; an empty array is a valid answer.
        const std::optional<QJsonArray> matches = m_broadcast->matchesOfEvent(text(r, "eventID"));
        if (!matches)
            return notValid(QStringLiteral("unknown event"));
        return ScriptedAnswer::data(QJsonObject{{"matches", *matches}});
    });
    add(kLive, "getGameEventsAndSubscribe", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        // The due steps went out before this handler ran, so they were not queued for a session
        // that subscribes only now. The set keeps a repeated subscription to the same table from
        // counting twice.
        m_subscriptions[sessionOf(r)].insert(table);
        // The list of new lines is not used here: lines written by this call are stored in the
        // room but not told through m_lineTold.
        syncCommentaryRooms(table);
        const QString match = m_broadcast->matchOfTable(table);
        // The subscription is to one table, yet the answer covers its whole match, as deliver
        // does. A request without a player is asked about as player 0.
        return ScriptedAnswer::data(
            QJsonObject{{"gameEvents", m_broadcast->gameEventsOfMatch(match)},
                        {"commentator", isCommentator(m_state.playerFor(r).value_or(0))},
                        {"match", m_broadcast->matchJson(match)},
                        {"supportedLangs", QJsonArray::fromStringList(m_broadcast->supportedLangs())}});
    });
    add(kLive, "getDealsResult", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        return ScriptedAnswer::data(QJsonObject{{"dealsResult", m_broadcast->dealsResult(table)}});
    });
    add(kLive, "getRanking", {Param{QStringLiteral("contestID")}, tableID}, [this](const RecordedRequest& r) {
        if (!m_broadcast->hasTable(text(r, "tableID")))
            return notValid(QStringLiteral("unknown table"));
        // The table only has to be known; the rows depend on the contest alone.
        const std::optional<QJsonArray> rows = m_broadcast->ranking(text(r, "contestID"));
        if (!rows)
            return notValid(QStringLiteral("no ranking for this contest"));
        return ScriptedAnswer::data(QJsonObject{{"teamsRanking", *rows}});
    });
    add(kLive, "listDeals", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        // The object from tableDeals is the whole answer, with no key around it as in
        // getDealsResult.
        return ScriptedAnswer::data(m_broadcast->tableDeals(table));
    });
    // Only a commentator opens a room, in a language the broadcast supports.
    server.router().add({QStringLiteral("message"),
                         QStringLiteral("createChatroomForLive"),
                         Router::Guard::session,
                         {tableID, Param{QStringLiteral("lang")}},
                         [this](const RecordedRequest& r) {
                             // This call goes to the router directly and not through add, so
                             // neither the switches nor publishDue run before it.
                             const std::optional<qint64> me = m_state.playerFor(r);
                             if (!me)
                                 return ScriptedAnswer::exception(
                                     QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                     QStringLiteral("unknown session"));
                             const QString table = text(r, "tableID");
                             const QString lang = text(r, "lang");
                             if (!m_broadcast->hasTable(table))
                                 return notValid(QStringLiteral("unknown table"));
                             if (!isCommentator(*me))
                                 return notValid(QStringLiteral("not a commentator"));
                             // The broadcast gives no room for a language it does not support, and
                             // that is refused below.
                             const std::optional<QString> room = m_broadcast->openCommentaryRoom(table, lang);
                             if (!room)
                                 return notValid(QStringLiteral("unsupported language"));
                             // The new room is filled before its ID is answered, so its first
                             // reader finds the lines of the steps already out.
                             syncCommentaryRooms(table);
                             return ScriptedAnswer::data(QJsonObject{{"chatroomID", *room}, {"lang", lang}});
                         }});
    add(QStringLiteral("team"), "unsubscribe", {tableID}, [this](const RecordedRequest& r) {
        const QString table = text(r, "tableID");
        if (!m_broadcast->hasTable(table))
            return notValid(QStringLiteral("unknown table"));
        const QString session = sessionOf(r);
        if (auto it = m_subscriptions.find(session); it != m_subscriptions.end()) {
            it->remove(table);
            // The last table takes the session's entry with it, and the iterator must not be used
            // after the erase. Unsubscribing from a known table that was not subscribed to is
            // answered with true as well.
            if (it->isEmpty())
                m_subscriptions.erase(it);
        }
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
}

// The fault is looked at first, so with both switches set the answer is the exception and not the
// closed broadcast.
std::optional<ScriptedAnswer> LocalLiveRoutes::refusal() {
    if (m_faulty)
        return ScriptedAnswer::exception(QStringLiteral("QUAVINDEL_LIVE_EXCEPTION"),
                                         QStringLiteral("the live service failed"));
    if (m_closed)
        return ScriptedAnswer::exception(QStringLiteral("QUAVINDEL_LIVE_CLOSED"),
                                         QStringLiteral("the live broadcast is closed"));
    return std::nullopt;
}

// The callback is tested before it is called, because calling an empty std::function throws. Until
// one is set, only the broadcast's switch decides.
bool LocalLiveRoutes::isCommentator(qint64 playerID) const {
    return m_broadcast->commentator() || (m_commentatorOf && m_commentatorOf(playerID));
}

// A room that belongs to no broadcast table gives false even for a commentator.
bool LocalLiveRoutes::mayComment(const QString& roomID, qint64 playerID) const {
    return m_broadcast->tableOfRoom(roomID) && isCommentator(playerID);
}

// This goes by the room's own table, while deliver goes by the match: a session subscribed only to
// the match's other table gets the steps but is not listed here. The order follows the hash and
// means nothing.
QStringList LocalLiveRoutes::followers(const QString& roomID) const {
    const std::optional<QString> table = m_broadcast->tableOfRoom(roomID);
    QStringList sessions;
    if (table)
        for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it)
            if (it->contains(*table))
                sessions.append(it.key());
    return sessions;
}

// None stands both for an unknown room and for a table with no step out yet.
std::optional<qint64> LocalLiveRoutes::currentStep(const QString& roomID) const {
    const std::optional<QString> table = m_broadcast->tableOfRoom(roomID);
    if (!table)
        return std::nullopt;
    const QList<LocalBroadcast::Step> steps = m_broadcast->published(*table);
    return steps.isEmpty() ? std::nullopt : std::optional(steps.last().id);
}

// Makes each opened room of the table agree with the published steps: outdated lines go, missing
// ones are written, and the messages are put in order. It can be called at any time, since a
// second call with no new step in between writes nothing and returns an empty list.
QList<std::pair<QString, QString>> LocalLiveRoutes::syncCommentaryRooms(const QString& tableID) {
    QList<std::pair<QString, QString>> written;
    LocalChatStore& chat = m_state.chat();
    const QList<LocalBroadcast::Step> steps = m_broadcast->published(tableID);
    for (const QString& lang : m_broadcast->commentaryLanguages(tableID)) {
        const QString id = LocalBroadcast::commentaryRoomID(tableID, lang);
        LocalChatRoom* room = chat.room(id);
        // After this the pointer must lead to the room held by the store and not to the local one,
        // or the lines written below would be lost.
        if (!room) {
            LocalChatRoom fresh;
            fresh.id = id;
            fresh.type = LocalChatRoomRoutes::kLiveRoomType;
            room = &chat.addRoom(fresh);
        }
        // The lines follow the steps out now: a line kept from another run of the server, whose
        // steps may not be out yet, goes.
        QHash<QString, QString> lines;
        // The keys are the step IDs as text, the same form as the message IDs they are compared
        // with.
        for (const LocalBroadcast::Step& step : steps)
            if (const std::optional<QString> line = narration(step))
                lines.insert(QString::number(step.id), *line);
        const qsizetype before = room->messages.size();
        room->messages.removeIf([&](const LocalChatMessage& m) {
            return m.type == QLatin1String("LIVE") && (!lines.contains(m.id) || m.body != lines.value(m.id));
        });
        // Sorting is needed only when a line went or came. The sort is stable, so messages of the
        // same date keep their order.
        bool changed = room->messages.size() != before;
        // Gathered after the removal, so that a line just dropped counts as missing and is written
        // again.
        QSet<QString> held;
        for (const LocalChatMessage& m : std::as_const(room->messages))
            held.insert(m.id);
        for (const LocalBroadcast::Step& step : steps) {
            const QString messageID = QString::number(step.id);
            if (!lines.contains(messageID) || held.contains(messageID))
                continue;
            changed = true;
            const std::optional<QString> line = lines.value(messageID);
            LocalChatMessage m;
            m.id = messageID;
            m.roomID = id;
            // The step's own time is used and not the present one, so that a line written late is
            // still sorted to where it happened.
            m.date = step.timestamp;
            m.type = QStringLiteral("LIVE");
            m.body = *line;
            m.liveID = step.id;
            room->messages.append(m);
            written.append({id, messageID});
            // The date only moves forward: a late line for an old step does not set back a room
            // with newer messages.
            room->updateDate = std::max(room->updateDate, step.timestamp);
        }
        // Oldest first, the players' comments among the lines.
        if (changed)
            std::stable_sort(
                room->messages.begin(), room->messages.end(),
                [](const LocalChatMessage& a, const LocalChatMessage& b) { return a.date < b.date; });
    }
    return written;
}

// The lines are written before any event is queued but told only at the end, so a reader who is
// told of a line can already find it in the room.
void LocalLiveRoutes::deliver(const QString& matchID, const QJsonObject& gameEvent) {
    const QList<std::pair<QString, QString>> lines =
        syncCommentaryRooms(gameEvent.value("tableID").toString());
    // The text is the same for every follower, so it is built once before the loop.
    const QString data = QString::fromUtf8(QJsonDocument(gameEvent).toJson(QJsonDocument::Compact));
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it) {
        // One subscribed table of the match is enough, so a follower of one table also gets the
        // steps of the other. Someone subscribed to both still gets each step once.
        const bool follows = std::any_of(it->cbegin(), it->cend(), [&](const QString& table) {
            return m_broadcast->matchOfTable(table) == matchID;
        });
        // The loop walks m_subscriptions, so appendEvent must not end a session here: the
        // sessionEnded handler would remove from the hash during the walk.
        if (follows)
            m_state.appendEvent(it.key(), LocalServerState::event({{"CATEGORY", "LIVE", data}}));
    }
    // The step first, then what the commentary says of it.
    if (m_lineTold)
        for (const auto& [room, message] : lines)
            m_lineTold(room, message);
}

} // namespace qv::local
