#include "services/LocalChatRoutes.h"

#include "core/GameServer.h"
#include "services/PlayerRoutes.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>

namespace qv::local {

namespace {

const QString kMessage = QStringLiteral("message");
const QString kGroup = QStringLiteral("GROUP");
const QString kSingle = QStringLiteral("SINGLE");
constexpr qint64 kMaxPage = 100;
// Quotes are nested in the answers only this deep.
constexpr int kMaxQuoteDepth = 8;
// A picture's or a draft's identifier, as the data file keeps it.
constexpr qsizetype kMaxID = 256;

using Param = Router::Param;
using Type = Router::Param::Type;

ScriptedAnswer refuse(const char* type, const QString& message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), message);
}

ScriptedAnswer notValid(const QString& message) {
    return refuse("COMMON_PARAMETER_NOT_VALID", message);
}

// A tournament's rooms are closed to whoever is not in the tournament; other rooms to non-members.
ScriptedAnswer outsiderRefusal(const LocalChatRoom& room) {
    if (room.type == QLatin1String("TOURNAMENT"))
        return refuse("TOURNAMENT_PRIVATE_NO_ACCESS", QStringLiteral("not in the tournament"));
    return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
}

ScriptedAnswer result(bool value) {
    return ScriptedAnswer::data(QJsonObject{{"result", value}});
}

std::optional<QString> optionalText(const QJsonObject& body, const char* key) {
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

qint64 now() {
    return Clock::now().toMSecsSinceEpoch();
}

bool validName(const QString& name) {
    const qint64 length = name.trimmed().toUcs4().size();
    return length >= 1 && length <= LocalChatRoutes::kMaxName;
}

QList<qint64> idsOf(const QJsonValue& value) {
    QList<qint64> out;
    for (const QJsonValue& v : value.toArray())
        if (!out.contains(v.toInteger()))
            out.append(v.toInteger());
    return out;
}

bool onlyIntegers(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) {
        return v.isDouble() && double(v.toInteger()) == v.toDouble();
    });
}

// The administrators would be left without one while members stay.
bool leavesNoAdministrator(const LocalChatRoom& room, qint64 leaving) {
    return room.administrators == QSet<qint64>{leaving} && room.participants.size() > 1;
}

} // namespace

LocalChatRoutes::LocalChatRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    install(server);
}

std::optional<QJsonObject> LocalChatRoutes::player(qint64 playerID) const {
    if (const auto found = LocalPlayer::find(m_state, m_seeded, playerID))
        return found->lightJson();
    return std::nullopt;
}

qint64 LocalChatRoutes::unreadFor(qint64 playerID) const {
    return m_state.chat().unreadFor(playerID);
}

QJsonObject LocalChatRoutes::messageJson(const LocalChatRoom& room, const LocalChatMessage& message,
                                         qint64 viewer, int depth) const {
    QJsonObject o{{"ID", message.id},
                  {"chatroomID", room.id},
                  {"date", message.date},
                  {"type", message.type},
                  {"read", message.authorID == viewer || message.date <= room.readUpTo.value(viewer, 0)}};
    if (const auto author = player(message.authorID))
        o.insert(QStringLiteral("author"), *author);
    const auto put = [&o](const char* key, const std::optional<QString>& value) {
        if (value)
            o.insert(QLatin1String(key), *value);
    };
    put("body", message.body);
    put("mediaID", message.mediaID);
    put("mediaSize", message.mediaSize);
    put("tempID", message.tempID);
    put("gameID", message.gameID);
    if (message.liveID)
        o.insert(QStringLiteral("liveID"), *message.liveID);
    // A message withheld from the viewer (a blocked author's) is not shown through a quote either.
    if (message.quotedID && depth < kMaxQuoteDepth)
        for (const LocalChatMessage& quoted : room.messages)
            if (quoted.id == *message.quotedID) {
                if (quoted.withheldFrom.contains(viewer))
                    break;
                o.insert(QStringLiteral("quotedMessage"), messageJson(room, quoted, viewer, depth + 1));
                break;
            }
    return o;
}

