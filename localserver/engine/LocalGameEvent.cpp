/*
 * Turns an engine event into the JSON message one receiver gets: toJson builds the envelope and
 * calls fields for the list inside it, and neither changes the event.
 */
#include "engine/LocalGameEvent.h"

namespace qv::local {

QJsonArray LocalGameEvent::fields(qint64 tableID, const QString& gameID) const {
    // The step travels as the data of CATEGORY and the payload as the data of TYPE; the two id
    // fields carry no data member.
    return QJsonArray{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("CATEGORY")},
                    {QStringLiteral("value"), QStringLiteral("GAME")},
                    {QStringLiteral("data"), QString::number(step)}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("TYPE")},
                    {QStringLiteral("value"), type},
                    {QStringLiteral("data"), payload}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("TABLE_ID")},
                    {QStringLiteral("value"), QString::number(tableID)}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("GAME_ID")}, {QStringLiteral("value"), gameID}},
    };
}

QJsonObject LocalGameEvent::toJson(qint64 receiverID, qint64 timestamp, qint64 tableID,
                                   const QString& gameID) const {
    // These ids and the timestamp go out as JSON numbers, while the table id inside the fields is
    // text.
    return QJsonObject{{QStringLiteral("receiverID"), receiverID},
                       {QStringLiteral("senderID"), -1},
                       {QStringLiteral("timestamp"), timestamp},
                       {QStringLiteral("fields"), fields(tableID, gameID)}};
}

} // namespace qv::local
