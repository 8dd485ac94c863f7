/*
 * Checks how the text of a lesson page is split into key and value lines, how a list of image
 * names is split, and how wide an element may be.
 */
#include "lessons/LessonPage.h"

#include <QtTest>

using namespace qv;

using Lines = QList<LessonPage::Line>;

class TestLessonPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<Lines>("lines");
        // The content holds a backslash and an n, two characters, which become one real line break
        // in the value.
        QTest::newRow("escaped line break") << "text=a\\nb" << Lines{{"text", "a\nb"}};
        QTest::newRow("later = stays in the value") << "text=a=b" << Lines{{"text", "a=b"}};
        QTest::newRow("blank before = belongs to the key") << "text =a" << Lines{{"text ", "a"}};
        QTest::newRow("indented key") << "   title=T" << Lines{{"title", "T"}};
        // A line of blanks and a line whose key is empty, such as =x, yield no entry.
        QTest::newRow("blank and = lines skipped")
            << "text=a\n\n  \n=x\ntitle=b" << Lines{{"text", "a"}, {"title", "b"}};
        QTest::newRow("no = : key only") << "image" << Lines{{"image", ""}};
        // The blank after = is kept, but the one after a goes, because trimming applies to the
        // whole content and not to each value.
        QTest::newRow("whole text trimmed") << "\n\n  text= a \n\n" << Lines{{"text", " a"}};
    }
    void parse() {
        QFETCH(QString, content);
        QFETCH(Lines, lines);
        QCOMPARE(LessonPage::parse(content), lines);
    }

    // Names are split at the commas alone, so the blank before c stays part of the name.
    void images() { QCOMPARE(LessonPage::imageNames("a,b, c"), QStringList({"a", "b", " c"})); }

    void widths() {
        QCOMPARE(LessonPage::elementWidth(1000), 750.0);
        // Three quarters of 2000 would be 1500; the width stops at 1200.
        QCOMPARE(LessonPage::elementWidth(2000), 1200.0);
    }
};

QTEST_GUILESS_MAIN(TestLessonPage)
#include "tst_lessonpage.moc"
