/*
 * Calls the local server's services through a signed-in client and compares the code of each
 * refusal, the stored state and, at times, the text the player reads with what the bounds allow.
 * Qt Test runs init before a test or data row and cleanup after it, so a case starts with a new
 * data file, a running server and Ann signed in. Most calls go through codeOf, which reduces an
 * answer to an error code. Tests whose bound must outlast the process call restart, which builds a
 * second server on the same file; references and pointers into the former state end there. Some
 * tests write straight into the stores to come near a bound, then cross it through the service.
 */
#include "LocalServerFixture.h"
#include "engine/LocalBoard.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalClubRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Most of the bounds here are refused with this one code, so where it matters which bound was met,
// the test also compares the text that comes with the error. Refusals of sign-ups and renames have
// codes of their own, written out in their tests.
constexpr qint64 kInvalidParameter = 10101;
constexpr qint64 kLicenceNotValid = 10200;

// The characters passed in this file are ASCII, so the length is also the size in UTF-8 bytes.
// That does not hold for the accented texts, which are built by hand.
QString longText(qsizetype size, char c = 'x') {
    return QString(size, QLatin1Char(c));
}

} // namespace

// What one client can make the local server keep is bounded in count and size: a further key, a
// longer text or a value of a type the client never sends is refused with the service's exception,
// which reaches the caller, and nothing of it is kept.
class TestLocalBounds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the folder and before the client: members are destroyed in reverse order, so
    // the client goes before its server and the server before the folder holding its file.
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    // The account as the running server's store holds it: a test sees in it what a call has
    // changed, and renamesFollowTheSignUpRule even writes to it. It belongs to one state, so
    // restart has to look it up again.
    LocalAccountStore::AccountPtr m_account;

    // The folder lives as long as the test object, so the path stays the same from one test to the
    // next and across a restart; init is what makes the file new.
    QString dataPath() const { return m_dir.filePath("data.json"); }
    // Zero stands for a call that was taken, which lets tables and tests compare one number. The
    // answer is dropped: a test that needs it, or the error's text, uses the fixture's call
    // itself. The client is read from m_ann at the time of the call, so this also works after a
    // restart.
    qint64 codeOf(APIService service, const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(*m_ann, service, endPoint, body);
        return error ? error->code() : 0;
    }
    // The server stops and starts again on the same data file; Ann signs in anew.
    bool restart() {
        // The client belongs to the server about to go, so it is released first.
        m_ann.reset();
        // Emptied before the next line on purpose: make_unique builds the new fixture before the
        // assignment destroys the old one, and for that time two servers would exist side by side.
        m_f.reset();
        // Failures from here on are returned as false, because QVERIFY leaves with a bare return,
        // which a function returning bool cannot use. Callers therefore wrap restart in QVERIFY.
        m_f = std::make_unique<LocalServerFixture>();
        if (!m_f->state().open(dataPath()) || !m_f->start())
            return false;
        // Nothing here creates the account: a null pointer means the file did not keep Ann, and
        // the last line turns that into a failure before signing in.
        m_account = m_f->state().accounts().find("Ann");
        m_ann = m_f->client();
        return m_account && m_f->signIn(*m_ann, "Ann", "pw");
    }

