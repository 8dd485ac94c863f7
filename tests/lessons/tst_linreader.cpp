/*
 * Checks how lesson text, a run of commands and values separated by bars, is turned into a command
 * list, a table of contents and the deal number for a practice tag. Every function under test is
 * static and gets the whole text as an argument, so the rows are independent of each other. The
 * command rows settle how tokens are paired, and the other two tables use the same notation.
 */
#include "lessons/LinReader.h"

#include <QtTest>

using namespace qv;

namespace {

// Flattens the list to "cmd=value;cmd=value", so a row can state the names, values and order in
// one string.
QString listed(const QList<LinCommand>& commands) {
    QStringList parts;
    for (const LinCommand& command : commands)
        parts << command.cmd + QLatin1Char('=') + command.value;
    return parts.join(QLatin1Char(';'));
}

} // namespace

class TestLinReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commands_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("commands");
        QTest::newRow("ignored command dropped") << "pn|a,b,c,d|st||md|1S2|"
                                                 << "pn=a,b,c,d;md=1S2";
        QTest::newRow("two lines") << "mb|1C|\nmb|2H|\r\n"
                                   << "mb=1C;mb=2H";
        // The last nt has no bar that closes a value, so it is dropped. In the next row "pg||" is
        // closed and is kept with an empty value.
        QTest::newRow("trailing command") << "nt|hello|nt|"
                                          << "nt=hello";
        QTest::newRow("blank value") << "nt|   |pg||"
                                     << "nt=;pg=";
        QTest::newRow("blanks before kept after") << "nt|  a b  |"
                                                  << "nt=a b  ";
        // An empty command token is skipped alone, without taking the next token as its value.
        // Otherwise pg would be lost and the pairs after it would shift.
        QTest::newRow("empty command token") << "|pg||nt|x|"
                                             << "pg=;nt=x";
        QTest::newRow("no bar") << "just text"
                                << "";
        QTest::newRow("command names exact") << "ST|x|sl|y|rh|z|"
                                             << "ST=x";
    }
    void commands() {
        QFETCH(QString, text);
        QFETCH(QString, commands);
        QCOMPARE(listed(LinReader::commands(text)), commands);
    }

    void tableOfContents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("deals");
        QTest::addColumn<QStringList>("chapters");
        QTest::addColumn<QList<qint64>>("types");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QString>("lessonFile");
        // Each entry is a tag and a name between ^*G and ^*N. The type is 1 for the tag
        // "Introduction", 2 for a practice deal and 0 otherwise, as the next row shows for
        // "introduction".
        QTest::newRow("two entries")
            << "of|page1|at|^E@2 About @s ^*GIntroduction,First^*N^*GKB1PracticeDeal2,Second^*N|"
            << QStringList{"First", "Second"} << QStringList{"Introduction", "KB1PracticeDeal2"}
            << QList<qint64>{1, 2} << QString("About \u2660\uFE0F") << "page1";
        QTest::newRow("lower-case markers, lower-case tag")
            << "at|^E@2^*gintroduction,One^*n^*gD2,Two^*n|" << QStringList{"One", "Two"}
            << QStringList{"introduction", "D2"} << QList<qint64>{0, 0} << QString() << QString();
        // The text before the tag serves twice here, as the missing name and as the description.
        QTest::newRow("no name takes the part before the tag")
            << "at|^E@2Lead^*GT1,^*N|" << QStringList{"Lead"} << QStringList{"T1"} << QList<qint64>{0}
            << QString("Lead") << QString();
        QTest::newRow("^d{ and plain at skipped")
            << "at|^E@2^d{^*GT1,One^*N|at|Text^*GT2,Two^*N|" << QStringList() << QStringList()
            << QList<qint64>() << QString() << QString();
        // Only the text before the first entry of each block is description, so "B" is left out.
        // The trimmed parts are joined without a separator: "A" and "C" give "AC".
        QTest::newRow("two descriptions")
            << "at|^E@2A^*GT1,One^*NB^*GT2,Two^*N|at|^G@2^E@2 C ^*GT3,Three^*N|"
            << QStringList{"One", "Two", "Three"} << QStringList{"T1", "T2", "T3"} << QList<qint64>{0, 0, 0}
            << QString("AC") << QString();
    }
    void tableOfContents() {
        QFETCH(QString, text);
        const LinReader::TableOfContents contents = LinReader::tableOfContents(text);
        // QTEST compares with the column of that name in the current row, so no QFETCH is needed
        // for the expected values.
        QTEST(contents.deals, "deals");
        QTEST(contents.chapters, "chapters");
        QTEST(contents.types, "types");
        QTEST(contents.descr, "descr");
        QTEST(contents.lessonFile, "lessonFile");
    }

    void practiceDealLookup_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("own deal") << "B" << std::optional<QString>("7");
        QTest::newRow("first pd only") << "C" << std::optional<QString>("8");
        QTest::newRow("none before next qx") << "A" << std::optional<QString>();
        QTest::newRow("unknown") << "Z" << std::optional<QString>();
    }
    void practiceDealLookup() {
        QFETCH(QString, tag);
        QFETCH(std::optional<QString>, value);
        // The tag is what stands before the comma, and the search ends at the next qx: A meets B's
        // qx before any pd and gives nothing. B skips nt and gives 7, and C takes 8, not 9.
        const QString text = "qx|A,1|pg||qx|B,x|nt|t|pd|7|qx|C|pd|8|pd|9|";
        QCOMPARE(LinReader::trainingDealIndex(text, tag), value);
    }
};

QTEST_GUILESS_MAIN(TestLinReader)
#include "tst_linreader.moc"
