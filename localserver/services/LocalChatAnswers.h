#pragma once

#include "core/GameServer.h"
#include "state/LocalChatStore.h"

#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>

// The refusals and checks the chat's routes share.
namespace qv::local::chatAnswers {

inline const QString kGroup = QStringLiteral("GROUP");
inline const QString kSingle = QStringLiteral("SINGLE");
inline const QString kLive = QStringLiteral("LIVE");
inline const QString kTournament = QStringLiteral("TOURNAMENT");
// A page of rooms or messages holds at most this many.
constexpr qint64 kMaxPage = 100;
// A picture's or a draft's identifier, as the data file keeps it.
constexpr qsizetype kMaxID = 256;

inline ScriptedAnswer refuse(const char* type, const QString& message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), message);
}

inline ScriptedAnswer notValid(const QString& message) {
    return refuse("COMMON_PARAMETER_NOT_VALID", message);
}

// A further room or member than the server keeps: the player reads why.
inline ScriptedAnswer tooMany(const QString& text) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("too many"),
                                     QJsonObject{{"localizedMessage", text}});
}

// A tournament's rooms are closed to whoever is not in the tournament; other rooms to non-members.
inline ScriptedAnswer outsiderRefusal(const LocalChatRoom& room) {
    if (room.type == kTournament)
        return refuse("TOURNAMENT_PRIVATE_NO_ACCESS", QStringLiteral("not in the tournament"));
    return refuse("MESSAGE_PLAYER_NOT_IN_CHATROOM", QStringLiteral("not in the chatroom"));
}

inline ScriptedAnswer result(bool value) {
    return ScriptedAnswer::data(QJsonObject{{"result", value}});
}

inline std::optional<QString> optionalText(const QJsonObject& body, const char* key) {
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

inline qint64 now() {
    return Clock::now().toMSecsSinceEpoch();
}

// An identifier the client made or took from the picture host: letters, digits and "-_./:", at
// most kMaxID of them (empty stands for none).
inline bool validID(const std::optional<QString>& id) {
    return !id || (id->size() <= kMaxID && std::all_of(id->cbegin(), id->cend(), [](QChar c) {
                       return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                              (c >= u'0' && c <= u'9') || QStringView(u"-_./:").contains(c);
                   }));
}

// A picture's size, "WxH".
inline bool validMediaSize(const std::optional<QString>& size) {
    static const QRegularExpression kSize(QStringLiteral("^[0-9]{1,15}x[0-9]{1,15}$"));
    return !size || kSize.match(*size).hasMatch();
}

inline bool validName(const QString& name, qint64 maxLength) {
    const qint64 length = name.trimmed().toUcs4().size();
    return length >= 1 && length <= maxLength;
}

inline QList<qint64> idsOf(const QJsonValue& value) {
    QList<qint64> out;
    for (const QJsonValue& v : value.toArray())
        if (!out.contains(v.toInteger()))
            out.append(v.toInteger());
    return out;
}

inline bool onlyIntegers(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) {
        return v.isDouble() && double(v.toInteger()) == v.toDouble();
    });
}

// The administrators would be left without one while members stay.
inline bool leavesNoAdministrator(const LocalChatRoom& room, qint64 leaving) {
    return room.administrators == QSet<qint64>{leaving} && room.participants.size() > 1;
}

} // namespace qv::local::chatAnswers
