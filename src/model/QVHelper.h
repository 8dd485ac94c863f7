#pragma once

#include "model/CharacterSet.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// Checks of what the player types, the server-clock date test, zone names and the player list of
// the e-mail look-up answer.
class QVHelper {
public:
    static bool stringIsAValidEmailAddress(const QString& text);
    static bool stringIsAValidPassword(const QString& text, bool ignoreSize);
    static CharacterSet pseudoCharacterSet();
    static CharacterSet passwordCharacterSet();
    static CharacterSet nameFirstNameCharacterSet();
    // Every UTF-16 unit of the text is in the set (yes for an empty text).
    static bool string(const QString& text, const CharacterSet& containsOnlyCharactersFrom);
    // A date equal to now has passed; the server offset comes from the server context.
    static bool dateHasPassed(const QDateTime& date, bool considerServerOffset);
    static float degreeToRadian(qint32 degrees);
    static QString stringForZone(const QString& zone);

    // The list under "listResultPresent", one record per element made by playerWithDictionary;
    // null elements (and anything that is no object) stay null so positions keep matching the
    // addresses asked about. None when the answer has no such list.
    template <typename Factory>
    static auto deserializePlayers(const QJsonObject& answer, Factory&& playerWithDictionary)
        -> std::optional<QList<decltype(playerWithDictionary(QJsonObject()))>> {
        using Player = decltype(playerWithDictionary(QJsonObject()));
        const QJsonValue list = answer.value(QStringLiteral("listResultPresent"));
        if (!list.isArray())
            return std::nullopt;
        QList<Player> players;
        for (const QJsonValue& element : list.toArray())
            players.append(element.isObject() ? playerWithDictionary(element.toObject()) : Player());
        return players;
    }
};

} // namespace qv
