// The dispatch of the event channel: each server event becomes a notification or a call.

#include "events/EventManager.h"

#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "records/PlayerInfo.h"
#include "records/QVMessage.h"
#include "server/CoreServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qv {

namespace {
const QString kType = QStringLiteral("type");
// Enough to recognise a batch sent again after a reconnection.
constexpr size_t kDispatchedMemory = 512;

// The second field, when it is named as the category needs ("TYPE", or "id" for a reply).
QVEventFieldPtr secondNamed(const QList<QVEventFieldPtr>& fields, QLatin1String name) {
    // A null result stands for both a missing second field and one with another name, so callers
    // need a single test.
    if (fields.size() < 2 || fields.at(1)->name() != name)
        return {};
    return fields.at(1);
}

// Feeds a presence mark, then the byte length, then the bytes. An absent text ("-") thus differs
// from an empty one ("+" and length 0), and "ab" followed by "c" cannot give the same input as "a"
// followed by "bc".
void hashOptional(QCryptographicHash& hash, const std::optional<QString>& text) {
    hash.addData(text ? QByteArrayView("+") : QByteArrayView("-"));
    if (text) {
        const QByteArray utf8 = text->toUtf8();
        const qint64 size = utf8.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(utf8);
    }
}

// Kind, id and size only: bodies go to the developer level, and never those of replies.
QString logLine(const QVEvent& event) {
    const QList<QVEventFieldPtr>& fields = event.fields();
    const std::optional<QString> category = fields.isEmpty() ? std::nullopt : fields.first()->value();
    // Counts UTF-16 units of values and data; field names are left out and a missing text adds 0.
    qint64 size = 0;
    for (const QVEventFieldPtr& f : fields)
        size += f->value().value_or(QString()).size() + f->data().value_or(QString()).size();
    // A first value PLAYER without data, then TYPE valued CHANGE_LINK with data {} and timestamp
    // 7, gives "SOCKET Received: PLAYER/CHANGE_LINK ts 7 (19 chars)", from 6 + 11 + 2.
    QString line = QStringLiteral("SOCKET Received: ") + category.value_or(QStringLiteral("?"));
    if (category == QLatin1String("RPC")) {
        // In a reply the id is the field's data and the body is its value, so only the data may be
        // logged here.
        if (const QVEventFieldPtr id = secondNamed(fields, QLatin1String("id")))
            line += QStringLiteral(" id ") + id->data().value_or(QString());
    } else if (const QVEventFieldPtr type = secondNamed(fields, QLatin1String("TYPE"))) {
        line += QLatin1Char('/') + type->value().value_or(QString());
    }
    return line + QStringLiteral(" ts ") + QString::number(event.timestamp()) + QStringLiteral(" (") +
           QString::number(size) + QStringLiteral(" chars)");
}

// A JSON text holding an object or an array at its top; none otherwise.
std::optional<QJsonDocument> decodeJson(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || (!document.isObject() && !document.isArray()))
        return std::nullopt;
    return document;
}

std::optional<QJsonObject> decodeObject(const std::optional<QString>& text) {
    const auto document = decodeJson(text);
    if (!document || !document->isObject())
        return std::nullopt;
    return document->object();
}

// The value as the JSON gave it (a number stays a number, null stays null); the fallback only for
// a missing key.
QVariant valueOr(const QJsonObject& object, const QString& key, const QVariant& fallback) {
    // The lookup by iterator is what tells an explicit null from an absent key.
    const auto it = object.constFind(key);
    return it == object.constEnd() ? fallback : it->toVariant();
}

QString disconnectMessageKey(const QString& reason) {
    static const QStringList known{QStringLiteral("CONNECT_ANOTHER_DEVICE"),
                                   QStringLiteral("CONNECT_SUPPORT_DEVICE"), QStringLiteral("MAINTENANCE"),
                                   QStringLiteral("UPDATE_PLAYER")};
    // MAINTENANCE gives the key ex_MAINTENANCE. A reason outside the list gets the general error
    // text, so a new one needs an entry above to have its own message.
    return known.contains(reason) ? QStringLiteral("ex_") + reason : QStringLiteral("errorHasOccured");
}

void post(const QString& name, const QVariantMap& userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}
} // namespace

// Serves both the polling answer and the socket message, so a batch that arrives by both routes is
// still dispatched once. Events are handled in list order, and the timestamp moves only after the
// whole batch has gone through.
void EventManager::dispatchEvents(const QList<QVEventPtr>& events) {
    if (events.isEmpty())
        return;
    // dispatchDisconnect raises this flag from inside the loop; clearing it here keeps an earlier
    // sign-out from cutting this batch short.
    m_batchEnded = false;
    for (const QVEventPtr& event : events) {
        QVLog::info(logLine(*event));
        const bool reply =
            !event->fields().isEmpty() && event->fields().first()->value() == QLatin1String("RPC");
        if (!reply && QVLog::logLevel() >= kDeveloperLogLevel)
            QVLog::verbose(event->description());
        // The event is remembered before it is dispatched, so one that could not be decoded is not
        // tried again when it is sent a second time.
        if (!firstSighting(*event))
            continue;
        dispatchEvent(event);
        // The session was reset: what follows, and the timestamp, belong to it no more.
        if (m_batchEnded)
            return;
    }
    // A batch out of order never takes the channel back to events it has already passed.
    m_latestTimeStamp = std::max(m_latestTimeStamp, double(events.last()->timestamp()));
}

