#include "LocalServerFixture.h"
#include "services/LocalClubRoutes.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

constexpr qint64 kInvalidParameter = 10101;
constexpr qint64 kLicenceNotValid = 10200;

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
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    LocalAccountStore::AccountPtr m_account;

    QString dataPath() const { return m_dir.filePath("data.json"); }
    qint64 codeOf(APIService service, const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(*m_ann, service, endPoint, body);
        return error ? error->code() : 0;
    }

private Q_SLOTS:
    void init() {
        QFile::remove(dataPath());
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->state().open(dataPath()));
        QVERIFY(m_f->start());
        m_account = m_f->account("Ann", "pw");
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
    }
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    void hostileValuesAreRefused_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("code"); // 0: taken
        const auto row = [](const char* name, APIService service, const char* endPoint,
                            const QJsonObject& body, qint64 code) {
            QTest::newRow(name) << int(service) << QString::fromLatin1(endPoint) << body << code;
        };
        const auto profile = [](const QJsonObject& fields) { return QJsonObject{{"profile", fields}}; };
        const QString megabyte = longText(1024 * 1024);
        row("profile: birthdate of a megabyte", APIService::player, "setPlayerProfile",
            profile({{"birthdate", megabyte}}), kInvalidParameter);
        row("profile: birthdate an object", APIService::player, "setPlayerProfile",
            profile({{"birthdate", QJsonObject{{"x", megabyte}}}}), kInvalidParameter);
        row("profile: birthdate beyond dates", APIService::player, "setPlayerProfile",
            profile({{"birthdate", 1e300}}), kInvalidParameter);
        row("profile: conventions an array", APIService::player, "setPlayerProfile",
            profile({{"conventionProfile", QJsonArray{megabyte}}}), kInvalidParameter);
        row("profile: conventions a fraction", APIService::player, "setPlayerProfile",
            profile({{"conventionProfile", 2.5}}), kInvalidParameter);
        row("profile: first name an object", APIService::player, "setPlayerProfile",
            profile({{"firstName", QJsonObject{{"x", megabyte}}}}), kInvalidParameter);
        row("profile: country an array", APIService::player, "setPlayerProfile",
            profile({{"countryCode", QJsonArray{megabyte}}}), kInvalidParameter);
        row("profile as the client sends it", APIService::player, "setPlayerProfile",
            profile(
                {{"birthdate", 631152000000.0}, {"conventionProfile", 3}, {"firstName", "Ann"}, {"sex", 2}}),
            0);
        const auto lesson = [](qint64 chapter, qint64 deal) {
            return QJsonObject{{"status", 2}, {"kb", "KB1"}, {"chapter", chapter}, {"deal", deal}};
        };
        row("lesson: chapter 33", APIService::tournament, "setLearningProgression", lesson(33, 1),
            kInvalidParameter);
        row("lesson: chapter a billion", APIService::tournament, "setLearningProgression",
            lesson(1000000000, 1), kInvalidParameter);
        row("lesson: deal 129", APIService::tournament, "setLearningProgression", lesson(1, 129),
            kInvalidParameter);
        row("lesson: the last one kept", APIService::tournament, "setLearningProgression", lesson(32, 128),
            0);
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
        longClub = club;
        longClub.insert("contactName", megabyte);
        row("club: a contact of a megabyte", APIService::club, "insertClub", longClub, kInvalidParameter);
        row("club as the client sends it", APIService::club, "insertClub", club, 0);
        row("licence of 33 digits", APIService::tournament, "setFederationSettings",
            {{"federation", "FFB"}, {"licence", longText(33, '1')}}, kLicenceNotValid);
        row("licence of 32 digits", APIService::tournament, "setFederationSettings",
            {{"federation", "FFB"}, {"licence", longText(32, '1')}}, 0);
        row("training: free conventions of a megabyte", APIService::tournament, "playTournamentTraining",
            {{"resultType", 1}, {"conventionProfil", 9}, {"conventionValue", megabyte}}, kInvalidParameter);
        row("training: a profile as text", APIService::tournament, "playTournamentTraining",
            {{"resultType", 1}, {"conventionProfil", megabyte}}, kInvalidParameter);
        row("training: a scoring that is none", APIService::tournament, "playTournamentTraining",
            {{"resultType", 7}}, kInvalidParameter);
        row("training as the client asks it", APIService::tournament, "playTournamentTraining",
            {{"resultType", 2}, {"conventionProfil", 1}, {"conventionValue", ""}}, 0);
        row("facebook: an id of 65", APIService::player, "linkToFacebook",
            {{"facebookID", longText(65, '1')}, {"token", "t"}}, kInvalidParameter);
        row("facebook: a token of a megabyte", APIService::player, "linkToFacebook",
            {{"facebookID", "123"}, {"token", megabyte}}, kInvalidParameter);
    }
    void hostileValuesAreRefused() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, code);
        const QJsonObject before = m_account->toJson();
        QCOMPARE(codeOf(APIService(service), endPoint, body), code);
        if (code != 0)
            QCOMPARE(m_account->toJson(), before);
        QVERIFY(!QFileInfo::exists(dataPath()) || QFileInfo(dataPath()).size() < 256 * 1024);
    }

    // Keys besides the settings are few; a new one beyond the bound is refused, a kept one changes.
    void settingsKeysAreBounded() {
        const auto set = [&](const QString& key, const QString& value) {
            return codeOf(APIService::player, "setPlayerInfoSettings", {{"key", key}, {"value", value}});
        };
        for (int k = 0; k < 16; ++k)
            QCOMPARE(set(QStringLiteral("key%1").arg(k), longText(64 * 1024)), 0);
        QCOMPARE(set(QStringLiteral("key16"), QStringLiteral("1")), kInvalidParameter);
        QCOMPARE(set(QStringLiteral("key3"), QStringLiteral("changed")), 0);
        QCOMPARE(set(QStringLiteral("SETTINGS"), QStringLiteral("{}")), 0);
        QCOMPARE(m_f->call(*m_ann, APIService::player, "getPlayerInfo")
                     .first->value("playerInfo")
                     .toObject()
                     .value("settings")
                     .toString(),
                 QStringLiteral("{}"));
    }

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
        QCOMPARE(codeOf(APIService::club, "insertClub", club), kInvalidParameter);
        QCOMPARE(m_account->services.value("club").toObject().value("suggested").toArray().size(),
                 local::LocalClubRoutes::kMaxSuggestedClubs);
    }

    // An account is linked to one Facebook account: a later link replaces it.
    void oneFacebookLinkAnAccount() {
        for (int k = 0; k < 3; ++k)
            QCOMPARE(codeOf(APIService::player, "linkToFacebook",
                            {{"facebookID", QStringLiteral("fb%1").arg(k)}, {"token", "t"}}),
                     0);
        const auto signsIn = [&](const QString& facebookID) {
            auto c = m_f->client();
            bool done = false;
            bool in = false;
            c->server->loginFacebook(facebookID, "t", std::nullopt, false,
                                     [&](const LoginResultPtr& result, const ErrorPtr&) {
                                         done = true;
                                         in = result != nullptr;
                                     });
            [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
            return in;
        };
        QVERIFY(!signsIn("fb0"));
        QVERIFY(!signsIn("fb1"));
        QVERIFY(signsIn("fb2"));
    }

    void newAccountNamesAreBounded_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<qint64>("code");
        QTest::newRow("pseudo of 33") << "p@localhost" << longText(33) << qint64(10124);
        QTest::newRow("pseudo of a megabyte") << "p@localhost" << longText(1024 * 1024) << qint64(10124);
        QTest::newRow("address of 255") << longText(245) + "@localhost"
                                        << "Pat" << qint64(10122);
        QTest::newRow("pseudo of 32") << "p@localhost" << longText(32) << qint64(0);
    }
    void newAccountNamesAreBounded() {
        QFETCH(QString, mail);
        QFETCH(QString, pseudo);
        QFETCH(qint64, code);
        auto c = m_f->client();
        bool done = false;
        ErrorPtr refused;
        c->server->createAccountWithEmail(mail, pseudo, "password1", [&](bool, const ErrorPtr& error) {
            done = true;
            refused = error;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCOMPARE(refused ? refused->code() : 0, code);
        QCOMPARE(m_f->state().accounts().find(pseudo) != nullptr, code == 0);
    }

    // Replays opened one after another keep only the player's newest tables.
    void tablesOfAPlayerAreBounded() {
        const QString gameID = m_f->call(*m_ann, APIService::tournament, "playTournamentSerie2")
                                   .first->value("tableTournament")
                                   .toObject()
                                   .value("gameIDstr")
                                   .toString();
        QVERIFY(m_f->playDeal(*m_ann, gameID));
        const QString dealID = m_f->state().games().find(gameID)->record.value("dealIDstr").toString();
        QStringList opened;
        for (qsizetype k = 0; k <= local::LocalGameRoutes::kMaxTablesPerPlayer; ++k) {
            const auto [answer, error] = m_f->call(*m_ann, APIService::game, "replay",
                                                   QJsonObject{{"dealIDstr", dealID}, {"categoryID", 8}});
            QVERIFY(!error);
            opened.append(answer->value("tableTournament").toObject().value("gameIDstr").toString());
        }
        QVERIFY(!m_f->local.gameRoutes().game(opened.first()));
        for (qsizetype k = 1; k < opened.size(); ++k)
            QVERIFY(m_f->local.gameRoutes().game(opened.at(k)));
    }
};

QTEST_MAIN(TestLocalBounds)
#include "tst_localbounds.moc"
