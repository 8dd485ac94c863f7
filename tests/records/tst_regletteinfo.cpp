/*
 * Checks the two ways of reading a RegletteInfo and the way it is written. fromDictionary is
 * lenient: a value of the wrong type becomes false or empty text and the rest is still read.
 * decode is strict: it returns nothing and fills the error text in that case. encode writes every
 * key, and its output must be accepted by decode.
 */
#include "records/RegletteInfo.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

QJsonObject regletteJson(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The seven text keys; together with "alert" they make up the full written object.
const QStringList kTextKeys = {"forcing",   "text",      "clubText",     "diamondText",
                               "heartText", "spadeText", "numPointsText"};

} // namespace

class TestRegletteInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dictionary_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray("{}") << false << ""
                               << "";
        QTest::newRow("alert and points")
            << QByteArray(R"({"alert": true, "numPointsText": "12-14"})") << true << "12-14"
            << "";
        // The text "true" is not a boolean, so the alert stays off, while the valid text next to
        // it is still read.
        QTest::newRow("alert as text") << QByteArray(R"({"alert": "true", "text": "Stayman"})") << false << ""
                                       << "Stayman";
        // The number 12 does not become "12", and null reads as empty text.
        QTest::newRow("number for text")
            << QByteArray(R"({"numPointsText": 12, "text": null})") << false << ""
            << "";
    }
    void dictionary() {
        QFETCH(QByteArray, json);
        const RegletteInfo info = RegletteInfo::fromDictionary(regletteJson(json));
        QTEST(info.alert(), "alert");
        QTEST(info.numPointsText(), "points");
        QTEST(info.text(), "text");
        // No row sets these three keys, so they must stay empty whatever else was read.
        QVERIFY(info.clubText().isEmpty() && info.spadeText().isEmpty() && info.forcing().isEmpty());
    }

    void codedRead_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << QByteArray("{}") << true;
        // Even the strict reader accepts null, treating it like a missing key.
        QTest::newRow("nulls") << QByteArray(R"({"alert": null, "text": null})") << true;
        QTest::newRow("full") << QByteArray(R"({"alert": true, "forcing": "F1", "heartText": "5+"})") << true;
        // The lenient reader takes this same value as false; here it makes the whole read fail.
        QTest::newRow("alert as text") << QByteArray(R"({"alert": "true"})") << false;
        QTest::newRow("number for text") << QByteArray(R"({"spadeText": 4})") << false;
    }
    void codedRead() {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QString error;
        const auto info = RegletteInfo::decode(regletteJson(json), &error);
        QCOMPARE(info.has_value(), ok);
        // The error text must be filled exactly when no value is returned.
        QCOMPARE(error.isEmpty(), ok);
    }

    void codedRoundTrip() {
        // A default record writes all eight keys, with empty strings instead of leaving texts out.
        const QJsonObject defaults = RegletteInfo().encode();
        QCOMPARE(defaults.size(), 8);
        QCOMPARE(defaults.value("alert"), QJsonValue(false));
        for (const QString& key : kTextKeys)
            QCOMPARE(defaults.value(key), QJsonValue(QString()));

        // Only three keys are given, so the round trip also covers the texts that encode fills in
        // as empty.
        const auto info =
            RegletteInfo::decode(regletteJson(R"({"alert": true, "forcing": "F1", "heartText": "5+"})"));
        const QJsonObject written = info->encode();
        QCOMPARE(written.value("alert"), QJsonValue(true));
        QCOMPARE(written.value("heartText"), QJsonValue("5+"));
        const auto again = RegletteInfo::decode(written);
        QCOMPARE(again->forcing(), QStringLiteral("F1"));
        QVERIFY(again->alert());
    }
};

QTEST_GUILESS_MAIN(TestRegletteInfo)
#include "tst_regletteinfo.moc"