// Records the event as well as testing it: a second call with the same event returns false. The
// set answers the lookup and the queue keeps the order of arrival; both must gain and lose the
// same keys, and resetTimestamp() empties them together.
bool EventManager::firstSighting(const QVEvent& event) {
    // Without a timestamp two events cannot be told apart.
    if (event.timestamp() <= 0)
        return true;
    // The digest covers the timestamp and each field's name, value and data, so different events
    // that share a timestamp are both dispatched. It also keeps the remembered keys at 20 bytes,
    // however long the event.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const qint64 timestamp = event.timestamp();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&timestamp), sizeof timestamp));
    for (const QVEventFieldPtr& field : event.fields()) {
        hashOptional(hash, field->name());
        hashOptional(hash, field->value());
        hashOptional(hash, field->data());
    }
    const QByteArray key = hash.result();
    if (m_dispatched.contains(key))
        return false;
    m_dispatched.insert(key);
    m_dispatchedOrder.push_back(key);
    // The 513th distinct event pushes out the oldest key, leaving 512. An event that comes back
    // after 512 newer ones is therefore dispatched again.
    if (m_dispatchedOrder.size() > kDispatchedMemory) {
        m_dispatched.remove(m_dispatchedOrder.front());
        m_dispatchedOrder.pop_front();
    }
    return true;
}

// Routes by the value of the first field, which must be named CATEGORY. The payload's place
// depends on the category: GAME and LIVE pass the whole event on, MESSAGE, CHAT_MESSAGE and DUEL
// read the first field's data, and CHAT, PLAYER, CHALLENGE and GENERAL read the second's. An
// unknown category is dropped.
void EventManager::dispatchEvent(const QVEventPtr& event) {
    const QList<QVEventFieldPtr>& fields = event->fields();
    if (fields.isEmpty())
        return;
    const QVEventFieldPtr& first = fields.first();
    if (first->name() != QLatin1String("CATEGORY") || !first->value())
        return;
    const QString& category = *first->value();
    // Null for a reply, whose second field is named "id"; the RPC branch looks it up again under
    // that name.
    const QVEventFieldPtr second = secondNamed(fields, QLatin1String("TYPE"));

    if (category == QLatin1String("GAME")) {
        post(kNotifGameEvent, {{QStringLiteral("event"), QVariant::fromValue(event)}});
    } else if (category == QLatin1String("LIVE")) {
        post(kNotifQVTVEvent, {{QStringLiteral("event"), QVariant::fromValue(event)}});
    } else if (category == QLatin1String("MESSAGE")) {
        const auto document = decodeJson(first->data());
        if (!document)
            return;
        // An array makes the empty record.
        if (const QVMessagePtr message =
                QVMessage::initFromDictionary(document->isObject() ? document->object() : QJsonObject()))
            post(kNotifMessageReceived, {{QStringLiteral("message"), QVariant::fromValue(message)}});
    } else if (category == QLatin1String("CHAT_MESSAGE")) {
        if (const auto object = decodeObject(first->data()))
            dispatchChatMessage(*object);
    } else if (category == QLatin1String("CHAT")) {
        if (second && second->value() == QLatin1String("KICKED_FROM_CHATROOM") && second->data() &&
            m_hooks.playerKickedFromChatroom)
            m_hooks.playerKickedFromChatroom(*second->data());
    } else if (category == QLatin1String("TEAM")) {
        // The event's content is not read: it only triggers a reload of the summary.
        dispatchTeam();
    } else if (category == QLatin1String("PLAYER")) {
        if (second && second->value() && second->data())
            dispatchPlayer(*second->value(), *second->data());
    } else if (category == QLatin1String("CHALLENGE")) {
        if (!second || !second->value())
            return;
        const QString& type = *second->value();
        // Other challenge types are ignored. The flag picks the notification, and both carry the
        // decoded object under the same key.
        const bool request = type == QLatin1String("CHALLENGE_REQUEST");
        if (!request && type != QLatin1String("CHALLENGE_RESPONSE"))
            return;
        if (const auto object = decodeObject(second->data()))
            post(request ? k2PlayerGameRequestReceived : k2PlayerGameAnswerReceived,
                 {{QStringLiteral("dictionary"), QVariant(*object)}});
    } else if (category == QLatin1String("DUEL")) {
        // Observers get either a QJsonObject or a QJsonArray under "duel" and must check which.
        if (const auto document = decodeJson(first->data()))
            post(kDuelHistoryUpdated,
                 {{QStringLiteral("duel"),
                   document->isObject() ? QVariant(document->object()) : QVariant(document->array())}});
    } else if (category == QLatin1String("GENERAL")) {
        // A DISCONNECT without data is ignored and leaves the session running.
        if (second && second->value() == QLatin1String("DISCONNECT") && second->data())
            dispatchDisconnect(*second->data());
    } else if (category == QLatin1String("RPC")) {
        // A reply to a call sent over the socket: the request id, then the reply's text.
        if (const QVEventFieldPtr id = secondNamed(fields, QLatin1String("id")))
            m_coreServer.receivedRPCData(id->data(), id->value());
    }
}

