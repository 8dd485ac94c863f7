/*
 * Checks the password rules as pure functions on text, with no widget or server. Each test is a
 * table: a _data slot fills typed columns, and the slot of the same name runs once per row,
 * fetching values by column name. The first table judges one text, the second shortens long ones,
 * and the third combines two texts into the state a prompt shows.
 */
#include "accounts/PasswordRules.h"

#include <QtTest>

using namespace qv;

class TestPasswordRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One text judged alone: what is counted after trimming, and whether it is clean, complete and
    // acceptable.
    void judging_data() {
        // Each row must stream its values in the order and types of these columns; Qt Test checks
        // the types only at run time.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("acceptable");
        // Empty text is acceptable without being complete; in the other rows the two answers
        // agree.
        QTest::newRow("empty") << "" << true << false << true;
        QTest::newRow("three letters") << "abc" << true << false << false;
        QTest::newRow("four letters") << "abcd" << true << true << true;
        QTest::newRow("blanks around") << " abcd \n" << true << true << true;
        // Four letters are present, yet complete is false: a text that is not clean never counts
        // as complete in these rows.
        QTest::newRow("blank inside") << "ab cd" << false << false << false;
        QTest::newRow("punctuation") << "ab!c" << false << false << false;
        QTest::newRow("accents") << QStringLiteral("\u00e9\u00e0\u00fc\u00f6") << true << true << true;
        // Three visible letters but four UTF-16 units, as the combining accent counts as one: that
        // reaches the four needed.
        QTest::newRow("combining mark") << QStringLiteral("e\u0301te") << true << true << true;
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662\u0663\u0664") << true << true << true;
        // Judged unit by unit: a letter outside the basic plane is two surrogate halves.
        QTest::newRow("non-BMP letter") << QStringLiteral("abc\U0001D400") << false << false << false;
    }
    void judging() {
        QFETCH(QString, typed);
        QFETCH(bool, clean);
        QFETCH(bool, complete);
        QFETCH(bool, acceptable);
        // The judgements get the trimmed text, so " abcd \n" is judged as "abcd".
        const QString text = PasswordRules::trimmed(typed);
        QCOMPARE(PasswordRules::isClean(text), clean);
        QCOMPARE(PasswordRules::isComplete(text), complete);
        QCOMPARE(PasswordRules::isAcceptable(text), acceptable);
    }

    void cutting_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString pair = QStringLiteral("\U0001D400");
        QTest::newRow("32 kept") << QString(32, u'x') << QString(32, u'x');
        QTest::newRow("33 cut") << QString(33, u'x') << QString(32, u'x');
        QTest::newRow("40 cut") << QString(40, u'y') << QString(32, u'y');
        // 31 + 2 + 1 units: a plain cut at 32 would keep half of the surrogate pair, so the whole
        // pair goes and 31 units stay.
        QTest::newRow("pair across the cut") << QString(31, u'x') + pair + "z" << QString(31, u'x');
        // Here the pair fills units 31 and 32, so it stays whole and only the z is dropped.
        QTest::newRow("pair before the cut") << QString(30, u'x') + pair + "z" << QString(30, u'x') + pair;
    }
    void cutting() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(PasswordRules::cut(typed), kept);
    }

    // The prompt's outcome for its two texts: the button, the hint and each pair's colour.
    void outcome_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("both");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("firstOk");
        QTest::addColumn<bool>("secondOk");
        QTest::newRow("empty") << ""
                               << "" << false << false << "formatPassword" << true << true;
        QTest::newRow("three") << "abc"
                               << "" << false << false << "InvalidPasswordFormat" << false << true;
        // The blanks go in untrimmed, so this row also shows that check trims by itself.
        QTest::newRow("four") << " abcd "
                              << "" << false << true << "formatPassword" << true << true;
        QTest::newRow("punctuation") << "abcd!"
                                     << "" << false << false << "InvalidPasswordFormat" << false << true;
        // With both false, the second text leaves the button alone but still decides the hint and
        // its own colour.
        QTest::newRow("second ignored") << "abcd"
                                        << "x" << false << true << "InvalidPasswordFormat" << true << false;
        // An empty second text is no format error, so the hint stays neutral, yet the button waits
        // for it when both are required.
        QTest::newRow("both: new empty") << "abcd"
                                         << "" << true << false << "formatPassword" << true << true;
        QTest::newRow("both: new short") << "abcd"
                                         << "ab" << true << false << "InvalidPasswordFormat" << true << false;
        QTest::newRow("both complete") << "abcd"
                                       << "efgh" << true << true << "formatPassword" << true << true;
    }
    void outcome() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, both);
        QFETCH(bool, button);
        QFETCH(QString, hint);
        QFETCH(bool, firstOk);
        QFETCH(bool, secondOk);
        const PasswordRules::Outcome o = PasswordRules::check(first, second, both);
        QCOMPARE(o.buttonEnabled, button);
        QCOMPARE(o.hintKey, hint);
        // The hint's validity has no column of its own: it follows from which key is expected.
        QCOMPARE(o.hintValid, hint == QLatin1String("formatPassword"));
        QCOMPARE(o.first, firstOk);
        QCOMPARE(o.second, secondOk);
    }
};

// Runs on a QCoreApplication, enough for tests that create no widget.
QTEST_GUILESS_MAIN(TestPasswordRules)
#include "tst_passwordrules.moc"
