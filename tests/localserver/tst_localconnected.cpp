#include "LocalServerFixture.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

QStringList pseudos(const Answer& answer) {
    QStringList out;
    if (answer)
        for (const QJsonValue& v : answer->value(QLatin1String("players")).toArray())
            out << v.toObject().value(QLatin1String("pseudo")).toString();
    return out;
}

} // namespace

// The connected players, the players by country and the community counters of the local server:
// bob and alice are signed in, carl is not; alice is bob's friend and lives in France.
class TestLocalConnected : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> f;
    std::unique_ptr<LocalClient> bob;
    std::unique_ptr<LocalClient> alice;

    Answer call(const char* endPoint, const QJsonObject& in, qint64 code = 0) {
        auto [answer, error] = f->call(*bob, APIService::player, endPoint, in);
        if (code) {
            if (!error || error->code() != code)
                return std::nullopt;
            return Answer(QJsonObject());
        }
        return error ? Answer() : answer;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        QString error;
        auto a = f->state().accounts().create(QStringLiteral("alice@mail.localhost"), QStringLiteral("alice"),
                                              QStringLiteral("pw"), &error);
        a->profile.insert(QStringLiteral("countryCode"), QStringLiteral("FR"));
        auto b = f->state().accounts().create(QStringLiteral("bob@mail.localhost"), QStringLiteral("bob"),
                                              QStringLiteral("pw"), &error);
        QVERIFY(f->state().accounts().create(QStringLiteral("carl@mail.localhost"), QStringLiteral("carl"),
                                             QStringLiteral("pw"), &error));
        auto& relations = f->state().relations();
        relations.change(a->playerID, b->playerID, LocalRelationStore::pending, {});
        relations.change(b->playerID, a->playerID, LocalRelationStore::friends, {});
        bob = f->client();
        alice = f->client();
        QVERIFY(f->signIn(*bob, "bob", "pw"));
        QVERIFY(f->signIn(*alice, "alice", "pw"));
    }
    void cleanup() {
        bob.reset();
        alice.reset();
        f.reset();
    }

    void filters_data() {
        QTest::addColumn<QJsonObject>("in");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("total");
        QTest::newRow("all") << QJsonObject{{"offset", 0}, {"nbMax", 100}}
                             << QStringList{"alice", "bob", "Robot North", "Robot East", "Robot West"} << 5;
        QTest::newRow("second page") << QJsonObject{{"offset", 3}, {"nbMax", 1}} << QStringList{"Robot East"}
                                     << 5;
        QTest::newRow("series") << QJsonObject{{"serie", "S01"}, {"offset", 0}, {"nbMax", 100}}
                                << QStringList{"Robot North"} << 1;
        QTest::newRow("country") << QJsonObject{{"countryCode", "FR"}, {"offset", 0}, {"nbMax", 100}}
                                 << QStringList{"alice", "Robot North"} << 2;
        QTest::newRow("friends") << QJsonObject{{"myFriends", true}, {"offset", 0}, {"nbMax", 100}}
                                 << QStringList{"alice"} << 1;
    }
    void filters() {
        QFETCH(QJsonObject, in);
        QFETCH(QStringList, found);
        QFETCH(int, total);
        const Answer answer = call("getConnectedPlayers", in);
        QVERIFY(answer);
        QCOMPARE(pseudos(answer), found);
        QCOMPARE(answer->value("totalSize").toInt(), total);
        QCOMPARE(answer->value("offset").toInt(), in.value("offset").toInt());
    }

    void pageTooLarge() {
        QVERIFY(call("getConnectedPlayers", QJsonObject{{"offset", 0}, {"nbMax", 101}}, 10101));
    }

    // Every profile counts, signed in or not; the service's odd codes come along.
    void countries() {
        const Answer answer = call("getListCountryPlayer", {});
        QVERIFY(answer);
        QMap<QString, int> counts;
        for (const QJsonValue& v : answer->value("listCountryPlayer").toArray())
            counts.insert(v.toObject().value("countryCode").toString(),
                          v.toObject().value("nbPlayers").toInt());
        QCOMPARE(counts.value("FR"), 2);
        QCOMPARE(counts.value("00"), 2);
        QCOMPARE(counts.value("GB"), 1);
        QVERIFY(counts.contains("ANT"));
    }

    void counters() {
        const Answer answer = call("getContextInfo", {});
        QVERIFY(answer);
        const QJsonObject context = answer->value("contextInfo").toObject();
        QCOMPARE(context.value("nbPlayerConnected").toInt(), 5);
        QCOMPARE(context.value("nbCountryCode").toInt(), 3);
        QCOMPARE(context.value("nbActivePlayers").toInt(), 6);
        QVERIFY(context.contains("nbDuelCommunity"));
    }
};

QTEST_MAIN(TestLocalConnected)
#include "tst_localconnected.moc"
