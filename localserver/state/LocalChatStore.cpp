/*
 * Converts chat rooms and messages to and from JSON, and decides what a player may open, find in
 * his chat list and count as unread. The unread total runs from unreadFor through listedFor and
 * opensTo to unreadIn, which asks shows about single messages, so blocking, cleared history and
 * tournament access are worked out at reading time. The two functions that answer who is blocked
 * and who entered a tournament are set from outside and take no part in the JSON. Dropping
 * messages leaves their pictures in the store until sweepPictures gathers the references that
 * remain.
 */
#include "state/LocalChatStore.h"

#include <QJsonArray>

namespace qv::local {

namespace {

void putOptional(QJsonObject& o, const char* key, const std::optional<QString>& value) {
    if (value)
        o.insert(QLatin1String(key), *value);
}

// A missing key, a null or a number gives nullopt, while an empty string stays a present value;
// putOptional keeps the same distinction when writing.
std::optional<QString> optionalText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

QJsonArray idArray(const auto& ids) {
    QList<qint64> sorted(ids.begin(), ids.end());
    // A QSet has no defined iteration order, so its IDs are sorted to give equal sets the same
    // JSON; a list, such as participants, keeps its own order.
    if constexpr (std::is_same_v<std::decay_t<decltype(ids)>, QSet<qint64>>)
        std::sort(sorted.begin(), sorted.end());
    QJsonArray out;
    for (qint64 id : sorted)
        out.append(id);
    return out;
}

// A value that is no array gives an empty list, so the sets that toJson leaves out when empty read
// back as empty.
QList<qint64> idList(const QJsonValue& v) {
    QList<qint64> out;
    for (const QJsonValue& e : v.toArray())
        out.append(e.toInteger());
    return out;
}

QSet<qint64> idSet(const QJsonValue& v) {
    const QList<qint64> list = idList(v);
    return QSet<qint64>(list.begin(), list.end());
}

} // namespace

QJsonObject LocalChatMessage::toJson() const {
    QJsonObject o{{"ID", id}, {"roomID", roomID}, {"date", date}, {"authorID", authorID}, {"type", type}};
    putOptional(o, "body", body);
    putOptional(o, "mediaID", mediaID);
    putOptional(o, "mediaSize", mediaSize);
    putOptional(o, "quotedID", quotedID);
    putOptional(o, "tempID", tempID);
    putOptional(o, "gameID", gameID);
    if (liveID)
        o.insert(QStringLiteral("liveID"), *liveID);
    if (!withheldFrom.isEmpty())
        o.insert(QStringLiteral("withheldFrom"), idArray(withheldFrom));
    return o;
}

LocalChatMessage LocalChatMessage::fromJson(const QJsonObject& o) {
    LocalChatMessage m;
    m.id = o.value("ID").toString();
    m.roomID = o.value("roomID").toString();
    m.date = o.value("date").toInteger();
    m.authorID = o.value("authorID").toInteger();
    m.type = o.value("type").toString(QStringLiteral("PLAYER"));
    m.body = optionalText(o, "body");
    m.mediaID = optionalText(o, "mediaID");
    m.mediaSize = optionalText(o, "mediaSize");
    m.quotedID = optionalText(o, "quotedID");
    m.tempID = optionalText(o, "tempID");
    m.gameID = optionalText(o, "gameID");
    // The type is tested first because toInteger would turn a missing liveID into 0, which would
    // then count as present.
    if (o.value("liveID").isDouble())
        m.liveID = o.value("liveID").toInteger();
    m.withheldFrom = idSet(o.value("withheldFrom"));
    return m;
}

QJsonObject LocalChatRoom::toJson() const {
    // JSON object keys are strings, so player IDs are written as decimal text here and parsed back
    // with toLongLong in fromJson.
    QJsonObject read;
    for (auto it = readUpTo.cbegin(); it != readUpTo.cend(); ++it)
        read.insert(QString::number(it.key()), it.value());
    QJsonObject cleared;
    for (auto it = historyFrom.cbegin(); it != historyFrom.cend(); ++it)
        cleared.insert(QString::number(it.key()), it.value());
    QJsonArray list;
    for (const LocalChatMessage& m : messages)
        if (keeps(m))
            list.append(m.toJson());
    QJsonObject o{{"ID", id},
                  {"type", type},
                  {"participants", idArray(participants)},
                  {"administrators", idArray(administrators)},
                  {"muted", idArray(muted)},
                  {"hiddenFor", idArray(hiddenFor)},
                  {"readUpTo", read},
                  {"messages", list},
                  {"updateDate", updateDate}};
    putOptional(o, "name", name);
    putOptional(o, "imageID", imageID);
    if (createdBy)
        o.insert(QStringLiteral("createdBy"), *createdBy);
    putOptional(o, "nameTemplate", nameTemplate);
    putOptional(o, "tournamentID", tournamentID);
    if (!finishedBy.isEmpty())
        o.insert(QStringLiteral("finishedBy"), idArray(finishedBy));
    if (!listedTo.isEmpty())
        o.insert(QStringLiteral("listedTo"), idArray(listedTo));
    if (!cleared.isEmpty())
        o.insert(QStringLiteral("historyFrom"), cleared);
    return o;
}

LocalChatRoom LocalChatRoom::fromJson(const QJsonObject& o) {
    LocalChatRoom r;
    r.id = o.value("ID").toString();
    r.type = o.value("type").toString();
    r.name = optionalText(o, "name");
    r.imageID = optionalText(o, "imageID");
    if (o.value("createdBy").isDouble())
        r.createdBy = o.value("createdBy").toInteger();
    r.participants = idList(o.value("participants"));
    r.administrators = idSet(o.value("administrators"));
    r.muted = idSet(o.value("muted"));
    r.hiddenFor = idSet(o.value("hiddenFor"));
    const QJsonObject read = o.value("readUpTo").toObject();
    for (auto it = read.begin(); it != read.end(); ++it)
        r.readUpTo.insert(it.key().toLongLong(), it.value().toInteger());
    const QJsonObject cleared = o.value("historyFrom").toObject();
    for (auto it = cleared.begin(); it != cleared.end(); ++it)
        r.historyFrom.insert(it.key().toLongLong(), it.value().toInteger());
    for (const QJsonValue& m : o.value("messages").toArray())
        r.messages.append(LocalChatMessage::fromJson(m.toObject()));
    r.updateDate = o.value("updateDate").toInteger();
    r.nameTemplate = optionalText(o, "nameTemplate");
    r.tournamentID = optionalText(o, "tournamentID");
    r.finishedBy = idSet(o.value("finishedBy"));
    r.listedTo = idSet(o.value("listedTo"));
    return r;
}

// The first pass measures the room as it would be with the new message, the second drops kept
// messages from the front while either bound is exceeded. The new message is not added here: the
// caller appends it afterwards.
void LocalChatRoom::makeRoomFor(qsizetype text) {
    const auto sizeOf = [](const LocalChatMessage& m) { return m.body ? m.body->size() : 0; };
    // Both sums start with the coming message. With 1000 messages kept, count reaches 1001 and the
    // oldest goes; with 99,990 characters kept and 20 coming, total is 100,010 and messages go
    // until it is at most 100,000.
    qsizetype count = 1;
    qsizetype total = text;
    for (const LocalChatMessage& m : std::as_const(messages))
        if (keeps(m)) {
            ++count;
            total += sizeOf(m);
        }
    if (count <= kKeptMessages && total <= kKeptText)
        return;
    QList<LocalChatMessage> kept;
    kept.reserve(messages.size());
    for (LocalChatMessage& m : messages) {
        // Messages that keeps rejects weigh on neither bound and stay in place, so the list itself
        // can be longer than kKeptMessages. A text that alone exceeds kKeptText removes all the
        // kept messages.
        if (keeps(m) && (count > kKeptMessages || total > kKeptText)) {
            --count;
            total -= sizeOf(m);
            continue;
        }
        kept.append(std::move(m));
    }
    messages = std::move(kept);
}

// A room without a template, or with another one such as "general", gives false whoever asks.
bool LocalChatRoom::dealNotPlayedBy(qint64 playerID) const {
    return nameTemplate && nameTemplate->startsWith(QStringLiteral("deal_comment:")) &&
           !finishedBy.contains(playerID);
}

// The pointer leads into the hash, and adding a room may move its entries: look the room up again
// after addRoom rather than holding on to it.
LocalChatRoom* LocalChatStore::room(const QString& id) {
    const auto it = m_rooms.find(id);
    return it == m_rooms.end() ? nullptr : &*it;
}

// hiddenFor is not consulted, so the room is still found after one of the two has left it.
LocalChatRoom* LocalChatStore::privateRoom(qint64 a, qint64 b) {
    for (LocalChatRoom& r : m_rooms)
        if (r.type == QLatin1String("SINGLE") && r.hasMember(a) && r.hasMember(b) &&
            r.participants.size() == 2)
            return &r;
    return nullptr;
}

// A room already stored under the same ID is replaced. The reference returned is subject to the
// same limit as the pointer from room.
LocalChatRoom& LocalChatStore::addRoom(LocalChatRoom room) {
    const QString id = room.id;
    return *m_rooms.insert(id, std::move(room));
}

qint64 LocalChatStore::unreadFor(qint64 playerID) const {
    qint64 count = 0;
    for (const LocalChatRoom& r : m_rooms)
        if (listedFor(r, playerID))
            count += unreadIn(r, playerID);
    return count;
}

bool LocalChatStore::opensTo(const LocalChatRoom& room, qint64 playerID) const {
    if (!room.hasMember(playerID))
        return false;
    if (room.type != QLatin1String("TOURNAMENT"))
        return true;
    // The finished-deal test applies even while no m_enteredBy is set; the entry test is skipped
    // then, and also for a room that names no tournament.
    return !room.dealNotPlayedBy(playerID) &&
           (!room.tournamentID || !m_enteredBy || m_enteredBy(*room.tournamentID, playerID));
}

bool LocalChatStore::listedFor(const LocalChatRoom& room, qint64 playerID) const {
    if (room.type == QLatin1String("LIVE") || room.hiddenFor.contains(playerID) || !opensTo(room, playerID))
        return false;
    // For a tournament's room, being let in is not enough: the player must also be in listedTo.
    return room.isConversation() || room.listedTo.contains(playerID);
}

// The pointers lead into room.messages, so they hold only until that list changes or the room goes
// away.
QList<const LocalChatMessage*> LocalChatStore::shownMessages(const LocalChatRoom& room, qint64 viewer) const {
    QList<const LocalChatMessage*> out;
    for (const LocalChatMessage& m : room.messages)
        if (shows(room, m, viewer))
            out.append(&m);
    return out;
}

qint64 LocalChatStore::unreadIn(const LocalChatRoom& room, qint64 viewer) const {
    if (!room.hasMember(viewer))
        return 0;
    // A member without a read mark starts from 0. The comparison below is strict: with a mark of
    // 500, a message dated 500 is read and one dated 501 is unread.
    const qint64 readUntil = room.readUpTo.value(viewer, 0);
    qint64 count = 0;
    for (const LocalChatMessage& m : room.messages)
        if (m.authorID != viewer && m.date > readUntil && shows(room, m, viewer))
            ++count;
    return count;
}

QJsonObject LocalChatStore::toJson() const {
    QJsonArray rooms;
    QStringList ids = m_rooms.keys();
    // Sorting makes the output independent of hash order. It is text order, so R10 comes before
    // R2; loading does not rely on it.
    ids.sort();
    for (const QString& id : std::as_const(ids))
        rooms.append(m_rooms.value(id).toJson());
    return {{"rooms", rooms},
            {"seeded", idArray(m_seeded)},
            {"lastMessage", m_lastMessage},
            {"lastRoom", m_lastRoom},
            {"pictures", m_pictures.toJson()}};
}

// The keys are those toJson writes and fromJson reads, so renaming one means changing all three
// methods.
QJsonObject LocalChatStore::countersJson() const {
    return {{"seeded", idArray(m_seeded)}, {"lastMessage", m_lastMessage}, {"lastRoom", m_lastRoom}};
}

// Rooms, seeded accounts and counters are replaced, not merged: a missing key empties or zeroes
// its field. The functions set by setBlockedBy and setEnteredBy stay as they are.
void LocalChatStore::fromJson(const QJsonObject& object) {
    m_rooms.clear();
    for (const QJsonValue& v : object.value("rooms").toArray()) {
        LocalChatRoom r = LocalChatRoom::fromJson(v.toObject());
        m_rooms.insert(r.id, std::move(r));
    }
    m_seeded = idSet(object.value("seeded"));
    // The counters hold the last number given out and are raised before use: after reading 41
    // here, the next message is M42. Setting one back would give out IDs already taken.
    m_lastMessage = object.value("lastMessage").toInteger();
    m_lastRoom = object.value("lastRoom").toInteger();
    m_pictures.fromJson(object.value("pictures").toObject());
}

void LocalChatStore::sweepPictures() {
    // Room images and message media share one store, so both must be gathered before the sweep; a
    // new kind of picture reference has to be added here too. Messages hidden from some members
    // count as well.
    QSet<QString> referenced;
    for (const LocalChatRoom& room : std::as_const(m_rooms)) {
        if (room.imageID)
            referenced.insert(*room.imageID);
        for (const LocalChatMessage& m : room.messages)
            if (m.mediaID)
                referenced.insert(*m.mediaID);
    }
    m_pictures.sweep(referenced);
}

} // namespace qv::local
