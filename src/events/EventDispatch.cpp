// The dispatch of the event channel: each server event becomes a notification or a call.

#include "events/EventManager.h"

#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "records/PlayerInfo.h"
#include "records/QVMessage.h"
#include "server/CoreServer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qv {

namespace {
const QString kType = QStringLiteral("type");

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
    const auto it = object.constFind(key);
    return it == object.constEnd() ? fallback : it->toVariant();
}

QString disconnectMessageKey(const QString& reason) {
    static const QStringList known{QStringLiteral("CONNECT_ANOTHER_DEVICE"),
                                   QStringLiteral("CONNECT_SUPPORT_DEVICE"), QStringLiteral("MAINTENANCE"),
                                   QStringLiteral("UPDATE_PLAYER")};
    return known.contains(reason) ? QStringLiteral("ex_") + reason : QStringLiteral("errorHasOccured");
}

void post(const QString& name, const QVariantMap& userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}
} // namespace

void EventManager::dispatchEvents(const QList<QVEventPtr>& events) {
    if (events.isEmpty())
        return;
    for (const QVEventPtr& event : events) {
        QVLog::info(QStringLiteral("SOCKET Received:") + event->description());
        dispatchEvent(event);
    }
    m_latestTimeStamp = double(events.last()->timestamp());
}

void EventManager::dispatchEvent(const QVEventPtr& event) {
    const QList<QVEventFieldPtr>& fields = event->fields();
    if (fields.isEmpty())
        return;
    const QVEventFieldPtr& first = fields.first();
    if (first->name() != QLatin1String("CATEGORY") || !first->value())
        return;
    const QString& category = *first->value();
    const QVEventFieldPtr second = fields.size() > 1 ? fields.at(1) : QVEventFieldPtr();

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
        dispatchTeam();
    } else if (category == QLatin1String("PLAYER")) {
        if (second && second->value() && second->data())
            dispatchPlayer(*second->value(), *second->data());
    } else if (category == QLatin1String("CHALLENGE")) {
        if (!second || !second->value())
            return;
        const QString& type = *second->value();
        const bool request = type == QLatin1String("CHALLENGE_REQUEST");
        if (!request && type != QLatin1String("CHALLENGE_RESPONSE"))
            return;
        if (const auto object = decodeObject(second->data()))
            post(request ? k2PlayerGameRequestReceived : k2PlayerGameAnswerReceived,
                 {{QStringLiteral("dictionary"), QVariant(*object)}});
    } else if (category == QLatin1String("DUEL")) {
        if (const auto document = decodeJson(first->data()))
            post(kDuelHistoryUpdated,
                 {{QStringLiteral("duel"),
                   document->isObject() ? QVariant(document->object()) : QVariant(document->array())}});
    } else if (category == QLatin1String("GENERAL")) {
        if (second && second->value() == QLatin1String("DISCONNECT") && second->data())
            dispatchDisconnect(*second->data());
    } else if (category == QLatin1String("RPC")) {
        // A reply to a call sent over the socket: the request id, then the reply's text.
        if (second && second->name() == QLatin1String("id"))
            m_coreServer.receivedRPCData(second->data(), second->value());
    }
}

void EventManager::dispatchChatMessage(const QJsonObject& object) {
    if (!m_hooks.chatMessageFromDictionary)
        return;
    const EventHooks::ChatMessage message = m_hooks.chatMessageFromDictionary(object);
    if (m_hooks.teamChatroomID && m_hooks.addTeamChatMessage && message.chatroomID) {
        const std::optional<QString> teamRoom = m_hooks.teamChatroomID();
        if (teamRoom && *teamRoom == *message.chatroomID)
            m_hooks.addTeamChatMessage();
    }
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
    // The session ends first, so that no timer, poll or socket of it outlives the sign-out.
    if (m_hooks.endSession)
        m_hooks.endSession();
    stop();
    if (m_hooks.closePopup)
        m_hooks.closePopup();
    if (m_hooks.openLoginView)
        m_hooks.openLoginView(false, message);
    if (m_hooks.showInfoPopup)
        m_hooks.showInfoPopup(QStringLiteral("Quavindel"), message, L(QStringLiteral("Ok")), nullptr);
}

} // namespace qv
