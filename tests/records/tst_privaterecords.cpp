/*
 * Checks how the private tournament records are read from JSON objects and how the properties
 * record is written back. Reading is table driven: a row gives a record kind, a JSON text, a field
 * name and the expected text. The test body picks the reader from the record kind, calls the
 * getter chosen by the field name and turns its result into text, so that one comparison serves
 * every row. The encoding test goes the other way, from setters to a JSON object, and ends by
 * passing that object through the reader again.
 */
#include "records/PrivateTournament.h"
#include "records/PrivateTournamentData.h"
#include "records/PrivateTournamentProperties.h"
#include "records/PrivateTournamentsData.h"

#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {

// Text that does not parse gives a null document, whose object is empty. A typing slip in a row's
// JSON therefore reads like "{}" instead of stopping here.
QJsonObject privateJson(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Qt Test runs the private slots itself. A slot ending in _data fills the table for the slot with
// the same name before the ending, which then runs once per row.
class TestPrivateRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One malformed or edge value per row; "field" names what the row reads back.
    void reading_data() {
        // All four columns are text, so values of any type can share the table. The values
        // streamed into a row must follow the order in which the columns are added.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // The number counts milliseconds since 1970 in UTC, so 500 is half a second after
        // midnight.
        QTest::newRow("start 500 ms") << "properties"
                                      << R"({"startDate": 500})"
                                      << "startDate"
                                      << "1970-01-01T00:00:00.500Z";
        // Zero is a given date and must stay distinct from a missing one, which the next row
        // covers.
        QTest::newRow("start 0 is a date") << "properties"
                                           << R"({"startDate": 0})"
                                           << "startDate"
                                           << "1970-01-01T00:00:00.000Z";
        // Without the key the date is invalid, which the test body prints as "none".
        QTest::newRow("no start") << "properties"
                                  << R"({})"
                                  << "startDate"
                                  << "none";
        // Digits inside a string are not converted: "12" gives the fallback 0, not 12.
        QTest::newRow("nbDeals as text") << "properties"
                                         << R"({"nbDeals": "12"})"
                                         << "nbDeals"
                                         << "0";
        // A number with a fraction is not cut down to 2; it counts as unusable and gives 0.
        QTest::newRow("rankingType fraction") << "properties"
                                              << R"({"rankingType": 2.5})"
                                              << "rankingType"
                                              << "0";
        // The value comes from the key "description" although the getter is descr(). A "descr" key
        // beside it must not win, and the markup characters must come through unchanged.
        QTest::newRow("description into descr") << "properties"
                                                << R"({"description": "a <b>", "descr": "x"})"
                                                << "descr"
                                                << "a <b>";
        // An absent list reads as an empty one, which joins to empty text.
        QTest::newRow("played deals missing") << "tournament"
                                              << R"({})"
                                              << "listPlayedDeals"
                                              << "";
        QTest::newRow("played deals in order") << "tournament"
                                               << R"({"listPlayedDeals": ["12", "15"]})"
                                               << "listPlayedDeals"
                                               << "12,15";
        // A single string is not wrapped into a list of one entry.
        QTest::newRow("played deals not a list") << "tournament"
                                                 << R"({"listPlayedDeals": "12"})"
                                                 << "listPlayedDeals"
                                                 << "";
        // The number 42 is not turned into the text "42"; the identifier stays empty.
        QTest::newRow("id as number") << "tournament"
                                      << R"({"tournamentID": 42})"
                                      << "tournamentID"
                                      << "";
        // A nested value of the wrong type gives a null pointer, not a record full of defaults.
        QTest::newRow("properties not an object") << "tournament"
                                                  << R"({"properties": "x"})"
                                                  << "properties"
                                                  << "none";
        // The body joins the nested name and deal count with a slash, which shows that the inner
        // object went through its own reader.
        QTest::newRow("properties read") << "tournament"
                                         << R"({"properties": {"name": "Club", "nbDeals": 8}})"
                                         << "properties"
                                         << "Club/8";
        // An explicit null gives no owner, just as a wrong type gives no properties.
        QTest::newRow("owner null") << "tournament"
                                    << R"({"owner": null})"
                                    << "owner"
                                    << "none";
        QTest::newRow("owner read") << "tournament"
                                    << R"({"owner": {"playerID": 7, "pseudo": "ann"}})"
                                    << "owner"
                                    << "7";
        // The JSON key ends in s while the getter does not. This row and the next pin down that
        // only the longer key is read.
        QTest::newRow("unread with s") << "tournament"
                                       << R"({"nbUnreadMessages": 4})"
                                       << "nbUnreadMessage"
                                       << "4";
        QTest::newRow("unread without s ignored") << "tournament"
                                                  << R"({"nbUnreadMessage": 4})"
                                                  << "nbUnreadMessage"
                                                  << "0";
        // Whole milliseconds are kept and the fraction is dropped: 2500.25 becomes 2500 ms,
        // printed as 2.500 seconds.
        QTest::newRow("run dates") << "tournament"
                                   << R"({"startDate": 1000, "endDate": 2500.25})"
                                   << "dates"
                                   << "1970-01-01T00:00:01.000Z/1970-01-01T00:00:02.500Z";
        // The flags print as favorite, accessGranted, playerStarted. The last is given as the
        // number 1, which is not a JSON boolean, so it reads as false and prints 0.
        QTest::newRow("flags") << "tournament"
                               << R"({"favorite": true, "accessGranted": true, "playerStarted": 1})"
                               << "flags"
                               << "1,1,0";
        QTest::newRow("tournaments empty") << "summary"
                                           << R"({"tournaments": []})"
                                           << "tournaments"
                                           << "";
        QTest::newRow("tournaments missing") << "summary"
                                             << R"({})"
                                             << "tournaments"
                                             << "";
        // One entry that is not an object empties the whole list: the valid entry "a" before the 5
        // is lost too.
        QTest::newRow("tournaments with a number") << "summary"
                                                   << R"({"tournaments": [{"tournamentID": "a"}, 5]})"
                                                   << "tournaments"
                                                   << "";
        // The identifiers are deliberately not in alphabetical order, so a reader that sorted them
        // would fail.
        QTest::newRow("tournaments in order")
            << "summary"
            << R"({"tournaments": [{"tournamentID": "b"}, {"tournamentID": "a"}]})"
            << "tournaments"
            << "b,a";
        // A negative total is raised to 0, so -3 does not reach the caller.
        QTest::newRow("unread total negative") << "summary"
                                               << R"({"nbTotalUnreadMessages": -3})"
                                               << "nbTotalUnreadMessages"
                                               << "0";
        // The raw string spans several lines, which JSON accepts as white space between members.
        // The six values differ from each other, so two swapped counters would show; true prints
        // as 1.
        QTest::newRow("counters") << "summary"
                                  << R"({"nbPlayerTournaments": 2, "nbTotalTournaments": 12345,
                                         "tournamentsTotalSize": 14, "tournamentCreationAllowed": true,
                                         "nbTotalUnreadMessages": 9, "nbTournamentPerPlayer": 5})"
                                  << "counters"
                                  << "2,12345,14,1,9,5";
        QTest::newRow("data wraps a run") << "data"
                                          << R"({"tournament": {"tournamentID": "P-1"}})"
                                          << "tournament"
                                          << "P-1";
        // The identifier alone in place of the object is not enough to make a tournament, so the
        // pointer is null.
        QTest::newRow("data without a run") << "data"
                                            << R"({"tournament": "P-1"})"
                                            << "tournament"
                                            << "none";
    }
    void reading() {
        // The names fetched here must match the column names exactly, as Qt Test looks them up by
        // text at run time.
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const QJsonObject d = privateJson(json.toUtf8().constData());
        // Converting to UTC first keeps the expected texts independent of the time zone of the
        // machine. An invalid date needs its own word, since formatting it would give empty text.
        const auto iso = [](const QDateTime& t) {
            return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("none");
        };
        // This stays empty when no branch below matches. Since a null string compares equal to an
        // empty one, a new field name needs its own branch before a row expecting empty text
        // proves anything.
        QString got;
        if (record == "properties") {
            const auto p = PrivateTournamentProperties::fromDictionary(d);
            if (field == "startDate")
                got = iso(p->startDate());
            else if (field == "nbDeals")
                got = QString::number(p->nbDeals());
            else if (field == "rankingType")
                got = QString::number(p->rankingType());
            else if (field == "descr")
                got = p->descr().value_or("none");
        } else if (record == "tournament") {
            // The nested pointers below are tested before use, because properties and owner may be
            // null; "none" then stands for null in the table.
            const auto t = PrivateTournament::fromDictionary(d);
            if (field == "listPlayedDeals")
                got = t->listPlayedDeals().join(',');
            else if (field == "tournamentID")
                got = t->tournamentID();
            else if (field == "properties")
                got = t->properties() ? QStringLiteral("%1/%2")
                                            .arg(t->properties()->name().value_or(""))
                                            .arg(t->properties()->nbDeals())
                                      : QStringLiteral("none");
            else if (field == "owner")
                got = t->owner() ? QString::number(t->owner()->playerID()) : QStringLiteral("none");
            else if (field == "nbUnreadMessage")
                got = QString::number(t->nbUnreadMessage());
            else if (field == "dates")
                got = iso(t->startDate()) + "/" + iso(t->endDate());
            else if (field == "flags")
                got = QStringLiteral("%1,%2,%3")
                          .arg(int(t->favorite()))
                          .arg(int(t->accessGranted()))
                          .arg(int(t->playerStarted()));
        } else if (record == "summary") {
            const auto s = PrivateTournamentsData::fromDictionary(d);
            if (field == "tournaments") {
                QStringList ids;
                // Joining the identifiers checks the number of entries, their order and their
                // content in one comparison.
                for (const auto& t : s->tournaments())
                    ids << t->tournamentID();
                got = ids.join(',');
            } else if (field == "nbTotalUnreadMessages") {
                got = QString::number(s->nbTotalUnreadMessages());
            } else if (field == "counters") {
                got = QStringLiteral("%1,%2,%3,%4,%5,%6")
                          .arg(s->nbPlayerTournaments())
                          .arg(s->nbTotalTournaments())
                          .arg(s->tournamentsTotalSize())
                          .arg(int(s->tournamentCreationAllowed()))
                          .arg(s->nbTotalUnreadMessages())
                          .arg(s->nbTournamentPerPlayer());
            }
        } else if (record == "data") {
            const auto w = PrivateTournamentData::fromDictionary(d);
            got = w->tournament() ? w->tournament()->tournamentID() : QStringLiteral("none");
        }
        QCOMPARE(got, expected);
    }

    // The request object: the five integers always, absent texts and date left out, keys in order.
    void encoding() {
        // Only the name and one integer are set here, so the other optional fields must stay out
        // of the object.
        PrivateTournamentProperties p;
        p.setName(QStringLiteral("Club \"du\" soir"));
        p.setNbDeals(12);
        // The compact form puts no space after the colon, which the search for "nbDeals":12 below
        // relies on.
        const QByteArray compact = QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact);
        // Six keys are the five integers, written even when unset, plus the name.
        QCOMPARE(p.toJson().keys().size(), 6);
        QVERIFY(!p.toJson().contains("startDate"));
        QVERIFY(!p.toJson().contains("password"));
        QCOMPARE(p.toJson().value("name").toString(), QStringLiteral("Club \"du\" soir"));
        QVERIFY(compact.contains("\"nbDeals\":12"));

        // Now every optional field is set, which should give all twelve keys: five integers, six
        // texts and the date.
        PrivateTournamentProperties full;
        full.setPropertiesID(QStringLiteral("S1"));
        full.setName(QStringLiteral("n"));
        full.setStartDate(QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC));
        full.setRecurrence(QStringLiteral("daily"));
        full.setAccessRule(QStringLiteral("password"));
        full.setDescr(QStringLiteral("d"));
        full.setPassword(QStringLiteral("pw"));
        const QJsonObject o = full.toJson();
        // The date is written as a number of milliseconds, the same unit the reader expects.
        QCOMPARE(o.value("startDate").toInteger(), 1500);
        QCOMPARE(o.value("description").toString(), QStringLiteral("d"));
        // Every field is written when set.
        const QStringList order{
            "propertiesID",      "name",       "nbDeals",    "startDate",   "rankingType",
            "duration",          "recurrence", "accessRule", "description", "nbPlayersFavorite",
            "nbFriendsFavorite", "password"};
        // Filtering the expected list makes a failure show which key is missing. The sequence
        // comes from that list, so the comparison is about presence.
        QStringList present;
        for (const QString& key : order)
            if (o.contains(key))
                present << key;
        QCOMPARE(present, order);
        // Reading the written object back must restore the values, so the key names and units of
        // writer and reader have to agree.
        const auto back = PrivateTournamentProperties::fromDictionary(o);
        QCOMPARE(back->startDate(), full.startDate());
        QCOMPARE(back->password(), full.password());
        QCOMPARE(back->accessRule(), full.accessRule());
    }
};

// This creates a main function with a core application and no GUI. The moc file is included after
// it because the Q_OBJECT class is declared in this source file and has no header of its own.
QTEST_GUILESS_MAIN(TestPrivateRecords)
#include "tst_privaterecords.moc"
