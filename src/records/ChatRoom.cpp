/*
 * Turns a JSON object into a shared chat room and answers questions about it: its type as text,
 * the other player of a private chat and the title to show. Reading keeps the default of a field
 * whose value does not fit, while updateDate has rules of its own. The title depends on the name
 * template when there is one, and otherwise on the plain name. Finding the other player depends on
 * the session's player ID, so that answer can change with the session.
 */
#include "records/ChatRoom.h"

#include "model/SessionInfo.h"
#include "platform/JsonReader.h"
#include "platform/Localization.h"
#include "records/JsonRead.h"
#include "records/PlayerInfo.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

// Both conversions scan this table, so a new enum value needs a row here; without one it would be
// written as "UNDEFINED" and its text would not be read back.
const std::array<std::pair<ChatRoom::ChatRoomType, const char*>, 6> kTypes{{
    {ChatRoom::ChatRoomType::undefined, "UNDEFINED"},
    {ChatRoom::ChatRoomType::single, "SINGLE"},
    {ChatRoom::ChatRoomType::group, "GROUP"},
    {ChatRoom::ChatRoomType::team, "TEAM"},
    {ChatRoom::ChatRoomType::live, "LIVE"},
    {ChatRoom::ChatRoomType::tournament, "TOURNAMENT"},
}};

const QString kTemplateGeneral = QStringLiteral("general");
const QString kTemplateDealComment = QStringLiteral("deal_comment");

// "updateDate": a date, none for 0, and the epoch itself when the key holds no number.
std::optional<QDateTime> updateDateFrom(const QJsonValue& value) {
    const auto ms = json::number(value);
    if (!ms)
        return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // The fraction is dropped before the test, so 0.4 counts as 0 and gives no date.
    if (std::trunc(*ms) == 0.0)
        return std::nullopt;
    return JsonReader::dateFromMSecs(*ms);
}

} // namespace

ChatRoomPtr ChatRoom::fromDictionary(const QJsonObject& dictionary) {
    auto room = std::make_shared<ChatRoom>();
    const auto value = [&](const char* key) { return dictionary.value(QLatin1String(key)); };
    room->m_ID = json::string(value("ID")).value_or(QString());
    room->m_name = json::string(value("name"));
    room->m_nameTemplate = json::string(value("nameTemplate"));
    room->m_updateDate = updateDateFrom(value("updateDate"));
    if (value("lastMessage").isObject())
        room->m_lastMessage = ChatMessage::fromDictionary(value("lastMessage").toObject());
    // Lists are taken whole or not at all.
    if (value("participants").isArray()) {
        const QJsonArray items = value("participants").toArray();
        // Checked before anything is appended, so a single entry that is not an object leaves the
        // list empty instead of partly filled.
        if (std::all_of(items.begin(), items.end(), [](const QJsonValue& v) { return v.isObject(); }))
            for (const QJsonValue& item : items)
                room->m_participants.append(QVPlayerLight::playerWithDictionary(item.toObject()));
    }
    room->m_nbUnreadMessages = json::integer(value("nbUnreadMessages")).value_or(0);
    if (const auto type = json::string(value("type")))
        room->m_type = typeFromRawValue(*type);
    room->m_muted = json::boolean(value("muted")).value_or(false);
    room->m_imageID = json::string(value("imageID"));
    if (value("administrators").isArray()) {
        // IDs gather in a local set first: if 12 and 15 are read and the third entry is refused,
        // m_administrators stays empty rather than holding two of three.
        QSet<qint64> administrators;
        bool whole = true;
        for (const QJsonValue& item : value("administrators").toArray()) {
            const auto id = json::integer(item);
            if (!id) {
                whole = false;
                break;
            }
            administrators.insert(*id);
        }
        if (whole)
            room->m_administrators = administrators;
    }
    return room;
}

QString ChatRoom::typeRawValue(ChatRoomType type) {
    for (const auto& [value, text] : kTypes)
        if (value == type)
            return QString::fromLatin1(text);
    return QStringLiteral("UNDEFINED");
}

ChatRoom::ChatRoomType ChatRoom::typeFromRawValue(const QString& text) {
    for (const auto& [value, raw] : kTypes)
        if (text == QLatin1String(raw))
            return value;
    return ChatRoomType::undefined;
}

// Gives null for a room that is not single, when no player ID is known, or when no other
// participant is listed, so callers must test the result. Null entries in the list are skipped.
QVPlayerLightPtr ChatRoom::otherParticipant() const {
    if (m_type != ChatRoomType::single)
        return nullptr;
    const std::optional<qint64> me = SessionInfo::playerID();
    if (!me)
        return nullptr;
    for (const QVPlayerLightPtr& p : m_participants)
        if (p && p->playerID() != *me)
            return p;
    return nullptr;
}

bool ChatRoom::isChatWithPlayer(qint64 playerID) const {
    const QVPlayerLightPtr other = otherParticipant();
    return other && other->playerID() == playerID;
}

std::optional<QString> ChatRoom::displayName() const {
    if (!m_nameTemplate)
        return m_name;
    // Only the part before the first colon counts, so "general" and "general:x" give the same
    // title.
    if (m_nameTemplate->split(QLatin1Char(':')).constFirst() == kTemplateGeneral)
        return L(QStringLiteral("commentsGeneral"));
    if (const auto deal = commentedDealIndex())
        return LF(QStringLiteral("commentsOnDeal"), *deal);
    return QString();
}

std::optional<qint64> ChatRoom::commentedDealIndex() const {
    if (!m_nameTemplate)
        return std::nullopt;
    // "deal_comment:12" splits into two pieces and the second is read as 12. A bare "deal_comment"
    // has one piece and gives nullopt; pieces after the second are ignored.
    const QStringList pieces = m_nameTemplate->split(QLatin1Char(':'));
    if (pieces.size() < 2 || pieces.constFirst() != kTemplateDealComment)
        return std::nullopt;
    return json::decimal(pieces.at(1));
}

} // namespace qv