QJsonObject LocalChatRoutes::roomJson(const LocalChatRoom& room, qint64 viewer, bool withParticipants) const {
    QJsonArray admins;
    QList<qint64> sortedAdmins(room.administrators.begin(), room.administrators.end());
    std::sort(sortedAdmins.begin(), sortedAdmins.end());
    for (qint64 id : sortedAdmins)
        admins.append(id);
    QJsonObject o{{"ID", room.id},
                  {"type", room.type},
                  {"updateDate", room.updateDate},
                  {"nbUnreadMessages", room.unreadFor(viewer)},
                  {"muted", room.muted.contains(viewer)},
                  {"administrators", admins}};
    if (room.name)
        o.insert(QStringLiteral("name"), *room.name);
    if (room.imageID)
        o.insert(QStringLiteral("imageID"), *room.imageID);
    if (room.nameTemplate)
        o.insert(QStringLiteral("nameTemplate"), *room.nameTemplate);
    if (const QList<const LocalChatMessage*> shown = room.shownMessages(viewer); !shown.isEmpty())
        o.insert(QStringLiteral("lastMessage"), messageJson(room, *shown.last(), viewer));
    if (withParticipants) {
        QJsonArray members;
        for (qint64 id : room.participants)
            if (const auto p = player(id))
                members.append(*p);
        o.insert(QStringLiteral("participants"), members);
    }
    return o;
}

std::optional<QString> LocalChatRoutes::dealGameOf(const LocalChatRoom& room, qint64 playerID) const {
    static const QString kDealPrefix = QStringLiteral("deal_comment:");
    if (!room.tournamentID || !room.nameTemplate || !room.nameTemplate->startsWith(kDealPrefix))
        return std::nullopt;
    bool ok = false;
    const qint64 deal = room.nameTemplate->mid(kDealPrefix.size()).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QString dealID = DealIds::of(*room.tournamentID, deal);
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished && game->record.value(QLatin1String("dealIDstr")).toString() == dealID)
            return game->gameID;
    return std::nullopt;
}

LocalChatMessage& LocalChatRoutes::append(LocalChatRoom& room, LocalChatMessage message) {
    // Strictly rising dates keep "newest" and the read marks unambiguous.
    const qint64 last = room.messages.isEmpty() ? 0 : room.messages.last().date;
    message.date = std::max(message.date, last + 1);
    message.roomID = room.id;
    if (message.id.isEmpty())
        message.id = m_state.chat().nextMessageID();
    room.updateDate = message.date;
    // A new message brings a private room back to a member who left it.
    room.hiddenFor.clear();
    room.messages.append(std::move(message));
    return room.messages.last();
}

