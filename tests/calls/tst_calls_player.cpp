/*
 * Checks the player service from both sides of the wire: what a call puts into its HTTP request,
 * and what its callback receives for a scripted answer. Small handler makers turn each callback
 * type into one line of text in a shared Seen record, so that tables can hold a call, an answer
 * and the expected text. A test starts a call with run(), sees it through with completedOnce(),
 * and then reads the text and the server's recorded requests. Further tests cover calls refused
 * before sending, enciphering, the socket route, the canned local routes and a client without a
 * session.
 */
#include "CallTestFixture.h"
#include "TestGameServer.h"
#include "canned/PlayerRoutes.h"

#include "calls/PlayerService.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using qv::test::completedOnce;
using qv::test::RecordedRequest;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;
using qv::test::TestGameServer;

namespace {

// Keeps three states apart in the expected texts: no list gives "none", an empty one "[]", and a
// null element "null" in its own place, as in "[1,null,3]". Items are tested as a bool before idOf
// sees them, so T has to be a pointer type, and idOf need not handle null.
template <typename T, typename F> QString idListText(const std::optional<QList<T>>& list, F idOf) {
    if (!list)
        return QStringLiteral("none");
    QStringList ids;
    for (const T& item : *list)
        ids.append(item ? idOf(item) : QStringLiteral("null"));
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Like the other makers below, this one captures seen by value: the callback arrives after the
// call has returned, and the shared pointer keeps the record alive until then. The error passed to
// record() becomes the second half of the text, as in "true, no error".
PlayerService::BoolHandler playerFlag(const SeenPtr& seen) {
    return [seen](bool r, const ErrorPtr& e) { seen->record(r ? "true" : "false", e); };
}

// A null record becomes "none", so an answer without a usable player and an exception differ only
// in the error half of the text.
PlayerService::PlayerInfoHandler info(const SeenPtr& seen) {
    return [seen](const PlayerInfoPtr& p, const ErrorPtr& e) {
        seen->record(p ? QStringLiteral("player %1").arg(p->playerID()) : QStringLiteral("none"), e);
    };
}

// Serves the linked, suggested and e-mail look-ups alike, since all three deliver light player
// records. In the tables below, null entries are expected from the e-mail look-up only.
PlayerService::PlayersLightHandler lights(const SeenPtr& seen) {
    return [seen](const std::optional<QList<QVPlayerLightPtr>>& list, const ErrorPtr& e) {
        seen->record(
            idListText(list, [](const QVPlayerLightPtr& p) { return QString::number(p->playerID()); }), e);
    };
}

PlayerService::Handler<std::optional<QList<SearchResultPtr>>> found(const SeenPtr& seen) {
    return [seen](const std::optional<QList<SearchResultPtr>>& list, const ErrorPtr& e) {
        seen->record(
            idListText(list, [](const SearchResultPtr& p) { return QString::number(p->playerID()); }), e);
    };
}

// A number has no absent state, so a failed call shows as whatever value the service passes in its
// place, -1 in the tables below.
PlayerService::Handler<qint64> mask(const SeenPtr& seen) {
    return [seen](qint64 m, const ErrorPtr& e) { seen->record(QString::number(m), e); };
}

// Writes offset and total after the list: one player at offset 20 of 57 reads "[1] 20 57". T
// occurs only in the return type, so it can't be deduced and the caller has to name it. idOf is
// copied into the handler, which outlives this call.
template <typename T, typename F> PlayerService::PageHandler<T> page(const SeenPtr& seen, F idOf) {
    return [seen, idOf](const std::optional<QList<T>>& list, qint64 offset, qint64 total, const ErrorPtr& e) {
        seen->record(idListText(list, idOf) + QStringLiteral(" %1 %2").arg(offset).arg(total), e);
    };
}

PlayerService::PageHandler<ConnectedPlayerPtr> connected(const SeenPtr& seen) {
    return page<ConnectedPlayerPtr>(
        seen, [](const ConnectedPlayerPtr& p) { return QString::number(p->playerID()); });
}

// Spelled out instead of built with page(): duel entries are plain values, while idListText tests
// each item as a pointer. The form of the text is the same, "[3] 0 1" for one duel with player 3
// at offset 0 of 1.
PlayerService::PageHandler<PlayerDuelData> duels(const SeenPtr& seen) {
    return [seen](const std::optional<QList<PlayerDuelData>>& list, qint64 offset, qint64 total,
                  const ErrorPtr& e) {
        QString text = QStringLiteral("none");
        if (list) {
            QStringList ids;
            for (const PlayerDuelData& d : *list)
                ids.append(QString::number(d.playerID()));
            text = QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        seen->record(text + QStringLiteral(" %1 %2").arg(offset).arg(total), e);
    };
}

// A country without a code shows as "-", so it still counts as an element of the list.
PlayerService::Handler<std::optional<QList<ListCountryPtr>>> countries(const SeenPtr& seen) {
    return [seen](const std::optional<QList<ListCountryPtr>>& list, const ErrorPtr& e) {
        seen->record(idListText(list, [](const ListCountryPtr& c) { return c->countryCode().value_or("-"); }),
                     e);
    };
}

// QMap walks its keys in sorted order, which makes the text predictable whatever order the answer
// had. An absent map gives "none" and an empty one "{}".
PlayerService::Handler<std::optional<QMap<QString, SeriesStatusPtr>>> statuses(const SeenPtr& seen) {
    return [seen](const std::optional<QMap<QString, SeriesStatusPtr>>& map, const ErrorPtr& e) {
        if (!map) {
            seen->record(QStringLiteral("none"), e);
            return;
        }
        QStringList entries;
        for (auto it = map->constBegin(); it != map->constEnd(); ++it)
            entries.append(it.key() + QLatin1Char(':') + it.value()->serie().value_or("-"));
        seen->record(QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}'), e);
    };
}

PlayerService::Handler<ContextInfoPtr> context(const SeenPtr& seen) {
    return [seen](const ContextInfoPtr& c, const ErrorPtr& e) {
        seen->record(c ? QStringLiteral("context %1").arg(c->nbPlayerConnected()) : QStringLiteral("none"),
                     e);
    };
}

// Gives the same text as info() for another record type: getPlayer delivers a QVQuaPlayerPtr, the
// calls on the signed-in player a PlayerInfoPtr.
PlayerService::Handler<QVQuaPlayerPtr> quaPlayer(const SeenPtr& seen) {
    return [seen](const QVQuaPlayerPtr& p, const ErrorPtr& e) {
        seen->record(p ? QStringLiteral("player %1").arg(p->playerID()) : QStringLiteral("none"), e);
    };
}

using PlayerCall = qv::test::ServiceCallTest<PlayerService>::Call;

// One row of the request table: call starts the operation and reports to the record it is given,
// while endPoint and body are what the server must then have received.
struct PlayerCallRow {
    QString name;
    PlayerCall call;
    QString endPoint;
    // Kept apart from an empty object: setPlayerAvatar without an image must still send {},
    // whereas getContextInfo sends no bytes.
    std::optional<QJsonObject> body; // nothing: no body at all
};

// A double would round it to 9007199254740992, so an id that passes through floating point on its
// way out fails the byte comparison.
constexpr qint64 kBigPlayerCallID = 9007199254740993; // 2^53 + 1: exact only as a JSON integer

// The expected text comes from the project's own cipher, so rows using it prove which text is
// enciphered and with which key, not how the cipher works; the password test further down adds
// length, alphabet and decryption. If the cipher refuses, the fallback text matches no ciphertext
// and the row fails.
QString cipher(const QString& text) {
    return Crypto::cryptData(text, Config::sharedCipherKey()).value_or(QStringLiteral("cipher failed"));
}

// Callers dereference the result unchecked, so the dictionary has to stay one that fromDictionary
// accepts. The birthdate is too large for an int, and the cast selects QJsonValue's 64-bit integer
// constructor.
PlayerProfilePtr sampleProfile() {
    return PlayerProfile::fromDictionary(QJsonObject{{"sex", 1},
                                                     {"countryCode", "FR"},
                                                     {"town", "Lyon"},
                                                     {"description", "Hello"},
                                                     {"birthdate", qint64(631152000000)}});
}

// Every operation with what it must put on the wire.
QList<PlayerCallRow> everyPlayerCall() {
    // The explicit length is needed because the third byte is zero; without it the array would end
    // after two bytes. The four bytes encode to //4AYQ==, which shows both the slash of the
    // standard alphabet, an underscore in the URL variant, and the padding.
    const QByteArray picture("\xff\xfe\x00\x61", 4);
    // Captured by value in its row, so the stored call keeps the profile alive after this function
    // returns. The expected body uses the same object's encode(), so that row checks the nesting
    // under "profile" and not how the fields are coded.
    const PlayerProfilePtr profile = sampleProfile();
    // Three tests walk this table: the request shapes, the local routes and the client without a
    // session. A new row therefore has to pass the service's checks before sending, and its
    // endpoint needs a local route that answers with usable data.
    return {
        {"getContextInfo: no body", [](PlayerService& s, const SeenPtr& v) { s.getContextInfo(context(v)); },
         "getContextInfo", std::nullopt},
        {"getPlayer: 64-bit id exact",
         [](PlayerService& s, const SeenPtr& v) { s.getPlayer(kBigPlayerCallID, quaPlayer(v)); }, "getPlayer",
         QJsonObject{{"playerID", kBigPlayerCallID}}},
        {"getLinkedPlayersLight: loadDuel false alone",
         [](PlayerService& s, const SeenPtr& v) { s.getLinkedPlayersLight(lights(v)); },
         "getLinkedPlayersLight", QJsonObject{{"loadDuel", false}}},
        {"getSuggestedPlayers: no body",
         [](PlayerService& s, const SeenPtr& v) { s.getSuggestedPlayers(lights(v)); }, "getSuggestedPlayers",
         std::nullopt},
        {"searchPlayer",
         [](PlayerService& s, const SeenPtr& v) { s.searchPlayerWithPattern("dupont", 0, found(v)); },
         "searchPlayer", QJsonObject{{"pattern", "dupont"}, {"type", 0}}},
        {"searchPlayer: at sign by last name is sent",
         [](PlayerService& s, const SeenPtr& v) { s.searchPlayerWithPattern("@bob", 1, found(v)); },
         "searchPlayer", QJsonObject{{"pattern", "@bob"}, {"type", 1}}},
        {"searchPlayer: at sign by nickname is sent",
         [](PlayerService& s, const SeenPtr& v) { s.searchPlayerWithPattern("@bob", 2, found(v)); },
         "searchPlayer", QJsonObject{{"pattern", "@bob"}, {"type", 2}}},
        {"searchPlayer: empty pattern is sent",
         [](PlayerService& s, const SeenPtr& v) { s.searchPlayerWithPattern(QString(""), 3, found(v)); },
         "searchPlayer", QJsonObject{{"pattern", ""}, {"type", 3}}},
        {"searchPlayer: no pattern leaves the key out",
         [](PlayerService& s, const SeenPtr& v) { s.searchPlayerWithPattern(std::nullopt, 0, found(v)); },
         "searchPlayer", QJsonObject{{"type", 0}}},
        {"setLink without a message",
         [](PlayerService& s, const SeenPtr& v) {
             // An absent message leaves its key out of the body. The large id is used here too,
             // since a call that changes something must name the player just as exactly as one
             // that reads.
             s.setLinkWithPlayerID(kBigPlayerCallID, 6, std::nullopt, mask(v));
         },
         "setLink", QJsonObject{{"playerID", kBigPlayerCallID}, {"mask", 6}}},
        {"setLink with a message",
         [](PlayerService& s, const SeenPtr& v) { s.setLinkWithPlayerID(5, 4, QString("Hi"), mask(v)); },
         "setLink", QJsonObject{{"playerID", 5}, {"mask", 4}, {"message", "Hi"}}},
        {"getConnectedPlayers without series or country",
         [](PlayerService& s, const SeenPtr& v) {
             // Absent series and country drop their keys, whereas the flag, the offset and the
             // page size are always expected: the offset goes out here as 0, and the flag in the
             // next row as false.
             s.getConnectedPlayersWithSerie(std::nullopt, std::nullopt, true, 0, 50, connected(v));
         },
         "getConnectedPlayers", QJsonObject{{"myFriends", true}, {"offset", 0}, {"nbMax", 50}}},
        {"getConnectedPlayers with series and country",
         [](PlayerService& s, const SeenPtr& v) {
             s.getConnectedPlayersWithSerie(QString("S02"), QString("FR"), false, 100, 50, connected(v));
         },
         "getConnectedPlayers",
         QJsonObject{
             {"serie", "S02"}, {"countryCode", "FR"}, {"myFriends", false}, {"offset", 100}, {"nbMax", 50}}},
        {"getListCountryPlayer: no body",
         [](PlayerService& s, const SeenPtr& v) { s.getListCountryPlayer(countries(v)); },
         "getListCountryPlayer", std::nullopt},
        {"getFriendsSerieStatus: no body",
         [](PlayerService& s, const SeenPtr& v) { s.getFriendsSerieStatus(statuses(v)); },
         "getFriendsSerieStatus", std::nullopt},
        {"getPlayerDuels",
         [](PlayerService& s, const SeenPtr& v) {
             // Offset 20 and page size 10 differ, so exchanged arguments would show in the body.
             s.getPlayerDuelsWithPlayerID(kBigPlayerCallID, 20, 10, duels(v));
         },
         "getPlayerDuels", QJsonObject{{"playerID", kBigPlayerCallID}, {"offset", 20}, {"nbMax", 10}}},
        {"setPlayerAvatar without an image: empty object",
         [](PlayerService& s, const SeenPtr& v) { s.setPlayerAvatarWithImage(std::nullopt, info(v)); },
         "setPlayerAvatar", QJsonObject{}},
        {"setPlayerAvatar: standard base64 with padding",
         [picture](PlayerService& s, const SeenPtr& v) { s.setPlayerAvatarWithImage(picture, info(v)); },
         "setPlayerAvatar", QJsonObject{{"imageData", "//4AYQ=="}}},
        {"setPlayerProfile: the coded profile nested",
         [profile](PlayerService& s, const SeenPtr& v) { s.setPlayerProfile(*profile, info(v)); },
         "setPlayerProfile", QJsonObject{{"profile", profile->encode()}}},
        {"setPlayerInfoSettings: value first, key second",
         [](PlayerService& s, const SeenPtr& v) {
             // Both arguments are texts, so the compiler would not notice an exchange; the body
             // does.
             s.setPlayerInfoSettingsWithValue("1", "FACEBOOK_SHARE", info(v));
         },
         "setPlayerInfoSettings", QJsonObject{{"key", "FACEBOOK_SHARE"}, {"value", "1"}}},
        {"setLocation: whole degrees go as integers",
         [](PlayerService& s, const SeenPtr& v) {
             // The longitude 5.0 has to arrive as 5, because the body is compared as bytes, while
             // the latitude keeps its six decimals.
             s.setLocation({45.764043, 5.0}, playerFlag(v));
         },
         "setLocation", QJsonObject{{"latitude", 45.764043}, {"longitude", 5}}},
        {"getPlayerInfo: no body", [](PlayerService& s, const SeenPtr& v) { s.getPlayerInfo(info(v)); },
         "getPlayerInfo", std::nullopt},
        {"sendEmailValidationLink: no body",
         [](PlayerService& s, const SeenPtr& v) { s.sendEmailValidationLink(playerFlag(v)); },
         "sendEmailValidationLink", std::nullopt},
        {"changePlayerPassword2: both enciphered, the old one of any form",
         [](PlayerService& s, const SeenPtr& v) {
             // The old password holds an accent, a blank and an exclamation mark, each of which
             // gets a new password refused in localChecks. The form check thus applies to the new
             // one alone.
             s.changePlayerPassword2WithOldPassword("é x!", "Abcd1234", playerFlag(v));
         },
         "changePlayerPassword2",
         QJsonObject{{"oldPassword", cipher("é x!")}, {"newPassword", cipher("Abcd1234")}}},
        {"changePlayerMail: the digest of the password",
         [](PlayerService& s, const SeenPtr& v) {
             // The expected digest is SHA-256 of the three bytes "abc" in lower-case hex, a widely
             // known test value, so this row does not lean on the project's own hashing.
             s.changePlayerMailWithNewmail("a@b.fr", "abc", playerFlag(v));
         },
         "changePlayerMail",
         QJsonObject{{"newmail", "a@b.fr"},
                     {"password", "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212"}}},
        {"changePlayerPseudo",
         [](PlayerService& s, const SeenPtr& v) { s.changePlayerPseudoWithPseudo("Zed", info(v)); },
         "changePlayerPseudo", QJsonObject{{"pseudo", "Zed"}}},
        {"checkCredentials: a nickname alone",
         [](PlayerService& s, const SeenPtr& v) {
             // Mail and nickname are optional one by one; an absent one leaves no key at all,
             // rather than a null.
             s.checkCredentialsWithMail(std::nullopt, QString("Zed"), playerFlag(v));
         },
         "checkCredentials", QJsonObject{{"pseudo", "Zed"}}},
        {"checkCredentials: both",
         [](PlayerService& s, const SeenPtr& v) {
             s.checkCredentialsWithMail(QString("a@b.fr"), QString("Zed"), playerFlag(v));
         },
         "checkCredentials", QJsonObject{{"mail", "a@b.fr"}, {"pseudo", "Zed"}}},
        {"setCredentials: a nickname alone",
         [](PlayerService& s, const SeenPtr& v) {
             s.setCredentialsWithMail(std::nullopt, QString("Zed"), std::nullopt, info(v));
         },
         "setCredentials", QJsonObject{{"pseudo", "Zed"}}},
        {"setCredentials: a password alone, as given",
         [](PlayerService& s, const SeenPtr& v) {
             s.setCredentialsWithMail(std::nullopt, std::nullopt, QString("pw12"), info(v));
         },
         "setCredentials", QJsonObject{{"password", "pw12"}}},
        {"linkToFacebook without a nickname",
         [](PlayerService& s, const SeenPtr& v) {
             // The nickname travels as submitNickname in the link calls, not as pseudo as in the
             // credential calls.
             s.linkToFacebookWithFacebookID("F1", "tok", std::nullopt, info(v));
         },
         "linkToFacebook", QJsonObject{{"facebookID", "F1"}, {"token", "tok"}}},
        {"linkToFacebook with a nickname",
         [](PlayerService& s, const SeenPtr& v) {
             s.linkToFacebookWithFacebookID("F1", "tok", QString("Zed"), info(v));
         },
         "linkToFacebook", QJsonObject{{"facebookID", "F1"}, {"token", "tok"}, {"submitNickname", "Zed"}}},
        {"linkToApple with the id alone",
         [](PlayerService& s, const SeenPtr& v) {
             s.linkToApple("A1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, info(v));
         },
         "linkToApple", QJsonObject{{"appleID", "A1"}}},
        {"linkToApple with everything",
         [](PlayerService& s, const SeenPtr& v) {
             // All five texts differ, so an exchange of, say, first and last name would show in
             // the body.
             s.linkToApple("A1", QString("a@b.fr"), QString("Ann"), QString("Lee"), QString("Zed"), info(v));
         },
         "linkToApple",
         QJsonObject{{"appleID", "A1"},
                     {"email", "a@b.fr"},
                     {"firstName", "Ann"},
                     {"lastName", "Lee"},
                     {"submitNickname", "Zed"}}},
        {"checkEmails: compact JSON enciphered",
         [](PlayerService& s, const SeenPtr& v) {
             // The enciphered text is the compact form of the JSON, without blanks after colons or
             // commas; a single extra blank would change the ciphertext and fail the row.
             s.checkEmailsWithEmails({"a@b.fr", "c@d.com"}, lights(v));
         },
         "checkEmails", QJsonObject{{"listEmails", cipher(R"({"emails":["a@b.fr","c@d.com"]})")}}},
        {"checkEmails: no address",
         [](PlayerService& s, const SeenPtr& v) { s.checkEmailsWithEmails({}, lights(v)); }, "checkEmails",
         QJsonObject{{"listEmails", cipher(R"({"emails":[]})")}}},
        {"setApplicationStats",
         [](PlayerService& s, const SeenPtr& v) { s.setApplicationStatsWithData("x=1", playerFlag(v)); },
         "setApplicationStats", QJsonObject{{"data", "x=1"}}},
        {"setPlayerAnalytics: parameters as an object of texts",
         [](PlayerService& s, const SeenPtr& v) {
             // The value "2" has to stay a JSON string in the nested object; sent as a number it
             // would fail the byte comparison.
             s.setPlayerAnalyticsWithKey("open", {{"screen", "home"}, {"n", "2"}}, playerFlag(v));
         },
         "setPlayerAnalytics",
         QJsonObject{{"key", "open"}, {"parameters", QJsonObject{{"screen", "home"}, {"n", "2"}}}}},
    };
}

// A channel that claims to be open and counts what it is asked to send.
class OpenChannel : public EventChannel {
public:
    // The counter belongs to the test. The channel itself is handed over to the client, so the
    // test keeps the integer to read afterwards, and that integer has to live as long as frames
    // may be sent.
    explicit OpenChannel(int* sent)
        : m_sent(sent) {}
    void setServer(const TargetServer&) override {}
    bool isOpen() const override { return true; }
    // Accepts the frame and drops it. No reply is produced, so a test can count the frame but
    // should not wait for that call to complete.
    bool send(const QString&) override {
        ++*m_sent;
        return true;
    }

private:
    int* m_sent;
};

} // namespace

// Qt's test tables store their columns as meta types, which a function type is not by itself. The
// macro has to stand outside any namespace and ahead of the first addColumn or QFETCH that uses
// the type.
Q_DECLARE_METATYPE(PlayerCall)

class TestCallsPlayer : public qv::test::ServiceCallTest<PlayerService> {
    Q_OBJECT

    QJsonObject onlyBody(const QString& endPoint) {
        const QList<RecordedRequest> requests = m_server.requests();
        // On a wrong number of requests or another endpoint, the result is an object with a key
        // that no expected body has, holding the count. The caller's check then fails, and first()
        // is never called on an empty list.
        if (requests.size() != 1 || requests.first().endPoint != endPoint)
            return {{"unexpected requests", requests.size()}};
        return requests.first().json();
    }

private Q_SLOTS:
    // One server serves all tests of the class; the client is made anew for each.
    void initTestCase() { QVERIFY(startServer()); }

    // Qt Test runs this before each test function and each data row, but after the _data function,
    // so tables must not rely on the client made here. The fallback handler is cleared because the
    // server outlives the test that set it, and would go on answering requests that a later test
    // has not scripted.
    void init() {
        newClient(QStringLiteral("SESSION-player"));
        m_server.setFallbackHandler(nullptr);
    }

    // Runs after a failed test as well, so the unusable IV that cipherFailureSendsNothing sets
    // does not reach later tests, where cipher() and the password calls would break.
    void cleanup() {
        m_client.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey("cipherIV"));
    }

    // ---- What each call sends ----

    void requestShapes_data() {
        QTest::addColumn<PlayerCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("hasBody");
        QTest::addColumn<QJsonObject>("body");
        // The optional body is split into two columns, because value_or turns an absent body into
        // the same empty object that setPlayerAvatar really sends.
        for (const PlayerCallRow& row : everyPlayerCall())
            QTest::newRow(qPrintable(row.name))
                << row.call << row.endPoint << bool(row.body) << row.body.value_or(QJsonObject());
    }
    void requestShapes() {
        QFETCH(PlayerCall, call);
        QFETCH(QString, endPoint);
        QFETCH(bool, hasBody);
        // QJsonObject keeps its keys sorted, so the order in the table does not matter: the
        // getConnectedPlayers row that starts with serie is compared as countryCode, myFriends,
        // nbMax, offset, serie.
        QFETCH(QJsonObject, body);
        // One empty object answers whichever endpoint the row names. Many callbacks can make
        // nothing of it, so this test checks completion and the request, and leaves the text
        // alone.
        m_server.setAnswer("player", endPoint, ScriptedAnswer::data(QJsonObject()));
        const SeenPtr seen = run(call);
        QVERIFY(completedOnce(seen));
        const QList<RecordedRequest> requests = m_server.requests();
        // Shows that the call was not sent twice, and makes first() below valid, since a failed
        // QCOMPARE leaves the function.
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& r = requests.first();
        QCOMPARE(r.service, QStringLiteral("player"));
        QCOMPARE(r.endPoint, endPoint);
        if (!hasBody) {
            QVERIFY(r.body.isEmpty());
            // An announced length of 0 would leave the recorded body empty too, so the header has
            // to be checked separately.
            QVERIFY(!r.hasHeader("Content-Length"));
            return;
        }
        // Byte for byte: exact keys, JSON types, integers as integers.
        QCOMPARE(QString::fromUtf8(r.body),
                 QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // ---- How each answer is read ----

    void answerShapes_data() {
        QTest::addColumn<PlayerCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");

        // Takes objects only, which lets the rows write their answers as bare key and value pairs.
        // Answers of another kind, such as a bare true, call ScriptedAnswer::data directly.
        const auto data = [](const QJsonObject& o) { return ScriptedAnswer::data(o); };
        // Replayed for many calls below. The exception name reaches the callback as code 10133,
        // together with the value that stands for nothing in that call: none, false, -1, or a page
        // of "none 0 0".
        const ScriptedAnswer expired = ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");
        const QString sessionError = QStringLiteral(", error ErrorDomainQuavindel 10133");
        const QJsonObject one{{"playerID", 1}};
        const QJsonObject three{{"playerID", 3}};

        // Declared as PlayerCall and not auto, because a row's values must have exactly the
        // column's type, and a bare lambda has a type of its own.
        const PlayerCall ctx = [](PlayerService& s, const SeenPtr& v) { s.getContextInfo(context(v)); };
        QTest::newRow("context") << ctx << "getContextInfo"
                                 << data({{"contextInfo", QJsonObject{{"nbPlayerConnected", 12}}}})
                                 << "context 12, no error";
        // Missing data is not an error. Throughout this table, absent or wrongly typed data gives
        // the empty value with "no error"; only exceptions and the HTTP failure carry an error.
        QTest::newRow("context missing") << ctx << "getContextInfo" << data({}) << "none, no error";

        const PlayerCall player = [](PlayerService& s, const SeenPtr& v) { s.getPlayer(5, quaPlayer(v)); };
        QTest::newRow("player") << player << "getPlayer" << data({{"player", QJsonObject{{"playerID", 5}}}})
                                << "player 5, no error";
        // An array is not unwrapped, even though its single element would be a valid record.
        QTest::newRow("player as an array")
            << player << "getPlayer" << data({{"player", QJsonArray{one}}}) << "none, no error";
        QTest::newRow("player: exception") << player << "getPlayer" << expired << "none" + sessionError;

        const PlayerCall linked = [](PlayerService& s, const SeenPtr& v) {
            s.getLinkedPlayersLight(lights(v));
        };
        QTest::newRow("linked players") << linked << "getLinkedPlayersLight"
                                        << data({{"results", QJsonArray{one, three}}}) << "[1,3], no error";
        // The valid record 1 goes down with the stray 3: the list is delivered whole or not at
        // all, so a caller does not get a silently shortened one.
        QTest::newRow("linked players with a stray element")
            << linked << "getLinkedPlayersLight" << data({{"results", QJsonArray{one, 3}}})
            << "none, no error";
        QTest::newRow("linked players: exception")
            << linked << "getLinkedPlayersLight" << expired << "none" + sessionError;
        const PlayerCall suggested = [](PlayerService& s, const SeenPtr& v) {
            s.getSuggestedPlayers(lights(v));
        };
        QTest::newRow("suggested: empty list")
            << suggested << "getSuggestedPlayers" << data({{"listPlayer", QJsonArray()}}) << "[], no error";
        // This call reads listPlayer, whereas getLinkedPlayersLight reads results. A list under
        // the other call's key counts as missing.
        QTest::newRow("suggested: other key")
            << suggested << "getSuggestedPlayers" << data({{"results", QJsonArray{one}}}) << "none, no error";
        const PlayerCall search = [](PlayerService& s, const SeenPtr& v) {
            s.searchPlayerWithPattern("a", 2, found(v));
        };
        QTest::newRow("search") << search << "searchPlayer" << data({{"results", QJsonArray{three}}})
                                << "[3], no error";
        const PlayerCall list = [](PlayerService& s, const SeenPtr& v) {
            s.getListCountryPlayer(countries(v));
        };
        QTest::newRow("countries") << list << "getListCountryPlayer"
                                   << data({{"listCountryPlayer",
                                             QJsonArray{QJsonObject{{"countryCode", "FR"}}}}})
                                   << "[FR], no error";

        // The relation mask, or -1.
        const PlayerCall link = [](PlayerService& s, const SeenPtr& v) {
            s.setLinkWithPlayerID(5, 2, std::nullopt, mask(v));
        };
        QTest::newRow("mask") << link << "setLink" << data({{"mask", 3}}) << "3, no error";
        QTest::newRow("mask missing") << link << "setLink" << data({}) << "-1, no error";
        // Only an integer is taken as a mask: the text "3" is not parsed and, in the next row, 2.5
        // is not cut to 2. Both give -1, just like a missing mask.
        QTest::newRow("mask as text") << link << "setLink" << data({{"mask", "3"}}) << "-1, no error";
        QTest::newRow("mask fractional") << link << "setLink" << data({{"mask", 2.5}}) << "-1, no error";
        QTest::newRow("mask: exception") << link << "setLink" << expired << "-1" + sessionError;

        // Pages.
        const PlayerCall online = [](PlayerService& s, const SeenPtr& v) {
            s.getConnectedPlayersWithSerie(std::nullopt, std::nullopt, false, 0, 50, connected(v));
        };
        QTest::newRow("connected page")
            << online << "getConnectedPlayers"
            << data({{"players", QJsonArray{one}}, {"offset", 20}, {"totalSize", 57}})
            << "[1] 20 57, no error";
        // Without counts in the answer, offset and total are 0 although two players are on the
        // page, so the total can be smaller than the list.
        QTest::newRow("connected page without counts")
            << online << "getConnectedPlayers" << data({{"players", QJsonArray{one, three}}})
            << "[1,3] 0 0, no error";
        // Each field is judged by itself: the list "x" and the total "9" fall back to none and 0,
        // while the valid offset 5 survives.
        QTest::newRow("connected page of wrong types")
            << online << "getConnectedPlayers" << data({{"players", "x"}, {"offset", 5}, {"totalSize", "9"}})
            << "none 5 0, no error";
        QTest::newRow("connected page: exception")
            << online << "getConnectedPlayers" << expired << "none 0 0" + sessionError;
        const PlayerCall duelList = [](PlayerService& s, const SeenPtr& v) {
            s.getPlayerDuelsWithPlayerID(5, 0, 10, duels(v));
        };
        QTest::newRow("duels page") << duelList << "getPlayerDuels"
                                    << data({{"playerDuels", QJsonArray{three}}, {"totalSize", 1}})
                                    << "[3] 0 1, no error";
        QTest::newRow("duels page: exception")
            << duelList << "getPlayerDuels" << expired << "none 0 0" + sessionError;

        // The friends' series map.
        const PlayerCall series = [](PlayerService& s, const SeenPtr& v) {
            s.getFriendsSerieStatus(statuses(v));
        };
        // The keys are strings and sort as such, so "12" stands before "7" in the expected text.
        QTest::newRow("series map") << series << "getFriendsSerieStatus"
                                    << data({{"mapSerieStatus",
                                              QJsonObject{{"12", QJsonObject{{"serie", "S01"}}},
                                                          {"7", QJsonObject{{"serie", "NEW"}}}}}})
                                    << "{12:S01,7:NEW}, no error";
        // An empty map is a valid answer and must stay distinct from the "none" that the malformed
        // ones below give.
        QTest::newRow("series map empty") << series << "getFriendsSerieStatus"
                                          << data({{"mapSerieStatus", QJsonObject()}}) << "{}, no error";
        QTest::newRow("series map as an array")
            << series << "getFriendsSerieStatus" << data({{"mapSerieStatus", QJsonArray{one}}})
            << "none, no error";
        // One value that is not an object voids the whole map, as a stray element voids a list.
        QTest::newRow("series map with a number")
            << series << "getFriendsSerieStatus" << data({{"mapSerieStatus", QJsonObject{{"12", 3}}}})
            << "none, no error";
        QTest::newRow("series map: exception")
            << series << "getFriendsSerieStatus" << expired << "none" + sessionError;

        // Every call answering the signed-in player's record.
        const QList<std::pair<QString, PlayerCall>> playerInfoCalls{
            {"setPlayerAvatar",
             [](PlayerService& s, const SeenPtr& v) {
                 s.setPlayerAvatarWithImage(QByteArray("x"), info(v));
             }},
            {"setPlayerProfile",
             [](PlayerService& s, const SeenPtr& v) { s.setPlayerProfile(*sampleProfile(), info(v)); }},
            {"setPlayerInfoSettings",
             [](PlayerService& s, const SeenPtr& v) {
                 s.setPlayerInfoSettingsWithValue("v", "SETTINGS", info(v));
             }},
            {"getPlayerInfo", [](PlayerService& s, const SeenPtr& v) { s.getPlayerInfo(info(v)); }},
            {"changePlayerPseudo",
             [](PlayerService& s, const SeenPtr& v) { s.changePlayerPseudoWithPseudo("Zed", info(v)); }},
            {"setCredentials",
             [](PlayerService& s, const SeenPtr& v) {
                 s.setCredentialsWithMail(QString("a@b.fr"), std::nullopt, std::nullopt, info(v));
             }},
            {"linkToFacebook",
             [](PlayerService& s, const SeenPtr& v) {
                 s.linkToFacebookWithFacebookID("F", "T", std::nullopt, info(v));
             }},
            {"linkToApple", [](PlayerService& s, const SeenPtr& v) {
                 s.linkToApple("A", std::nullopt, std::nullopt, std::nullopt, std::nullopt, info(v));
             }}};
        // The name in each pair is the route the answer is scripted on as well as the row's label,
        // so it has to match the endpoint the call really uses. Eight calls with three answers
        // each make 24 rows.
        for (const auto& [endPoint, call] : playerInfoCalls) {
            QTest::addRow("%s: player record", qPrintable(endPoint))
                << call << endPoint << data({{"playerInfo", QJsonObject{{"playerID", 9}}}})
                << "player 9, no error";
            QTest::addRow("%s: record as text", qPrintable(endPoint))
                << call << endPoint << data({{"playerInfo", "9"}}) << "none, no error";
            QTest::addRow("%s: exception", qPrintable(endPoint))
                << call << endPoint << expired << "none" + sessionError;
        }

        // Every call answering a flag under "result".
        const QList<std::pair<QString, PlayerCall>> flagCalls{
            {"setLocation",
             [](PlayerService& s, const SeenPtr& v) {
                 s.setLocation({1.5, 2.5}, playerFlag(v));
             }},
            {"sendEmailValidationLink",
             [](PlayerService& s, const SeenPtr& v) { s.sendEmailValidationLink(playerFlag(v)); }},
            {"changePlayerPassword2",
             [](PlayerService& s, const SeenPtr& v) {
                 s.changePlayerPassword2WithOldPassword("old", "new1", playerFlag(v));
             }},
            {"changePlayerMail",
             [](PlayerService& s, const SeenPtr& v) {
                 s.changePlayerMailWithNewmail("a@b.fr", "pw", playerFlag(v));
             }},
            {"checkCredentials",
             [](PlayerService& s, const SeenPtr& v) {
                 s.checkCredentialsWithMail(std::nullopt, QString("Zed"), playerFlag(v));
             }},
            {"setApplicationStats",
             [](PlayerService& s, const SeenPtr& v) { s.setApplicationStatsWithData("d", playerFlag(v)); }},
            {"setPlayerAnalytics", [](PlayerService& s, const SeenPtr& v) {
                 s.setPlayerAnalyticsWithKey("k", {}, playerFlag(v));
             }}};
        // Four answers for each of the seven calls make 28 rows.
        for (const auto& [endPoint, call] : flagCalls) {
            // Bare true counts as the flag itself. In the status row, a true under a key that is
            // not read leaves the flag false.
            QTest::addRow("%s: bare data true", qPrintable(endPoint))
                << call << endPoint << ScriptedAnswer::data(true) << "true, no error";
            QTest::addRow("%s: result false", qPrintable(endPoint))
                << call << endPoint << data({{"result", false}}) << "false, no error";
            QTest::addRow("%s: status is not read", qPrintable(endPoint))
                << call << endPoint << data({{"status", true}}) << "false, no error";
            // After an exception the flag is false, the same value as a plain refusal, so only the
            // error tells the two apart.
            QTest::addRow("%s: exception", qPrintable(endPoint))
                << call << endPoint << expired << "false" + sessionError;
        }

        // E-mail look-up: one entry per answer element, nulls kept in place.
        const PlayerCall emails = [](PlayerService& s, const SeenPtr& v) {
            s.checkEmailsWithEmails({"a@b.fr", "x@y.fr", "c@d.fr"}, lights(v));
        };
        QTest::newRow("emails aligned with nulls")
            << emails << "checkEmails" << data({{"listResultPresent", QJsonArray{one, QJsonValue(), three}}})
            << "[1,null,3], no error";
        QTest::newRow("emails without a list") << emails << "checkEmails" << data({}) << "none, no error";
        QTest::newRow("emails: exception") << emails << "checkEmails" << expired << "none" + sessionError;
        // Here no exception is reported; the HTTP status itself becomes the error code, in the
        // network domain.
        QTest::newRow("emails: HTTP failure") << emails << "checkEmails" << ScriptedAnswer::raw(500, "down")
                                              << "none, error ErrorDomainNetwork 500";
    }
    void answerShapes() {
        QFETCH(PlayerCall, call);
        QFETCH(QString, endPoint);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_server.setAnswer("player", endPoint, answer);
        const SeenPtr seen = run(call);
        // Has to come before the text is read, because the callback fills it in after run() has
        // returned.
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // ---- Checks made before sending ----

    void localChecks_data() {
        QTest::addColumn<PlayerCall>("call");
        QTest::addColumn<QString>("expected");
        // The inner lambda copies type, since the row runs long after this helper has returned.
        // The PlayerCall wrapper gives the value the type of its column.
        const auto search = [](qint64 type) {
            return PlayerCall([type](PlayerService& s, const SeenPtr& v) {
                s.searchPlayerWithPattern("@bob", type, found(v));
            });
        };
        // Types 0 and 3 refuse "@bob" without sending it; the request table has the same pattern
        // going out for types 1 and 2.
        QTest::newRow("at sign, all") << search(0) << "none, error ErrorDomainQuavindel 10122";
        QTest::newRow("at sign, e-mail") << search(3) << "none, error ErrorDomainQuavindel 10122";
        const auto password = [](const QString& newPassword) {
            return PlayerCall([newPassword](PlayerService& s, const SeenPtr& v) {
                s.changePlayerPassword2WithOldPassword("old", newPassword, playerFlag(v));
            });
        };
        const QString badPassword = QStringLiteral("false, error ErrorDomainQuavindel 10123");
        // Lengths 3 and 33 are refused here, while passwordsTravelOnlyEnciphered sends new
        // passwords of 4 and 32 characters. Together they pin the allowed range to 4 to 32 from
        // both sides.
        QTest::newRow("password of 3") << password("ab1") << badPassword;
        QTest::newRow("password of 33") << password(QString(33, QLatin1Char('a'))) << badPassword;
        // This password and the next two have 5, 8 and 5 characters, a permitted length, so the
        // refusal can only come from the blank, the accented letter or the exclamation mark.
        QTest::newRow("password with a space") << password("abc d") << badPassword;
        QTest::newRow("password with an accent") << password("pässwort") << badPassword;
        QTest::newRow("password with punctuation") << password("abcd!") << badPassword;
        QTest::newRow("empty password") << password("") << badPassword;
        // One character over the limit that the row names. The callback gets -1, as for a missing
        // mask, so the error is what marks the refusal.
        QTest::newRow("friend request message over 500")
            << PlayerCall([](PlayerService& s, const SeenPtr& v) {
                   s.setLinkWithPlayerID(5, 4, QString(501, QLatin1Char('m')), mask(v));
               })
            << "-1, error ErrorDomainQuavindel 10101";
    }
    void localChecks() {
        QFETCH(PlayerCall, call);
        QFETCH(QString, expected);
        // Answers any request with success. A check that let its call through would then show up
        // as a wrong text and a recorded request, rather than as some unrelated failure.
        m_server.setFallbackHandler([](const RecordedRequest&) { return ScriptedAnswer::data(true); });
        const SeenPtr seen = run(call);
        QCOMPARE(seen->calls, 0); // reported later, never inside the call
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
        // The message must be the one listed for the error's own code, so a code paired with
        // another error's message fails.
        QCOMPARE(seen->error->localizedDescription(), QVErrors::stringForError(seen->error->code()));
        QVERIFY(m_server.requests().isEmpty());
    }

    void cipherFailureSendsNothing() {
        // A broken install: the configured IV is not 16 bytes, so the cipher refuses.
        UserDefaults::standard().setObject(Config::userDefaultsKey("cipherIV"), QStringLiteral("short"));
        // "Valid123" passes the check on new passwords, so the refusal has to come from the
        // cipher: code 10101 instead of 10123. The e-mail look-up enciphers its list and must stop
        // in the same way.
        const SeenPtr password = run([](PlayerService& s, const SeenPtr& v) {
            s.changePlayerPassword2WithOldPassword("old", "Valid123", playerFlag(v));
        });
        const SeenPtr emails =
            run([](PlayerService& s, const SeenPtr& v) { s.checkEmailsWithEmails({"a@b.fr"}, lights(v)); });
        QVERIFY(completedOnce(password));
        QVERIFY(completedOnce(emails));
        QCOMPARE(password->text, QStringLiteral("false, error ErrorDomainQuavindel 10101"));
        QCOMPARE(emails->text, QStringLiteral("none, error ErrorDomainQuavindel 10101"));
        QCOMPARE(password->error->localizedDescription(), QVErrors::stringForError(10101));
        // Both errors are in by now; the extra 50 ms are for a request that might have been sent
        // besides them.
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
    }

    // The digit counts follow from padding to 16-byte blocks, where at least one byte is always
    // added and each byte gives two hex digits. 15 bytes fill one block, 32 digits; 16 bytes spill
    // into a second, 64 digits; 32 bytes need a third, 96 digits.
    void passwordsTravelOnlyEnciphered_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<int>("oldHexDigits");
        QTest::addColumn<int>("newHexDigits");
        QTest::newRow("4 characters, 15 bytes old") << "fifteen-bytes!!"
                                                    << "Ab12" << 32 << 32;
        QTest::newRow("32 characters, 16 bytes old")
            << "sixteen-bytes!!!" << QString(32, QLatin1Char('Z')) << 64 << 96;
        // The accented letter takes two bytes in UTF-8, so these four characters make five bytes
        // and still fit into one block.
        QTest::newRow("old password of any form") << "é x!"
                                                  << "Secret99" << 32 << 32;
    }
    void passwordsTravelOnlyEnciphered() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(int, oldHexDigits);
        QFETCH(int, newHexDigits);
        m_server.setAnswer("player", "changePlayerPassword2", ScriptedAnswer::data(true));
        // Two identical rounds give two requests to compare. Each is completed before the next
        // starts, which keeps the two apart.
        for (int round = 0; round < 2; ++round) {
            const SeenPtr seen = run([&](PlayerService& s, const SeenPtr& v) {
                s.changePlayerPassword2WithOldPassword(oldPassword, newPassword, playerFlag(v));
            });
            QVERIFY(completedOnce(seen));
        }
        const QList<RecordedRequest> requests = m_server.requests();
        // A failed comparison leaves the function here, so the indexes 0 and 1 below are valid.
        QCOMPARE(requests.size(), 2);
        // Fixed key and IV: the same password always gives the same text.
        QCOMPARE(requests[0].body, requests[1].body);
        const QJsonObject body = requests[0].json();
        const QString oldCipher = body.value("oldPassword").toString();
        const QString newCipher = body.value("newPassword").toString();
        QCOMPARE(oldCipher.size(), oldHexDigits);
        QCOMPARE(newCipher.size(), newHexDigits);
        // One match covers both texts joined together; upper-case digits would fail it.
        QVERIFY(QRegularExpression("^[0-9a-f]+$").match(oldCipher + newCipher).hasMatch());
        // Length and alphabet alone would also fit a digest. Deciphering with the shared key shows
        // that the exact text, accents and blanks included, can be recovered.
        QCOMPARE(Crypto::decryptData(oldCipher, Config::sharedCipherKey()), oldPassword);
        QCOMPARE(Crypto::decryptData(newCipher, Config::sharedCipherKey()), newPassword);
        // Looking at the first request is enough, as both bodies have been found equal.
        QVERIFY(!requests[0].body.contains(oldPassword.toUtf8()));
        QVERIFY(!requests[0].body.contains(newPassword.toUtf8()));
    }

    void mailChangeNeverCarriesThePassword() {
        // As a new password this one would be refused for its accent and its blank. The mail
        // change accepts it, because here it is the current password and is hashed as it stands,
        // from its UTF-8 bytes.
        const QString password = QStringLiteral("Sésame-42 ouvre-toi");
        m_server.setAnswer("player", "changePlayerMail", ScriptedAnswer::data(true));
        const SeenPtr seen = run([&](PlayerService& s, const SeenPtr& v) {
            s.changePlayerMailWithNewmail("new@b.fr", password, playerFlag(v));
        });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("true, no error"));
        // value(0) gives a default record if nothing was sent, so the digest checks below fail
        // instead of the list being read past its end.
        const RecordedRequest r = m_server.requests().value(0);
        QVERIFY(!r.body.contains(password.toUtf8()));
        // Looks for the first word too, so a password cut short on its way into the body would
        // also be noticed.
        QVERIFY(!r.body.contains("Sésame"));
        const QString digest = r.json().value("password").toString();
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(digest).hasMatch());
        // Computed with Qt's hash directly, so the service's result is measured against an
        // independent one.
        QCOMPARE(digest,
                 QString::fromLatin1(
                     QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex()));
        QCOMPARE(r.json().value("newmail").toString(), QStringLiteral("new@b.fr"));
    }

    void checkEmailsSendsTheAddressesInOrder() {
        m_server.setAnswer("player", "checkEmails", ScriptedAnswer::data(QJsonObject()));
        // Not in alphabetical order, so sorting would show. The answer is matched to the addresses
        // by position, which makes their order part of the request's meaning.
        const QStringList addresses{"z@b.fr", "a@b.fr", "é@b.fr"};
        const SeenPtr seen =
            run([&](PlayerService& s, const SeenPtr& v) { s.checkEmailsWithEmails(addresses, lights(v)); });
        QVERIFY(completedOnce(seen));
        const QString hex = onlyBody("checkEmails").value("listEmails").toString();
        const auto text = Crypto::decryptData(hex, Config::sharedCipherKey());
        // A text that can't be deciphered gives an empty optional, which must not reach the
        // dereference below.
        QVERIFY(text);
        QCOMPARE(*text, QStringLiteral(R"({"emails":["z@b.fr","a@b.fr","é@b.fr"]})"));
        // All three addresses end in b.fr, so this one search covers them.
        QVERIFY(!m_server.requests().value(0).body.contains("b.fr"));
    }

    // ---- Routes ----

    void avatarNeverGoesOverTheSocket() {
        int framesSent = 0;
        // The privilege, an open channel and the list of services together open the socket route.
        // The list even names the avatar call, so nothing in this set-up keeps that call on HTTP.
        QVPrivileges::sharedPrivileges().setRpc(true);
        m_client->setEventManager(std::make_unique<OpenChannel>(&framesSent));
        m_client->setRpcServices({"all", "player:all", "player:setPlayerAvatar"});
        m_server.setAnswer("player", "setPlayerAvatar",
                           ScriptedAnswer::data(QJsonObject{{"playerInfo", QJsonObject{{"playerID", 4}}}}));
        // The same set-up takes another player call over the socket.
        run([](PlayerService& s, const SeenPtr& v) { s.setPlayerInfoSettingsWithValue("1", "K", info(v)); });
        // Proves that the socket route is really open. Without this the unchanged count below
        // would also hold if no call at all went over the socket. The frame gets no reply, so that
        // call is not awaited.
        QCOMPARE(framesSent, 1);
        const SeenPtr seen = run([](PlayerService& s, const SeenPtr& v) {
            s.setPlayerAvatarWithImage(QByteArray("jpeg"), info(v));
        });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("player 4, no error"));
        // Still 1: the avatar call completed without adding a frame.
        QCOMPARE(framesSent, 1);
        // onlyBody also demands that this was the sole HTTP request, so the settings call did not
        // go out both ways. The extra parentheses keep the macro from splitting its argument at
        // the comma inside the braces.
        QCOMPARE(onlyBody("setPlayerAvatar"), (QJsonObject{{"imageData", "anBlZw=="}}));
        QVPrivileges::resetSharedForTesting();
    }

