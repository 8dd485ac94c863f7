/*
 * Checks the rules behind a challenge series screen: the play button, the line of available
 * tournaments, the rows of the archive list and the settings of some modes. The data() helper
 * builds a JSON dictionary and parses it, so the rules receive records made by fromDictionary().
 * header() varies the tournament counts and keeps the archives fixed, while rows() does the
 * opposite. In both tables -1 stands for no data and becomes a null pointer, which the rules must
 * accept.
 */
#include "modes/ChallengeSerieRules.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;

namespace {

// `archives` rows, the last one still running when `running` is set.
ChallengeSerieDataPtr data(quint64 total, quint64 played, int archives, qint64 totalArchives, bool running) {
    QJsonArray rows;
    // Only the row at index 0 can be unfinished. With no archives at all, `running` has no effect.
    for (int i = 0; i < archives; ++i)
        rows.append(QJsonObject{{"tournamentID", QString::number(i)}, {"finished", !(running && i == 0)}});
    // The unsigned counts are cast because QJsonValue has a constructor for signed 64-bit integers
    // but none for unsigned ones.
    return std::make_shared<ChallengeSerieData>(
        ChallengeSerieData::fromDictionary(QJsonObject{{"nbPlayedTournaments", qint64(played)},
                                                       {"nbTotalTournaments", qint64(total)},
                                                       {"nbTotalArchives", totalArchives},
                                                       {"archives", rows}}));
}

} // namespace

class TestChallengeSerieRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void header_data() {
        QTest::addColumn<int>("total"); // -1: no data
        QTest::addColumn<int>("played");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<QString>("line");
        // 12 - 5 leaves 7 tournaments, and the running one takes another, hence 6 available.
        QTest::newRow("5 of 12, one running")
            << 12 << 5 << true << "Resume" << true << qint64(6) << "Available tournaments 6 / 12";
        QTest::newRow("all played") << 12 << 12 << false << "Play" << false << qint64(0)
                                    << "Available tournaments 0 / 12";
        // Counts that disagree never show a negative number.
        QTest::newRow("all played, one running")
            << 12 << 12 << true << "Resume" << false << qint64(-1) << "Available tournaments 0 / 12";
        QTest::newRow("no data") << -1 << 0 << false << "Play" << false << qint64(0) << "";
    }
    void header() {
        QFETCH(int, total);
        QFETCH(int, played);
        QFETCH(bool, running);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(qint64, available);
        QFETCH(QString, line);
        // Three archives of three are passed each time, so differences between the table rows come
        // from the counts and from `running`.
        const auto d = total < 0 ? nullptr : data(quint64(total), quint64(played), 3, 3, running);
        const ChallengeSerieRules::Header h = ChallengeSerieRules::header(d);
        QCOMPARE(h.buttonKey, button);
        QCOMPARE(h.enabled, enabled);
        QCOMPARE(h.changeEnabled, d != nullptr);
        // The raw number may be negative: 12 - 12 - 1 gives -1. Only the text line raises it to 0,
        // so code that reads `available` has to expect values below zero.
        QCOMPARE(h.available, available);
        QCOMPARE(h.line, line);
    }

    // Rows of the list: none, exactly ten, ten of twenty-five; only the see-more row after ten
    // archives is taller.
    void rows_data() {
        QTest::addColumn<int>("archives"); // -1: no data
        QTest::addColumn<qint64>("totalArchives");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastHeight");
        QTest::addColumn<int>("lastKind");
        QTest::newRow("no data") << -1 << qint64(0) << 1 << 40 << int(ChallengeSerieRules::Row::Text);
        QTest::newRow("no archive") << 0 << qint64(0) << 1 << 40 << int(ChallengeSerieRules::Row::Text);
        QTest::newRow("10 of 10") << 10 << qint64(10) << 10 << 40 << int(ChallengeSerieRules::Row::Archive);
        QTest::newRow("10 of 25") << 10 << qint64(25) << 11 << 54 << int(ChallengeSerieRules::Row::SeeMore);
        // A total above the archives received adds the see-more row even on a short list: 3 of 5
        // gives 4 rows. With fewer than ten archives that row keeps the normal height of 40.
        QTest::newRow("3 of 5") << 3 << qint64(5) << 4 << 40 << int(ChallengeSerieRules::Row::SeeMore);
    }
    void rows() {
        QFETCH(int, archives);
        QFETCH(qint64, totalArchives);
        QFETCH(int, rows);
        QFETCH(int, lastHeight);
        QFETCH(int, lastKind);
        const auto d = archives < 0 ? nullptr : data(12, 5, archives, totalArchives, false);
        const int count = ChallengeSerieRules::rowCount(d);
        QCOMPARE(count, rows);
        // Height depends on the index, the row count and the limit of 10. For 10 of 25 the last
        // index is 10 in 11 rows, which gives 54; for 10 of 10 it is 9 in 10 rows, which gives 40.
        QCOMPARE(ChallengeSerieRules::rowHeight(count - 1, count, 10), lastHeight);
        // The row before the last must keep the normal height; with a single row its index would
        // be -1.
        if (count > 1)
            QCOMPARE(ChallengeSerieRules::rowHeight(count - 2, count, 10), 40);
        QCOMPARE(int(ChallengeSerieRules::rowKind(count - 1, d)), lastKind);
    }

    void modes() {
        // The flags are compared letter by letter: this one has a hyphen where the flag of mode 29
        // has an underscore.
        QCOMPARE(ChallengeSerieRules::modeFor(10).seenFlag, QStringLiteral("NEW-Elites"));
        QCOMPARE(ChallengeSerieRules::modeFor(29).seenFlag, QStringLiteral("NEW_EASYTOURNAMENTS"));
        QCOMPARE(ChallengeSerieRules::modeFor(29).helpAnchor, QStringLiteral("&q=easy_tournaments"));
        QVERIFY(ChallengeSerieRules::isModeUnavailable(10158));
        QVERIFY(ChallengeSerieRules::isModeUnavailable(10159));
        QVERIFY(!ChallengeSerieRules::isModeUnavailable(10100));
    }
};

QTEST_GUILESS_MAIN(TestChallengeSerieRules)
#include "tst_challengeserierules.moc"
