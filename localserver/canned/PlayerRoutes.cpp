/*
 * Registers default answers for the player service, some fixed when installed and others computed
 * for each request. A small robot roster feeds the searches, the lists and the single-player
 * lookup, and nothing a request sends alters it. The calls that edit the player's own record go
 * through one shared helper, which merges the change into a record held in memory under the
 * request's session id and answers with the whole result. These records live as long as the
 * handlers that share them, so nothing outlasts the process.
 */
#include "canned/PlayerRoutes.h"

#include "core/GameServer.h"

#include "model/Crypto.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");

} // namespace

// Three robots that the searches and the lists of players find. Never online: no account stands
// behind them, and only an account can take an invitation to play with the player.
QJsonArray localRoster() {
    const auto player = [](qint64 id, const char* pseudo, const char* country, const char* serie) {
        return QJsonObject{{"playerID", id},     {"pseudo", pseudo}, {"countryCode", country},
                           {"country", country}, {"serie", serie},   {"connected", false},
                           {"avatar", false},    {"relationMask", 0}};
    };
    // The country counts answered by "getListCountryPlayer" are written out by hand from these
    // three, one each for FR, GB and US, so a change here needs the same change there.
    return {player(900001, "Robot North", "FR", "S01"), player(900002, "Robot East", "GB", "S02"),
            player(900003, "Robot West", "US", "NEW")};
}

namespace {

// An empty pattern finds the whole roster. Otherwise the pattern may stand anywhere in the pseudo
// in any case: "robot" finds all three, "EAST" only Robot East.
QJsonArray matching(const QString& pattern) {
    QJsonArray out;
    for (const QJsonValue& p : localRoster())
        if (pattern.isEmpty() ||
            p.toObject().value("pseudo").toString().contains(pattern, Qt::CaseInsensitive))
            out.append(p);
    return out;
}

// The player records the calls changed, by session id.
using Records = QHash<QByteArray, QJsonObject>;

} // namespace