    // ---- The local server's default answers ----

    void localRoutesAnswerEveryCall() {
        // A second server with canned routes, separate from the scripted m_server; setServer below
        // points the client at it.
        TestGameServer local;
        QVERIFY(local.listen());
        test::installPlayerRoutes(local);
        m_client->setServer(
            TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Local"), local.host()));
        // Each call is completed before the next starts, so the rows act on the same session one
        // after another, in table order.
        for (const PlayerCallRow& row : everyPlayerCall()) {
            const SeenPtr seen = run(row.call);
            QVERIFY2(completedOnce(seen), qPrintable(row.name));
            // Looks for the texts the handlers write when they get nothing usable, which can come
            // without any error. Only the start is compared, because a page goes on with its
            // counts, as in "none 0 0".
            QVERIFY2(!seen->error && !seen->text.startsWith("none") && !seen->text.startsWith("false") &&
                         !seen->text.startsWith("-1"),
                     qPrintable(row.name + QStringLiteral(": ") + seen->text));
        }
        // The record follows the changes of its session.
        const SeenPtr pseudo = run(
            [](PlayerService& s, const SeenPtr& v) { s.changePlayerPseudoWithPseudo("Newname", info(v)); });
        QVERIFY(completedOnce(pseudo));
        const SeenPtr infoSeen = run([](PlayerService& s, const SeenPtr& v) {
            // info() records the player's id and nothing else, so this handler writes the nickname
            // instead.
            s.getPlayerInfo([v](const PlayerInfoPtr& p, const ErrorPtr& e) {
                v->record(p ? p->pseudo().value_or("-") : QStringLiteral("none"), e);
            });
        });
        QVERIFY(completedOnce(infoSeen));
        QCOMPARE(infoSeen->text, QStringLiteral("Newname, no error"));
    }

    // ---- Without a session ----

    void noSessionNoRequestNoCompletion() {
        m_client->setSessionID(std::nullopt);
        // Any request that did go out would be answered with success. Zero callbacks below
        // therefore can't be put down to a server that stayed silent.
        m_server.setFallbackHandler([](const RecordedRequest&) { return ScriptedAnswer::data(true); });
        QList<SeenPtr> seen;
        for (const PlayerCallRow& row : everyPlayerCall())
            seen.append(run(row.call));
        // All calls are started beforehand, so a single wait of 100 ms covers the lot.
        QTest::qWait(100);
        // The const view keeps the range-based loop from detaching the list, which would copy it
        // if it were shared.
        for (const SeenPtr& s : std::as_const(seen))
            QCOMPARE(s->calls, 0);
        QVERIFY(m_server.requests().isEmpty());
    }
};

// Provides the event loop that network replies need, without a display. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestCallsPlayer)
#include "tst_calls_player.moc"
