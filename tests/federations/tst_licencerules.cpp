/*
 * Checks the membership number through its life in the editor: filtered while typed, trimmed
 * before sending, then padded for display. The category decides which characters and lengths are
 * accepted, whether an empty number is refused and whether a stored one is locked.
 */
#include "federations/LicenceRules.h"

#include <QtTest>

using namespace qv;

// The membership number as the editor takes, sends and shows it.
class TestLicenceRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letter after digits") << "12a" << 14ll << "12";
        // The whole text is filtered, not just its last character, so digits after a refused
        // letter survive.
        QTest::newRow("pasted letter inside") << "12a34" << 14ll << "1234";
        QTest::newRow("letters refused first") << "ab12" << 11ll << "12";
        // Category 28 keeps letters as well as digits, where 11 and 14 keep digits only.
        QTest::newRow("letters and digits") << "AB12cd" << 28ll << "AB12cd";
        QTest::newRow("letters of any script") << QStringLiteral("Éé12") << 28ll << QStringLiteral("Éé12");
        QTest::newRow("punctuation refused too") << "AB-12" << 28ll << "AB12";
        // Category 25 stops at eight characters; category 11 has no such limit at nine.
        QTest::newRow("ninth digit") << "123456789" << 25ll << "12345678";
        QTest::newRow("nine digits elsewhere") << "123456789" << 11ll << "123456789";
        QTest::newRow("empty") << "" << 11ll << "";
    }
    void typing() {
        QFETCH(QString, text);
        QFETCH(qint64, category);
        QFETCH(QString, kept);
        QCOMPARE(LicenceRules::typed(text, category), kept);
    }

    void saved_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("shown");
        // Category 11 is padded on the left with zeros to eight digits: 123 gains five. Longer
        // numbers are not cut, and an empty one does not become eight zeros.
        QTest::newRow("three digits padded") << "123" << 11ll << "00000123";
        QTest::newRow("seven digits padded") << "1234567" << 11ll << "01234567";
        QTest::newRow("nine digits kept") << "123456789" << 11ll << "123456789";
        QTest::newRow("other category kept") << "123" << 13ll << "123";
        QTest::newRow("none stays none") << "" << 11ll << "";
    }
    void saved() {
        QFETCH(QString, sent);
        QFETCH(qint64, category);
        QFETCH(QString, shown);
        QCOMPARE(LicenceRules::shownAfterSave(sent, category), shown);
    }

    void modes() {
        QVERIFY(LicenceRules::isLocked(11, QStringLiteral("00000123")));
        // Category 11 locks only once it has a number, so a first entry remains possible.
        QVERIFY(!LicenceRules::isLocked(11, QString()));
        QVERIFY(!LicenceRules::isLocked(13, QStringLiteral("123")));
        QCOMPARE(LicenceRules::toSend(QStringLiteral("  123\n")), QStringLiteral("123"));
        // Only emptiness is refused here: a single digit passes for category 11, and category 13
        // may send nothing.
        QVERIFY(LicenceRules::refusesEmpty(11, QString()));
        QVERIFY(!LicenceRules::refusesEmpty(13, QString()));
        QVERIFY(!LicenceRules::refusesEmpty(11, QStringLiteral("1")));
    }
};

QTEST_GUILESS_MAIN(TestLicenceRules)
#include "tst_licencerules.moc"
