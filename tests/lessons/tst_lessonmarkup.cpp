/*
 * Checks how inline markers in lesson text become plain text plus a list of styled runs.
 * LessonMarkup::process strips the markers, and styles() flattens the runs into one letter per
 * character, so that a row can compare text and style side by side. Suit tokens are not the
 * markup's task: LinHelper::cleanLinString replaces them first, and its result is then processed.
 */
#include "lessons/LessonMarkup.h"
#include "lessons/LinHelper.h"

#include <QtTest>

using namespace qv;

namespace {

// One letter per character: r regular, i italic, b bold; upper case when underlined.
QString styles(const LessonMarkup::Styled& styled) {
    QString out;
    for (const LessonMarkup::Run& run : styled.runs) {
        QChar c = run.font == LessonMarkup::Font::Bold     ? QLatin1Char('b')
                  : run.font == LessonMarkup::Font::Italic ? QLatin1Char('i')
                                                           : QLatin1Char('r');
        // Underline is separate from the font, so it can join any of the three letters; bold and
        // italic share one field and exclude each other.
        if (run.underline)
            c = c.toUpper();
        out += QString(run.length, c);
    }
    return out;
}

} // namespace

class TestLessonMarkup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::newRow("plain") << "abc"
                               << "abc"
                               << "rrr";
        // Both no run at all and a run of length 0 pass here, since either gives an empty style
        // string.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("italic at the start") << "^*Iab^*Ncd"
                                             << "abcd"
                                             << "iirr";
        QTest::newRow("unclosed bold to the end") << "a^*Bbcd"
                                                  << "abcd"
                                                  << "rbbb";
        QTest::newRow("lower-case markers") << "a^*bb^*nc"
                                            << "abc"
                                            << "rbr";
        // Bold wins over italic in whichever order the two are opened; the next row has them the
        // other way round.
        QTest::newRow("bold over italic") << "^*B^*Iab^*N"
                                          << "ab"
                                          << "bb";
        QTest::newRow("italic then bold: bold") << "^*I^*Bab^*N"
                                                << "ab"
                                                << "bb";
        // One ^*N ends everything that is open: the c after it is neither bold nor underlined.
        QTest::newRow("underline with bold") << "^*U^*Bab^*Nc"
                                             << "abc"
                                             << "BBr";
        QTest::newRow("two runs") << "^*Ia^*N-^*Ib^*N"
                                  << "a-b"
                                  << "iri";
        QTest::newRow("leading P of the text kept") << "Pa^*Ub"
                                                    << "Pab"
                                                    << "rrR";
    }
    void markers() {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(QString, style);
        const LessonMarkup::Styled styled = LessonMarkup::process(input);
        QCOMPARE(styled.text, text);
        QCOMPARE(styles(styled), style);
    }

    // The replacement for @s may be longer than one character, so the expected style takes its
    // length from the replacement itself.
    void suitTokensBeforeMarkers() {
        const LessonMarkup::Styled styled = LessonMarkup::process(LinHelper::cleanLinString("^*B@s^*N"));
        const QString spade = LinHelper::cleanLinString("@s");
        // Without this check a helper that left @s as it was would still pass, because both sides
        // of the next comparison would hold the same raw token.
        QVERIFY(spade.startsWith(QChar(0x2660)));
        QCOMPARE(styled.text, spade);
        QCOMPARE(styles(styled), QString(spade.size(), QLatin1Char('b')));
    }
};

QTEST_GUILESS_MAIN(TestLessonMarkup)
#include "tst_lessonmarkup.moc"
