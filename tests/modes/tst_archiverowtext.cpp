#include "modes/ArchiveRowText.h"
#include "modes/TrainingTexts.h"

#include "platform/Localization.h"

#include <QJsonArray>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

// Negative ranks and points are stored as given, because the row tests use them as special cases.
// The player count is fixed at 120, which is where the "/ 120" in the expected ranks comes from.
TournamentArchivePtr archive(bool finished, qint64 rank, double points, qint64 category, qint64 played = 1,
                             qint64 type = 1) {
    auto a = std::make_shared<TournamentArchive>();
    a->setIsFinished(finished);
    a->setRank(rank);
    a->setNbPlayers(120);
    a->setMasterPoints(points);
    a->setCategoryID(category);
    a->setResultType(type);
    QJsonArray deals;
    for (qint64 i = 0; i < played; ++i)
        deals.append(QStringLiteral("D-%1").arg(i));
    a->setListPlayedDeals(deals);
    return a;
}

} // namespace

class TestArchiveRowText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void results_data() {
        QTest::addColumn<double>("result");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<QString>("expected");
        const QString imp = L(QStringLiteral("IMP"));
        QTest::newRow("whole percentage") << 1.0 << qint64(1) << qint64(3) << "100%";
        QTest::newRow("half") << 0.5 << qint64(1) << qint64(3) << "50%";
        // 0.12345 is 12.345%. The expected text drops the third decimal, where rounding half up
        // would give 12.35%.
        QTest::newRow("cut, not rounded") << 0.12345 << qint64(1) << qint64(3) << "12.34%";
        QTest::newRow("positive IMPs") << 3.0 << qint64(2) << qint64(3) << QString("+3 " + imp);
        QTest::newRow("no sign on zero") << 0.0 << qint64(2) << qint64(3) << QString("0 " + imp);
        // A result of 0.5 would read 50% with type 1, but with no deal played the dash takes
        // precedence.
        QTest::newRow("nothing played") << 0.5 << qint64(1) << qint64(0) << "-";
    }
    void results() {
        QFETCH(double, result);
        QFETCH(qint64, type);
        QFETCH(qint64, played);
        QFETCH(QString, expected);
        QCOMPARE(ArchiveRowText::archiveResult(result, type, played), expected);
    }

    void rows_data() {
        QTest::addColumn<TournamentArchivePtr>("row");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("shaded");
        // 12.7 becomes 13, so points are not cut the way percentages are.
        QTest::newRow("ranked") << archive(true, 4, 12.7, 11) << "4 / 120"
                                << "13" << false;
        QTest::newRow("unranked") << archive(true, -1, 3, 6) << "-"
                                  << "3" << false;
        // Rank 4 and 3 points are present in the record, yet an unfinished tournament hides both
        // and is shaded.
        QTest::newRow("in progress") << archive(false, 4, 3, 11) << L(QStringLiteral("inProgress")) << "-"
                                     << true;
        QTest::newRow("no points") << archive(true, 4, -1, 11) << "4 / 120"
                                   << "-" << true;
        QTest::newRow("points computed") << archive(true, 4, -2, 28) << "4 / 120"
                                         << "-" << true;
        // Same -1 points as in the "no points" row, but category 6 instead of 11: the dash stays
        // and the shading goes, so shading depends on the category too.
        QTest::newRow("negative points outside federations") << archive(true, 4, -1, 6) << "4 / 120"
                                                             << "-" << false;
    }
    void rows() {
        QFETCH(TournamentArchivePtr, row);
        QFETCH(QString, rank);
        QFETCH(QString, points);
        QFETCH(bool, shaded);
        QCOMPARE(ArchiveRowText::rankText(*row), rank);
        QCOMPARE(ArchiveRowText::pointsText(*row, row->categoryID()), points);
        QCOMPARE(ArchiveRowText::shaded(*row), shaded);
    }

    void dayUsesTheLocaleSkeleton() {
        const QDateTime date = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::LocalTime);
        QCOMPARE(ArchiveRowText::dayText(date), QStringLiteral("March 9"));
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(ArchiveRowText::dayText(date), QStringLiteral("9 mars"));
        // The default locale is shared by the whole process, so the tests that follow need English
        // back.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void trainingTexts_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("result");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("deals");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("cumul");
        const QString imp = L(QStringLiteral("IMP"));
        QTest::newRow("no deal") << qint64(0) << 0.0 << qint64(2) << "Total over\n0 deals"
                                 << "0 deals" << QString("0 " + imp);
        QTest::newRow("one deal") << qint64(1) << 0.5 << qint64(1) << "Average over\n1 deal"
                                  << "1 deal"
                                  << "50%";
        QTest::newRow("two deals") << qint64(2) << 1.0 << qint64(1) << "Average over\n2 deals"
                                   << "2 deals"
                                   << "100%";
        QTest::newRow("five deals") << qint64(5) << -7.0 << qint64(2) << "Total over\n5 deals"
                                    << "5 deals" << QString("-7 " + imp);
        QTest::newRow("total IMP") << qint64(-1) << -7.0 << qint64(2) << L("Total_IMP") << QString()
                                   << QString("-7 " + imp);
        QTest::newRow("average") << qint64(-1) << 0.25 << qint64(1) << L("Average") << QString() << "25%";
    }
    void trainingTexts() {
        QFETCH(qint64, count);
        QFETCH(double, result);
        QFETCH(qint64, type);
        QFETCH(QString, deals);
        QFETCH(QString, accent);
        QFETCH(QString, cumul);
        const TrainingTexts::DealsText text = TrainingTexts::dealsText(count, type);
        QCOMPARE(text.text, deals);
        QCOMPARE(text.count, accent);
        QCOMPARE(TrainingTexts::cumulText(count, result, type), cumul);
    }

    void trainingList_data() {
        QTest::addColumn<int>("items"); // -1: no answer yet
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("no answer") << -1 << qint64(0) << 120;
        // An empty answer still takes one row, whereas no answer takes none; both report the
        // height 120.
        QTest::newRow("empty") << 0 << qint64(1) << 120;
        QTest::newRow("nine") << 9 << qint64(9) << 44;
        // Ten items give eleven rows while nine give nine: the extra row comes with the tenth
        // item.
        QTest::newRow("ten") << 10 << qint64(11) << 44;
    }
    void trainingList() {
        QFETCH(int, items);
        QFETCH(qint64, rows);
        QFETCH(int, height);
        std::optional<Archives> archives;
        if (items >= 0) {
            QList<TournamentArchivePtr> list;
            for (int i = 0; i < items; ++i)
                list << archive(i != 0, 1, 0, 1, 1, 2);
            // The optional is filled even when the list is empty, which keeps an empty answer
            // apart from no answer.
            archives = Archives();
            archives->setArchives(list);
        }
        QCOMPARE(TrainingTexts::rowCount(archives), rows);
        QCOMPARE(TrainingTexts::rowHeight(archives), height);
        // The first item is an unfinished IMP tournament.
        const bool resume = items > 0;
        QCOMPARE(TrainingTexts::playTitle(archives, 2),
                 QStringLiteral("%1 (%2)").arg(L(resume ? "Resume" : "Play"), L("IMPRanking")));
        // The unfinished item is of type 2, so asking for type 1 still gives Play.
        QCOMPARE(TrainingTexts::playTitle(archives, 1),
                 QStringLiteral("%1 (%2)").arg(L("Play"), L("PerPeer")));
    }
};

QTEST_GUILESS_MAIN(TestArchiveRowText)
#include "tst_archiverowtext.moc"