void EventManager::dispatchChatMessage(const QJsonObject& object) {
    // Without a builder there is no record to post, and the unread count and badges are left alone
    // too.
    if (!m_hooks.chatMessageFromDictionary)
        return;
    const EventHooks::ChatMessage message = m_hooks.chatMessageFromDictionary(object);
    // Counts as unread for the team only when both rooms are known and equal; chatroomID is tested
    // here because it is dereferenced below.
    if (m_hooks.teamChatroomID && m_hooks.addTeamChatMessage && message.chatroomID) {
        const std::optional<QString> teamRoom = m_hooks.teamChatroomID();
        if (teamRoom && *teamRoom == *message.chatroomID)
            m_hooks.addTeamChatMessage();
    }
    // The mark goes before the refresh, so that the refresh can see it. The notification goes out
    // last, after the count and badges have been handled.
    if (m_hooks.setTournamentBadgesDirty)
        m_hooks.setTournamentBadgesDirty();
    if (m_hooks.updateTournamentBadgesIfNeeded)
        m_hooks.updateTournamentBadgesIfNeeded();
    post(kNotifChatroomMessageReceived, {{QStringLiteral("message"), message.record}});
}

void EventManager::dispatchTeam() {
    if (!m_hooks.getTeamSummary)
        return;
    // The reload may end after this channel is gone: take what the completion needs.
    m_hooks.getTeamSummary(
        [setDirty = m_hooks.setTournamentBadgesDirty, update = m_hooks.updateTournamentBadgesIfNeeded] {
            // Runs after a failed reload too, so observers may find the summary unchanged.
            post(kNotifTeamSummaryChanged);
            if (setDirty)
                setDirty();
            if (update)
                update();
        });
}

void EventManager::dispatchPlayer(const QString& type, const QString& data) {
    const bool changeLink = type == QLatin1String("CHANGE_LINK");
    const bool friendConnected = type == QLatin1String("FRIEND_CONNECTED");
    const bool playerUpdate = type == QLatin1String("PLAYER_UPDATE");
    // Unknown types leave before their data is parsed.
    if (!changeLink && !friendConnected && !playerUpdate)
        return;
    const auto object = decodeObject(data);
    if (!object)
        return;
    if (playerUpdate) {
        if (const PlayerInfoPtr playerInfo = PlayerInfo::playerInfoFromDictionary(*object))
            post(kNotifPlayerInfoChanged, {{QStringLiteral("playerInfo"), QVariant::fromValue(playerInfo)}});
        return;
    }
    // For CHANGE_LINK, {"playerID":42} gives the number 42 and a linkMask of 0, while {} gives the
    // text "-1" as playerID. Observers must accept both a number and a text.
    QVariantMap userInfo{
        {kType, type},
        {QStringLiteral("playerID"), valueOr(*object, QStringLiteral("playerID"), QStringLiteral("-1"))}};
    if (changeLink) {
        userInfo.insert(QStringLiteral("linkMask"), valueOr(*object, QStringLiteral("linkMask"), 0));
    } else {
        userInfo.insert(QStringLiteral("connected"), valueOr(*object, QStringLiteral("connected"), false));
        userInfo.insert(QStringLiteral("msg"), valueOr(*object, QStringLiteral("msg"), QString()));
    }
    post(kNotifPlayerEventReceived, userInfo);
}

void EventManager::dispatchDisconnect(const QString& reason) {
    const QString message = L(disconnectMessageKey(reason));
    // Makes dispatchEvents return right after this event, without writing the batch's timestamp
    // into a channel that has been reset.
    m_batchEnded = true;
    // The session ends first, so that no timer, poll or socket of it outlives the sign-out.
    if (m_hooks.endSession)
        m_hooks.endSession();
    // Still needed when no endSession hook is set. In socket mode it also clears m_socket, so
    // handleSocketMessage sends no lastTS answer for this batch.
    stop();
    if (m_hooks.closePopup)
        m_hooks.closePopup();
    if (m_hooks.openLoginView)
        m_hooks.openLoginView(false, message);
    // Comes after closePopup, which is meant for a popup already on screen and not for this one.
    if (m_hooks.showInfoPopup)
        m_hooks.showInfoPopup(QStringLiteral("Quavindel"), message, L(QStringLiteral("Ok")), nullptr);
}

} // namespace qv
