#include "LocalServerFixture.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The players the rankings make up; what the search finds of them is a test of its own.
bool madeUp(qint64 playerID) {
    return local::localGeneratedPlayer(playerID) || local::LocalSeriesRanking::generatedPlayer(playerID);
}

QStringList foundPseudos(const Answer& answer, const char* key, bool withMadeUp = true) {
    QStringList out;
    if (answer)
        for (const QJsonValue& v : answer->value(QLatin1String(key)).toArray())
            if (withMadeUp || !madeUp(v.toObject().value(QLatin1String("playerID")).toInteger()))
                out << v.toObject().value(QLatin1String("pseudo")).toString();
    return out;
}

} // namespace

// The player search and the suggestions of the local server, for a signed-in searcher among three
// accounts and the robots of the roster.
class TestLocalPlayerSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> f;
    // Declared after the fixture so that it is also destroyed before it, the order cleanup()
    // follows.
    std::unique_ptr<LocalClient> bob;
    qint64 aliceID = 0;
    qint64 bobID = 0;

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so each row
    // searches freshly made accounts.
    void init() {
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        QString error;
        auto alice = f->state().accounts().create(QStringLiteral("alice.smith@mail.localhost"),
                                                  QStringLiteral("alice"), QStringLiteral("pw"), &error);
        QVERIFY(alice);
        alice->profile.insert(QStringLiteral("firstName"), QStringLiteral("Alice"));
        // The last name contains "martin", which is also the pseudo of carl's account: one pattern
        // can thus show whether a search type looks at names, pseudos or both.
        alice->profile.insert(QStringLiteral("lastName"), QStringLiteral("Martinez"));
        aliceID = alice->playerID;
        auto bobAccount = f->state().accounts().create(QStringLiteral("bob@mail.localhost"),
                                                       QStringLiteral("bobby"), QStringLiteral("pw"), &error);
        QVERIFY(bobAccount);
        bobID = bobAccount->playerID;
        QVERIFY(f->state().accounts().create(QStringLiteral("carl@mail.localhost"), QStringLiteral("Martin"),
                                             QStringLiteral("pw"), &error));
        bob = f->client();
        QVERIFY(f->signIn(*bob, "bobby", "pw"));
    }
    void cleanup() {
        // The client goes first, while the server it is connected to still exists.
        bob.reset();
        f.reset();
    }

    // Which players each type finds, the searcher left out; an address only whole.
    void types_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all: pseudo and names") << "MARTIN" << 0 << QStringList{"alice", "Martin"};
        QTest::newRow("all: whole address") << "Alice.Smith@mail.localhost" << 0 << QStringList{"alice"};
        QTest::newRow("all: part of an address") << "smith@mail" << 0 << QStringList();
        QTest::newRow("last name") << "martin" << 1 << QStringList{"alice"};
        QTest::newRow("pseudo, any case") << "ALIC" << 2 << QStringList{"alice"};
        QTest::newRow("pseudo: robots too") << "robot east" << 2 << QStringList{"Robot East"};
        QTest::newRow("pseudo: not oneself") << "BOBBY" << 2 << QStringList();
        QTest::newRow("pseudo: from one letter") << "C" << 2 << QStringList{"alice"};
        QTest::newRow("e-mail exact") << "carl@mail.localhost" << 3 << QStringList{"Martin"};
        QTest::newRow("e-mail partial") << "carl@mail" << 3 << QStringList();
        QTest::newRow("e-mail of the searcher") << "bob@mail.localhost" << 3 << QStringList();
    }
    void types() {
        QFETCH(QString, pattern);
        QFETCH(int, type);
        QFETCH(QStringList, found);
        auto [answer, error] = f->call(*bob, APIService::player, "searchPlayer",
                                       QJsonObject{{"pattern", pattern}, {"type", type}});
        QVERIFY2(!error, qPrintable(error ? error->localizedDescription() : QString()));
        QCOMPARE(foundPseudos(answer, "results", false), found);
    }

    // The players the rankings list are found like anyone else, by any part of the nickname in
    // any case; they have no names or address to find them by.
    void rankedPlayersAreFound_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all, his whole nickname") << "brambridge1" << 0 << QStringList{"BramBridge1"};
        QTest::newRow("pseudo, the start of it")
            << "BRAMBRIDGE9" << 2 << QStringList{"BramBridge96", "BramBridge94"};
        QTest::newRow("pseudo, the middle of it")
            << "mSpade1" << 2 << QStringList{"BramSpade17", "BramSpade15", "BramSpade13"};
        QTest::newRow("pseudo, series ranking")
            << "SerieS07Player300" << 2 << QStringList{"SerieS07Player300"};
        QTest::newRow("last name") << "BramBridge1" << 1 << QStringList();
        QTest::newRow("e-mail") << "BramBridge1" << 3 << QStringList();
    }
    void rankedPlayersAreFound() {
        QFETCH(QString, pattern);
        QFETCH(int, type);
        QFETCH(QStringList, found);
        auto [answer, error] = f->call(*bob, APIService::player, "searchPlayer",
                                       QJsonObject{{"pattern", pattern}, {"type", type}});
        QVERIFY(!error);
        QCOMPARE(foundPseudos(answer, "results"), found);
        const QJsonArray results = answer->value("results").toArray();
        for (const QJsonValue& v : results) {
            const QJsonObject hit = v.toObject();
            QVERIFY(madeUp(hit.value("playerID").toInteger()));
            QCOMPARE(hit.value("relationMask").toInteger(), 0);
            QVERIFY(!hit.value("connected").toBool());
            QVERIFY(!hit.value("serie").toString().isEmpty());
        }
        // Never suggested: nobody would answer.
        auto [suggested, suggestError] = f->call(*bob, APIService::player, "getSuggestedPlayers");
        QVERIFY(!suggestError);
        for (const QJsonValue& v : suggested->value("listPlayer").toArray())
            QVERIFY(!madeUp(v.toObject().value("playerID").toInteger()));
    }

    // A pattern that fits thousands of them answers a screenful, the accounts first.
    void wideSearchAnswersAScreenful() {
        auto [answer, error] =
            f->call(*bob, APIService::player, "searchPlayer", QJsonObject{{"pattern", "i"}, {"type", 2}});
        QVERIFY(!error);
        const QStringList found = foundPseudos(answer, "results");
        QCOMPARE(found.size(), 100);
        QCOMPARE(found.first(), QStringLiteral("alice"));
        QCOMPARE(found.at(1), QStringLiteral("Martin"));
    }

    void refusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("code");
        QTest::newRow("three characters, last name")
            << QJsonObject{{"pattern", "mar"}, {"type", 1}} << 10101ll;
        QTest::newRow("three characters, all") << QJsonObject{{"pattern", "ali"}, {"type", 0}} << 10101ll;
        // Two spaces are refused although a single letter is enough for this type, so blanks don't
        // count towards the length.
        QTest::newRow("blank pseudo") << QJsonObject{{"pattern", "  "}, {"type", 2}} << 10101ll;
        QTest::newRow("no pattern") << QJsonObject{{"type", 2}} << 10101ll;
        // The pattern is one that finds alice under type 2, which leaves the type as the only
        // reason to refuse.
        QTest::newRow("unknown type") << QJsonObject{{"pattern", "alice"}, {"type", 7}} << 10101ll;
        // The at sign leads here; "smith@mail" in the table above has it inside and is accepted,
        // finding nobody.
        QTest::newRow("at sign, all") << QJsonObject{{"pattern", "@alice"}, {"type", 0}} << 10122ll;
        QTest::newRow("at sign, e-mail") << QJsonObject{{"pattern", "@alice"}, {"type", 3}} << 10122ll;
    }
    void refusals() {
        QFETCH(QJsonObject, body);
        QFETCH(qint64, code);
        auto [answer, error] = f->call(*bob, APIService::player, "searchPlayer", body);
        // Ends the test when the call succeeded, before the null error would be dereferenced
        // below.
        QVERIFY(error);
        QCOMPARE(error->code(), code);
    }

    // A result carries the relation as the searcher sees it, and the message of a request received.
    void resultsCarryTheRelation() {
        const auto alice = f->client();
        QVERIFY(f->signIn(*alice, "alice", "pw"));
        auto [sent, sendError] =
            f->call(*alice, APIService::player, "setLink",
                    QJsonObject{{"playerID", bobID}, {"mask", 4}, {"message", "Hi Bob"}});
        QVERIFY(!sendError);
        auto [answer, error] =
            f->call(*bob, APIService::player, "searchPlayer", QJsonObject{{"pattern", "alice"}, {"type", 2}});
        QVERIFY(!error);
        const QJsonObject hit = answer->value("results").toArray().first().toObject();
        QCOMPARE(hit.value("playerID").toInteger(), aliceID);
        QCOMPARE(hit.value("relationMask").toInteger(), 4);
        QCOMPARE(hit.value("message").toString(), QStringLiteral("Hi Bob"));
        QCOMPARE(hit.value("firstName").toString(), QStringLiteral("Alice"));
        QVERIFY(hit.value("connected").toBool());
        QCOMPARE(hit.value("serie").toString(), QStringLiteral("S07"));

        // The suggestions leave out anyone with a relation either way, and the searcher.
        const auto carl = f->client();
        QVERIFY(f->signIn(*carl, "Martin", "pw"));
        auto [suggested, suggestError] = f->call(*bob, APIService::player, "getSuggestedPlayers");
        QVERIFY(!suggestError);
        const QStringList names = foundPseudos(suggested, "listPlayer");
        QVERIFY(!names.contains("alice"));
        QVERIFY(!names.contains("bobby"));
        // Connected players first: carl is signed in.
        QCOMPARE(names.first(), QStringLiteral("Martin"));
    }

    // Every player suggested takes a friend request; the roster's robots, whom no request reaches,
    // are found by the search but never suggested.
    void everySuggestionTakesAFriendRequest() {
        const auto carl = f->client();
        QVERIFY(f->signIn(*carl, "Martin", "pw"));
        auto [suggested, error] = f->call(*bob, APIService::player, "getSuggestedPlayers");
        QVERIFY(!error);
        const QJsonArray players = suggested->value("listPlayer").toArray();
        // Connected players first: carl is signed in, alice is not.
        QCOMPARE(foundPseudos(suggested, "listPlayer"), (QStringList{"Martin", "alice"}));
        for (const QJsonValue& player : players) {
            const auto [sent, refusal] =
                f->call(*bob, APIService::player, "setLink",
                        QJsonObject{{"playerID", player.toObject().value("playerID")}, {"mask", 4}});
            QVERIFY2(!refusal, qPrintable(player.toObject().value("pseudo").toString()));
        }
    }

    // A guest account, such as the one the player used before making his own, is nobody to
    // suggest; once it has a password of its own it is a player like any other.
    void guestsAreNotSuggested() {
        // The reply arrives through a callback, so the count tells when it has come; the wait
        // below keeps the event loop running meanwhile.
        int calls = 0;
        std::optional<QJsonObject> guest;
        bob->server->createAnonymousAccount([&](const std::optional<QJsonObject>& account, const ErrorPtr&) {
            ++calls;
            guest = account;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(guest);
        const QString pseudo = guest->value("pseudo").toString();
        QVERIFY(!pseudo.isEmpty());
        // Asks the server anew at each use, so the last check sees the changed account. A failed
        // call yields a list without "Martin", which the first check catches.
        const auto suggested = [&] {
            auto [answer, error] = f->call(*bob, APIService::player, "getSuggestedPlayers");
            return error ? QStringList{"error"} : foundPseudos(answer, "listPlayer");
        };
        QVERIFY(suggested().contains("Martin"));
        QVERIFY(!suggested().contains(pseudo));
        // The search still finds it by its nickname.
        auto [found, error] =
            f->call(*bob, APIService::player, "searchPlayer", QJsonObject{{"pattern", pseudo}, {"type", 2}});
        QCOMPARE(foundPseudos(found, "results"), QStringList{pseudo});
        // Set directly on the server's own account record, so the next request for suggestions
        // already reads it.
        f->state().accounts().find(pseudo)->ownPassword = true;
        QVERIFY(suggested().contains(pseudo));
    }
};

QTEST_GUILESS_MAIN(TestLocalPlayerSearch)
#include "tst_localplayersearch.moc"
