/*
 * Exercises how JSON answers become federation, club and federal summary records. The cases build
 * a QJsonObject, from literal text or with the tournament() helper, pass it to the record's
 * fromDictionary and mostly compare its accessors with expected values. Texts of the wrong type
 * are expected to read as absent, not to fail. The tournament list is filtered while the summary
 * is being read, against the clock plus a server offset, so both must be set up before
 * fromDictionary runs. The offset provider and the log level outlive a single case, which is why
 * cleanup resets them.
 */
#include "ManualClock.h"
#include "StdoutCapture.h"

#include "platform/QVLog.h"
#include "records/Club.h"
#include "records/Federation.h"
#include "records/PEData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QTest>

using namespace qv;

namespace {

// Malformed text parses to a null document whose object() is empty, so a typo in a row's JSON
// behaves like {} instead of stopping the test.
QJsonObject obj(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// The manual clock's start, in seconds.
constexpr qint64 kFederationNow = 1'700'000'000;

// Builds one entry of the list. An empty endInSecs or a negative nbDeals leaves its key out, which
// is how rows express "no end date" and "no deal count"; zero deals would still be written.
QJsonObject tournament(const QString& id, qint64 status, std::optional<qint64> endInSecs, qint64 nbDeals,
                       bool registered) {
    QJsonObject o{{"tourID", id}, {"status", status}, {"isPlayerRegistered", registered}};
    // The field is in milliseconds: an end 1800 s away becomes (1,700,000,000 + 1800) * 1000 =
    // 1,700,001,800,000.
    if (endInSecs)
        o.insert("dateEnd", (kFederationNow + *endInSecs) * 1000);
    if (nbDeals >= 0)
        o.insert("nbDeals", nbDeals);
    return o;
}

// Keeps the list's order, so comparing the result checks order as well as membership; "?" stands
// for a tournament without an ID.
QStringList tourIDs(const QList<FederalTournamentPtr>& list) {
    QStringList ids;
    for (const FederalTournamentPtr& t : list)
        ids << t->tourID().value_or("?");
    return ids;
}

} // namespace

class TestFederationRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pinned once before the first case, so that country names do not depend on the machine's
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs after each data row, failed ones included, so an offset or log level set by one case
    // cannot reach the next.
    void cleanup() {
        Clock::setServerTimeOffsetProvider({});
        QVLog::setLogLevelWithLevel(0);
    }