void LocalChatRoutes::announce(const LocalChatRoom& room, const LocalChatMessage& message) {
    if (room.type == QLatin1String("LIVE")) {
        const QStringList sessions = m_commentary.followers ? m_commentary.followers(room.id) : QStringList();
        for (const QString& session : sessions) {
            const std::optional<qint64> viewer = m_state.playerForSession(session);
            if (!viewer || *viewer == message.authorID)
                continue;
            const QString data = QString::fromUtf8(
                QJsonDocument(messageJson(room, message, *viewer)).toJson(QJsonDocument::Compact));
            m_state.appendEvent(session, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
        }
        Q_EMIT messageWritten(room.id, message.authorID);
        return;
    }
    for (qint64 member : room.participants) {
        if (member == message.authorID || !room.shownTo(message, member))
            continue;
        const QString data = QString::fromUtf8(
            QJsonDocument(messageJson(room, message, member)).toJson(QJsonDocument::Compact));
        m_state.appendEventForPlayer(member, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
    }
    Q_EMIT messageWritten(room.id, message.authorID);
}

void LocalChatRoutes::announceChange(const LocalChatRoom& room, const LocalChatMessage& message,
                                     qint64 changedBy) {
    for (qint64 member : room.participants) {
        if (member == changedBy || !room.shownTo(message, member))
            continue;
        const QString data = QString::fromUtf8(
            QJsonDocument(messageJson(room, message, member)).toJson(QJsonDocument::Compact));
        m_state.appendEventForPlayer(member, LocalServerState::event({{"CATEGORY", "CHAT_MESSAGE", data}}));
    }
}

std::optional<QString> LocalChatRoutes::write(qint64 authorID, const QString& chatroomID,
                                              const QString& body) {
    LocalChatRoom* room = m_state.chat().room(chatroomID);
    if (!room || !room->hasMember(authorID))
        return std::nullopt;
    LocalChatMessage m;
    m.authorID = authorID;
    m.date = now();
    m.body = body;
    const LocalChatMessage& stored = append(*room, m);
    announce(*room, stored);
    m_state.save();
    return stored.id;
}

QString LocalChatRoutes::robotChatOf(qint64 playerID) {
    seed(playerID);
    const LocalChatRoom* room = m_state.chat().privateRoom(playerID, kRobotNorth);
    return room ? room->id : QString();
}

QString LocalChatRoutes::seedPicture() {
    const QString id = QStringLiteral("seed-table-after-trick-7");
    if (m_state.chat().pictures().contains(id))
        return id;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(22, 98, 62));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    for (int k = 0; k < 4; ++k) {
        const QRectF card(60 + k * 75, 80, 60, 90);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(card.translated(0, k % 2 ? 40 : 0), 6, 6);
    }
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    m_state.chat().pictures().add(id, jpeg, 0);
    return id;
}

void LocalChatRoutes::seed(qint64 playerID) {
    LocalChatStore& chat = m_state.chat();
    if (chat.isSeeded(playerID) || !m_state.accounts().byPlayerID(playerID))
        return;
    chat.setSeeded(playerID);
    // Five days of the private chat, one evening run a day, 7 minutes between messages; the last
    // one 19 minutes ago. Every seeded line is the robot's: the player wrote none of them.
    constexpr qint64 kMinute = 60'000;
    constexpr qint64 kDay = 24 * 60 * kMinute;
    constexpr int kPerDay = kSeedMessages / 5;
    const qint64 start = now() - 4 * kDay - 180 * kMinute;

    LocalChatRoom single;
    single.id = chat.nextRoomID();
    single.type = kSingle;
    single.participants = {playerID, kRobotNorth};
    LocalChatRoom& privateRoom = chat.addRoom(single);
    QString quotable;
    for (int i = 0; i < kSeedMessages; ++i) {
        LocalChatMessage m;
        m.authorID = kRobotNorth;
        m.date = start + qint64(i / kPerDay) * kDay + qint64(i % kPerDay) * 7 * kMinute;
        m.body = QStringLiteral("Deal %1: what would you have led?").arg(i + 1);
        // One of each other kind: a notice of the service, a picture, and an answer quoting.
        if (i == kSystemSeed) {
            m.type = QStringLiteral("SYSTEM");
            m.body = QStringLiteral("Robot North is your partner for this week's tournaments.");
        } else if (i == kPictureSeed) {
            m.mediaID = seedPicture();
            m.mediaSize = QStringLiteral("400x300");
            m.body = QStringLiteral("Deal %1: the table after trick 7.").arg(i + 1);
        } else if (i == kQuoteSeed) {
            m.quotedID = quotable;
            m.body = QStringLiteral("Deal %1: a spade, as you said.").arg(i + 1);
        }
        const LocalChatMessage& stored = append(privateRoom, m);
        if (i == kQuoteSeed - 2)
            quotable = stored.id;
    }
    privateRoom.readUpTo.insert(playerID, privateRoom.updateDate);

    LocalChatRoom group;
    group.id = chat.nextRoomID();
    group.type = kGroup;
    group.name = QStringLiteral("Robots' corner");
    group.participants = {kRobotEast, kRobotNorth, kRobotWest, playerID};
    group.administrators = {kRobotEast};
    LocalChatRoom& robots = chat.addRoom(group);
    const QStringList lines{QStringLiteral("Welcome to the corner."), QStringLiteral("Who plays tonight?"),
                            QStringLiteral("Count me in.")};
    for (int i = 0; i < lines.size(); ++i) {
        LocalChatMessage m;
        m.authorID = robots.participants.at(i);
        m.date = start + qint64(i) * 60'000;
        m.body = lines.at(i);
        append(robots, m);
    }
    robots.readUpTo.insert(playerID, robots.updateDate);
    m_state.save();
}

void LocalChatRoutes::install(GameServer& server) {
    using Handler = std::function<ScriptedAnswer(qint64 me, const QJsonObject& body)>;
    const auto route = [this, &server](const char* endPoint, QList<Param> params, Handler handler,
                                       bool changes) {
        server.router().add({kMessage, QLatin1String(endPoint), Router::Guard::session, std::move(params),
                             [this, handler, changes](const RecordedRequest& r) {
                                 const std::optional<qint64> me = m_state.playerFor(r);
                                 if (!me)
                                     return refuse("SESSION_INVALID_SESSION_ID",
                                                   QStringLiteral("unknown session"));
                                 seed(*me);
                                 const ScriptedAnswer answer = handler(*me, r.json());
                                 if (changes) {
                                     m_state.chat().sweepPictures();
                                     m_state.save();
                                 }
                                 return answer;
                             }});
    };
    // A call that may change the rooms, saved after it; a reading leaves the data file alone (the
    // first call's seeding saves on its own).
    const auto add = [route](const char* endPoint, QList<Param> params, Handler handler) {
        route(endPoint, std::move(params), std::move(handler), true);
    };
    const auto get = [route](const char* endPoint, QList<Param> params, Handler handler) {
        route(endPoint, std::move(params), std::move(handler), false);
    };
    LocalChatStore& chat = m_state.chat();

    // The room the player belongs to, or the refusal.
    const auto memberRoom = [&chat](qint64 me, const QString& id, ScriptedAnswer& refusal) -> LocalChatRoom* {
        LocalChatRoom* room = chat.room(id);
        if (!room) {
            refusal = refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("unknown chatroom"));
            return nullptr;
        }
        if (!room->hasMember(me)) {
            refusal = outsiderRefusal(*room);
            return nullptr;
        }
        return room;
    };
    // A room the player may read: one of his own, or a broadcast's commentary, open to every player.
    const auto readableRoom = [&chat, memberRoom](qint64 me, const QString& id,
                                                  ScriptedAnswer& refusal) -> const LocalChatRoom* {
        const LocalChatRoom* live = chat.room(id);
        return live && live->type == QLatin1String("LIVE") ? live : memberRoom(me, id, refusal);
    };
    // A group room the player administers.
    const auto administeredRoom = [memberRoom](qint64 me, const QString& id,
                                               ScriptedAnswer& refusal) -> LocalChatRoom* {
        LocalChatRoom* room = memberRoom(me, id, refusal);
        if (room && (room->type != kGroup || !room->administrators.contains(me))) {
            refusal = notValid(QStringLiteral("not an administrator of a group"));
            return nullptr;
        }
        return room;
    };
    // The body and picture of a message to send, checked.
    const auto draft = [](qint64 me, const QJsonObject& body,
                          ScriptedAnswer& refusal) -> std::optional<LocalChatMessage> {
        LocalChatMessage m;
        m.authorID = me;
        m.date = now();
        m.body = optionalText(body, "body");
        m.mediaID = optionalText(body, "mediaID");
        m.mediaSize = optionalText(body, "mediaSize");
        m.tempID = optionalText(body, "tempID");
        if (m.body && m.body->isEmpty())
            m.body.reset();
        if (m.mediaID && m.mediaID->isEmpty())
            m.mediaID.reset();
        // A picture's size is "WxH": anything longer is no size.
        if ((!m.body && !m.mediaID) || (m.body && m.body->toUcs4().size() > kMaxBody) ||
            (m.mediaSize && m.mediaSize->size() > 32) || (m.mediaID && m.mediaID->size() > kMaxID) ||
            (m.tempID && m.tempID->size() > kMaxID)) {
            refusal = notValid(QStringLiteral("empty or too long message"));
            return std::nullopt;
        }
        return m;
    };
    const auto roomAnswer = [this](const LocalChatRoom& room, qint64 me) {
        return ScriptedAnswer::data(QJsonObject{{"chatroom", roomJson(room, me, true)}});
    };
    // Players that exist, or the refusal.
    const auto knownPlayers = [this](const QJsonValue& value,
                                     ScriptedAnswer& refusal) -> std::optional<QList<qint64>> {
        if (!onlyIntegers(value)) {
            refusal = notValid(QStringLiteral("players"));
            return std::nullopt;
        }
        const QList<qint64> ids = idsOf(value);
        for (qint64 id : ids)
            if (!player(id)) {
                refusal = refuse("PLAYER_NOT_EXISTING", QStringLiteral("unknown player"));
                return std::nullopt;
            }
        return ids;
    };
    // Nobody brings into a group a player who blocked them.
    const auto blockedAmong = [&chat](qint64 me, const QList<qint64>& players, ScriptedAnswer& refusal) {
        for (qint64 id : players)
            if (id != me && chat.isBlocked(me, id)) {
                refusal = refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
                return true;
            }
        return false;
    };

    get("getChatroomsForPlayer",
        {{"offset", Type::integer}, {"number", Type::integer}, {"search", Type::string, true}},
        [this, &chat](qint64 me, const QJsonObject& body) {
            const qint64 offset = body.value("offset").toInteger();
            const qint64 number = std::min(body.value("number").toInteger(), kMaxPage);
            if (offset < 0 || number < 1)
                return notValid(QStringLiteral("offset or number"));
            const QString search = body.value("search").toString().trimmed();
            QList<const LocalChatRoom*> rooms;
            for (const LocalChatRoom& room : chat.rooms()) {
                if (!room.listedFor(me))
                    continue;
                if (!search.isEmpty()) {
                    bool found = room.name && room.name->contains(search, Qt::CaseInsensitive);
                    if (room.type == kSingle)
                        for (qint64 id : room.participants)
                            if (const auto p = player(id); id != me && p)
                                found = found ||
                                        p->value("pseudo").toString().contains(search, Qt::CaseInsensitive);
                    if (!found)
                        continue;
                }
                rooms.append(&room);
            }
            std::sort(rooms.begin(), rooms.end(), [](const LocalChatRoom* a, const LocalChatRoom* b) {
                return a->updateDate != b->updateDate ? a->updateDate > b->updateDate : a->id < b->id;
            });
            QJsonArray page;
            for (qint64 i = offset; i < rooms.size() && i < offset + number; ++i)
                page.append(roomJson(*rooms.at(i), me, true));
            return ScriptedAnswer::data(
                QJsonObject{{"chatrooms", page}, {"offset", offset}, {"totalSize", qint64(rooms.size())}});
        });

    get("getChatroom", {{"chatroomID"}, {"includeParticipants", Type::boolean, true}},
        [this, readableRoom](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const LocalChatRoom* room = readableRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            return ScriptedAnswer::data(
                QJsonObject{{"chatroom", roomJson(*room, me, body.value("includeParticipants").toBool())}});
        });

    // Pages count back from the newest message; each page is in date order.
    get("getMessagesForChatroom",
        {{"chatroomID"},
         {"categoryID", Type::integer, true},
         {"offset", Type::integer},
         {"nbMax", Type::integer}},
        [this, readableRoom](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const LocalChatRoom* room = readableRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            // A deal's comments wait until the player has finished the deal.
            if (room->dealNotPlayedBy(me))
                return refuse("RESULT_DEAL_NOT_PLAYED", QStringLiteral("deal not played"));
            const qint64 offset = body.value("offset").toInteger();
            const qint64 nbMax = std::min(body.value("nbMax").toInteger(), kMaxPage);
            if (offset < 0 || nbMax < 1)
                return notValid(QStringLiteral("offset or nbMax"));
            // A cleared history starts after the clearing, for the one who cleared it.
            const QList<const LocalChatMessage*> shown = room->shownMessages(me);
            const qint64 total = shown.size();
            const qint64 end = std::max<qint64>(0, total - offset);
            QJsonArray page;
            for (qint64 i = std::max<qint64>(0, end - nbMax); i < end; ++i)
                page.append(messageJson(*room, *shown.at(i), me));
            return ScriptedAnswer::data(
                QJsonObject{{"messages", page}, {"offset", offset}, {"totalSize", total}});
        });

    const QList<Param> draftParams{{"body", Type::string, true},
                                   {"mediaID", Type::string, true},
                                   {"mediaSize", Type::string, true},
                                   {"tempID", Type::string, true}};
    QList<Param> roomSendParams = draftParams;
    roomSendParams << Param{"chatroomID"} << Param{"categoryID", Type::integer, true}
                   << Param{"quotedMessageID", Type::string, true};
    add("sendMessageToChatroom", roomSendParams,
        [this, &chat, memberRoom, draft](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const QString roomID = body.value("chatroomID").toString();
            LocalChatRoom* live = chat.room(roomID);
            const bool commentary = live && live->type == QLatin1String("LIVE");
            // A hidden input is no right: only the broadcast's commentators write in its rooms.
            if (commentary && !(m_commentary.mayComment && m_commentary.mayComment(roomID, me)))
                return notValid(QStringLiteral("not a commentator"));
            LocalChatRoom* room = commentary ? live : memberRoom(me, roomID, refusal);
            if (!room)
                return refusal;
            // A deal's comments take part only once the player has finished the deal.
            if (room->dealNotPlayedBy(me))
                return refuse("RESULT_DEAL_NOT_PLAYED", QStringLiteral("deal not played"));
            std::optional<LocalChatMessage> m = draft(me, body, refusal);
            if (!m)
                return refusal;
            if (const auto quoted = optionalText(body, "quotedMessageID")) {
                const bool known =
                    std::any_of(room->messages.begin(), room->messages.end(), [&](const LocalChatMessage& x) {
                        return x.id == *quoted && !x.withheldFrom.contains(me);
                    });
                if (!known)
                    return refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("unknown quoted message"));
                m->quotedID = quoted;
            }
            if (commentary) {
                m->type = QStringLiteral("COMMENT");
                if (m_commentary.currentStep)
                    m->liveID = m_commentary.currentStep(roomID);
            }
            if (room->type == kSingle)
                for (qint64 other : room->participants)
                    if (other != me && chat.isBlocked(me, other))
                        return refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
            // In a group the others still read it; a member who blocked the sender does not.
            if (room->type == kGroup)
                for (qint64 other : room->participants)
                    if (other != me && chat.isBlocked(me, other))
                        m->withheldFrom.insert(other);
            m->gameID = dealGameOf(*room, me);
            const LocalChatMessage& stored = append(*room, *m);
            announce(*room, stored);
            // What others wrote that the sender has not read yet.
            QJsonArray unread;
            const qint64 readUntil = room->readUpTo.value(me, 0);
            for (const LocalChatMessage& x : room->messages)
                if (x.authorID != me && x.date > readUntil && room->shownTo(x, me))
                    unread.append(messageJson(*room, x, me));
            return ScriptedAnswer::data(
                QJsonObject{{"message", messageJson(*room, stored, me)}, {"unreadMessages", unread}});
        });

    QList<Param> playerSendParams = draftParams;
    playerSendParams << Param{"playerID", Type::integer};
    add("sendMessageToPlayer", playerSendParams,
        [this, &chat, draft, roomAnswer](qint64 me, const QJsonObject& body) {
            const qint64 other = body.value("playerID").toInteger();
            if (other == me)
                return notValid(QStringLiteral("own player"));
            if (!player(other))
                return refuse("PLAYER_NOT_EXISTING", QStringLiteral("unknown player"));
            if (chat.isBlocked(me, other))
                return refuse("PLAYER_LINK_BLOCKED", QStringLiteral("blocked"));
            ScriptedAnswer refusal;
            const std::optional<LocalChatMessage> m = draft(me, body, refusal);
            if (!m)
                return refusal;
            LocalChatRoom* room = chat.privateRoom(me, other);
            if (!room) {
                LocalChatRoom fresh;
                fresh.id = chat.nextRoomID();
                fresh.type = kSingle;
                fresh.participants = {me, other};
                room = &chat.addRoom(fresh);
            }
            announce(*room, append(*room, *m));
            return roomAnswer(*room, me);
        });

    // The message of the player's rooms with that ID.
    const auto findMessage =
        [&chat](qint64 me, const QString& id,
                ScriptedAnswer& refusal) -> std::pair<LocalChatRoom*, LocalChatMessage*> {
        for (LocalChatRoom& room : chat.rooms())
            for (LocalChatMessage& m : room.messages)
                if (m.id == id) {
                    if (!room.hasMember(me)) {
                        refusal = outsiderRefusal(room);
                        return {nullptr, nullptr};
                    }
                    return {&room, &m};
                }
        refusal = refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("unknown message"));
        return {nullptr, nullptr};
    };

    add("setMessageRead", {{"categoryID", Type::integer, true}, {"messageID"}},
        [findMessage](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const auto [room, m] = findMessage(me, body.value("messageID").toString(), refusal);
            if (!m)
                return refusal;
            room->readUpTo.insert(me, std::max(room->readUpTo.value(me), m->date));
            return result(true);
        });

    add("deleteMessage", {{"messageID"}, {"categoryID", Type::integer, true}},
        [this, findMessage](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            const auto [room, m] = findMessage(me, body.value("messageID").toString(), refusal);
            if (!m)
                return refusal;
            // Another player's message is, to its non-author, no message it may delete.
            if (m->authorID != me)
                return refuse("MESSAGE_UNKNOWN_MESSAGE", QStringLiteral("not the author"));
            m->type = QStringLiteral("DELETED");
            m->body.reset();
            m->mediaID.reset();
            m->mediaSize.reset();
            m->quotedID.reset();
            announceChange(*room, *m, me);
            return result(true);
        });

    get("getChatroomWithPlayer", {{"playerID", Type::integer}},
        [&chat, roomAnswer](qint64 me, const QJsonObject& body) {
            const LocalChatRoom* room = chat.privateRoom(me, body.value("playerID").toInteger());
            if (!room || !room->listedFor(me))
                return refuse("MESSAGE_UNKNOWN_CHATROOM", QStringLiteral("no chatroom with the player"));
            return roomAnswer(*room, me);
        });

    add("createGroupChatroom", {{"name"}, {"players", Type::array}, {"imageID", Type::string, true}},
        [&chat, knownPlayers, blockedAmong, roomAnswer](qint64 me, const QJsonObject& body) {
            const QString name = body.value("name").toString().trimmed();
            if (!validName(name))
                return notValid(QStringLiteral("name"));
            ScriptedAnswer refusal;
            const auto players = knownPlayers(body.value("players"), refusal);
            if (!players || blockedAmong(me, *players, refusal))
                return refusal;
            LocalChatRoom room;
            room.id = chat.nextRoomID();
            room.type = kGroup;
            room.name = name;
            room.imageID = optionalText(body, "imageID");
            if (room.imageID && room.imageID->size() > kMaxID)
                return notValid(QStringLiteral("imageID"));
            room.participants = {me};
            for (qint64 id : *players)
                if (!room.participants.contains(id))
                    room.participants.append(id);
            room.administrators = {me};
            room.updateDate = now();
            return roomAnswer(chat.addRoom(room), me);
        });

    add("addParticipantsToChatroom", {{"chatroomID"}, {"players", Type::array}},
        [administeredRoom, knownPlayers, blockedAmong, roomAnswer](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const auto players = knownPlayers(body.value("players"), refusal);
            if (!players || blockedAmong(me, *players, refusal))
                return refusal;
            for (qint64 id : *players)
                if (!room->participants.contains(id))
                    room->participants.append(id);
            return roomAnswer(*room, me);
        });

    add("removeParticipantFromChatroom", {{"chatroomID"}, {"playerID", Type::integer}},
        [this, administeredRoom, roomAnswer](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const qint64 target = body.value("playerID").toInteger();
            if (!room->hasMember(target))
                return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
            if (leavesNoAdministrator(*room, target))
                return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
            room->participants.removeAll(target);
            room->administrators.remove(target);
            m_state.appendEventForPlayer(
                target,
                LocalServerState::event({{"CATEGORY", "CHAT"}, {"TYPE", "KICKED_FROM_CHATROOM", room->id}}));
            return roomAnswer(*room, me);
        });

    add("addAdministrators", {{"chatroomID"}, {"players", Type::array}},
        [administeredRoom, roomAnswer](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            if (!onlyIntegers(body.value("players")))
                return notValid(QStringLiteral("players"));
            const QList<qint64> players = idsOf(body.value("players"));
            for (qint64 id : players)
                if (!room->hasMember(id))
                    return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
            for (qint64 id : players)
                room->administrators.insert(id);
            return roomAnswer(*room, me);
        });

    add("removeAdministrator", {{"chatroomID"}, {"playerID", Type::integer}},
        [administeredRoom, roomAnswer](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const qint64 target = body.value("playerID").toInteger();
            if (leavesNoAdministrator(*room, target))
                return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
            room->administrators.remove(target);
            return roomAnswer(*room, me);
        });

    add("setChatroomName", {{"name"}, {"chatroomID"}},
        [administeredRoom](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const QString name = body.value("name").toString().trimmed();
            if (!validName(name))
                return notValid(QStringLiteral("name"));
            room->name = name;
            return result(true);
        });

    add("setChatroomImage", {{"imageID", Type::string, true}, {"chatroomID"}},
        [administeredRoom](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = administeredRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            const std::optional<QString> imageID = optionalText(body, "imageID");
            if (imageID && imageID->size() > kMaxID)
                return notValid(QStringLiteral("imageID"));
            room->imageID = imageID;
            return result(true);
        });

    add("setAlertsForChatroom", {{"chatroomID"}, {"enabled", Type::boolean}},
        [memberRoom](qint64 me, const QJsonObject& body) {
            ScriptedAnswer refusal;
            LocalChatRoom* room = memberRoom(me, body.value("chatroomID").toString(), refusal);
            if (!room)
                return refusal;
            if (body.value("enabled").toBool())
                room->muted.remove(me);
            else
                room->muted.insert(me);
            return result(true);
        });

    add("leaveChatroom", {{"chatroomID"}}, [&chat, memberRoom](qint64 me, const QJsonObject& body) {
        ScriptedAnswer refusal;
        LocalChatRoom* room = memberRoom(me, body.value("chatroomID").toString(), refusal);
        if (!room)
            return refusal;
        if (room->type == kSingle) {
            room->hiddenFor.insert(me);
            return result(true);
        }
        if (room->type != kGroup)
            return notValid(QStringLiteral("not a group"));
        if (leavesNoAdministrator(*room, me))
            return refuse("MESSAGE_FORBIDDEN_LAST_ADMIN", QStringLiteral("last administrator"));
        room->participants.removeAll(me);
        room->administrators.remove(me);
        if (room->participants.isEmpty()) {
            const QString id = room->id;
            chat.rooms().remove(id);
        }
        return result(true);
    });

    // The players the account chats with, most recent rooms first.
    get("getSuggestedParticipants", {}, [this, &chat](qint64 me, const QJsonObject&) {
        QList<const LocalChatRoom*> rooms;
        for (const LocalChatRoom& room : chat.rooms())
            if (room.listedFor(me))
                rooms.append(&room);
        std::sort(rooms.begin(), rooms.end(), [](const LocalChatRoom* a, const LocalChatRoom* b) {
            return a->updateDate != b->updateDate ? a->updateDate > b->updateDate : a->id < b->id;
        });
        QList<qint64> seen;
        QJsonArray players;
        for (const LocalChatRoom* room : std::as_const(rooms))
            for (qint64 id : room->participants)
                if (id != me && !seen.contains(id))
                    if (const auto p = player(id)) {
                        seen.append(id);
                        players.append(*p);
                    }
        return ScriptedAnswer::data(QJsonObject{{"players", players}});
    });
}

} // namespace qv::local
