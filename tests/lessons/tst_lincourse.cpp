/*
 * Checks the static functions that describe a lesson course: its books and chapters by language,
 * its file names, the reading of its pages and the choice of what to play next. The shape and name
 * checks need only arguments. The reading checks work on a temporary bundle folder, and the
 * proposal check first records deal statuses in a LinHelper, which LinCourse::proposal() then
 * consults.
 */
#include "lessons/LinCourse.h"
#include "lessons/LinHelper.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

using Kind = LinCourse::Proposal::Kind;
// Needed so that Kind can be a column type in the data table and be fetched again by QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestLinCourse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The books and chapter counts a course language gives; a missing language is a four-book course.
    void shape_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QList<qint64>>("chapters");
        QTest::newRow("EN") << "EN" << QStringList{"KB1"} << QList<qint64>{11};
        QTest::newRow("FR") << "FR" << QStringList{"KB1"} << QList<qint64>{11};
        QTest::newRow("SW") << "SW" << QStringList{"KB1", "KB2", "KB3", "KB4"}
                            << QList<qint64>{12, 12, 10, 10};
        // Language codes are matched with their case, so "en" is not "EN" and gets the four-book
        // course of an unknown language.
        QTest::newRow("lower case en")
            << "en" << QStringList{"KB1", "KB2", "KB3", "KB4"} << QList<qint64>{12, 12, 10, 10};
    }
    void shape() {
        QFETCH(QString, language);
        QFETCH(QStringList, books);
        QFETCH(QList<qint64>, chapters);
        QCOMPARE(LinCourse::bookCodes(language), books);
        for (qsizetype i = 0; i < chapters.size(); ++i)
            QCOMPARE(LinCourse::chapterCount(language, i), chapters.at(i));
        // The index one past the last book and a negative index both give 0 chapters, so a caller
        // may probe beyond the ends.
        QCOMPARE(LinCourse::chapterCount(language, books.size()), 0);
        QCOMPARE(LinCourse::chapterCount(language, -1), 0);
    }

    // File names carry two digits, practice ids none; names that would leave the bundle read nothing.
    void namesAndPaths() {
        QCOMPARE(LinCourse::chapterFile("KB1", "FR", 3), QStringLiteral("KB1/KB1-FR/kap03FR.lin"));
        QCOMPARE(LinCourse::chapterFile("KB2", "SW", 11), QStringLiteral("KB2/KB2-SW/kap11SW.lin"));
        QCOMPARE(LinCourse::practiceChapterID("KB1", 3, "2"), QStringLiteral("KB1-3-2"));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("KB1/KB1-EN"));
        QFile page(dir.filePath("KB1/KB1-EN/intro.txt"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("page_title=Intro é");
        // The page must be closed before it is read, since readPage() opens the file by its path
        // and buffered bytes would not be there yet.
        page.close();
        QCOMPARE(LinCourse::readPage(dir.path(), "KB1", "EN", "intro.txt"),
                 QStringLiteral("page_title=Intro é"));
        // This path leads back to the page that was just written, so the empty result comes from
        // refusing the name and not from a missing file.
        QCOMPARE(LinCourse::readPage(dir.path(), "KB1", "EN", "../KB1-EN/intro.txt"), std::nullopt);
        QCOMPARE(LinCourse::readPage(dir.path(), "KB1", "..", "intro.txt"), std::nullopt);
        // No chapter file was written, and a missing one gives an empty optional, not an empty
        // text.
        QCOMPARE(LinCourse::readChapter(dir.path(), "KB1", "EN", 1), std::nullopt);
    }

    // The first deal not finished is proposed, started or not; with every deal finished the next
    // chapter, none after the last.
    void proposal_data() {
        // A status of 0 means not started, 1 started and 2 finished, with one number per deal in
        // playing order.
        QTest::addColumn<QList<qint64>>("statuses");
        // Cells of this column are written as 1LL because a cell must have exactly the column's
        // type; a plain int is not converted.
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("deal");
        QTest::addColumn<bool>("resume");
        QTest::newRow("fresh") << QList<qint64>{0, 0, 0} << 1LL << Kind::Deal << 0LL << false;
        // Deal 0 is finished, so deal 1 is proposed. Its own status is 0, hence no resume,
        // although deal 2 has status 1.
        QTest::newRow("first unfinished though a later one is started")
            << QList<qint64>{2, 0, 1} << 1LL << Kind::Deal << 1LL << false;
        QTest::newRow("started") << QList<qint64>{2, 1, 0} << 1LL << Kind::Deal << 1LL << true;
        QTest::newRow("all finished") << QList<qint64>{2, 2} << 4LL << Kind::NextChapter << -1LL << false;
        QTest::newRow("all finished, last chapter")
            << QList<qint64>{2, 2} << 11LL << Kind::Nothing << -1LL << false;
        // With no deals none is unfinished, so an empty chapter is handled like a finished one.
        QTest::newRow("no deals") << QList<qint64>{} << 1LL << Kind::NextChapter << -1LL << false;
        QTest::newRow("no deals, last chapter") << QList<qint64>{} << 11LL << Kind::Nothing << -1LL << false;
    }
    void proposal() {
        QFETCH(QList<qint64>, statuses);
        QFETCH(qint64, chapter);
        QFETCH(Kind, kind);
        QFETCH(qint64, deal);
        QFETCH(bool, resume);
        // The function runs once per row, and a new folder each time keeps the progress of one row
        // out of the next.
        QTemporaryDir dir;
        LinHelper::Parts parts;
        parts.bundleFolder = dir.path();
        parts.documentsFolder = dir.path();
        parts.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        parts.report = [](qint64, const QString&, qint64, qint64) {};
        LinHelper progress(parts);
        progress.setupForPlayer(7);
        // Deals with status 0 are not recorded at all, so proposal() must treat a missing record
        // as not started. For {2, 0, 1} only deals 0 and 2 are written.
        for (qsizetype i = 0; i < statuses.size(); ++i)
            if (statuses.at(i) != 0)
                progress.setStatusForLinDeal(statuses.at(i), "KB1", chapter, i, 99);
        // The last argument is the number of chapters in the book: after chapter 4 of 11 a next
        // one exists, after chapter 11 none does.
        const LinCourse::Proposal p = LinCourse::proposal(progress, "KB1", chapter, statuses.size(), 11);
        QCOMPARE(p.kind, kind);
        QCOMPARE(p.dealIndex, deal);
        QCOMPARE(p.resume, resume);
    }
};

QTEST_GUILESS_MAIN(TestLinCourse)
#include "tst_lincourse.moc"
