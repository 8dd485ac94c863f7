/*
 * Checks the profile form's limits on text, the lines it composes from optional parts, its birth
 * date bounds and the number that picks an e-mail prompt. The rules are static functions without
 * state, so the slots can run in any order. The two limits behave differently: limited shortens a
 * text, while acceptsDescriptionEdit only says yes or no to an edit.
 */
#include "community/ProfileFormRules.h"

#include <QtTest>

using namespace qv;
using R = ProfileFormRules;

// The rules of the profile form, apart from any screen.
class TestProfileFormRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Cutting at a limit never leaves half of a surrogate pair.
    void limited_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        // Limits count UTF-16 units, so this single character uses up two of them.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // two UTF-16 units
        QTest::newRow("within") << QStringLiteral("abc") << 45 << QStringLiteral("abc");
        QTest::newRow("46 letters") << QString(46, u'a') << 45 << QString(45, u'a');
        QTest::newRow("65 letters, chat name") << QString(65, u'a') << 64 << QString(64, u'a');
        // 44 letters and the clef make 46 units. A cut at 45 would keep the first half of the
        // pair, so the whole character goes and 44 units remain.
        QTest::newRow("pair across the limit") << QString(44, u'a') + clef << 45 << QString(44, u'a');
        // Here 43 + 2 is exactly 45, so the clef stays and only the "b" is cut.
        QTest::newRow("pair ends at the limit")
            << QString(43, u'a') + clef + u'b' << 45 << QString(43, u'a') + clef;
    }
    void limited() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(R::limited(text, limit), expected);
    }

    void descriptionEdits_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        // The length after the edit is what counts, and 256 is still allowed: 255 + 1 passes, 256
        // + 1 does not, and 256 - 1 + 1 does.
        QTest::newRow("letter at 255") << 255 << 0 << "a" << true;
        QTest::newRow("letter at 256") << 256 << 0 << "a" << false;
        QTest::newRow("deletion at 256") << 256 << 1 << "" << true;
        QTest::newRow("replacing one at 256") << 256 << 1 << "b" << true;
        // 250 + 7 = 257 is over by one, and the whole paste is refused rather than shortened to
        // fit.
        QTest::newRow("paste past the limit") << 250 << 0 << "abcdefg" << false;
    }
    void descriptionEdits() {
        QFETCH(int, length);
        QFETCH(int, replaced);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        QCOMPARE(R::acceptsDescriptionEdit(QString(length, u'x'), 0, replaced, replacement), accepted);
    }

    void flattenedDescription() {
        // The inner line break turns into a space, while spaces and breaks at either end are
        // removed.
        QCOMPARE(R::flattenedDescription(QStringLiteral("  first line\nsecond line\n ")),
                 QStringLiteral("first line second line"));
        QCOMPARE(R::flattenedDescription(QString()), QString());
    }

    void texts() {
        QCOMPARE(R::genderKey(0), QString());
        QCOMPARE(R::genderKey(1), QStringLiteral("gender_female_label"));
        QCOMPARE(R::genderKey(2), QStringLiteral("gender_male_label"));
        // Values other than 1 and 2 give no key, as 0 does, so an unexpected number shows no
        // label.
        QCOMPARE(R::genderKey(7), QString());
        QCOMPARE(R::federationText(QStringLiteral("FFB"), QStringLiteral("Fédération")),
                 QStringLiteral("FFB - Fédération"));
        QCOMPARE(R::federationText(std::nullopt, QStringLiteral("Fédération")), QStringLiteral("Fédération"));
        // The name is the part that matters: without it the code "FFB" alone gives no text,
        // whereas the line above shows the name standing alone without a code.
        QCOMPARE(R::federationText(QStringLiteral("FFB"), QString()), std::nullopt);
        QCOMPARE(R::clubText(QStringLiteral("Club"), true, QStringLiteral("pending")),
                 QStringLiteral("Club"));
        // The pending label is added only when the flag is false. With no club name there is no
        // text at all, not a lone label.
        QCOMPARE(R::clubText(QStringLiteral("Club"), false, QStringLiteral("pending")),
                 QStringLiteral("Club ( pending )"));
        QCOMPARE(R::clubText(std::nullopt, false, QStringLiteral("pending")), std::nullopt);
    }

    void birthDates() {
        QVERIFY(R::isNoBirthDate(std::nullopt));
        // Second 0 of the epoch stands for "no date", so midnight UTC on 1 January 1970 cannot be
        // told from an unset birth date; one second later is a real date.
        QVERIFY(R::isNoBirthDate(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)));
        QVERIFY(!R::isNoBirthDate(QDateTime::fromSecsSinceEpoch(1, Qt::UTC)));
        // 1900 to 1970 is 25567 days, and 25567 * 86400 = 2208988800. The date check below reads
        // the value in its own time zone, so both hold on every machine only if it is kept in UTC.
        QCOMPARE(R::earliestBirthDate().toSecsSinceEpoch(), -2208988800);
        QCOMPARE(R::earliestBirthDate().date(), QDate(1900, 1, 1));
    }

    void emailRoads() {
        // When the first argument is false the second makes no difference; it only chooses between
        // 4 and 5 when the first is true.
        QCOMPARE(R::emailPromptType(false, false), 3);
        QCOMPARE(R::emailPromptType(false, true), 3);
        QCOMPARE(R::emailPromptType(true, true), 4);
        QCOMPARE(R::emailPromptType(true, false), 5);
    }
};

QTEST_GUILESS_MAIN(TestProfileFormRules)
#include "tst_profileformrules.moc"
