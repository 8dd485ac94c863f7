/*
 * Checks the helpers that depend on locale, Unicode or the calendar: country names, the characters
 * allowed in a typed name, splitting a time span into units, and the short forms of durations and
 * dates. Tests whose result depends on the language set the default QLocale for each row, and
 * cleanup resets it. Splitting a span and writing it out are tested apart: durations gets its
 * components from the row, not from TimeComponents::between.
 */
#include "model/CharacterSet.h"
#include "model/LocaleText.h"
#include "model/TimeComponents.h"

#include <QLocale>
#include <QtTest>

using namespace qv;

class TestLocaleText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, failed ones too, so no row
    // hands its locale to the next.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countries_data();
    void countries();
    void removingCharacters_data();
    void removingCharacters();
    void scalarMembership();
    void components_data();
    void components();
    void durations_data();
    void durations();
    void mediumDates_data();
    void mediumDates();
};

void TestLocaleText::countries_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("name");
    using Text = std::optional<QString>;
    QTest::newRow("FR") << "en_US" << Text("FR") << Text("France");
    // Hong Kong and Taiwan get a dash and China after their own name, even where that name
    // contains China already.
    QTest::newRow("HK adds China") << "en_US" << Text("HK") << Text("Hong Kong SAR China - China");
    QTest::newRow("TW adds China") << "en_US" << Text("TW") << Text("Taiwan - China");
    QTest::newRow("in French") << "fr_FR" << Text("DE") << Text("Allemagne");
    QTest::newRow("C locale reads English") << "C" << Text("DE") << Text("Germany");
    // A code that is unknown, empty or absent gives no name at all, which is not the same as an
    // empty string.
    QTest::newRow("unknown code") << "en_US" << Text("XX") << Text();
    QTest::newRow("empty code") << "en_US" << Text("") << Text();
    QTest::newRow("no code") << "en_US" << Text() << Text();
}

void TestLocaleText::countries() {
    QFETCH(QString, locale);
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, name);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(LocaleText::localizedCountryName(code), name);
}

void TestLocaleText::removingCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("punctuation") << QStringLiteral("Jo!n_#1?") << QStringLiteral("Jon_#1");
    QTest::newRow("space, dot and dash stay") << QStringLiteral("J. Doe-2") << QStringLiteral("J. Doe-2");
    // The first accent is a separate combining mark, U+0301, and must stay just as the precomposed
    // letter does.
    QTest::newRow("accents and marks stay")
        << QStringLiteral("Ame\u0301lie \u00e9") << QStringLiteral("Ame\u0301lie \u00e9");
    // Whole scalars: an emoji goes whole, a letter outside the BMP stays whole.
    QTest::newRow("emoji") << QString::fromUcs4(U"a\U0001F600b") << QStringLiteral("ab");
    QTest::newRow("astral letter") << QString::fromUcs4(U"x\U0001D4B6") << QString::fromUcs4(U"x\U0001D4B6");
    // Half a surrogate pair is no character, so it goes, but the letters behind it stay.
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + QStringLiteral("ok") << QStringLiteral("ok");
    QTest::newRow("empty") << QString() << QString();
}

void TestLocaleText::removingCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // removingCharacters takes the set to remove, so the set of allowed characters is inverted
    // first.
    QCOMPARE(CharacterSet::removingCharacters(typed, CharacterSet::pseudoCharacters().inverted()), kept);
}

void TestLocaleText::scalarMembership() {
    const CharacterSet alnum = CharacterSet::alphanumericCharacters();
    QVERIFY(alnum.containsScalar(U'7'));
    // This letter lies beyond 16 bits and does not fit one QChar, so it has to be tested as a
    // scalar.
    QVERIFY(alnum.containsScalar(U'\U0001D4B6'));
    QVERIFY(!alnum.containsScalar(U'_'));
    QVERIFY(!alnum.inverted().containsScalar(U'z'));
    QVERIFY(alnum.inverted().contains(QChar(u'!')));
    QVERIFY(CharacterSet::pseudoCharacters().containsScalar(U'#'));
}

void TestLocaleText::components_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("withMonths");
    QTest::addColumn<QList<qint64>>("expected"); // months, days, hours, minutes, seconds
    QTest::newRow("days") << qint64(3 * 86400 + 4 * 3600 + 5 * 60 + 6) << false
                          << QList<qint64>{0, 3, 4, 5, 6};
    QTest::newRow("40 days as days") << qint64(40 * 86400) << false << QList<qint64>{0, 40, 0, 0, 0};
    // One month from 14 November reaches 14 December; that is 30 days, so 10 of the 40 are left.
    QTest::newRow("40 days with months") << qint64(40 * 86400) << true << QList<qint64>{1, 10, 0, 0, 0};
    // An end before the start gives zeros, not negative parts.
    QTest::newRow("past") << qint64(-90) << true << QList<qint64>{0, 0, 0, 0, 0};
}

void TestLocaleText::components() {
    QFETCH(qint64, seconds);
    QFETCH(bool, withMonths);
    QFETCH(QList<qint64>, expected);
    // UTC has no clock changes, so 86400 seconds added are exactly one calendar day.
    const QDateTime from(QDate(2023, 11, 14), QTime(12, 0), Qt::UTC);
    const TimeComponents c = TimeComponents::between(from, from.addSecs(seconds), withMonths);
    QCOMPARE((QList<qint64>{c.months, c.days, c.hours, c.minutes, c.seconds}), expected);
}

void TestLocaleText::durations_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<qint64>>("components");
    QTest::addColumn<QString>("text");
    QTest::newRow("all units") << "en_US" << QList<qint64>{0, 3, 4, 5, 6} << "3d 4h 5m 6s";
    QTest::newRow("leading zeros left out") << "en_US" << QList<qint64>{0, 0, 0, 45, 7} << "45m 7s";
    // The zero minutes stand between hours and seconds and are written; zeros before the first or
    // after the last unit in use are dropped.
    QTest::newRow("a zero between kept") << "en_US" << QList<qint64>{0, 0, 6, 0, 20} << "6h 0m 20s";
    QTest::newRow("trailing zeros left out") << "en_US" << QList<qint64>{0, 0, 2, 0, 0} << "2h";
    // With all units at zero, seconds are written anyway, so the text is not empty.
    QTest::newRow("nothing left") << "en_US" << QList<qint64>{0, 0, 0, 0, 0} << "0s";
    QTest::newRow("French") << "fr_FR" << QList<qint64>{0, 2, 0, 0, 9} << "2j 0h 0min 9s";
}

void TestLocaleText::durations() {
    QFETCH(QString, locale);
    QFETCH(QList<qint64>, components);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    const TimeComponents c{components[0], components[1], components[2], components[3], components[4]};
    // No row expects "none", so an absent result fails with a value that can be read in the
    // report.
    QCOMPARE(LocaleText::abbreviatedDuration(c).value_or(QStringLiteral("none")), text);
}

void TestLocaleText::mediumDates_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en_US" << QDate(1990, 3, 7) << "Mar 7, 1990";
    QTest::newRow("French") << "fr_FR" << QDate(1990, 3, 7) << "7 mars 1990";
    QTest::newRow("first day of the range") << "en_US" << QDate(1900, 1, 1) << "Jan 1, 1900";
    QTest::newRow("invalid") << "en_US" << QDate() << "";
}

void TestLocaleText::mediumDates() {
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(LocaleText::mediumDate(date), text);
}

QTEST_MAIN(TestLocaleText)
#include "tst_localetext.moc"
