#include "model/NumberFormat.h"

#include <QLocale>
#include <QtTest>

using namespace qv;

class TestNumberFormat : public QObject {
    Q_OBJECT
private:
    // The reset has to follow the change of locale: a formatter that was already used stays on its
    // old locale, as localeIsTakenAtFirstUse() shows, and only a fresh one reads the new default.
    static void useLocale(const QString& name) {
        QLocale::setDefault(QLocale(name));
        resetNumberFormatters();
    }

private Q_SLOTS:
    // QtTest calls this after every data row as well as after every plain test, so the separators
    // of a French row cannot leak into the next one, even when a check fails midway.
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        resetNumberFormatters();
    }

    void formats_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // U+202F is the narrow no-break space that groups digits in French. It looks like a plain
        // space in a failure message but does not compare equal to one.
        const QString nnbsp = QString(QChar(0x202F));

        QTest::newRow("en int grouping") << "en_US"
                                         << "int" << 1234567.0 << "1,234,567";
        // A tie goes to the even neighbour: 2.5 gives 2 and, in the next row, 3.5 gives 4.
        // Rounding halves up would give 3 here.
        QTest::newRow("en int half to even down") << "en_US"
                                                  << "int" << 2.5 << "2";
        QTest::newRow("en int half to even up") << "en_US"
                                                << "int" << 3.5 << "4";
        QTest::newRow("en int negative") << "en_US"
                                         << "int" << -1234.6 << "-1,235";
        QTest::newRow("en sign positive") << "en_US"
                                          << "sign" << 12.0 << "+12";
        QTest::newRow("en sign negative") << "en_US"
                                          << "sign" << -3.0 << "-3";
        // Zero is neither positive nor negative and takes no sign.
        QTest::newRow("en sign zero") << "en_US"
                                      << "sign" << 0.0 << "0";
        // The sign comes from the value before rounding: 0.4 is above zero and earns a plus, then
        // its digits round to 0, hence "+0" and not the bare "0" of the row above.
        QTest::newRow("en sign before rounding") << "en_US"
                                                 << "sign" << 0.4 << "+0";
        QTest::newRow("en sign grouping") << "en_US"
                                          << "sign" << 12345.0 << "+12,345";
        // The "2d" kind cuts after two decimals instead of rounding, which would give 57.33. It
        // also never pads, so 57.3 and 100 keep their short forms in the next rows.
        QTest::newRow("en 2d cut") << "en_US"
                                   << "2d" << 57.3299 << "57.32";
        QTest::newRow("en 2d one decimal") << "en_US"
                                           << "2d" << 57.3 << "57.3";
        QTest::newRow("en 2d whole") << "en_US"
                                     << "2d" << 100.0 << "100";
        QTest::newRow("en 2d below one") << "en_US"
                                         << "2d" << 0.999 << "0.99";
        QTest::newRow("en 2d negative toward zero") << "en_US"
                                                    << "2d" << -1.239 << "-1.23";
        // In doubles 0.57 * 100 is 56.99999999999999, slightly below 57, and the cut makes that
        // visible as 56.99.
        QTest::newRow("en 2d binary fraction") << "en_US"
                                               << "2d" << 0.57 * 100 << "56.99";
        // The double nearest to 1.23 is slightly below it, so cutting its exact binary value would
        // give 1.22. The cut must work on the short decimal form of the number, which the row
        // above satisfies too.
        QTest::newRow("en 2d decimal exact") << "en_US"
                                             << "2d" << 1.23 << "1.23";
        QTest::newRow("en 2d trailing zero dropped") << "en_US"
                                                     << "2d" << 2.30 << "2.3";
        QTest::newRow("en 2d grouping") << "en_US"
                                        << "2d" << 1234567.891 << "1,234,567.89";
        QTest::newRow("en grouped") << "en_US"
                                    << "grouped" << 2500.0 << "2,500";
        // "grouped" rounds to a whole number, whereas "dec2" below cuts the same 1234.567 to
        // 1,234.56.
        QTest::newRow("en grouped rounds") << "en_US"
                                           << "grouped" << 1234.567 << "1,235";
        QTest::newRow("en dec2 cut") << "en_US"
                                     << "dec2" << 1234.567 << "1,234.56";
        // Unlike "2d", "dec2" has exactly two decimals and fills up with zeros.
        QTest::newRow("en dec2 padded") << "en_US"
                                        << "dec2" << 0.5 << "0.50";
        QTest::newRow("en dec2 toward zero") << "en_US"
                                             << "dec2" << -1.239 << "-1.23";
        // Cutting toward zero leaves nothing of -0.001, and the minus sign has to go with the
        // digits: "-0.00" would be a failure.
        QTest::newRow("en dec2 tiny negative") << "en_US"
                                               << "dec2" << -0.001 << "0.00";
        // Percentages are given as ratios, so 0.5 is 50 percent and 12.0 further down is 1,200
        // percent.
        QTest::newRow("en pct half") << "en_US"
                                     << "pct" << 0.5 << "50.00%";
        // 0.12345 becomes 12.345 percent and is then cut to two decimals, 12.34.
        QTest::newRow("en pct cut") << "en_US"
                                    << "pct" << 0.12345 << "12.34%";
        QTest::newRow("en pct small") << "en_US"
                                      << "pct" << 0.0001 << "0.01%";
        QTest::newRow("en pct whole") << "en_US"
                                      << "pct" << 12.0 << "1,200.00%";
        QTest::newRow("en pct negative") << "en_US"
                                         << "pct" << -0.255 << "-25.50%";

        QTest::newRow("fr int grouping") << "fr_FR"
                                         << "int" << 1234567.0 << "1" + nnbsp + "234" + nnbsp + "567";
        QTest::newRow("fr int half to even") << "fr_FR"
                                             << "int" << 0.5 << "0";
        QTest::newRow("fr sign") << "fr_FR"
                                 << "sign" << 1500.0 << "+1" + nnbsp + "500";
        QTest::newRow("fr 2d") << "fr_FR"
                               << "2d" << 1234.567 << "1" + nnbsp + "234,56";
        QTest::newRow("fr 2d negative") << "fr_FR"
                                        << "2d" << -0.5 << "-0,5";
        QTest::newRow("fr dec2") << "fr_FR"
                                 << "dec2" << 1234.5 << "1" + nnbsp + "234,50";
        // The percent sign directly follows the digits in French as well; only the decimal
        // separator changes.
        QTest::newRow("fr pct") << "fr_FR"
                                << "pct" << 0.5 << "50,00%";
    }
    void formats() {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(double, value);
        useLocale(locale);
        // The last branch takes whatever key the others do not name, so "2d" is reached by
        // default. A new kind needs its own branch here, or its rows would run through
        // format2DigitsDouble().
        const QString text = kind == u"int"       ? formatInt(value)
                             : kind == u"sign"    ? formatIntWithSign(value)
                             : kind == u"grouped" ? formatGroupedNumber(value)
                             : kind == u"dec2"    ? formatGroupedDecimal2(value)
                             : kind == u"pct"     ? formatPercent2(value)
                                                  : format2DigitsDouble(value);
        QTEST(text, "expected");
    }

    // The counts, signed scores and one-decimal values that rankings, teams and live pages show.
    void groupedCounts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        // The column is qint64 and not double, because a double cannot hold every whole number
        // above 2^53 and would blur the minimum tested below.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        const QString nnbsp = QString(QChar(0x202F));
        QTest::newRow("en grouped") << "en_US"
                                    << "int" << qint64(1234567) << "1,234,567";
        QTest::newRow("en grouped negative") << "en_US"
                                             << "int" << qint64(-12345) << "-12,345";
        // The smallest qint64 has no positive counterpart, so a formatter that negates first and
        // then writes the digits would overflow on it.
        QTest::newRow("en grouped min")
            << "en_US"
            << "int" << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
        QTest::newRow("en unsigned small") << "en_US"
                                           << "uint" << qint64(42) << "42";
        QTest::newRow("en signed zero") << "en_US"
                                        << "sign" << qint64(0) << "0";
        QTest::newRow("en signed positive") << "en_US"
                                            << "sign" << qint64(1000) << "+1,000";
        QTest::newRow("en signed negative") << "en_US"
                                            << "sign" << qint64(-12) << "-12";
        QTest::newRow("fr grouped") << "fr_FR"
                                    << "int" << qint64(12345) << "12" + nnbsp + "345";
        QTest::newRow("fr signed") << "fr_FR"
                                   << "sign" << qint64(5000) << "+5" + nnbsp + "000";
    }
    void groupedCounts() {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(qint64, value);
        useLocale(locale);
        // Rows with the key "uint" need a value of zero or more, since the cast would turn -1 into
        // 18446744073709551615. Keys other than "int" and "uint" end in the signed formatter.
        const QString text = kind == u"int"    ? formatGroupedInteger(value)
                             : kind == u"uint" ? formatGroupedUnsignedInteger(quint64(value))
                                               : formatSignedGroupedInteger(value);
        QTEST(text, "expected");
    }

    void oneDecimal_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Cut, not rounded: 3.99 stays at 3.9 where rounding would give 4.0. The next row shows
        // that the single decimal is always written, even for a whole number.
        QTest::newRow("cut") << "en_US" << 3.99 << "3.9";
        QTest::newRow("padded") << "en_US" << 2.0 << "2.0";
        QTest::newRow("toward zero") << "en_US" << -1.99 << "-1.9";
        // Only -0.0 would remain of -0.04 after the cut, and the sign is dropped with it.
        QTest::newRow("tiny negative") << "en_US" << -0.04 << "0.0";
        QTest::newRow("grouped") << "en_US" << 12345.67 << "12,345.6";
        QTest::newRow("fr") << "fr_FR" << 0.55 << "0,5";
    }
    void oneDecimal() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        useLocale(locale);
        QTEST(formatGroupedDecimal1(value), "expected");
    }

    // The largest quint64, 2^64 - 1, does not fit the qint64 column of groupedCounts(), so it has
    // a test of its own.
    void unsignedBeyondSignedRange() {
        useLocale(QStringLiteral("en_US"));
        QCOMPARE(formatGroupedUnsignedInteger(std::numeric_limits<quint64>::max()),
                 QStringLiteral("18,446,744,073,709,551,615"));
    }

    void integers() {
        useLocale(QStringLiteral("en_US"));
        // 2^53 + 1 is the first whole number a double cannot hold. Sent through the double version
        // of formatInt() it would end in 992, so this line proves that integers take their own
        // path.
        QCOMPARE(formatInt(qint64(9'007'199'254'740'993)), QStringLiteral("9,007,199,254,740,993"));
        QCOMPARE(formatInt(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
        QCOMPARE(formatIntWithSign(7), QStringLiteral("+7"));
        QCOMPARE(formatIntWithSign(0), QStringLiteral("0"));
        QCOMPARE(formatIntWithSign(-7), QStringLiteral("-7"));
        // 1e20 exceeds the qint64 maximum of about 9.22e18, so the double version must not convert
        // to a 64-bit integer on its way.
        QCOMPARE(formatInt(1e20), QStringLiteral("100,000,000,000,000,000,000"));
    }

    void localeIsTakenAtFirstUse() {
        useLocale(QStringLiteral("en_US"));
        QCOMPARE(formatInt(1000.0), QStringLiteral("1,000"));
        // Sets the default directly instead of calling useLocale(), because the point is to change
        // the locale without a reset. formatInt() was already used and keeps its comma; cleanup()
        // clears this state afterwards.
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(formatInt(1000.0), QStringLiteral("1,000"));
        // The other formatters were not used yet, so they take the new locale.
        QCOMPARE(format2DigitsDouble(0.25), QStringLiteral("0,25"));
    }

    // Ordinals in English whatever the locale's country, and in a locale that has no language (as
    // under LANG=C), in the language of the texts.
    void ordinals_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        // 11, 12 and 13 take "th" despite their last digit, and so do 111 to 113, while 21 and 101
        // go back to "st". The value 1001 also checks that the digits are grouped.
        const QList<std::pair<qint64, const char*>> english = {
            {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},     {10, "10th"},
            {11, "11th"},   {12, "12th"},   {13, "13th"},     {21, "21st"},   {22, "22nd"},
            {23, "23rd"},   {101, "101st"}, {102, "102nd"},   {111, "111th"}, {112, "112th"},
            {113, "113th"}, {301, "301st"}, {1001, "1,001st"}};
        // Each locale is crossed with the whole English list, and the row name joins both, as in
        // "en_GB 21", so a failure tells which pair broke.
        for (const char* locale : {"C", "en_US", "en_GB"})
            for (const auto& [value, text] : english)
                QTest::addRow("%s %lld", locale, value) << QString::fromLatin1(locale) << value << text;
        // French has a special form for 1 only: 301 ends in "e" although it ends in the digit 1,
        // where English writes 301st.
        QTest::newRow("fr 1") << "fr_FR" << qint64(1) << "1er";
        QTest::newRow("fr 301") << "fr_FR" << qint64(301) << "301e";
    }
    // Checks both ways to choose the locale. The argument comes first, before this test changes
    // the default, so the default cannot stand in for it; the second call then relies on the
    // default alone.
    void ordinals() {
        QFETCH(QString, locale);
        QFETCH(qint64, value);
        QTEST(formatOrdinal(value, QLocale(locale)), "expected");
        QLocale::setDefault(QLocale(locale));
        QTEST(formatOrdinal(value), "expected");
    }

    // A count's phrase in the form its number takes, zero in the plural as English writes it.
    void countedPhrases_data() {
        QTest::addColumn<QString>("singularKey");
        QTest::addColumn<QString>("pluralKey");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* one;
            const char* many;
            const char* texts[4]; // 0, 1, 2 and 5
        } pairs[] = {
            {"AfterSecond",
             "AfterSeconds",
             {"After 0 seconds", "After 1 second", "After 2 seconds", "After 5 seconds"}},
            {"oneNewMessage",
             "nbNewMessages",
             {"0 new messages", "1 new message", "2 new messages", "5 new messages"}},
            {"connectedPlayer3",
             "connectedPlayers3",
             {"0 players online", "1 player online", "2 players online", "5 players online"}},
        };
        const qint64 counts[] = {0, 1, 2, 5};
        for (const auto& p : pairs)
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s %lld", p.many, counts[i])
                    << QString::fromLatin1(p.one) << QString::fromLatin1(p.many) << counts[i]
                    << QString::fromLatin1(p.texts[i]);
    }
    void countedPhrases() {
        QFETCH(QString, singularKey);
        QFETCH(QString, pluralKey);
        QFETCH(qint64, count);
        useLocale(QStringLiteral("en_US"));
        QTEST(countedPhrase(count, singularKey, pluralKey), "expected");
    }

    void replaceIntToString() {
        // The qv:: prefix is needed because this test method has the same name and would hide the
        // free function. Only "%i" is replaced; "%@" and "%ld" pass through unchanged.
        QCOMPARE(qv::replaceIntToString(QStringLiteral("%i of %i deals, %@ and %ld")),
                 QStringLiteral("%@ of %@ deals, %@ and %ld"));
    }
};

// Builds a main() with QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
