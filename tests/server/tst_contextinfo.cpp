/*
 * Checks how ContextInfo and its nested ServerParam are built from the JSON object a server sends:
 * the defaults, the full set of fields, values of the wrong type and the offset between server
 * time and local time. Each test parses a small JSON text, passes it to fromDictionary and reads
 * the getters. Where time matters, a ManualClock is created before the record, because
 * fromDictionary reads the current time while it builds. The clock then stands still until
 * advanced, so times can be compared exactly.
 */
#include "ManualClock.h"

#include "server/ContextInfo.h"
#include "server/ServerParam.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {
// Text that does not parse gives an empty object here, not an error, so a typing mistake in a
// literal shows up as default values in the test that uses it.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestContextInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a serverTime the record takes the local time for it, so the offset is 0. The three
    // event frequencies and the two prompt frequencies have defaults other than 0, which a missing
    // field must not turn into 0.
    void emptyObjectGivesDefaults() {
        test::ManualClock clock;
        const auto c = ContextInfo::fromDictionary({});
        QCOMPARE(c->latestRefreshTime(), clock.now());
        QCOMPARE(c->nbPlayerConnected(), 0);
        QCOMPARE(c->nbDuelCommunity(), 0);
        QCOMPARE(c->nbNewMessage(), 0);
        QCOMPARE(c->nbCountryCode(), 0);
        QCOMPARE(c->nbActivePlayers(), 0);
        QCOMPARE(c->frequencyEventFast(), 2.0);
        QCOMPARE(c->frequencyEventMedium(), 5.0);
        QCOMPARE(c->frequencyEventSlow(), 10.0);
        QCOMPARE(c->enableClaim(), false);
        QVERIFY(!c->serverParam());
        QCOMPARE(c->promptCredentialsFrequency1(), 2);
        QCOMPARE(c->promptCredentialsFrequency2(), 2);
        QVERIFY(!c->cloudinaryChatUploadPreset());
        QCOMPARE(c->serverTime(), clock.now());
        QCOMPARE(c->serverTimeOffset(), 0.0);
    }

    void fullObjectIsRead() {
        // nbActivePlayers is 2 to the power of 53 plus 1, the first whole number a double cannot
        // hold. Read through a double it would come out as 9007199254740992. frequencyEventMedium
        // is written as a plain 4 to show that a whole number is accepted for a decimal field.
        const auto c = ContextInfo::fromDictionary(object(R"({
            "nbPlayerConnected": 1200, "nbDuelCommunity": 3, "nbNewMessage": 4, "nbCountryCode": 55,
            "frequencyEventFast": 1.5, "frequencyEventMedium": 4, "frequencyEventSlow": 20,
            "enableClaim": true, "nbActivePlayers": 9007199254740993,
            "promptCredentialsFrequency1": 5, "promptCredentialsFrequency2": 10,
            "cloudinaryChatUploadPreset": "preset",
            "serverParam": {"duelRequestDuration": 60, "webSocketsEnabled": true, "httpsWebSockets": true,
                            "rpcServices": ["game:all", "player:getPlayer", "all"]}})"));
        QCOMPARE(c->nbPlayerConnected(), 1200);
        QCOMPARE(c->nbDuelCommunity(), 3);
        QCOMPARE(c->nbNewMessage(), 4);
        QCOMPARE(c->nbCountryCode(), 55);
        QCOMPARE(c->frequencyEventFast(), 1.5);
        QCOMPARE(c->frequencyEventMedium(), 4.0);
        QCOMPARE(c->frequencyEventSlow(), 20.0);
        QCOMPARE(c->enableClaim(), true);
        QCOMPARE(c->nbActivePlayers(), Q_INT64_C(9007199254740993));
        QCOMPARE(c->promptCredentialsFrequency1(), 5);
        QCOMPARE(c->promptCredentialsFrequency2(), 10);
        QCOMPARE(c->cloudinaryChatUploadPreset(), std::optional<QString>(QStringLiteral("preset")));
        QVERIFY(c->serverParam());
        QCOMPARE(c->serverParam()->duelRequestDuration(), 60);
        QCOMPARE(c->serverParam()->webSocketsEnabled(), true);
        QCOMPARE(c->serverParam()->httpsWebSockets(), true);
        QCOMPARE(c->serverParam()->rpcServices(), (QStringList{"game:all", "player:getPlayer", "all"}));
    }

    // Values are taken only with the field's own JSON type; integers must be whole.
    void illTypedValuesKeepDefaults_data() {
        // Each row spoils one to three fields and leaves the rest out, so one set of default
        // checks fits all rows. A value of the wrong type counts as missing: it is not converted,
        // and the record is still built.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("string number") << QByteArray(R"({"frequencyEventFast": "3", "nbNewMessage": "4"})");
        QTest::newRow("nulls") << QByteArray(
            R"({"enableClaim": null, "nbNewMessage": null, "serverParam": null})");
        QTest::newRow("number as boolean") << QByteArray(R"({"enableClaim": 1})");
        QTest::newRow("fraction for an integer") << QByteArray(R"({"nbNewMessage": 4.5})");
        QTest::newRow("boolean as number")
            << QByteArray(R"({"frequencyEventFast": true, "nbNewMessage": false})");
        QTest::newRow("array as parameters")
            << QByteArray(R"({"serverParam": [], "cloudinaryChatUploadPreset": 3})");
    }
    void illTypedValuesKeepDefaults() {
        QFETCH(QByteArray, json);
        // The number 4.5 must not be cut to 4, nor true be read as 1; both fields fall back to
        // their defaults of 0 and 2.0.
        const auto c = ContextInfo::fromDictionary(QJsonDocument::fromJson(json).object());
        QCOMPARE(c->frequencyEventFast(), 2.0);
        QCOMPARE(c->nbNewMessage(), 0);
        QCOMPARE(c->enableClaim(), false);
        QVERIFY(!c->serverParam());
        QVERIFY(!c->cloudinaryChatUploadPreset());
    }

    // What counts is the value and not its spelling: 4.0 has no fraction and is accepted as an
    // integer, while 3 without a decimal point serves as a double.
    void wholeNumberInDecimalFormCounts() {
        QCOMPARE(ContextInfo::fromDictionary(object(R"({"nbNewMessage": 4.0})"))->nbNewMessage(), 4);
        QCOMPARE(ContextInfo::fromDictionary(object(R"({"frequencyEventFast": 3})"))->frequencyEventFast(),
                 3.0);
    }

    // A list is taken whole or not at all: the single 3 next to "game:all" empties rpcServices.
    // The damage stays within the field, since webSocketsEnabled in the same object is still read
    // as true, and in the last row the bad switch leaves the list intact.
    void serverParamReadsStrictly_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("webSockets");
        QTest::addColumn<QStringList>("rpcServices");
        QTest::newRow("empty") << QByteArray("{}") << false << QStringList();
        QTest::newRow("one entry not a text")
            << QByteArray(R"({"webSocketsEnabled": true, "rpcServices": ["game:all", 3]})") << true
            << QStringList();
        QTest::newRow("not an array") << QByteArray(R"({"rpcServices": "all"})") << false << QStringList();
        QTest::newRow("number switch") << QByteArray(R"({"webSocketsEnabled": 1, "rpcServices": ["all"]})")
                                       << false << QStringList{"all"};
    }
    void serverParamReadsStrictly() {
        QFETCH(QByteArray, json);
        QFETCH(bool, webSockets);
        QFETCH(QStringList, rpcServices);
        const auto p = ServerParam::fromDictionary(QJsonDocument::fromJson(json).object());
        QCOMPARE(p->webSocketsEnabled(), webSockets);
        QCOMPARE(p->rpcServices(), rpcServices);
        // No row sets the duration, so it must stay at 0 whatever the other fields hold.
        QCOMPARE(p->duelRequestDuration(), 0);
    }

    // The input is in milliseconds and the offset in seconds, positive when the server is ahead:
    // 10000 gives 10.0, -10000 gives -10.0 and 0.5 gives 0.0005.
    void serverTimeGivesTheOffset_data() {
        QTest::addColumn<double>("aheadMs");
        QTest::newRow("ahead") << 10000.0;
        QTest::newRow("behind") << -10000.0;
        QTest::newRow("fraction of a millisecond") << 0.5;
    }
    void serverTimeGivesTheOffset() {
        QFETCH(double, aheadMs);
        test::ManualClock clock;
        // A double holds present-day milliseconds together with a half exactly, so the subtraction
        // inside the record can give back 0.5 without rounding.
        const double serverMs = double(clock.now().toMSecsSinceEpoch()) + aheadMs;
        const auto c = ContextInfo::fromDictionary(QJsonObject{{"serverTime", serverMs}});
        QCOMPARE(c->serverTimeOffset(), aheadMs / 1000.0);
        // QDateTime keeps whole milliseconds, so the time may be rounded or cut by up to one,
        // while the offset compared above keeps the fraction.
        QVERIFY(qAbs(c->serverTime().toMSecsSinceEpoch() - qint64(serverMs)) <= 1);
    }

    // The same answer is read twice, one second apart. The server time in it does not move while
    // the clock does, so the offset goes from 0.0 to -1.0 and the refresh time grows by 1000 ms.
    void recordsBuiltLaterRefreshLater() {
        test::ManualClock clock;
        const QJsonObject answer{{"serverTime", double(clock.now().toMSecsSinceEpoch())}};
        const auto first = ContextInfo::fromDictionary(answer);
        clock.advance(1.0);
        const auto second = ContextInfo::fromDictionary(answer);
        QCOMPARE(first->latestRefreshTime().msecsTo(second->latestRefreshTime()), 1000);
        QCOMPARE(second->serverTimeOffset() - first->serverTimeOffset(), -1.0);
    }

    void writableFieldsChangeAlone() {
        test::ManualClock clock;
        const auto c = ContextInfo::fromDictionary({});
        c->setNbNewMessage(c->nbNewMessage() + 1);
        // The offset is worked out while the record is built. Setting a server time 60 seconds
        // ahead later leaves it at 0.0, so code that needs a new offset has to build a new record.
        c->setServerTime(clock.now().addSecs(60));
        QCOMPARE(c->nbNewMessage(), 1);
        QCOMPARE(c->serverTimeOffset(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestContextInfo)
#include "tst_contextinfo.moc"
