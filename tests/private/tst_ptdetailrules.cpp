/*
 * Tests the rules behind a tournament's detail page: the play button's look, what pressing it
 * opens, the text that sums up the settings, and the player and favourite counts. For each case
 * one run, built relative to a fixed moment, goes both to the rule for the button and to the rule
 * for the press, so the two are checked against the same state. Expected texts are partly literal
 * English and partly looked up by key, which is why the language is set first.
 */
#include "platform/Localization.h"
#include "private/PTDetailRules.h"

#include <QtTest>

using namespace qv;

namespace {

// Given to the rules as the current time, so a run ends a known number of seconds before or after
// it.
const QDateTime kDetailNow = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// The end is given in seconds from kDetailNow, and a negative value makes a run that is over. No
// start date is set, so these rules are tested without one.
PrivateTournamentPtr detailRun(qint64 deals, const QStringList& played, qint64 endIn, bool started) {
    auto t = std::make_shared<PrivateTournament>();
    auto p = std::make_shared<PrivateTournamentProperties>();
    p->setNbDeals(deals);
    t->setProperties(p);
    t->setListPlayedDeals(played);
    t->setEndDate(kDetailNow.addSecs(endIn));
    t->setPlayerStarted(started);
    return t;
}

} // namespace

class TestPTDetailRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The button opens results once all deals are played or the run has ended; otherwise it plays
    // or resumes. The title column holds localization keys. A height of 60 goes with a remaining
    // time under the title, and 50 with a button that has none.
    void playButton_data() {
        QTest::addColumn<int>("deals");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<qint64>("endIn");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("atTable");
        QTest::addColumn<QString>("dealID"); // "-" none
        QTest::addColumn<bool>("closed");
        // With every deal played the run counts as closed for this player, though it has 600
        // seconds left, and viewing starts at the first deal, d1.
        QTest::newRow("all played before the end") << 2 << QStringList{"d1", "d2"} << qint64(600) << true
                                                   << true << "Voir" << 50 << false << "d1" << true;
        QTest::newRow("fresh with time")
            << 3 << QStringList{} << qint64(600) << false << true << "Play" << 60 << true << "-" << false;
        // A run in progress opens at the deal played last: d1 here, and d2 in the next row, where
        // two are played.
        QTest::newRow("one of three with time") << 3 << QStringList{"d1"} << qint64(600) << true << true
                                                << "Resume" << 60 << false << "d1" << false;
        QTest::newRow("two of three") << 3 << QStringList{"d1", "d2"} << qint64(600) << true << true
                                      << "Resume" << 60 << false << "d2" << false;
        // The run is over but nothing was played, so there is no deal to open, and the
        // closed-or-played flag stays false.
        QTest::newRow("ended with none")
            << 3 << QStringList{} << qint64(-1) << false << false << "Voir" << 50 << false << "-" << false;
        // The title follows the started flag and not the played deals: none is played, yet it says
        // Resume. With no deal to return to, the press leads to the table.
        QTest::newRow("no time text left")
            << 3 << QStringList{} << qint64(600) << true << false << "Resume" << 50 << true << "-" << false;
    }
    void playButton() {
        QFETCH(int, deals);
        QFETCH(QStringList, played);
        QFETCH(qint64, endIn);
        QFETCH(bool, started);
        QFETCH(bool, hasTime);
        QFETCH(QString, title);
        QFETCH(int, height);
        QFETCH(bool, atTable);
        QFETCH(QString, dealID);
        QFETCH(bool, closed);
        const auto t = detailRun(deals, played, endIn, started);
        const auto b = PTDetailRules::playButton(*t, kDetailNow,
                                                 hasTime ? std::optional<QString>("9m 59s") : std::nullopt);
        QCOMPARE(b.title, L(title));
        QCOMPARE(b.height, height);
        // While viewing, the subtitle is present but empty. When playing without a time text it is
        // null, so the two cases must not be merged.
        if (b.viewing) {
            QCOMPARE(b.subtitle, std::optional<QString>(QString()));
            QVERIFY(!b.categoryColour);
        } else if (hasTime) {
            QCOMPARE(b.subtitle, std::optional<QString>(QStringLiteral("Remaining time: 9m 59s")));
            QVERIFY(b.categoryColour);
        } else {
            QVERIFY(!b.subtitle);
        }
        const auto play = PTDetailRules::onPlay(*t, kDetailNow);
        QCOMPARE(play.atTable, atTable);
        // The data uses "-" for no deal, so a null ID is mapped to the same mark before comparing.
        QCOMPARE(play.dealID.value_or(QStringLiteral("-")), dealID);
        QCOMPARE(play.isClosedOrPlayed, closed);
    }

    void propertiesText_data() {
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLineStart"); // "-" for no second line
        // A single run is named as such on the first line. The empty second column still demands a
        // second line, whose month is checked further down.
        QTest::newRow("once, IMP") << "once" << qint64(2) << "8 deals - IMP - Once"
                                   << "";
        QTest::newRow("daily, per peer") << "daily" << qint64(1) << "8 deals - Per peer"
                                         << "Every day at ";
        QTest::newRow("weekly, other scoring") << "weekly" << qint64(7) << "8 deals - Per peer"
                                               << "Every ";
        // An unknown recurrence is handled like a missing one: the text ends after the scoring.
        QTest::newRow("unknown recurrence") << "monthly" << qint64(2) << "8 deals - IMP"
                                            << "-";
        QTest::newRow("no recurrence") << "" << qint64(2) << "8 deals - IMP"
                                       << "-";
    }
    void propertiesText() {
        QFETCH(QString, recurrence);
        QFETCH(qint64, rankingType);
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLineStart);
        PrivateTournamentProperties p;
        p.setNbDeals(8);
        p.setRankingType(rankingType);
        // An empty string in the data means that the recurrence is left unset, not that it is set
        // to an empty text.
        if (!recurrence.isEmpty())
            p.setRecurrence(recurrence);
        // Mid-November in every zone.
        p.setStartDate(QDateTime(QDate(2023, 11, 15), QTime(12, 0), Qt::UTC));
        QString text = PTDetailRules::propertiesText(p);
        // The translated scoring names are replaced by fixed words, so the expected lines do not
        // depend on their exact wording.
        text.replace(L(QStringLiteral("IMPRanking")), QStringLiteral("IMP"));
        text.replace(L(QStringLiteral("PerPeer")), QStringLiteral("Per peer"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), firstLine);
        // Returns here because the checks below read a second line.
        if (secondLineStart == QLatin1String("-")) {
            QCOMPARE(lines.size(), 1);
            return;
        }
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).startsWith(secondLineStart), qPrintable(lines.at(1)));
        if (recurrence == QLatin1String("once"))
            QVERIFY(lines.at(1).contains(QStringLiteral("November")));
        // The prefix "Every " in the data would also match the daily text "Every day at ", so that
        // one is ruled out separately.
        if (recurrence == QLatin1String("weekly"))
            QVERIFY(!lines.at(1).startsWith(QStringLiteral("Every day")));
    }

    void countsAndFavourite() {
        using Count = PTDetailRules::Count;
        // One takes the singular, and zero takes the plural. The friends part is added just when
        // there are friends, with a singular of its own.
        QCOMPARE(PTDetailRules::countText(Count::players, 12, 0), QStringLiteral("12 players"));
        QCOMPARE(PTDetailRules::countText(Count::players, 1, 0), QStringLiteral("1 player"));
        QCOMPARE(PTDetailRules::countText(Count::players, 12, 1), QStringLiteral("12 players (1 friend)"));
        QCOMPARE(PTDetailRules::countText(Count::favourites, 0, 0), QStringLiteral("0 favourites"));
        QCOMPARE(PTDetailRules::countText(Count::favourites, 12, 3),
                 QStringLiteral("12 favourites (3 friends)"));
        const auto t = detailRun(3, {}, 600, false);
        t->properties()->setNbPlayersFavorite(4);
        // Marking a favourite changes the run's flag and the count in its settings together: 4
        // becomes 5, and taking the mark back returns it to 4.
        PTDetailRules::applyFavorite(*t, true);
        QVERIFY(t->favorite());
        QCOMPARE(t->properties()->nbPlayersFavorite(), 5);
        PTDetailRules::applyFavorite(*t, false);
        QCOMPARE(t->properties()->nbPlayersFavorite(), 4);
    }
};

// The rules need no window, so the tests run with a QCoreApplication.
QTEST_GUILESS_MAIN(TestPTDetailRules)
#include "tst_ptdetailrules.moc"
