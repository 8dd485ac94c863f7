/*
 * Signs one player in to a freshly started local server, sends requests in that player's name and
 * checks which are answered and which are refused with a given code. init() seeds the server's
 * state directly with accounts, a played history and finished games, so a rule can be tested
 * without playing a deal. The _data functions supply rows to the test functions they are named
 * after, and QtTest runs init() and cleanup() around each row, so what one row changes on the
 * server never reaches the next.
 */
#include "LocalServerFixture.h"
#include "state/LocalModeStore.h"

#include "model/Crypto.h"
#include "platform/Config.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// What the local server refuses a player: other players' games, results of deals and tournaments
// the player never had, and day tournaments that are not running or are done.
class TestLocalRights : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    qint64 m_annID = 0;
    qint64 m_bobID = 0;

    // Stores a finished game straight in the server's state, past the play itself. The contract,
    // tricks and score are the same for every game, because the rights under test turn on the
    // player, the deal, the tournament and the seats.
    void addGame(const QString& gameID, qint64 playerID, const QString& dealID, const QString& tournamentID,
                 const QJsonArray& seats) {
        auto game = std::make_shared<local::LocalGameRecord>();
        game->gameID = gameID;
        game->tournamentID = tournamentID;
        game->playerID = playerID;
        game->finished = true;
        game->record = QJsonObject{{"dealIDstr", dealID}, {"seatPlayerIDs", seats}, {"score", 100},
                                   {"contract", "3NN"},   {"declarer", "S"},        {"nbTricks", 9}};
        m_f->state().games().add(game);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw")->playerID;
        m_bobID = m_f->account("Bob", "pw")->playerID;
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
        // Zone 2's day tournament played whole.
        m_f->local.playHistory(m_annID);
        // Ann and Bob played deal D1 each; Bob alone played D2; Bob played D3 at a table with Ann.
        addGame("GA", m_annID, "T1-1", "T1", {-2, -3, m_annID, -4});
        // Shares Ann's deal T1-1 but belongs to another tournament, T2, so a right to see it can
        // only come from the deal.
        addGame("GB", m_bobID, "T1-1", "T2", {-2, -3, m_bobID, -4});
        addGame("GC", m_bobID, "T3-2", "T3", {-2, -3, m_bobID, -4});
        // Ann sits at index 0, across from Bob at index 2, although the game is stored under Bob's
        // ID.
        addGame("GD", m_bobID, "T4-1", "T4", {m_annID, -3, m_bobID, -4});
    }
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    void refusals_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("code"); // 0: answered
        // The category decides which right is tested: the same game GB is answered under category
        // 5 and refused under category 1.
        const auto view = [](qint64 category, const char* game) {
            return QJsonObject{{"categoryID", category}, {"gameIDstr", game}};
        };
        const auto dealResult = [](const char* deal) {
            return QJsonObject{{"dealIDstr", deal},        {"offset", 0},
                               {"nbMaxResult", 20},        {"categoryID", 1},
                               {"groupByContract", false}, {"followed", false}};
        };
        const auto tournamentResult = [](const char* tournament) {
            return QJsonObject{{"tournamentIDstr", tournament},
                               {"offset", 0},
                               {"nbMaxResult", 20},
                               {"categoryID", 1},
                               {"followed", false},
                               {"orderFinished", false}};
        };
        const auto day = [](const QString& id) { return QJsonObject{{"tournamentIDstr", id}}; };
        const int game = int(APIService::game);
        const int result = int(APIService::result);
        const int tournament = int(APIService::tournament);
        QTest::newRow("own game") << game << "viewGame" << view(1, "GA") << qint64(0);
        QTest::newRow("duel opponent, deal finished") << game << "viewGame" << view(5, "GB") << qint64(0);
        // Ann has no game on T3-2, so Bob's game on that deal stays closed to her even as a duel
        // opponent's.
        QTest::newRow("duel opponent, deal not played")
            << game << "viewGame" << view(5, "GC") << qint64(10149);
        QTest::newRow("another's game") << game << "viewGame" << view(1, "GB") << qint64(10149);
        QTest::newRow("partner at the table") << game << "viewGame" << view(4, "GD") << qint64(0);
        QTest::newRow("partner not at the table") << game << "viewGame" << view(4, "GC") << qint64(10149);
        QTest::newRow("deal played") << result << "getResultForDeal" << dealResult("T1-1") << qint64(0);
        // The deal exists, since Bob played it in GC; what is missing is a game of Ann's on it.
        QTest::newRow("deal never played")
            << result << "getResultForDeal" << dealResult("T3-2") << qint64(10149);
        QTest::newRow("own tournament")
            << result << "getResultForTournament" << tournamentResult("T1") << qint64(0);
        QTest::newRow("unknown tournament")
            << result << "getResultForTournament" << tournamentResult("T9") << qint64(10138);
        // T3 holds a game of Bob's and T9 holds none, yet both give 10138, so the code doesn't
        // tell Ann which tournaments exist.
        QTest::newRow("another's tournament")
            << result << "getResultForTournament" << tournamentResult("T3") << qint64(10138);
        // Same first argument as the finished row below; only the second differs, 0 here against 2
        // for the zone that playHistory() completed in init().
        QTest::newRow("day tournament running")
            << tournament << "playTournamentTimezone" << day(local::LocalModeStore::dayTournamentID(0, 0))
            << qint64(0);
        QTest::newRow("day tournament unknown")
            << tournament << "playTournamentTimezone" << day(QStringLiteral("day-1")) << qint64(10138);
        // Zone 2's tournament has all its deals played.
        QTest::newRow("day tournament finished")
            << tournament << "playTournamentTimezone" << day(local::LocalModeStore::dayTournamentID(0, 2))
            << qint64(10137);
    }
    void refusals() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, code);
        const auto [answer, error] = m_f->call(*m_ann, APIService(service), endPoint, body);
        if (code == 0) {
            QVERIFY2(!error, error ? qPrintable(error->localizedDescription()) : "");
            QVERIFY(answer && !answer->isEmpty());
        } else {
            // A refusal must come without any answer beside it, so that no part of the refused
            // data is sent along with the code.
            QVERIFY(!answer);
            QVERIFY(error);
            QCOMPARE(error->code(), code);
        }
    }

    // The own-country row of the country ranking is the profile's country's.
    void countryRankingFollowsTheProfile_data() {
        QTest::addColumn<QString>("country");
        QTest::newRow("none") << QString();
        QTest::newRow("France") << QStringLiteral("FR");
        QTest::newRow("Italy") << QStringLiteral("IT");
    }
    void countryRankingFollowsTheProfile() {
        QFETCH(QString, country);
        // The "none" row leaves the new account's profile alone, and toString() below gives an
        // empty string for a missing country as well as for an empty one.
        if (!country.isEmpty()) {
            const auto [answer, error] =
                m_f->call(*m_ann, APIService::player, "setPlayerProfile",
                          QJsonObject{{"profile", QJsonObject{{"countryCode", country}}}});
            QVERIFY(!error);
            QCOMPARE(answer->value("playerInfo").toObject().value("profile").toObject().value("countryCode"),
                     QJsonValue(country));
        }
        const auto [answer, error] =
            m_f->call(*m_ann, APIService::result, "getMainRanking",
                      QJsonObject{{"type", "COUNTRY"}, {"offset", 0}, {"nbMaxResult", 20}, {"options", ""}});
        QVERIFY(!error);
        QCOMPARE(answer->value("rankingPlayer").toObject().value("countryCode").toString(), country);
    }

    // Only the account the server names as its developer gets the privileges at its sign-in, by
    // whatever case its pseudo is written; without one nobody does.
    void developerPrivileges_data() {
        QTest::addColumn<QString>("developer");
        QTest::addColumn<bool>("annHasThem");
        QTest::newRow("none named") << QString() << false;
        QTest::newRow("Bob named") << "bob" << false;
        QTest::newRow("Ann named") << "ANN" << true;
    }
    void developerPrivileges() {
        QFETCH(QString, developer);
        QFETCH(bool, annHasThem);
        // Set after init() has signed Ann in, so the test needs a second client: the privileges
        // come with the sign-in answer.
        m_f->local.setDeveloper(developer);
        auto ann = m_f->client();
        QVERIFY(m_f->signIn(*ann, "Ann", "pw"));
        const std::optional<QString> sent = ann->login->privileges();
        QCOMPARE(sent.has_value(), annHasThem);
        if (!sent)
            return;
        // A text that can't be deciphered becomes an empty object, and the checks below then fail,
        // because a missing key is undefined and equals neither true nor false.
        const QJsonObject privileges =
            QJsonDocument::fromJson(
                Crypto::decryptData(*sent, Config::sharedCipherKey()).value_or(QString()).toUtf8())
                .object();
        QCOMPARE(privileges.value("serverChange"), QJsonValue(true));
        QCOMPARE(privileges.value("adminLogin"), QJsonValue(false));
        QCOMPARE(privileges.value("rpc"), QJsonValue(false));
    }
};

QTEST_GUILESS_MAIN(TestLocalRights)
#include "tst_localrights.moc"