private Q_SLOTS:
    // Removing the file keeps one case's accounts, rooms and teams out of the next. The result is
    // ignored, since the first time there is nothing to remove. The state is opened on the path
    // before the server starts, the same order as in restart.
    void init() {
        QFile::remove(dataPath());
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->state().open(dataPath()));
        QVERIFY(m_f->start());
        // The account has to exist before the sign-in below, which gives the same pseudo and
        // password.
        m_account = m_f->account("Ann", "pw");
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
    }
    // Also runs when a test stopped halfway, perhaps inside restart with one of the two already
    // empty; resetting an empty unique_ptr does nothing. The client again goes before the server.
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    // Qt Test calls this once, before init has run for the first row, so the rows are made of
    // plain values and constants and nothing here may use m_f. Most groups end with a row of code
    // 0, which keeps a bound from passing the test by refusing what the client really sends.
    void hostileValuesAreRefused_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("code"); // 0: taken
        // The values must follow the order and the types of the columns above. The service travels
        // as an int, the type declared for its column, and the test casts it back to APIService.
        const auto row = [](const char* name, APIService service, const char* endPoint,
                            const QJsonObject& body, qint64 code) {
            QTest::newRow(name) << int(service) << QString::fromLatin1(endPoint) << body << code;
        };
        // setPlayerProfile expects its fields inside a "profile" object; the rows below give only
        // the fields.
        const auto profile = [](const QJsonObject& fields) { return QJsonObject{{"profile", fields}}; };
        // 1,048,576 characters, four times the 256 KB the test allows the data file, so a value
        // written to that file in spite of the refusal would show in its size.
        const QString megabyte = longText(1024 * 1024);
        row("profile: birthdate of a megabyte", APIService::player, "setPlayerProfile",
            profile({{"birthdate", megabyte}}), kInvalidParameter);
        // The text is hidden one level down: QJsonValue::toString gives an empty string for an
        // object, so a check of the text's length alone would find nothing too long.
        row("profile: birthdate an object", APIService::player, "setPlayerProfile",
            profile({{"birthdate", QJsonObject{{"x", megabyte}}}}), kInvalidParameter);
        // A number, so the type is right, but 1e300 is far beyond the roughly 9.2e18 a 64-bit
        // integer can hold: the range has to be checked before the value is converted.
        row("profile: birthdate beyond dates", APIService::player, "setPlayerProfile",
            profile({{"birthdate", 1e300}}), kInvalidParameter);
        row("profile: conventions an array", APIService::player, "setPlayerProfile",
            profile({{"conventionProfile", QJsonArray{megabyte}}}), kInvalidParameter);
        // JSON has one kind of number, so a whole number must be asked for explicitly: 2.5 has to
        // be refused, not cut to 2.
        row("profile: conventions a fraction", APIService::player, "setPlayerProfile",
            profile({{"conventionProfile", 2.5}}), kInvalidParameter);
        row("profile: first name an object", APIService::player, "setPlayerProfile",
            profile({{"firstName", QJsonObject{{"x", megabyte}}}}), kInvalidParameter);
        row("profile: country an array", APIService::player, "setPlayerProfile",
            profile({{"countryCode", QJsonArray{megabyte}}}), kInvalidParameter);
        // The same fields as above, now with the types they should have: numbers for the birthdate
        // and the conventions, a text for the name. All of them must pass in one call.
        row("profile as the client sends it", APIService::player, "setPlayerProfile",
            profile(
                {{"birthdate", 631152000000.0}, {"conventionProfile", 3}, {"firstName", "Ann"}, {"sex", 2}}),
            0);
        const auto lesson = [](qint64 chapter, qint64 deal) {
            return QJsonObject{{"status", 2}, {"kb", "KB1"}, {"chapter", chapter}, {"deal", deal}};
        };
        // Read together with the last lesson row, which takes chapter 32 and deal 128: one step
        // beyond either number is refused. One "kb" can thus hold at most 32 x 128 = 4096 pairs of
        // chapter and deal.
        row("lesson: chapter 33", APIService::tournament, "setLearningProgression", lesson(33, 1),
            kInvalidParameter);
        row("lesson: chapter a billion", APIService::tournament, "setLearningProgression",
            lesson(1000000000, 1), kInvalidParameter);
        row("lesson: deal 129", APIService::tournament, "setLearningProgression", lesson(1, 129),
            kInvalidParameter);
        row("lesson: the last one kept", APIService::tournament, "setLearningProgression", lesson(32, 128),
            0);
        // A complete club that is taken as it stands, in the last club row. The refused rows
        // change one field of a copy, so the refusal can only come from that field.
        QJsonObject club{{"federationID", local::LocalClubRoutes::kFFB},
                         {"name", "Club"},
                         {"address", "1 rue"},
                         {"city", "Paris"},
                         {"zipCode", "75001"},
                         {"region", "IDF"},
                         {"country", "FR"}};
        QJsonObject longClub = club;
        longClub.insert("name", longText(256));
        row("club: a name of 256", APIService::club, "insertClub", longClub, kInvalidParameter);
        // Starts again from the good club; otherwise the name of 256 characters would still be in
        // the body and the row would be refused for that instead of the contact.
        longClub = club;
        longClub.insert("contactName", megabyte);
        row("club: a contact of a megabyte", APIService::club, "insertClub", longClub, kInvalidParameter);
        row("club as the client sends it", APIService::club, "insertClub", club, 0);
        // The licence has its own refusal code. This row and the next differ by a single digit, 33
        // against 32, and so fix the bound from both sides.
        row("licence of 33 digits", APIService::tournament, "setFederationSettings",
            {{"federation", "FFB"}, {"licence", longText(33, '1')}}, kLicenceNotValid);
        row("licence of 32 digits", APIService::tournament, "setFederationSettings",
            {{"federation", "FFB"}, {"licence", longText(32, '1')}}, 0);
        row("training: free conventions of a megabyte", APIService::tournament, "playTournamentTraining",
            {{"resultType", 1}, {"conventionProfil", 9}, {"conventionValue", megabyte}}, kInvalidParameter);
        row("training: a profile as text", APIService::tournament, "playTournamentTraining",
            {{"resultType", 1}, {"conventionProfil", megabyte}}, kInvalidParameter);
        // Here the type is right and the value small, but it names no scoring; the other training
        // rows use 1 and 2.
        row("training: a scoring that is none", APIService::tournament, "playTournamentTraining",
            {{"resultType", 7}}, kInvalidParameter);
        row("training as the client asks it", APIService::tournament, "playTournamentTraining",
            {{"resultType", 2}, {"conventionProfil", 1}, {"conventionValue", ""}}, 0);
        row("facebook: an id of 65", APIService::player, "linkToFacebook",
            {{"facebookID", longText(65, '1')}, {"token", "t"}}, kInvalidParameter);
        row("facebook: a token of a megabyte", APIService::player, "linkToFacebook",
            {{"facebookID", "123"}, {"token", megabyte}}, kInvalidParameter);
        // Five characters, each of an accent repeated: a character is no bound on the size.
        const QString marked =
            QStringLiteral("abcd") + QStringLiteral("e") + QString(200 * 1024, QChar(0x301));
        // The name is "abcd", an "e" and 204,800 combining accents that all join the "e": five
        // characters to a reader, 204,805 QChars, and 409,605 bytes in UTF-8 at two bytes an
        // accent. Even that would break the 256 KB the test allows the data file.
        row("team: a name of five characters and 200,000 accents", APIService::team, "createTeam",
            {{"name", marked}, {"description", ""}}, kInvalidParameter);
        // right(200 * 1024 + 1) keeps the accents and the one letter before them, so the
        // description reads as a single "e".
        row("team: a description of one character and 200,000 accents", APIService::team, "createTeam",
            {{"name", "Night owls"}, {"description", marked.right(200 * 1024 + 1)}}, kInvalidParameter);
        // The description has 14 characters before the filler, 254 in all and 255 bytes in UTF-8,
        // so a long text with an ordinary accent has to pass.
        row("team as the client founds it", APIService::team, "createTeam",
            {{"name", "Night owls"},
             {"description", QStringLiteral("Caf\u00e9 players, %1").arg(longText(240))}},
            0);
        // A whole set of properties in which only the two texts vary. The start lies 3,600,000 ms,
        // one hour, after the moment the table is built, so it is still ahead when the rows run.
        const auto tournament = [](const QString& name, const QString& description) {
            return QJsonObject{
                {"properties", QJsonObject{{"name", name},
                                           {"description", description},
                                           {"nbDeals", 3},
                                           {"startDate", QDateTime::currentMSecsSinceEpoch() + 3600000},
                                           {"rankingType", 1},
                                           {"duration", 30},
                                           {"recurrence", "once"},
                                           {"accessRule", "public"}}}};
        };
        // Three more than the accents keeps "cde" in front of them: three characters to a reader,
        // as the row says.
        row("private: a name of three characters and 200,000 accents", APIService::tournament,
            "createPrivateTournamentProperties", tournament(marked.right(200 * 1024 + 3), ""),
            kInvalidParameter);
        row("private: a description of one character and 200,000 accents", APIService::tournament,
            "createPrivateTournamentProperties", tournament("Evening", marked.right(200 * 1024 + 1)),
            kInvalidParameter);
        row("private as the client makes it", APIService::tournament, "createPrivateTournamentProperties",
            tournament(QStringLiteral("Soir\u00e9e"), longText(200)), 0);
        // The list repeats one robot 20,000 times. Counting members after dropping repeats would
        // find a single one and let the call through; the row expects the list to be refused as it
        // was asked.
        QJsonArray crowd;
        for (int k = 0; k < 20000; ++k)
            crowd.append(local::LocalChatRoutes::kRobotEast);
        row("chat: a group asked with 20,000 members", APIService::message, "createGroupChatroom",
            {{"name", "Crowd"}, {"players", crowd}}, kInvalidParameter);
        row("chat: a group as the client asks it", APIService::message, "createGroupChatroom",
            {{"name", "Tuesday"}, {"players", QJsonArray{local::LocalChatRoutes::kRobotEast}}}, 0);
    }
    void hostileValuesAreRefused() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, code);
        // A copy in JSON, taken before the call: m_account points to the live object, so comparing
        // the pointer afterwards would compare the account with itself.
        const QJsonObject before = m_account->toJson();
        QCOMPARE(codeOf(APIService(service), endPoint, body), code);
        // Only a refusal must leave the account untouched, and as a whole, not just in the field
        // that was sent. For rows of code 0 the account may change.
        if (code != 0)
            QCOMPARE(m_account->toJson(), before);
        // Teams, rooms and tournaments are not part of the account, so the data file's size is
        // looked at as well. A file not written yet counts as small. The limit of 256 KB is below
        // both the megabyte texts and the accented ones.
        QVERIFY(!QFileInfo::exists(dataPath()) || QFileInfo(dataPath()).size() < 256 * 1024);
    }

    // Keys besides the settings are few; a new one beyond the bound is refused, a kept one changes.
    void settingsKeysAreBounded() {
        const auto set = [&](const QString& key, const QString& value) {
            return codeOf(APIService::player, "setPlayerInfoSettings", {{"key", key}, {"value", value}});
        };
        // Sixteen keys of 65,536 characters each, 1,048,576 in all: the largest number of keys and
        // long values are shown to be taken together.
        for (int k = 0; k < 16; ++k)
            QCOMPARE(set(QStringLiteral("key%1").arg(k), longText(64 * 1024)), 0);
        // The seventeenth key is refused although its value is one character long, so it is the
        // number of keys that counts here and not the room left.
        QCOMPARE(set(QStringLiteral("key16"), QStringLiteral("1")), kInvalidParameter);
        // Writing to a key already kept adds none and must still work when the places are full.
        // The key SETTINGS, sent next, is new to this account yet also taken: it is not one of the
        // sixteen.
        QCOMPARE(set(QStringLiteral("key3"), QStringLiteral("changed")), 0);
        QCOMPARE(set(QStringLiteral("SETTINGS"), QStringLiteral("{}")), 0);
        // Reads SETTINGS back the way a client does. The value must come as the text "{}":
        // toString would give an empty string if the server had turned it into an object.
        QCOMPARE(m_f->call(*m_ann, APIService::player, "getPlayerInfo")
                     .first->value("playerInfo")
                     .toObject()
                     .value("settings")
                     .toString(),
                 QStringLiteral("{}"));
    }

    // The body leaves out the name, which the loop fills in with a different one each time, so
    // that no call can be taken for a repeat of an earlier suggestion.
    void suggestedClubsAreBounded() {
        QJsonObject club{{"federationID", local::LocalClubRoutes::kFFB},
                         {"address", "1 rue"},
                         {"city", "Paris"},
                         {"zipCode", "75001"},
                         {"region", "IDF"},
                         {"country", "FR"}};
        for (int k = 0; k < local::LocalClubRoutes::kMaxSuggestedClubs; ++k) {
            club.insert("name", QStringLiteral("Club %1").arg(k));
            QCOMPARE(codeOf(APIService::club, "insertClub", club), 0);
        }
        club.insert("name", QStringLiteral("One more"));
        // The error itself is needed here, for its text, so codeOf will not do. Comparing the code
        // first also guards the next line: with no error the comparison is 0 against 10101 and the
        // test ends before the pointer is used.
        const ErrorPtr error = m_f->call(*m_ann, APIService::club, "insertClub", club).second;
        QCOMPARE(error ? error->code() : 0, kInvalidParameter);
        // The 10 is written out in the text while the loop uses kMaxSuggestedClubs: a change of
        // the constant has to be followed here.
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("You have suggested 10 clubs, as many as one player may."));
        // The refused club must not have been added, and the list must not have dropped an older
        // one to make room, which would leave the same count but no error.
        QCOMPARE(m_account->services.value("club").toObject().value("suggested").toArray().size(),
                 local::LocalClubRoutes::kMaxSuggestedClubs);
    }

    // The form takes texts of any length: a longer one than a club keeps is refused with the field.
    void longClubTextsSayWhich_data() {
        // "key" is the field's name in the body and "field" the word the player reads for it. They
        // are not always alike: "city" is told as "town", "contactName" as "contact name".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "name"
                              << "name";
        QTest::newRow("town") << "city"
                              << "town";
        QTest::newRow("zip code") << "zipCode"
                                  << "zip code";
        QTest::newRow("contact") << "contactName"
                                 << "contact name";
    }
    void longClubTextsSayWhich() {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QJsonObject club{{"federationID", local::LocalClubRoutes::kFFB},
                         {"name", "Club"},
                         {"address", "1 rue"},
                         {"city", "Paris"},
                         {"zipCode", "75001"},
                         {"region", "IDF"},
                         {"country", "FR"}};
        // insert replaces the value of a key already there and adds one that is not, as with
        // contactName. One character beyond kMaxClubText is the shortest text that must be
        // refused; the expected message writes the limit out as 255.
        club.insert(key, longText(local::LocalClubRoutes::kMaxClubText + 1));
        const ErrorPtr error = m_f->call(*m_ann, APIService::club, "insertClub", club).second;
        QCOMPARE(error ? error->code() : 0, kInvalidParameter);
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("The club's %1 is too long: write at most 255 characters.").arg(field));
    }

    // An account is linked to one Facebook account: a later link replaces it.
    void oneFacebookLinkAnAccount() {
        // Links fb0, fb1 and fb2 to Ann in turn. Each link is taken, so the bound works by
        // replacing the former one and not by refusing the later.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(codeOf(APIService::player, "linkToFacebook",
                            {{"facebookID", QStringLiteral("fb%1").arg(k)}, {"token", "t"}}),
                     0);
        // Tries a Facebook ID from a client of its own, so that Ann's signed-in client plays no
        // part. No pseudo is passed and the flag is false, unlike in accountsMadeAreBounded, where
        // the same call is used to make accounts. A result that is not null means the sign-in
        // worked.
        const auto signsIn = [&](const QString& facebookID) {
            auto c = m_f->client();
            bool done = false;
            bool in = false;
            c->server->loginFacebook(facebookID, "t", std::nullopt, false,
                                     [&](const LoginResultPtr& result, const ErrorPtr&) {
                                         done = true;
                                         in = result != nullptr;
                                     });
            // QTRY_VERIFY_WITH_TIMEOUT returns without a value when it fails, which the outer
            // lambda, returning a bool, could not compile; hence the small lambda around it. After
            // a timeout the failure is recorded, only the inner lambda ends, and signsIn returns
            // false.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
            return in;
        };
        // The two replaced IDs must no longer open the account; checking fb2 alone would not show
        // whether the older links were still kept beside it.
        QVERIFY(!signsIn("fb0"));
        QVERIFY(!signsIn("fb1"));
        QVERIFY(signsIn("fb2"));
    }

    void newAccountNamesAreBounded_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<qint64>("code");
        // One character beyond the longest pseudo taken, which is the 32 of a later row.
        QTest::newRow("pseudo of 33") << "p@localhost" << longText(33) << qint64(10124);
        QTest::newRow("pseudo of a megabyte") << "p@localhost" << longText(1024 * 1024) << qint64(10124);
        // 245 characters and the ten of "@localhost" make 255. The pseudo "Pat" would itself be
        // refused with 10124, as the row of 3 shows, so the expected 10122 also settles that the
        // address is judged before the pseudo.
        QTest::newRow("address of 255") << longText(245) + "@localhost"
                                        << "Pat" << qint64(10122);
        QTest::newRow("pseudo of 32") << "p@localhost" << longText(32) << qint64(0);
        // The form's own rule: a nickname of four or more, of letters, digits and five signs.
        QTest::newRow("pseudo of 3") << "p@localhost"
                                     << "Pat" << qint64(10124);
        QTest::newRow("pseudo with a sign outside the set") << "p@localhost"
                                                            << "Pat!s" << qint64(10124);
        // The five signs are the hyphen, the underscore, the space, the hash and the dot; the
        // accented letter and the digit show that letters are not limited to ASCII. fromUtf8 is
        // needed because the literal holds the accent as UTF-8 bytes.
        QTest::newRow("pseudo with every sign of the set")
            << "p@localhost" << QString::fromUtf8("Zoé-_ #.9") << qint64(0);
    }
    void newAccountNamesAreBounded() {
        QFETCH(QString, mail);
        QFETCH(QString, pseudo);
        QFETCH(qint64, code);
        // A new client with nobody signed in, as at a real sign-up.
        auto c = m_f->client();
        bool done = false;
        ErrorPtr refused;
        c->server->createAccountWithEmail(mail, pseudo, "password1", [&](bool, const ErrorPtr& error) {
            done = true;
            refused = error;
        });
        // The answer comes through the event loop, which this macro keeps running for up to five
        // seconds. The test function returns nothing, so the macro can stand here without a lambda
        // around it.
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCOMPARE(refused ? refused->code() : 0, code);
        // One comparison for both outcomes: the account must exist exactly when the sign-up was
        // taken. A refusal that still left an account behind would fail here.
        QCOMPARE(m_f->state().accounts().find(pseudo) != nullptr, code == 0);
    }

    // A rename, by either road, follows the rule of the sign-up, with the same refusal.
    void renamesFollowTheSignUpRule_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<qint64>("code");
        // The same three cases for both end points. addRow puts the end point into the row's name,
        // since two rows with one name could not be told apart in the results.
        for (const char* endPoint : {"changePlayerPseudo", "setCredentials"}) {
            const QString road = QString::fromLatin1(endPoint);
            QTest::addRow("%s, 3 characters", endPoint) << road << "Abe" << qint64(10124);
            QTest::addRow("%s, a sign outside the set", endPoint) << road << "Abe's" << qint64(10124);
            QTest::addRow("%s, 4 characters", endPoint) << road << "Abel" << qint64(0);
        }
    }
    void renamesFollowTheSignUpRule() {
        QFETCH(QString, endPoint);
        QFETCH(QString, pseudo);
        QFETCH(qint64, code);
        // setCredentials names a player who has no pseudo yet.
        if (endPoint == QLatin1String("setCredentials"))
            m_account->pseudo.clear();
        // For setCredentials the pseudo has just been emptied in the live account, which the
        // server reads; changePlayerPseudo starts from the pseudo "Ann".
        QCOMPARE(codeOf(APIService::player, endPoint, {{"pseudo", pseudo}}), code);
        // The pseudo must be the new one exactly when the call was taken; after a refusal it is
        // still "Ann", or still empty.
        QCOMPARE(m_account->pseudo == pseudo, code == 0);
    }

    // A client that makes account after account, by any road, is refused once the server holds
    // as many as it makes, with the exception that says so; nothing more is kept, and the
    // accounts there sign in as before.
    void accountsMadeAreBounded_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("sign-up") << "sign-up";
        QTest::newRow("guest") << "guest";
        QTest::newRow("facebook") << "facebook";
    }
    void accountsMadeAreBounded() {
        QFETCH(QString, road);
        // Belongs to the state that restart replaces, so the last check goes through m_f again
        // instead of this reference.
        LocalAccountStore& accounts = m_f->state().accounts();
        // Two more than there are now, whatever the fixture has already made: the bound is lowered
        // for the test so that it is reached after two accounts.
        const qsizetype bound = accounts.all().size() + 2;
        accounts.setMaxAccounts(bound);
        auto c = m_f->client();
        // Makes one account by the road of the row and gives the code of the refusal, or 0. The
        // three calls have callbacks of different types; each hands its error to finish. A guest
        // sends no name; the other roads use a new one for each k, so that a refusal cannot come
        // from a name already taken.
        const auto make = [&](int k) {
            bool done = false;
            ErrorPtr refused;
            const auto finish = [&](const ErrorPtr& error) {
                done = true;
                refused = error;
            };
            const QString name = QStringLiteral("Newcomer%1").arg(k);
            if (road == u"sign-up")
                c->server->createAccountWithEmail(name + "@localhost", name, "password1",
                                                  [&](bool, const ErrorPtr& error) { finish(error); });
            else if (road == u"guest")
                c->server->createAnonymousAccount(
                    [&](const std::optional<QJsonObject>&, const ErrorPtr& error) { finish(error); });
            else
                c->server->loginFacebook(
                    name, "t", name, true,
                    [&](const LoginResultPtr&, const ErrorPtr& error) { finish(error); });
            [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
            return refused ? refused->code() : 0;
        };
        int k = 0;
        // Stops at the first refusal; the limit of 10 ends the loop if none comes. With two places
        // free, make(0) and make(1) are taken and make(2) is refused, which leaves k at 2.
        while (k < 10 && make(k) == 0)
            ++k;
        QCOMPARE(k, 2);
        // A further attempt with an unused name is refused too, and with the code for a full
        // server, which the loop did not look at.
        QCOMPARE(make(k + 1), 10128);
        QCOMPARE(accounts.all().size(), bound);
        auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, "Ann", "pw"));
        // Both clients belong to the server that restart is about to destroy, so they go first.
        c.reset();
        again.reset();
        QVERIFY(restart());
        // Counted in what the new state read from the file: the accounts made are kept, and none
        // of the refused ones.
        QCOMPARE(m_f->state().accounts().all().size(), bound);
    }

    // Replays opened one after another keep only the player's newest tables.
    void tablesOfAPlayerAreBounded() {
        const QString gameID = m_f->call(*m_ann, APIService::tournament, "playTournamentSerie2")
                                   .first->value("tableTournament")
                                   .toObject()
                                   .value("gameIDstr")
                                   .toString();
        // The deal is played to its end first; its ID is then read from the stored game, since
        // replay asks for a deal and not for a table.
        QVERIFY(m_f->playDeal(*m_ann, gameID));
        const QString dealID = m_f->state().games().find(gameID)->record.value("dealIDstr").toString();
        QStringList opened;
        // Runs one time more than the bound, because of the <=. With a bound of 3 it would open
        // four tables, of which the first must be gone and the other three still there.
        for (qsizetype k = 0; k <= local::LocalGameRoutes::kMaxTablesPerPlayer; ++k) {
            const auto [answer, error] = m_f->call(*m_ann, APIService::game, "replay",
                                                   QJsonObject{{"dealIDstr", dealID}, {"categoryID", 8}});
            QVERIFY(!error);
            opened.append(answer->value("tableTournament").toObject().value("gameIDstr").toString());
        }
        // The table dropped must be the oldest and no other: the loop below asks for each of those
        // opened later, not only for their number.
        QVERIFY(!m_f->local.gameRoutes().game(opened.first()));
        for (qsizetype k = 1; k < opened.size(); ++k)
            QVERIFY(m_f->local.gameRoutes().game(opened.at(k)));
    }

    // Starting a tournament and withdrawing, over and over, stores forfeited games without any play:
    // a day's withdrawals are bounded, a deal or a tournament alike. The refusal says why, nothing
    // more is stored, and the deal refused stays to be played.
    void withdrawalsOfADayAreBounded() {
        // A call that fails becomes an empty object here, so its gameIDstr is empty; the loop
        // below checks for that before withdrawing.
        const auto start = [this] {
            return m_f
                ->call(*m_ann, APIService::tournament, "playTournamentTraining",
                       QJsonObject{{"resultType", 1}})
                .first.value_or(QJsonObject())
                .value("tableTournament")
                .toObject();
        };
        // The two ways out of a table: leaveTournament takes the tournament's ID, leaveGame the
        // game's. Both return the fixture's pair of answer and error, so the caller can treat them
        // alike.
        const auto withdraw = [this](const QJsonObject& table, bool wholeTournament) {
            return wholeTournament
                       ? m_f->call(*m_ann, APIService::tournament, "leaveTournament",
                                   QJsonObject{{"tournamentIDstr",
                                                table.value("tournament").toObject().value("tourIDstr")},
                                               {"categoryID", 1}})
                       : m_f->call(*m_ann, APIService::game, "leaveGame",
                                   QJsonObject{{"gameIDstr", table.value("gameIDstr")}});
        };
        const qint64 playerID = m_account->playerID;
        // Even turns leave the deal, odd turns the whole tournament. Using up the bound with both
        // in turn shows that they share one count; with a count for each, the refusals below would
        // not come.
        for (int k = 0; k < local::LocalGameRoutes::kMaxWithdrawalsPerDay; ++k) {
            const QJsonObject table = start();
            QVERIFY(!table.value("gameIDstr").toString().isEmpty());
            QVERIFY(!withdraw(table, k % 2 == 1).second);
        }
        // Taken once the allowed withdrawals are used up, so it holds the games they stored and
        // anything added later comes from the refused ones.
        const qsizetype stored = m_f->state().games().finishedOf(playerID).size();
        const QJsonObject table = start();
        const QString gameID = table.value("gameIDstr").toString();
        // Both ways are tried on the same table. That the second is refused for the same reason
        // also shows that the first refusal left the table in place.
        for (const bool wholeTournament : {false, true}) {
            const ErrorPtr error = withdraw(table, wholeTournament).second;
            QVERIFY(error);
            QCOMPARE(error->code(), kInvalidParameter);
            QVERIFY(error->localizedDescription().startsWith(
                QStringLiteral("You have withdrawn %1 times today")
                    .arg(local::LocalGameRoutes::kMaxWithdrawalsPerDay)));
        }
        QCOMPARE(m_f->state().games().finishedOf(playerID).size(), stored);
        // The refused deal is still open and can be played out, and is then stored as an ordinary
        // finished game: exactly one more than before.
        QVERIFY(m_f->playDeal(*m_ann, gameID));
        QCOMPARE(m_f->state().games().finishedOf(playerID).size(), stored + 1);
    }

    // A room keeps its newest messages: beyond the count or the text, the oldest go with their
    // pictures, through the service as the client sends.
    void roomKeepsItsNewestMessages_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("heldSize");
        QTest::addColumn<int>("sentSize");
        QTest::addColumn<int>("dropped");
        using Room = local::LocalChatRoom;
        QTest::newRow("one more than the count") << int(Room::kKeptMessages) << 10 << 10 << 1;
        // Enough messages of 1024 characters to fill the room's text, so one more of the same
        // length has to push out exactly one.
        QTest::newRow("text of one more long message") << int(Room::kKeptText / 1024) << 1024 << 1024 << 1;
        // Ten messages of 100 characters free 1000, which is less than the 1024 needed; the
        // eleventh brings it to 1100. This holds while the division by 100 leaves fewer than 24
        // characters of the bound unused.
        QTest::newRow("a long message after short ones") << int(Room::kKeptText / 100) << 100 << 1024 << 11;
        // The room is one short of the count, so the message sent fills the last place and nothing
        // may be dropped.
        QTest::newRow("within both") << int(Room::kKeptMessages) - 1 << 100 << 1 << 0;
    }
    void roomKeepsItsNewestMessages() {
        QFETCH(int, held);
        QFETCH(int, heldSize);
        QFETCH(int, sentSize);
        QFETCH(int, dropped);
        local::LocalChatStore& chat = m_f->state().chat();
        // Gives the ID of Ann's chat with the robot, a room she may write in; its messages are
        // then replaced by those of the row.
        const QString roomID = m_f->local.chat().robotChatOf(m_account->playerID);
        local::LocalChatRoom* room = chat.room(roomID);
        QVERIFY(room);
        // What the room already holds: the oldest with a picture.
        room->messages.clear();
        // Written straight into the room, since sending them would already apply the bounds under
        // test. The dates rise with k, so held-0 is the oldest, and the number in an ID tells how
        // many messages came before it.
        for (int k = 0; k < held; ++k) {
            local::LocalChatMessage m;
            m.id = QStringLiteral("held-%1").arg(k);
            m.roomID = roomID;
            m.date = 1000 + k;
            m.authorID = local::LocalChatRoutes::kRobotNorth;
            m.body = longText(heldSize);
            room->messages.append(m);
        }
        room->messages.first().mediaID = QStringLiteral("chat/oldest");
        QCOMPARE(chat.pictures().add(QStringLiteral("chat/oldest"), QByteArray("\xFF\xD8\xFF"), 0),
                 local::LocalPictureStore::Added::ok);
        // Run while held-0 still names the picture. If the picture is gone at the end, it went
        // with the message; the row that drops nothing expects it to be there still.
        chat.sweepPictures();
        QCOMPARE(codeOf(APIService::message, "sendMessageToChatroom",
                        {{"chatroomID", roomID}, {"body", longText(sentSize, 'y')}}),
                 0);
        // Looked up again: the call has changed the store, and the pointer from before it is not
        // relied on.
        room = chat.room(roomID);
        QCOMPARE(room->messages.size(), held + 1 - dropped);
        QCOMPARE(room->messages.last().body, longText(sentSize, 'y'));
        // IDs count from 0, so after 11 dropped messages the oldest one left is held-11. This
        // shows that they went from the old end and without a gap.
        QCOMPARE(room->messages.first().id, QStringLiteral("held-%1").arg(dropped));
        // The picture hangs on the oldest message, so it is kept only if nothing was dropped.
        QCOMPARE(chat.pictures().contains(QStringLiteral("chat/oldest")), dropped == 0);
        // The client reads the room as it is kept.
        const auto [page, error] =
            m_f->call(*m_ann, APIService::message, "getMessagesForChatroom",
                      QJsonObject{{"chatroomID", roomID}, {"offset", 0}, {"nbMax", 10}});
        QVERIFY(!error);
        // The total is that of the whole room, although the page was asked with at most 10
        // messages.
        QCOMPARE(page->value("totalSize").toInteger(), held + 1 - dropped);
        QVERIFY(restart());
        // The dropped messages must be gone from the file as well; the room is found anew because
        // the earlier pointer ended with the old state.
        QCOMPARE(m_f->state().chat().room(roomID)->messages.size(), held + 1 - dropped);
    }

    // A broadcast's own lines are told again from its steps: a comment drops none of them.
    void broadcastLinesAreNotCounted() {
        // A room in no store, so that makeRoomFor is tried alone. It holds ten lines more than a
        // room keeps, which in a room of another type would already make the oldest go.
        local::LocalChatRoom room;
        room.type = QStringLiteral("LIVE");
        for (int k = 0; k < local::LocalChatRoom::kKeptMessages + 10; ++k) {
            local::LocalChatMessage line;
            line.type = QStringLiteral("LIVE");
            line.body = longText(200);
            room.messages.append(line);
        }
        room.makeRoomFor(1024);
        // Asking for room for 1024 more characters must leave the lines as they were, since each
        // of them is of type LIVE.
        QCOMPARE(room.messages.size(), local::LocalChatRoom::kKeptMessages + 10);
    }

    // Group rooms a player made count while they last, left or not; a group's members are bounded.
    // Each refusal reaches the client with a text for the player.
    void groupRoomsAreBounded() {
        // Players 7'000'000 and up, as many as a group may have, become linked players of the
        // session before they are asked into a room.
        QJsonArray seeded;
        for (int k = 0; k < local::LocalChatRoutes::kMaxMembers; ++k)
            seeded.append(
                QJsonObject{{"playerID", 7'000'000 + k}, {"pseudo", QStringLiteral("Seat%1").arg(k)}});
        m_f->local.session().setLinkedPlayers(seeded);
        const auto create = [&](const QJsonArray& players) {
            return m_f->call(*m_ann, APIService::message, "createGroupChatroom",
                             QJsonObject{{"name", "Club"}, {"players", players}});
        };
        // One fewer than the bound, because the maker is a member too: with 100 members at most,
        // 99 others and Ann fill the group.
        QJsonArray most;
        for (int k = 0; k + 1 < local::LocalChatRoutes::kMaxMembers; ++k)
            most.append(7'000'000 + k);
        const auto [full, fullError] = create(most);
        QVERIFY(!fullError);
        const QString fullID = full->value("chatroom").toObject().value("ID").toString();
        // The one seat not yet in the room is asked into the full group, so the refusal is for a
        // member too many and not for one already there.
        const auto [none, tooMany] = m_f->call(
            *m_ann, APIService::message, "addParticipantsToChatroom",
            QJsonObject{{"chatroomID", fullID},
                        {"players", QJsonArray{7'000'000 + local::LocalChatRoutes::kMaxMembers - 1}}});
        QVERIFY(tooMany);
        QCOMPARE(tooMany->code(), kInvalidParameter);
        QCOMPARE(tooMany->localizedDescription(), QStringLiteral("A group chat has at most 100 members."));
        // The refused player was not added, and nobody had to leave for him.
        QCOMPARE(m_f->state().chat().room(fullID)->participants.size(), local::LocalChatRoutes::kMaxMembers);
        // All the seats together and Ann make one member too many, this time when the group is
        // made and not when it is added to.
        QJsonArray everyone = most;
        everyone.append(7'000'000 + local::LocalChatRoutes::kMaxMembers - 1);
        const ErrorPtr crowded = create(everyone).second;
        QCOMPARE(crowded ? crowded->code() : 0, kInvalidParameter);

        // The first one is left to the others: it still counts.
        m_f->call(*m_ann, APIService::message, "addAdministrators",
                  QJsonObject{{"chatroomID", fullID}, {"players", QJsonArray{7'000'000}}});
        // Another member has just been made administrator, so the group goes on without Ann. It
        // stays in the store, and its maker is still counted.
        QVERIFY(!m_f->call(*m_ann, APIService::message, "leaveChatroom", QJsonObject{{"chatroomID", fullID}})
                     .second);
        // Starts at 1 because the full group, though left, takes the first place; these fill the
        // rest and the next one is refused.
        for (int k = 1; k < local::LocalChatRoutes::kMaxGroupsMade; ++k)
            QVERIFY(!create({local::LocalChatRoutes::kRobotEast}).second);
        const auto [refused, error] = create({local::LocalChatRoutes::kRobotEast});
        QVERIFY(error);
        QCOMPARE(error->code(), kInvalidParameter);
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("You have made as many group chats as one player may keep."));
        // The count must come from the rooms kept in the file, not from a tally in memory that
        // would start at zero again.
        QVERIFY(restart());
        const ErrorPtr again = create({local::LocalChatRoutes::kRobotEast}).second;
        QCOMPARE(again ? again->code() : 0, kInvalidParameter);
        QCOMPARE(m_f->state().chat().room(fullID)->participants.size(),
                 local::LocalChatRoutes::kMaxMembers - 1);
        // One that goes with its last member makes way for another.
        const QString last = m_f->call(*m_ann, APIService::message, "getChatroomsForPlayer",
                                       QJsonObject{{"offset", 0}, {"number", 1}})
                                 .first->value("chatrooms")
                                 .toArray()
                                 .first()
                                 .toObject()
                                 .value("ID")
                                 .toString();
        // Makes sure that the room the list gave first is one with a maker, so one that counts.
        // Removing a room that counts for nobody would free no place, and the last check would
        // fail for another reason.
        QVERIFY(m_f->state().chat().room(last)->createdBy);
        m_f->call(*m_ann, APIService::message, "removeParticipantFromChatroom",
                  QJsonObject{{"chatroomID", last}, {"playerID", local::LocalChatRoutes::kRobotEast}});
        // With the robot removed, Ann is the last member, and the room goes with her. Leaving the
        // full group freed no place because others stayed in it.
        QVERIFY(!m_f->call(*m_ann, APIService::message, "leaveChatroom", QJsonObject{{"chatroomID", last}})
                     .second);
        QVERIFY(!create({local::LocalChatRoutes::kRobotEast}).second);
    }

    // The private chats a player started count while they last: a further one is refused with a
    // text for him, and he still writes in those he has and answers those others started.
    void privateChatsStartedAreBounded() {
        constexpr qint64 most = local::LocalChatRoutes::kMaxPrivateChatsMade;
        QJsonArray seeded;
        // One player more than the bound: the last, 7'000'000 + most, is the one whose chat must
        // be refused.
        for (qint64 k = 0; k <= most; ++k)
            seeded.append(
                QJsonObject{{"playerID", 7'000'000 + k}, {"pseudo", QStringLiteral("Seat%1").arg(k)}});
        m_f->local.session().setLinkedPlayers(seeded);
        // Takes the client as an argument because Bob writes as well, and whose chat it is depends
        // on who writes first.
        const auto write = [&](LocalClient& c, qint64 playerID, const QString& body) {
            return m_f->call(c, APIService::message, "sendMessageToPlayer",
                             QJsonObject{{"playerID", playerID}, {"body", body}});
        };
        // A private room of an earlier version names no starter: it counts for nobody.
        m_f->local.chat().robotChatOf(m_account->playerID);
        // Those kept from before, and the last two through the service.
        local::LocalChatStore& chat = m_f->state().chat();
        // Rooms for the seats from 2 up, put into the store directly with Ann as their starter;
        // createdBy is what makes them count. That is most - 2 rooms, and the two written to
        // through the service below bring the total to the bound.
        for (qint64 k = 2; k < most; ++k) {
            local::LocalChatRoom room;
            room.id = chat.nextRoomID();
            room.createdBy = m_account->playerID;
            room.participants = {m_account->playerID, 7'000'000 + k};
            chat.addRoom(room);
        }
        for (qint64 k = 0; k < 2; ++k)
            QVERIFY(!write(*m_ann, 7'000'000 + k, "Hello").second);
        const auto [none, error] = write(*m_ann, 7'000'000 + most, "One more");
        QVERIFY(error);
        QCOMPARE(error->code(), kInvalidParameter);
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("You have started as many private chats as one player may keep."));
        // The refusal comes before a room is made, so no empty room for the pair is left behind.
        QVERIFY(!m_f->state().chat().privateRoom(m_account->playerID, 7'000'000 + most));
        // Writing in a chat that exists starts none, so it must work at the bound. The same holds
        // for the answer to Bob below: he wrote first, so that room is on his count.
        QVERIFY(!write(*m_ann, 7'000'000, "Still here").second);
        const qint64 bob = m_f->account("Bob", "pw-2")->playerID;
        auto bobClient = m_f->client();
        QVERIFY(m_f->signIn(*bobClient, "Bob", "pw-2"));
        QVERIFY(!write(*bobClient, m_account->playerID, "Hi Ann").second);
        QVERIFY(!write(*m_ann, bob, "Hi Bob").second);
        // Group chats keep their own count.
        QVERIFY(!m_f->call(*m_ann, APIService::message, "createGroupChatroom",
                           QJsonObject{{"name", "Club"}, {"players", QJsonArray{bob}}})
                     .second);
        // Bob's client belongs to the old server and has to go before restart destroys it.
        bobClient.reset();
        QVERIFY(restart());
        // The list was given to the old server's session, so the new one gets it again before the
        // same player is written to.
        m_f->local.session().setLinkedPlayers(seeded);
        const ErrorPtr again = write(*m_ann, 7'000'000 + most, "One more").second;
        QCOMPARE(again ? again->code() : 0, kInvalidParameter);
    }

    // A dissolved team goes with its room and what was kept of it; its name is free again and its
    // ID is never given again, also after a restart.
    void dissolvedTeamsLeaveNothing() {
        const qint64 invitee = 7'000'000;
        m_f->local.session().setLinkedPlayers({QJsonObject{{"playerID", invitee}, {"pseudo", "Seat"}}});
        QStringList ids;
        // Three rounds under one name: the second and third are only taken if dissolving has set
        // the name free. IDs are gathered over the rounds, so that a later team with an earlier ID
        // is noticed.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(
                codeOf(APIService::team, "createTeam", {{"name", "Night owls"}, {"description", "Late"}}), 0);
            const QString id = m_f->local.teams().teamOf(m_account->playerID).value_or(QString());
            QVERIFY(!id.isEmpty() && !ids.contains(id));
            ids << id;
            const QString room = LocalTeamStore::chatroomID(id);
            // A message and an open invitation give the team something to leave behind; without
            // them the checks after deleteTeam would have little to find.
            QCOMPARE(
                codeOf(APIService::message, "sendMessageToChatroom", {{"chatroomID", room}, {"body", "Hi"}}),
                0);
            QCOMPARE(codeOf(APIService::team, "sendRequestToPlayer", {{"playerID", invitee}}), 0);
            QCOMPARE(codeOf(APIService::team, "deleteTeam", {}), 0);
            QVERIFY(!m_f->state().chat().room(room));
            QVERIFY(!m_f->local.teamRequests().pending(id, invitee));
        }
        const QJsonObject kept = m_f->state().stored("team");
        // Neither the teams nor a list of dissolved ones may remain, so three rounds leave as
        // little as none. An absent key reads as an empty array and passes as well.
        QCOMPARE(kept.value("founded").toArray().size(), 0);
        QCOMPARE(kept.value("dissolved").toArray().size(), 0);
        QCOMPARE(m_f->state().stored("teamRequests").value("requests").toArray().size(), 0);

        QVERIFY(restart());
        QCOMPARE(codeOf(APIService::team, "createTeam", {{"name", "Night owls"}, {"description", ""}}), 0);
        const QString id = m_f->local.teams().teamOf(m_account->playerID).value_or(QString());
        // Since the stored lists are empty, an ID worked out from the teams present would repeat
        // an earlier one; that no ID comes back after a restart has to be kept in some other way.
        QVERIFY(!id.isEmpty() && !ids.contains(id));
    }

    // A data file of the earlier version kept the dissolved teams it founded: they go, with their
    // rooms, and the others keep their IDs.
    void olderDissolvedTeamsGo() {
        const QString path = m_dir.filePath("older.json");
        // The number of teams there before any is founded; the IDs generated + 1 and up are those
        // a founded team gets.
        const int generated = m_f->local.teams().teamCount();
        const auto founded = [&](int n, const char* name) {
            return QJsonObject{{"ID", LocalTeamStore::teamID(generated + n)},
                               {"name", name},
                               {"description", ""},
                               {"countryCode", "FR"},
                               {"players", QJsonArray()},
                               {"division", "DNO"}};
        };
        const QString gone = LocalTeamStore::chatroomID(LocalTeamStore::teamID(generated + 2));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three founded teams, of which the second, Bravo, is also listed as dissolved and still
        // has its room. It stands in the middle on purpose: dropping it must not shift Gamma to
        // another ID.
        file.write(
            QJsonDocument(
                QJsonObject{
                    {"version", 1},
                    {"chat", QJsonObject{{"rooms", QJsonArray{QJsonObject{{"ID", gone}, {"type", "TEAM"}}}}}},
                    {"stores",
                     QJsonObject{
                         {"team",
                          QJsonObject{{"founded", QJsonArray{founded(1, "Alpha"), founded(2, "Bravo"),
                                                             founded(3, "Gamma")}},
                                      {"dissolved", QJsonArray{LocalTeamStore::teamID(generated + 2)}}}}}}})
                .toJson());
        // Closed before the state opens the same path, so that what was written has left QFile's
        // buffer.
        file.close();
        // A second server beside m_f, on a file of its own; init has not opened this path, so the
        // older form is read here for the first time.
        LocalServerFixture older;
        QVERIFY(older.state().open(path));
        QVERIFY(older.start());
        LocalTeamStore& teams = older.local.teams();
        // Alpha and Gamma are asked for by the IDs they had in the file, one on each side of the
        // team that goes.
        QCOMPARE(teams.team(LocalTeamStore::teamID(generated + 1))->value("name").toString(),
                 QStringLiteral("Alpha"));
        QVERIFY(!teams.team(LocalTeamStore::teamID(generated + 2)));
        QCOMPARE(teams.team(LocalTeamStore::teamID(generated + 3))->value("name").toString(),
                 QStringLiteral("Gamma"));
        QVERIFY(!older.state().chat().room(gone));
        const qint64 zoe = older.account("Zoe", "pw")->playerID;
        auto c = older.client();
        QVERIFY(older.signIn(*c, "Zoe", "pw"));
        // Takes the dissolved team's name, which must be free again although the file still held
        // it.
        const auto [made, error] = older.call(*c, APIService::team, "createTeam",
                                              QJsonObject{{"name", "Bravo"}, {"description", ""}});
        QVERIFY2(!error,
                 error ? qPrintable(QString::number(error->code()) + error->localizedDescription()) : "");
        // The new team comes after the highest ID ever given, generated + 4, and does not fill the
        // gap at generated + 2.
        QCOMPARE(teams.teamOf(zoe), LocalTeamStore::teamID(generated + 4));
    }

    // Teams a player founded and handed over count while they last.
    void foundedTeamsAreBounded() {
        LocalTeamStore& teams = m_f->local.teams();
        // Each turn founds a team, gives it a robot as second member, makes the robot captain and
        // lets Ann leave. She ends without a team and can found the next, while the one she
        // founded lives on and keeps counting.
        for (int k = 0; k < LocalTeamStore::kMaxFounded; ++k) {
            QCOMPARE(codeOf(APIService::team, "createTeam",
                            {{"name", QStringLiteral("Handed over %1").arg(k)}, {"description", ""}}),
                     0);
            const QString id = teams.teamOf(m_account->playerID).value_or(QString());
            const qint64 robot = 950'000 + k;
            // Added through the store, which spares the invitation and its answer. The IDs differ
            // from turn to turn, so no robot is in two teams.
            QVERIFY(teams.addMember(
                id, QJsonObject{{"playerID", robot}, {"pseudo", QStringLiteral("Robot %1").arg(k)}}, false));
            QCOMPARE(codeOf(APIService::team, "changeCaptain", {{"playerID", robot}}), 0);
            QCOMPARE(codeOf(APIService::team, "leaveTeam", {}), 0);
        }
        const auto [answer, error] = m_f->call(*m_ann, APIService::team, "createTeam",
                                               QJsonObject{{"name", "One more"}, {"description", ""}});
        QVERIFY(error);
        QCOMPARE(error->code(), kInvalidParameter);
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("You have founded as many teams as one player may keep."));
        // The refusal has not put her in a team, and it was not caused by one either: she had left
        // the last.
        QVERIFY(!teams.teamOf(m_account->playerID));
        QVERIFY(restart());
        QCOMPARE(codeOf(APIService::team, "createTeam", {{"name", "One more"}, {"description", ""}}),
                 kInvalidParameter);
    }

    // What waits for an answer, sent by one player or one team, is bounded; the refusal says why.
    void sentTeamRequestsAreBounded() {
        const qsizetype most = local::LocalTeamRequestRoutes::kMaxSent;
        QStringList open;
        // Gathers up to most + 1 teams with a free place: the size is compared before adding, so
        // <= lets one more in than the bound. The spare one, open.last(), is for the refused
        // request; this needs at least that many generated teams with room.
        for (const QString& id : m_f->local.teams().teamIDs())
            if (open.size() <= most &&
                m_f->local.teams().team(id)->value("players").toArray().size() < LocalTeamStore::kMaxPlayers)
                open << id;
        for (qsizetype k = 0; k < most; ++k)
            QCOMPARE(codeOf(APIService::team, "sendRequestToTeam", {{"teamID", open.at(k)}}), 0);
        const auto ask =
            m_f->call(*m_ann, APIService::team, "sendRequestToTeam", QJsonObject{{"teamID", open.last()}});
        QVERIFY(ask.second);
        QCOMPARE(ask.second->localizedDescription(),
                 QStringLiteral("You have asked to join 50 teams that have not answered yet."));
        // The requests waiting are kept in the file, so the same further request is refused by the
        // new server too.
        QVERIFY(restart());
        QCOMPARE(codeOf(APIService::team, "sendRequestToTeam", {{"teamID", open.last()}}), kInvalidParameter);

        // Built after the restart, because the linked players are given to the session of the
        // server now running.
        QJsonArray seeded;
        for (qsizetype k = 0; k <= most; ++k)
            seeded.append(
                QJsonObject{{"playerID", 7'000'000 + k}, {"pseudo", QStringLiteral("Seat%1").arg(k)}});
        m_f->local.session().setLinkedPlayers(seeded);
        // Ann already has as many requests waiting as a player may send, yet her team can invite
        // as many again: a team's invitations have a count of their own.
        QCOMPARE(codeOf(APIService::team, "createTeam", {{"name", "Night owls"}, {"description", ""}}), 0);
        for (qsizetype k = 0; k < most; ++k)
            QCOMPARE(codeOf(APIService::team, "sendRequestToPlayer", {{"playerID", 7'000'000 + k}}), 0);
        const auto invite = m_f->call(*m_ann, APIService::team, "sendRequestToPlayer",
                                      QJsonObject{{"playerID", 7'000'000 + most}});
        QVERIFY(invite.second);
        QCOMPARE(invite.second->localizedDescription(),
                 QStringLiteral("Your team has invited 50 players who have not answered yet."));
        // The refused invitation must not be waiting all the same, where the player could still
        // answer it.
        QVERIFY(!m_f->local.teamRequests().pending(*m_f->local.teams().teamOf(m_account->playerID),
                                                   7'000'000 + most));
    }

    // Settings made and removed leave no rooms nobody else joined, and no other player's marks.
    // The robots' table of each deal looked at is kept played out, but not every deal of a long run:
    // one gone is played out again, the same.
    void robotsTablesKeptAreBounded() {
        // Describes deal n the way robotsRecord reads it. Board numbers run from 1 to 16 and start
        // over, so n = 0 and n = 16 both give board 1; n itself is passed as well and is part of
        // the ID, which keeps the two apart.
        const auto played = [](qint64 n) {
            const local::LocalBoard board = local::LocalBoard::forBoard(n % 16 + 1, quint64(n));
            return QJsonObject{{"plainDistribution", board.distribution()},
                               {"dealer", QString(board.dealer())},
                               {"vulnerability", QString(board.vulnerability())},
                               {"index", board.number()},
                               {"dealIDstr", QStringLiteral("TZ-KEPT-%1-D1").arg(n)}};
        };
        const QJsonObject first = local::LocalResultRoutes::robotsRecord(played(0));
        QVERIFY(!first.isEmpty());
        // Twenty more deals than are kept, so at least twenty records have to go during the loop.
        // The calls are made on the class and not through the fixture, so the records are not tied
        // to one server.
        constexpr qint64 kDeals = local::LocalResultRoutes::kRobotsRecordsKept + 20;
        for (qint64 n = 1; n < kDeals; ++n)
            QVERIFY(!local::LocalResultRoutes::robotsRecord(played(n)).isEmpty());
        QCOMPARE(local::LocalResultRoutes::robotsRecordsHeld(), local::LocalResultRoutes::kRobotsRecordsKept);
        // Deal 0 was looked at first and has since been followed by more deals than are kept.
        // Whether held or played out anew, its record must equal the first one, so playing it out
        // may not depend on chance.
        QCOMPARE(local::LocalResultRoutes::robotsRecord(played(0)), first);
    }

    // Bob enters and marks three runs of Ann's that she then removes. Afterwards he marks one run
    // that the server generates, and his account may hold that one alone.
    void removedPrivateRunsLeaveNothing() {
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        const auto bobCall = [&](const char* endPoint, const QJsonObject& body) {
            const auto [answer, error] = m_f->call(*bob, APIService::tournament, endPoint, body);
            return error ? error->code() : 0;
        };
        for (int k = 0; k < 3; ++k) {
            const auto [made, error] = m_f->call(
                *m_ann, APIService::tournament, "createPrivateTournamentProperties",
                QJsonObject{
                    {"properties", QJsonObject{{"name", QStringLiteral("Evening %1").arg(k)},
                                               {"nbDeals", 3},
                                               {"startDate", QDateTime::currentMSecsSinceEpoch() + 3600000},
                                               {"rankingType", 1},
                                               {"duration", 30},
                                               {"recurrence", "once"},
                                               {"accessRule", "password"},
                                               {"password", "open sesame"}}}});
            QVERIFY(!error);
            // Two IDs are in play: the run's own, which names its rooms and is what Bob enters by,
            // and that of its settings, which is what favourites and the removal go by.
            const QJsonObject run = made->value("tournament").toObject();
            const QString id = run.value("tournamentID").toString();
            const QString settings = run.value("properties").toObject().value("propertiesID").toString();
            // The room is there before the removal, so its absence further down is the removal's
            // doing.
            QVERIFY(m_f->state().chat().room(local::LocalChatRoomRoutes::tournamentRoomID(id)));
            // Entering with the password leaves a grant in Bob's account and the next call a
            // favourite, the two marks checked at the end.
            QCOMPARE(bobCall("getPrivateTournament", {{"tournamentID", id}, {"password", "open sesame"}}), 0);
            QCOMPARE(
                bobCall("setPrivateTournamentFavorite", {{"propertiesID", settings}, {"favorite", true}}), 0);
            QCOMPARE(codeOf(APIService::tournament, "removePrivateTournamentProperties",
                            {{"propertiesID", settings}}),
                     0);
            // Deal 0 stands for the room of the tournament as a whole, asked for without a deal
            // number; 1 to 3 are the rooms of its three deals.
            for (int deal = 0; deal <= 3; ++deal)
                QVERIFY(!m_f->state().chat().room(local::LocalChatRoomRoutes::tournamentRoomID(
                    id, deal == 0 ? std::nullopt : std::optional(deal))));
        }
        // Bob's next marks keep only what lasts.
        local::LocalPrivateStore& runs = m_f->local.privateTournaments();
        // Looks for the first generated run that has a password, because only entering with one
        // leaves a grant. If there were none, the search would end at kGenerated with an empty
        // password.
        int guarded = 1;
        while (guarded < local::LocalPrivateStore::kGenerated &&
               !runs.generatedPassword(local::LocalPrivateStore::runID(guarded)))
            ++guarded;
        const QString generated = local::LocalPrivateStore::runID(guarded);
        QCOMPARE(bobCall("getPrivateTournament",
                         {{"tournamentID", generated},
                          {"password", runs.generatedPassword(generated).value_or(QString())}}),
                 0);
        QCOMPARE(
            bobCall("setPrivateTournamentFavorite",
                    {{"propertiesID", local::LocalPrivateStore::propertiesID(guarded)}, {"favorite", true}}),
            0);
        const QJsonObject kept =
            m_f->state().accounts().find("Bob")->services.value("privateTournaments").toObject();
        // The arrays are compared as a whole: the marks of the three removed runs must be gone,
        // and the new one must be there exactly once.
        QCOMPARE(kept.value("granted").toArray(), QJsonArray{generated});
        QCOMPARE(kept.value("favorites").toArray(),
                 QJsonArray{local::LocalPrivateStore::propertiesID(guarded)});
    }
};

// Supplies the main function that runs the test slots. The class with Q_OBJECT is declared in a
// .cpp, so its generated meta-object code has to be included below it.
QTEST_MAIN(TestLocalBounds)
#include "tst_localbounds.moc"