// The two helpers below hold the server by reference and are used only during this call. The
// stored handlers capture nothing or the shared records, so they stay valid after it returns.
void installPlayerRoutes(GameServer& server) {
    // For replies that depend neither on the request nor on the time: the data is built once, at
    // installation.
    const auto answer = [&server](const char* endPoint, const QJsonValue& data) {
        server.addDefaultRoute(kPlayer, QString::fromLatin1(endPoint), ScriptedAnswer::data(data));
    };
    const auto handle = [&server](const char* endPoint, GameServer::Handler handler) {
        server.addDefaultRoute(kPlayer, QString::fromLatin1(endPoint), std::move(handler));
    };

    // A handler and not a fixed answer, because serverTime has to be read from the clock at each
    // call.
    handle("getContextInfo", [](const RecordedRequest&) {
        return ScriptedAnswer::data(QJsonObject{
            {"contextInfo", QJsonObject{{"nbPlayerConnected", 4},
                                        {"serverTime", Clock::now().toMSecsSinceEpoch()},
                                        {"serverParam", QJsonObject{{"webSocketsEnabled", true},
                                                                    {"rpcServices", QJsonArray()}}}}}});
    });
    handle("getPlayer", [](const RecordedRequest& r) {
        // A missing or non-numeric id reads as 0, which no robot has, so the answer is then
        // "Player 0". Id 900002 gives Robot East, and 42 gives "Player 42".
        const qint64 id = r.json().value("playerID").toInteger();
        for (const QJsonValue& p : localRoster())
            if (p.toObject().value("playerID").toInteger() == id)
                return ScriptedAnswer::data(QJsonObject{{"player", p}});
        // Anyone else met in a list.
        return ScriptedAnswer::data(QJsonObject{
            {"player", QJsonObject{{"playerID", id}, {"pseudo", QStringLiteral("Player %1").arg(id)}}}});
    });
    answer("getLinkedPlayersLight", QJsonObject{{"results", QJsonArray()}});
    answer("getSuggestedPlayers", QJsonObject{{"listPlayer", localRoster()}});
    handle("searchPlayer", [](const RecordedRequest& r) {
        return ScriptedAnswer::data(QJsonObject{{"results", matching(r.json().value("pattern").toString())}});
    });
    // The mask is echoed and not stored: the roster keeps its relationMask of 0 after the call.
    handle("setLink", [](const RecordedRequest& r) {
        return ScriptedAnswer::data(QJsonObject{{"mask", r.json().value("mask").toInteger()}});
    });
    handle("getConnectedPlayers", [](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        // No robot is a friend, so a friends request gets an empty list and a totalSize of 0, any
        // other the three robots and 3. The offset is only echoed.
        const QJsonArray players = in.value("myFriends").toBool() ? QJsonArray() : localRoster();
        return ScriptedAnswer::data(QJsonObject{
            {"players", players}, {"offset", in.value("offset").toInteger()}, {"totalSize", players.size()}});
    });
    answer(
        "getListCountryPlayer",
        QJsonObject{{"listCountryPlayer", QJsonArray{QJsonObject{{"countryCode", "FR"}, {"nbPlayers", 1}},
                                                     QJsonObject{{"countryCode", "GB"}, {"nbPlayers", 1}},
                                                     QJsonObject{{"countryCode", "US"}, {"nbPlayers", 1}}}}});
    answer("getFriendsSerieStatus", QJsonObject{{"mapSerieStatus", QJsonObject()}});
    handle("getPlayerDuels", [](const RecordedRequest& r) {
        return ScriptedAnswer::data(QJsonObject{{"playerDuels", QJsonArray()},
                                                {"offset", r.json().value("offset").toInteger()},
                                                {"totalSize", 0}});
    });

    // Calls that change the player record answer it as changed.
    auto records = std::make_shared<Records>();
    // Merges by top-level key: a key in the change replaces that key's whole value, and the others
    // stay. After one call sets pseudo and a later one mail, the answer carries both.
    const auto update = [records](const RecordedRequest& r, const QJsonObject& change) {
        // The first call of a session creates its empty record here.
        QJsonObject& record = (*records)[r.header("sessionID")];
        for (auto it = change.begin(); it != change.end(); ++it)
            record.insert(it.key(), it.value());
        return ScriptedAnswer::data(QJsonObject{{"playerInfo", record}});
    };
    // An empty change turns the helper into a plain read.
    handle("getPlayerInfo", [update](const RecordedRequest& r) { return update(r, {}); });
    // Only the presence of imageData counts; the picture itself is not kept, and a call without it
    // records that there is no avatar.
    handle("setPlayerAvatar", [update](const RecordedRequest& r) {
        return update(r, {{"profile", QJsonObject{{"avatarPresent", r.json().contains("imageData")}}}});
    });
    // A call without a profile leaves the record as it was, because QJsonObject drops an undefined
    // value instead of storing it.
    handle("setPlayerProfile", [update](const RecordedRequest& r) {
        return update(r, {{"profile", r.json().value("profile")}});
    });
    handle("setPlayerInfoSettings", [update](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        // Settings under any other key are not kept, yet the call still succeeds with the
        // unchanged record.
        if (in.value("key").toString() != QLatin1String("SETTINGS"))
            return update(r, {});
        return update(r, {{"settings", in.value("value")}});
    });
    handle("changePlayerPseudo", [update](const RecordedRequest& r) {
        return update(r, {{"pseudo", r.json().value("pseudo")}, {"pseudoChange", false}});
    });
    // Takes over only the fields sent, so a call with just a mail keeps the recorded pseudo. A
    // field sent as null counts as sent and is recorded as null.
    handle("setCredentials", [update](const RecordedRequest& r) {
        QJsonObject change;
        const QJsonObject in = r.json();
        if (in.contains("mail"))
            change.insert("mail", in.value("mail"));
        if (in.contains("pseudo"))
            change.insert("pseudo", in.value("pseudo"));
        return update(r, change);
    });
    // A submitted nickname becomes the record's pseudo; linking without one changes nothing.
    handle("linkToFacebook", [update](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        return update(r, in.contains("submitNickname") ? QJsonObject{{"pseudo", in.value("submitNickname")}}
                                                       : QJsonObject());
    });
    handle("linkToApple", [update](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        return update(r, in.contains("submitNickname") ? QJsonObject{{"pseudo", in.value("submitNickname")}}
                                                       : QJsonObject());
    });

    // Nobody owns the addresses asked about: one null per address.
    handle("checkEmails", [](const RecordedRequest& r) {
        const auto text =
            Crypto::decryptData(r.json().value("listEmails").toString(), Config::sharedCipherKey());
        // Text that cannot be deciphered is refused, while deciphered text without an "emails"
        // array counts as an empty list and gets an empty result.
        if (!text)
            return ScriptedAnswer::exception("COMMON_PARAMETER_NOT_VALID", "unreadable list");
        QJsonArray present;
        const QJsonArray emails = QJsonDocument::fromJson(text->toUtf8()).object().value("emails").toArray();
        // Two addresses give [null, null]; the addresses themselves are never looked at.
        for (qsizetype i = 0; i < emails.size(); ++i)
            present.append(QJsonValue::Null);
        return ScriptedAnswer::data(QJsonObject{{"listResultPresent", present}});
    });

    // These succeed whatever is sent and leave the session's record alone: "changePlayerMail" does
    // not alter the recorded mail, as "setCredentials" does.
    for (const char* endPoint :
         {"setLocation", "sendEmailValidationLink", "changePlayerPassword2", "changePlayerMail",
          "checkCredentials", "setApplicationStats", "setPlayerAnalytics"})
        answer(endPoint, QJsonObject{{"result", true}});
}

} // namespace qv::local
