/*
 * Feeds extreme numbers to the date fields of several records and checks that each reader gives
 * either the matching date or none. A shared table pairs a label with a function that wraps the
 * number in the JSON its record expects, reads the record and returns the date. The data function
 * crosses that table with the list of numbers, and the test finds the reader again by its index. A
 * new date field is covered by adding one entry to the table.
 */
#include "records/ChatMessage.h"
#include "records/DuelHistory.h"
#include "records/PlayerRequest.h"
#include "records/QVMessage.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamRequest.h"

#include <QJsonObject>
#include <QTest>

#include <functional>
#include <limits>

using namespace qv;

namespace {

using DateOf = std::function<std::optional<QDateTime>(const QJsonValue&)>;

// Each date reader of the records, given the number in its field.
const QList<std::pair<const char*, DateOf>>& hostileDateReaders() {
    // Built on first use and then shared, so an index stored in a data row still points to the
    // same reader when the test runs. Each lambda returns the date by value, so it outlives the
    // temporary record.
    static const QList<std::pair<const char*, DateOf>> readers{
        {"team next tour",
         [](const QJsonValue& v) {
             return TeamChampionshipData::fromDictionary(QJsonObject{{"dateNextTour", v}})->dateNextTour();
         }},
        {"team next period",
         [](const QJsonValue& v) {
             return TeamChampionshipData::fromDictionary(QJsonObject{{"dateNextPeriod", v}})
                 ->dateNextPeriod();
         }},
        {"team period start",
         [](const QJsonValue& v) {
             // The date sits one level down, so the nested object must be present for period() to
             // give something to dereference; the tour entry works the same way.
             return TeamChampionshipData::fromDictionary(
                        QJsonObject{{"period", QJsonObject{{"dateStart", v}}}})
                 ->period()
                 ->startDate();
         }},
        {"team tour end",
         [](const QJsonValue& v) {
             return TeamChampionshipData::fromDictionary(QJsonObject{{"tour", QJsonObject{{"dateEnd", v}}}})
                 ->tour()
                 ->endDate();
         }},
        {"team request",
         [](const QJsonValue& v) {
             return TeamRequest::fromDictionary({{"date", v}})->date();
         }},
        {"player request",
         [](const QJsonValue& v) {
             return PlayerRequest::fromDictionary({{"date", v}})->date();
         }},
        {"chat message",
         [](const QJsonValue& v) {
             return ChatMessage::fromDictionary({{"date", v}})->date();
         }},
        {"duel expiration",
         [](const QJsonValue& v) {
             return DuelHistory::fromDictionnary({{"expirationDate", v}})->expirationDate();
         }},
        {"message reception",
         [](const QJsonValue& v) {
             return QVMessage::fromDictionary({{"dateReceive", v}})->receptionDate();
         }},
    };
    return readers;
}

} // namespace

// A number a server sends where a date belongs is read as that date only within the range of dates;
// beyond it, or not a number at all, the date counts as absent, whatever reader takes it.
class TestHostileDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beyondTheRangeIsAbsent_data() {
        QTest::addColumn<int>("reader");
        QTest::addColumn<double>("ms");
        QTest::addColumn<bool>("read");
        // 2^63 is one more than the largest qint64, and converting such a double to an integer is
        // undefined in C++, so the range has to be checked on the double first. The last entry
        // fits a qint64 easily and is only one second past the accepted range.
        const QList<std::pair<const char*, double>> hostile{
            {"1e19", 1e19},
            {"9.3e18", 9.3e18},
            {"2^63", 9223372036854775808.0},
            {"-1e19", -1e19},
            {"1e300", 1e300},
            {"-1e300", -1e300},
            {"infinity", std::numeric_limits<double>::infinity()},
            {"-infinity", -std::numeric_limits<double>::infinity()},
            {"NaN", std::numeric_limits<double>::quiet_NaN()},
            {"just beyond", 8.64e15 + 1000},
        };
        // Ten hostile values and two limits per reader; with nine readers that makes 108 rows.
        for (qsizetype r = 0; r < hostileDateReaders().size(); ++r) {
            const char* name = hostileDateReaders().at(r).first;
            for (const auto& [label, ms] : hostile)
                QTest::addRow("%s, %s", name, label) << int(r) << ms << false;
            // Both limits are included: 8.64e15 ms is 100,000,000 days of 86,400,000 ms, counted
            // either way from the epoch.
            QTest::addRow("%s, last day", name) << int(r) << 8.64e15 << true;
            QTest::addRow("%s, first day", name) << int(r) << -8.64e15 << true;
        }
    }
    void beyondTheRangeIsAbsent() {
        QFETCH(int, reader);
        QFETCH(double, ms);
        QFETCH(bool, read);
        // The value is built directly from the double because JSON text cannot express infinity or
        // NaN.
        const std::optional<QDateTime> date = hostileDateReaders().at(reader).second(QJsonValue(ms));
        // A mismatch returns from the test here, so the date is dereferenced below only when it
        // holds a value.
        QCOMPARE(date.has_value(), read);
        if (read)
            QCOMPARE(double(date->toMSecsSinceEpoch()), ms);
    }
};

QTEST_GUILESS_MAIN(TestHostileDates)
#include "tst_hostiledates.moc"