    // In the expected columns "-" means that the accessor returned no value.
    void federationReading_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        // A numeric ID is not converted to text: 12 leaves the ID absent.
        QTest::newRow("id as a number") << QByteArray(R"({"ID": 12, "name": "Fed"})") << "-"
                                        << "Fed"
                                        << "-";
        // shortName does not stand in for a missing name, and unknown keys are ignored.
        QTest::newRow("with a country")
            << QByteArray(R"({"ID": "3", "shortName": "FFB", "countryCode": "FR", "extra": 1})") << "3"
            << "-"
            << "France";
        QTest::newRow("code without a name") << QByteArray(R"({"countryCode": "XQ"})") << "-"
                                             << "-"
                                             << "-";
        QTest::newRow("country not a text") << QByteArray(R"({"countryCode": 33, "name": null})") << "-"
                                            << "-"
                                            << "-";
    }
    void federationReading() {
        QFETCH(QByteArray, text);
        const FederationPtr f = Federation::fromDictionary(obj(text));
        QTEST(f->ID().value_or("-"), "id");
        QTEST(f->name().value_or("-"), "name");
        QTEST(f->localizedCountryName().value_or("-"), "country");
    }

    // Identity is the ID; the country's name stays as read.
    void federationIdentity() {
        const FederationPtr a = Federation::fromDictionary(obj(R"({"ID": "1", "countryCode": "FR"})"));
        const FederationPtr b = Federation::fromDictionary(obj(R"({"ID": "1", "name": "Other"})"));
        // The numeric ID is dropped, so this record has none and equals none2, read from an empty
        // object: two absent IDs compare equal.
        const FederationPtr none1 = Federation::fromDictionary(obj(R"({"ID": 12, "name": "Fed"})"));
        const FederationPtr none2 = Federation::fromDictionary({});
        QVERIFY(*a == *b);
        QVERIFY(*none1 == *none2);
        QVERIFY(!(*a == *none1));
        // Four records collapse to two, ID "1" and no ID. QSet looks up by hash before ==, so the
        // hash must agree with equality on the ID alone.
        QCOMPARE(QSet<Federation>({*a, *b, *none1, *none2}).size(), 2);
        a->setCountryCode(QStringLiteral("DE"));
        QCOMPARE(a->localizedCountryName().value_or(""), QStringLiteral("France"));
    }

    // The address joins street, city, zip code and country name in that order with ", ", leaving
    // out parts that are empty, mistyped or unknown. A club counts as validated unless the key
    // says otherwise.
    void clubReading_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QString>("fullAddress");
        QTest::newRow("no validated key")
            << QByteArray(R"({"address": "1 rue", "city": "Lyon"})") << true << "1 rue, Lyon";
        QTest::newRow("validated as a number")
            << QByteArray(R"({"validated": 1, "address": "", "city": "Lyon", "zipCode": "69000"})") << true
            << "Lyon, 69000";
        QTest::newRow("not validated")
            << QByteArray(R"({"validated": false, "countryCode": "FR"})") << false << "France";
        QTest::newRow("everything")
            << QByteArray(R"({"address": "1 rue", "city": "Lyon", "zipCode": "69000", "countryCode": "FR"})")
            << true << "1 rue, Lyon, 69000, France";
        QTest::newRow("unknown country, texts mistyped")
            << QByteArray(R"({"address": 4, "city": ["x"], "zipCode": "Z", "countryCode": "XQ"})") << true
            << "Z";
        QTest::newRow("nothing") << QByteArray("{}") << true << "";
    }
    void clubReading() {
        QFETCH(QByteArray, text);
        const ClubPtr club = Club::fromDictionary(obj(text));
        QTEST(club->validated(), "validated");
        QTEST(club->fullAddress(), "fullAddress");
    }

    // An entry is dropped only if its status is 1, the player is not registered, it has an end
    // date and the time left is under 120 s per deal.
    void summaryFilter_data() {
        QTest::addColumn<QJsonArray>("tournaments");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QStringList>("kept");
        // The server's clock is an hour ahead: a local end in 30 min has passed there.
        QTest::newRow("ended on the server's clock")
            << QJsonArray{tournament("A", 1, 1800, 10, false), tournament("B", 1, 1800, 10, true)} << 3600.0
            << QStringList{"B"};
        // The limit is inclusive: 1200 s for 10 deals stays, 1199 s goes unless the player is
        // registered.
        QTest::newRow("exactly 120 s a deal")
            << QJsonArray{tournament("A", 1, 1200, 10, false), tournament("B", 1, 1199, 10, false),
                          tournament("C", 1, 1199, 10, true)}
            << 0.0 << QStringList{"A", "C"};
        QTest::newRow("other statuses whatever the end")
            << QJsonArray{tournament("S0", 0, -9000, 10, false), tournament("S2", 2, -9000, 10, false),
                          tournament("S3", 3, -9000, 10, false), tournament("S4", 4, -9000, 10, false)}
            << 0.0 << QStringList{"S0", "S2", "S3", "S4"};
        // A missing count acts as -1 deal, which puts the limit at -1 * 120 = -120 s: A sits on it
        // and stays, B is one second under.
        QTest::newRow("no deal count: -120 s")
            << QJsonArray{tournament("A", 1, -120, -1, false), tournament("B", 1, -121, -1, false)} << 0.0
            << QStringList{"A"};
        QTest::newRow("no end date stays")
            << QJsonArray{tournament("A", 1, std::nullopt, 10, false)} << 0.0 << QStringList{"A"};
        QTest::newRow("elements that are no objects")
            << QJsonArray{3, tournament("A", 0, 10, 1, false)} << 0.0 << QStringList{"A"};
    }
    void summaryFilter() {
        test::ManualClock clock(QDateTime::fromSecsSinceEpoch(kFederationNow, Qt::UTC));
        QFETCH(QJsonArray, tournaments);
        QFETCH(double, offset);
        // Must precede fromDictionary, which applies the filter as it reads; the offset is in
        // seconds.
        Clock::setServerTimeOffsetProvider([offset] { return offset; });
        const PEDataPtr summary = PEData::fromDictionary(QJsonObject{{"tournaments", tournaments}});
        QTEST(tourIDs(summary->tournaments()), "kept");
    }

    // The other keys are read with or without a list; the instant tournament is never filtered.
    void summaryFields() {
        test::ManualClock clock(QDateTime::fromSecsSinceEpoch(kFederationNow, Qt::UTC));
        // With 10 s left for 10 deals, the instant tournament would be dropped if it were in the
        // list. The last tournament takes its ID from tourIDstr, not tourID.
        const QJsonObject answer{{"licence", "L-42"},
                                 {"federationURL", "https://fed.example/join"},
                                 {"lastTournament", QJsonObject{{"tourIDstr", "LAST"}}},
                                 {"instantTournament", tournament("I", 1, 10, 10, false)}};
        const PEDataPtr summary = PEData::fromDictionary(answer);
        QVERIFY(summary->tournaments().isEmpty());
        QCOMPARE(summary->licence().value_or(""), QStringLiteral("L-42"));
        QCOMPARE(summary->federationURL().value_or(""), QStringLiteral("https://fed.example/join"));
        QVERIFY(summary->lastTournament());
        QCOMPARE(summary->lastTournament()->ID().value_or(""), QStringLiteral("LAST"));
        QCOMPARE(summary->instantTournament()->tourID().value_or(""), QStringLiteral("I"));

        // A wrong type in one key leaves that field absent or empty, and nested records come back
        // as null pointers.
        const PEDataPtr mistyped = PEData::fromDictionary(QJsonObject{
            {"licence", 42}, {"tournaments", "x"}, {"lastTournament", 1}, {"instantTournament", "I"}});
        QVERIFY(!mistyped->licence() && mistyped->tournaments().isEmpty());
        QVERIFY(!mistyped->lastTournament() && !mistyped->instantTournament());
        const PEData empty;
        QVERIFY(!empty.licence() && !empty.federationURL() && empty.tournaments().isEmpty());
    }

    void skippedTournamentIsLogged() {
        test::ManualClock clock(QDateTime::fromSecsSinceEpoch(kFederationNow, Qt::UTC));
        QVLog::setLogLevelWithLevel(2);
        // No time left for 5 deals, against 600 s needed, so the entry is skipped. The message
        // appears during fromDictionary itself, without tournaments() being called, and needs the
        // log level raised first.
        const QByteArray printed = test::captureStdout([] {
            PEData::fromDictionary(
                QJsonObject{{"tournaments", QJsonArray{tournament("T9", 1, 0, 5, false)}}});
        });
        QVERIFY2(printed.contains("Federal tournament T9 skipped"), printed.constData());
    }
};

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestFederationRecords)
#include "tst_federationrecords.moc"
