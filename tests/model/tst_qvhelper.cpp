/*
 * Checks the static helpers of QVHelper: validation of e-mail addresses, passwords and names,
 * dates against device or server time, angles, zone labels, and player lists read from JSON. The
 * text checks run over tables of rows, the others spell out their cases. Two pieces of global
 * state matter: the language, set once before all tests, and the server time offset, which
 * dateHasPassed() installs and cleanup() removes.
 */
#include "model/QVHelper.h"
#include "platform/Clock.h"
#include "platform/Localization.h"

#include "ManualClock.h"

#include <QtTest>

#include <numbers>

using namespace qv;

class TestQVHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    // A failed check returns from its test at once, so the offset is removed here and not at the
    // end of dateHasPassed(). Otherwise a shifted server time could reach later tests.
    void cleanup() { Clock::setServerTimeOffsetProvider(nullptr); }

    void email_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("shortest") << "a@b.co" << true;
        QTest::newRow("usual") << "first.last+tag@mail-host.example.org" << true;
        QTest::newRow("one-letter top level") << "a@b.c" << false;
        QTest::newRow("no at sign") << "ab.co" << false;
        QTest::newRow("trailing space") << "a@b.co " << false;
        QTest::newRow("leading text") << "x y@b.co" << false;
        QTest::newRow("two at signs") << "a@b@c.co" << false;
        QTest::newRow("accented") << "\u00e9@b.co" << false;
        // This needs its own row because "$" in a regular expression also matches just before a
        // final line break, so a pattern anchored that way would accept the address.
        QTest::newRow("line break after") << "a@b.co\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void email() {
        QFETCH(QString, text);
        QTEST(QVHelper::stringIsAValidEmailAddress(text), "valid");
    }

    void password_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The second verdict is for calls that skip the length check and look at the characters
        // alone.
        QTest::addColumn<bool>("validIgnoringSize");
        // The allowed length is 4 to 32: the rows with 3 and 4 characters straddle the lower
        // bound, those with 32 and 33 the upper one.
        QTest::newRow("3 characters") << "abc" << false << true;
        QTest::newRow("4 characters") << "abC4" << true << true;
        QTest::newRow("32 characters") << QString(32, QLatin1Char('a')) << true << true;
        QTest::newRow("33 characters") << QString(33, QLatin1Char('a')) << false << true;
        // The password check refuses accented letters, whereas passwordCharacterSet() accepts them
        // in characterSets_data(). The two cannot replace each other.
        QTest::newRow("accented letter") << "abc\u00e9d" << false << false;
        QTest::newRow("space") << "abc de" << false << false;
        // An empty text is too short but holds no wrong character, so it passes once the length is
        // ignored.
        QTest::newRow("empty") << "" << false << true;
    }
    void password() {
        QFETCH(QString, text);
        QTEST(QVHelper::stringIsAValidPassword(text, false), "valid");
        QTEST(QVHelper::stringIsAValidPassword(text, true), "validIgnoringSize");
    }

    void characterSets_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contained");
        QTest::newRow("pseudo accent and hash") << "pseudo"
                                                << "Ren\u00e9e#1 _-." << true;
        // Here the accent is a separate character, U+0301 after a plain "e". Text in this
        // decomposed form has to pass like the composed form in the row above.
        QTest::newRow("pseudo combining mark") << "pseudo"
                                               << "Rene\u0301e" << true;
        QTest::newRow("pseudo at sign") << "pseudo"
                                        << "a@b" << false;
        // Two Chinese characters and an Arabic-Indic digit: letters and digits count in other
        // scripts too.
        QTest::newRow("pseudo other script") << "pseudo"
                                             << "\u674e\u56db\u0663" << true;
        // U+1D400 is a letter to Unicode, but QString stores it as two surrogate units, and the
        // text is refused.
        QTest::newRow("pseudo letter outside the BMP") << "pseudo"
                                                       << "a\U0001D400" << false;
        // With no character to test, nothing can be outside the set, so empty text counts as
        // contained.
        QTest::newRow("pseudo empty") << "pseudo"
                                      << "" << true;
        QTest::newRow("password no space") << "password"
                                           << "ab cd" << false;
        QTest::newRow("password accents") << "password"
                                          << "\u00e9t\u00e92" << true;
        QTest::newRow("name hyphen and space") << "name"
                                               << "Jean-Luc Picard" << true;
        QTest::newRow("name digit") << "name"
                                    << "Louis 14" << false;
        QTest::newRow("name apostrophe") << "name"
                                         << "O'Neil" << false;
    }
    void characterSets() {
        QFETCH(QString, set);
        QFETCH(QString, text);
        // The last branch serves the "name" rows and would also take an unknown key.
        const CharacterSet cs = set == u"pseudo"     ? QVHelper::pseudoCharacterSet()
                                : set == u"password" ? QVHelper::passwordCharacterSet()
                                                     : QVHelper::nameFirstNameCharacterSet();
        QTEST(QVHelper::string(text, cs), "contained");
    }

    void dateHasPassed() {
        test::ManualClock clock;
        const QDateTime inTenSeconds = clock.now().addSecs(10);
        QVERIFY(!QVHelper::dateHasPassed(inTenSeconds, false));
        QVERIFY(!QVHelper::dateHasPassed(inTenSeconds, true));
        // A date read from the clock at this very moment already counts as passed.
        QVERIFY(QVHelper::dateHasPassed(clock.now(), false));
        // The flag selects server time, which is device time plus this offset in seconds. With +20
        // the server is already 10 seconds past the date, while the device still has 10 seconds to
        // go.
        Clock::setServerTimeOffsetProvider([] { return 20.0; });
        QVERIFY(!QVHelper::dateHasPassed(inTenSeconds, false));
        QVERIFY(QVHelper::dateHasPassed(inTenSeconds, true));
        // With -20 the server runs behind, so the device's present moment is still 20 seconds
        // ahead for it.
        Clock::setServerTimeOffsetProvider([] { return -20.0; });
        QVERIFY(!QVHelper::dateHasPassed(clock.now(), true));
    }

    void degreeToRadian() {
        // QCOMPARE allows floats a small relative error, so the last bits of pi do not matter. The
        // sign of the angle is kept, as the next line shows.
        QCOMPARE(QVHelper::degreeToRadian(180), float(std::numbers::pi));
        QCOMPARE(QVHelper::degreeToRadian(-90), float(-std::numbers::pi / 2));
    }

    void zones() {
        // Compares with L() and not with a fixed text, so a reworded translation does not break
        // the test.
        QCOMPARE(QVHelper::stringForZone(QStringLiteral("AMERICA_WEST")), L(QStringLiteral("timezone1")));
        QCOMPARE(QVHelper::stringForZone(QStringLiteral("ASIA")), L(QStringLiteral("timezone4")));
        // The two comparisons above would also hold if L() merely returned its key. This line
        // proves that a text is really loaded.
        QVERIFY(L(QStringLiteral("timezone3")) != QStringLiteral("timezone3"));
        QCOMPARE(QVHelper::stringForZone(QStringLiteral("europe")), QStringLiteral("?"));
        QCOMPARE(QVHelper::stringForZone(QString()), QStringLiteral("?"));
    }

    void deserializePlayers() {
        struct Player {
            QString pseudo;
        };
        const auto make = [](const QJsonObject& o) {
            return std::make_shared<Player>(Player{o.value(QStringLiteral("pseudo")).toString()});
        };
        // The array mixes objects with a null and a number. Such entries keep their place as null
        // pointers, so list indexes still match the JSON: "bob" stays at 3.
        const QJsonObject answer{
            {QStringLiteral("listResultPresent"),
             QJsonArray{QJsonObject{{QStringLiteral("pseudo"), QStringLiteral("ann")}}, QJsonValue::Null, 12,
                        QJsonObject{{QStringLiteral("pseudo"), QStringLiteral("bob")}}}}};
        const auto players = QVHelper::deserializePlayers(answer, make);
        QVERIFY(players);
        QCOMPARE(players->size(), 4);
        QCOMPARE(players->at(0)->pseudo, QStringLiteral("ann"));
        QVERIFY(!players->at(1));
        QVERIFY(!players->at(2));
        QCOMPARE(players->at(3)->pseudo, QStringLiteral("bob"));

        // A missing key or a value that is not an array gives no list, while an empty array below
        // gives a list of size 0. Callers can tell the two apart, and must check before
        // dereferencing.
        QVERIFY(!QVHelper::deserializePlayers(QJsonObject{}, make));
        QVERIFY(!QVHelper::deserializePlayers(QJsonObject{{QStringLiteral("listResultPresent"), 3}}, make));
        QCOMPARE(QVHelper::deserializePlayers(
                     QJsonObject{{QStringLiteral("listResultPresent"), QJsonArray{}}}, make)
                     ->size(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestQVHelper)
#include "tst_qvhelper.moc"
