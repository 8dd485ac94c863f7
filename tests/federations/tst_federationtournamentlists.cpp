/*
 * Checks how loaded tournaments are spread over the tabs, which tab is shown after a load, and
 * what counts, archive rows and seen keys go with them. Every date is an offset from one fixed
 * moment, handed to the split as its current time, so the results do not depend on the clock.
 */
#include "federations/FederationTournamentLists.h"

#include <QJsonObject>
#include <QtTest>

using namespace qv;
using Lists = FederationTournamentLists;

// The three tabs of the federation tournaments screen: the split by start, the counts and the first
// tab, and the rows of the archives tab.
class TestFederationTournamentLists : public QObject {
    Q_OBJECT

    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

    FederalTournamentPtr tournament(const QString& id, qint64 startOffsetSecs) const {
        // The dictionary holds the start as milliseconds since the epoch, while the offsets are in
        // seconds.
        return std::make_shared<FederalTournament>(FederalTournament::fromDictionary(
            {{"tourID", id}, {"dateStart", now.addSecs(startOffsetSecs).toMSecsSinceEpoch()}}));
    }

private Q_SLOTS:
    void splitKeepsTheServersOrder() {
        // Tournament c starts exactly at the given moment and counts as ongoing; only a later
        // start is coming.
        const auto split = Lists::split(
            {tournament("a", 60), tournament("b", -60), tournament("c", 0), tournament("d", 3600)}, now);
        QStringList ongoing, coming;
        for (const auto& t : split.ongoing)
            ongoing << t->tourID().value_or(QString());
        for (const auto& t : split.coming)
            coming << t->tourID().value_or(QString());
        QCOMPARE(ongoing, QStringList({"b", "c"}));
        QCOMPARE(coming, QStringList({"a", "d"}));
    }

    void tabs_data() {
        QTest::addColumn<bool>("firstLoad");
        QTest::addColumn<int>("ongoing");
        QTest::addColumn<bool>("instant");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("ongoingCount");
        // With nothing ongoing, only the first load moves to tab 1; a later load, in the next row,
        // stays where the player is.
        QTest::newRow("first load, nothing to play now") << true << 0 << false << 1 << 0;
        QTest::newRow("later load, nothing to play now") << false << 0 << false << 0 << 0;
        // The instant tournament counts as one ongoing entry: 0 + 1 is enough to stay on tab 0,
        // and two running ones make 3.
        QTest::newRow("first load, instant only") << true << 0 << true << 0 << 1;
        QTest::newRow("first load, two running and the instant") << true << 2 << true << 0 << 3;
    }
    void tabs() {
        QFETCH(bool, firstLoad);
        QFETCH(int, ongoing);
        QFETCH(bool, instant);
        QFETCH(int, tab);
        QFETCH(int, ongoingCount);
        QCOMPARE(Lists::tabAfterLoad(Lists::ongoing, firstLoad, ongoing, instant), tab);
        QCOMPARE(Lists::tabCount(Lists::ongoing, qsizetype(ongoing), instant),
                 std::optional<qsizetype>(ongoingCount));
        QCOMPARE(Lists::tabCount(Lists::coming, qsizetype(2), instant), std::optional<qsizetype>(2));
        // Without a loaded list there is no count, even when the instant tournament exists.
        QVERIFY(!Lists::tabCount(Lists::ongoing, std::nullopt, instant));
        QVERIFY(!Lists::tabCount(Lists::archives, qsizetype(4), instant));
    }

    void archiveRows_data() {
        QTest::addColumn<int>("archives");
        QTest::addColumn<int>("rows");
        QTest::newRow("none: the no-archives row") << 0 << 1;
        QTest::newRow("nine") << 9 << 9;
        // Ten archives fill the list and bring one more row, 10 + 1 = 11. Twelve are cut to ten
        // first, so they give 11 as well.
        QTest::newRow("ten and the see-more row") << 10 << 11;
        QTest::newRow("more than asked") << 12 << 11;
    }
    void archiveRows() {
        QFETCH(int, archives);
        QFETCH(int, rows);
        QCOMPARE(Lists::archiveRows(archives), rows);
    }

    void categories() {
        for (qint64 c : {17, 20, 21})
            QVERIFY(!Lists::showsMembership(c));
        QVERIFY(Lists::showsMembership(11));
        QCOMPARE(Lists::seenKey(28), QStringLiteral("NEW_ACBL"));
        QCOMPARE(Lists::seenKey(20), QStringLiteral("NEW_PQ"));
        // A category without a key of its own gives an empty string.
        QVERIFY(Lists::seenKey(3).isEmpty());
    }
};

QTEST_MAIN(TestFederationTournamentLists)
#include "tst_federationtournamentlists.moc"
