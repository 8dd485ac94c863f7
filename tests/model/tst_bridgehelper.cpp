/*
 * Pins the texts and orderings that BridgeHelper produces for leads, vulnerability, series,
 * results, tricks, tags and spoken contracts. Most tests are tables whose rows feed one static
 * call and compare its result with an exact string or number. Some of those calls also read the
 * process-wide notation settings, language and default locale, so language and locale are fixed
 * once at the start and a fresh settings object is installed around each test. Expected texts that
 * depend on the translation are built with L() rather than written out.
 */
#include "model/BridgeHelper.h"
#include "model/Contract.h"
#include "model/NotationSettings.h"
#include "model/NumberFormat.h"
#include "model/SpeechSink.h"
#include "platform/Localization.h"

#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

// The fields are public so a test can change an answer after the object is installed; the
// installed pointer and m_settings share the one object.
class FixedSettings : public NotationSettings {
public:
    QString game = QStringLiteral("fr");
    bool french = false;
    QString cardGame() const override { return game; }
    bool levFrenchDisplay() const override { return french; }
};

// Keeps the texts it is given in call order, so a test can check both the wording and how many
// separate calls were made.
class RecordingSink : public SpeechSink {
public:
    QStringList spoken;
    void speak(const QString& text) override { spoken << text; }
};

// The symbol is followed by the variation selector U+FE0F, which makes two UTF-16 units. Comparing
// with the bare spade character would fail.
const QString kSpade = QStringLiteral(u"\u2660\uFE0F");

} // namespace

class TestBridgeHelper : public QObject {
    Q_OBJECT
    std::shared_ptr<FixedSettings> m_settings;

private Q_SLOTS:
    // Expected numbers such as "1,234.56" need the en_US separators. The formatters are reset
    // after the default locale is set, so that order should stay.
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        resetNumberFormatters();
    }
    // Qt Test calls this before each test function and before each table row, so a changed field
    // such as french in tricks() cannot leak into the next one.
    void init() {
        m_settings = std::make_shared<FixedSettings>();
        NotationSettings::install(m_settings);
    }
    void cleanup() { NotationSettings::install(nullptr); }

    void leadTexts() {
        // The digit 1 is accepted as another way to write the ace, so both tokens give the same
        // text.
        QCOMPARE(BridgeHelper::unicodeStringForEntame(QStringLiteral("1S")),
                 BridgeHelper::unicodeStringForEntame(QStringLiteral("AS")));
        // The server's T is shown as "10", so one rank character becomes two.
        QCOMPARE(*BridgeHelper::unicodeStringForEntame(QStringLiteral("TS")), QStringLiteral("10") + kSpade);
        QCOMPARE(kSpade.size(), 2);
        // A missing lead stays missing, while the incomplete token "A" on the next line gives a
        // present but empty string. Callers can tell the two apart.
        QCOMPARE(BridgeHelper::unicodeStringForEntame(std::nullopt), std::nullopt);
        QCOMPARE(*BridgeHelper::unicodeStringForEntame(QStringLiteral("A")), QString());
        // An unknown rank is dropped and the suit is still shown.
        QCOMPARE(*BridgeHelper::unicodeStringForEntame(QStringLiteral("XS")), kSpade);
        // Without an installed setting the French face set is assumed.
        NotationSettings::install(nullptr);
        QCOMPARE(NotationSettings::currentCardGame(), QStringLiteral("fr"));
        QVERIFY(!NotationSettings::currentLevFrenchDisplay());
    }

    // The card set decides the order just for the format "cards", where names starting with "us"
    // put the suit first. With placeholders the order follows their position in the format and the
    // card set is ignored.
    void leadOrder_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("suitFirst");
        for (const char* game : {"fr", "fr-4c", "us", "us-4c"}) {
            const bool us = QByteArray(game).startsWith("us");
            QTest::addRow("cards %s", game) << "cards" << game << us;
            QTest::addRow("number first %s", game) << "{number}{suit}" << game << false;
            QTest::addRow("suit first %s", game) << "{suit} {number}" << game << true;
        }
        // A format with the suit alone counts as suit first.
        QTest::newRow("only suit") << "{suit}"
                                   << "us" << true;
        QTest::newRow("only number") << "{number}"
                                     << "us" << false;
        // With "us" and no placeholder the result is still false, so the card set has no say
        // outside the "cards" format.
        QTest::newRow("neither") << "plain"
                                 << "us" << false;
    }
    void leadOrder() {
        QFETCH(QString, format);
        QFETCH(QString, game);
        QFETCH(bool, suitFirst);
        QCOMPARE(BridgeHelper::suitFirstInEntame(format, game), suitFirst);
    }

    // Seats count 0 to 3 as North, East, South, West. N marks seats 0 and 2 as vulnerable, E marks
    // 1 and 3, A marks all of them and L none.
    void vulnerability_data() {
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("vulnerable");
        QTest::newRow("N under N") << qint64(0) << QChar(u'N') << true;
        QTest::newRow("S under E") << qint64(2) << QChar(u'E') << false;
        QTest::newRow("E under N") << qint64(1) << QChar(u'N') << false;
        QTest::newRow("W under E") << qint64(3) << QChar(u'E') << true;
        QTest::newRow("all") << qint64(1) << QChar(u'A') << true;
        QTest::newRow("none") << qint64(0) << QChar(u'L') << false;
        // Seats outside 0 to 3 come out as vulnerable even under L. These rows hold that behaviour
        // in place, so a bounds check returning false would break them.
        QTest::newRow("seat 5 none") << qint64(5) << QChar(u'L') << true;
        QTest::newRow("seat -1") << qint64(-1) << QChar(u'L') << true;
    }
    void vulnerability() {
        QFETCH(qint64, seat);
        QFETCH(QChar, letter);
        QFETCH(bool, vulnerable);
        QCOMPARE(BridgeHelper::isvulnerable(seat, letter), vulnerable);
    }

    void vulnerabilityTexts() {
        QCOMPARE(BridgeHelper::stringForVulnerability(u'A'), L(QStringLiteral("All")));
        QCOMPARE(BridgeHelper::stringForVulnerability(u'L'), L(QStringLiteral("None")));
        QCOMPARE(BridgeHelper::stringForVulnerability(u'N'), QStringLiteral("N/S"));
        QCOMPARE(BridgeHelper::stringForVulnerability(u'E'), QStringLiteral("E/W"));
        // An unknown letter gives a question mark, whereas the string version below turns an empty
        // string into an empty text.
        QCOMPARE(BridgeHelper::stringForVulnerability(u'Z'), QStringLiteral("?"));
        QCOMPARE(BridgeHelper::stringForVulnerabilityString(QStringLiteral("EW")), QStringLiteral("E/W"));
        QCOMPARE(BridgeHelper::stringForVulnerabilityString(QString()), QString());
    }

    // The expected order is -1, 0 or 1, as in a usual comparison: -1 means that a comes before b.
    void compareSerie_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The reserve suffix is ignored when comparing, although S05R has its own place in the
        // list of series.
        QTest::newRow("reserve like its level") << "S05R"
                                                << "S05" << 0;
        QTest::newRow("top before S01") << "TOP"
                                        << "S01" << -1;
        QTest::newRow("S01 after top") << "S01"
                                       << "TOP" << 1;
        // A name too short to read compares as equal, while the full-length but unknown name in
        // the next row sorts after a known one. Equality here therefore does not prove that two
        // names are the same.
        QTest::newRow("too short") << "S0"
                                   << "S05" << 0;
        QTest::newRow("unknown") << "ZZZ"
                                 << "S05" << 1;
        QTest::newRow("newest after") << "SNO"
                                      << "S11" << 1;
    }
    void compareSerie() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(BridgeHelper::compareSerie(a, b), order);
    }

    void series() {
        // The count and the index 14 depend on the exact list, so adding or moving a series means
        // changing both numbers.
        QCOMPARE(BridgeHelper::serieNames().size(), 25);
        QCOMPARE(BridgeHelper::indexOfSerie(QStringLiteral("S05R")), 14);
        // The lookup is case-sensitive: "s05" is not found and gives -1.
        QCOMPARE(BridgeHelper::indexOfSerie(QStringLiteral("s05")), -1);
        QCOMPARE(BridgeHelper::stringForSerie(QStringLiteral("S05R")), QStringLiteral("5 R"));
        QCOMPARE(BridgeHelper::stringForSerie(QStringLiteral("TOP")), QStringLiteral("Elite"));
        // S12 is not a known series, and the answer is an absent value instead of an empty text.
        QCOMPARE(BridgeHelper::stringForSerie(QStringLiteral("S12")), std::nullopt);
        QCOMPARE(BridgeHelper::smallImageNameForSerie(QStringLiteral("TOP")), QStringLiteral("TOPS"));
        QCOMPARE(BridgeHelper::smallImageNameForSerie(QStringLiteral("S12")), std::nullopt);
    }

    void federationsAndPoints() {
        QCOMPARE(BridgeHelper::federationString(28), QStringLiteral("ACBL"));
        QCOMPARE(BridgeHelper::federationString(20), QStringLiteral("PQ"));
        QCOMPARE(BridgeHelper::federationString(22), QString());
        // With 19 the value is cut after two decimals: 1234.567 becomes 1,234.56, where rounding
        // would give .57. With 11 the same value is rounded to the whole number 1,235.
        QCOMPARE(BridgeHelper::stringForMasterPoints(1234.567, 19), QStringLiteral("1,234.56"));
        QCOMPARE(BridgeHelper::stringForMasterPoints(1234.567, 11), QStringLiteral("1,235"));
    }

    // Type 1 is a fraction shown as a percentage; types 2 and 0 take the IMP form. The three forms
    // differ in whether they cut or round, and in how they show whole values and zero.
    void results_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("result");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("expected");
        const QString imp = L(QStringLiteral("IMP"));
        // 0.57329 times 100 is 57.329, and the plain form cuts it to 57.32. The noPercent row with
        // the same input rounds to 57.33.
        QTest::newRow("cut not rounded") << "plain" << 0.57329 << qint64(1) << "57.32%";
        // In double arithmetic 0.57 times 100 falls just below 57, so cutting gives 56.99.
        // Rounding before the cut would change this text.
        QTest::newRow("double product") << "plain" << 0.57 << qint64(1) << "56.99%";
        QTest::newRow("whole") << "plain" << 1.0 << qint64(1) << "100%";
        QTest::newRow("imp negative") << "plain" << -3.0 << qint64(2) << "-3 " + imp;
        QTest::newRow("imp zero") << "plain" << 0.0 << qint64(2) << "0 " + imp;
        // The sign is chosen from 0.4, which is positive, and the number is rounded to 0
        // afterwards. A true zero, one row above, has no sign.
        QTest::newRow("imp sign before rounding") << "plain" << 0.4 << qint64(2) << "+0 " + imp;
        QTest::newRow("no percent rounded") << "noPercent" << 0.57329 << qint64(1) << "57.33";
        QTest::newRow("no percent whole") << "noPercent" << 1.0 << qint64(1) << "100.00";
        QTest::newRow("no percent imp") << "noPercent" << 12.0 << qint64(2) << "+12 " + imp;
        // Zero gets a leading space where the other values have their sign.
        QTest::newRow("no percent imp zero padded") << "noPercent" << 0.0 << qint64(2) << " 0 " + imp;
        QTest::newRow("no percent imp negative") << "noPercent" << -7.4 << qint64(2) << "-7 " + imp;
        QTest::newRow("with space") << "withSpace" << 0.5 << qint64(1) << "50.00 %";
        QTest::newRow("with space whole") << "withSpace" << 1.0 << qint64(1) << "100.00 %";
        QTest::newRow("with space imp") << "withSpace" << 3.0 << qint64(0) << "+3 " + imp;
    }
    void results() {
        QFETCH(QString, form);
        QFETCH(double, result);
        QFETCH(qint64, type);
        QFETCH(QString, expected);
        if (form == QLatin1String("plain"))
            QCOMPARE(BridgeHelper::stringForResult(result, type), expected);
        else if (form == QLatin1String("noPercent"))
            QCOMPARE(BridgeHelper::stringForResultNoPercent(result, type), expected);
        else
            QCOMPARE(BridgeHelper::stringForResultWithSpace(result, type), expected);
    }

    // The French display shows the difference from the ten tricks a four-level contract needs: 8
    // gives -2, 10 gives = and 11 gives +1. The plain display shows the number of tricks itself.
    void tricks_data() {
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voice");
        QTest::newRow("made french") << qint64(10) << true << "=" << QString::fromUtf8("égal");
        QTest::newRow("made plain") << qint64(10) << false << "10"
                                    << "10";
        QTest::newRow("down french") << qint64(8) << true << "-2"
                                     << "moins 2";
        QTest::newRow("down plain") << qint64(8) << false << "8"
                                    << "8";
        QTest::newRow("over french") << qint64(11) << true << "+1"
                                     << "plus 1";
    }
    void tricks() {
        QFETCH(qint64, tricks);
        QFETCH(bool, french);
        QFETCH(QString, text);
        QFETCH(QString, voice);
        // The level is stored one lower than it is spoken, so 3 stands for level four, and suit 3
        // is spades.
        const Contract fourSpades(3, 3, 0, 2);
        m_settings->french = french;
        // The first call reads the installed settings and the second takes the flag as an
        // argument; both must agree. The French version further down ignores the setting, so it
        // gives "=" in the plain rows too.
        QCOMPARE(BridgeHelper::GetStringForNbLev(tricks, fourSpades), text);
        QCOMPARE(BridgeHelper::GetStringForNbLev(tricks, fourSpades, french), text);
        QCOMPARE(BridgeHelper::GetVoiceStringForNbLev(qint32(tricks), fourSpades), voice);
        QCOMPARE(BridgeHelper::GetFrenchStringForNbLev(10, fourSpades), QStringLiteral("="));
    }

    // Letters are read in either case, and X1 and X2 stand for double and redouble.
    void textForBalise_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::newRow("redouble") << "{X2}"
                                  << "XX";
        QTest::newRow("double") << "{x1}"
                                << "X";
        QTest::newRow("pass") << "{PA}"
                              << "PASS";
        QTest::newRow("no trump") << "{N}" << L(QStringLiteral("SA"));
        QTest::newRow("spade") << "{S}" << kSpade;
        // One tag can hold a whole contract: 4 is the level, h the suit and X1 the double, which
        // gives 4, the heart symbol and X.
        QTest::newRow("contract") << "{4hX1}" << QStringLiteral(u"4\u2665\uFE0FX");
        // A missing closing brace is tolerated, and no character of the content is lost.
        QTest::newRow("unterminated") << "{3N"
                                      << "3" + L(QStringLiteral("SA"));
    }
    void textForBalise() {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QCOMPARE(BridgeHelper::textForBalise(tag), text);
    }

    void announcement() {
        // Reads as level 3 (stored as 2), no trump (4), doubled (1), declared by West (3).
        const Contract threeNoTrump(2, 4, 1, 3);
        const QString expected = L(QStringLiteral("Contract")) + L(QStringLiteral("trois")) + ' ' +
                                 L(QStringLiteral("sans atout")) + ' ' + L(QStringLiteral("contré")) + ' ' +
                                 L(QStringLiteral("Jouepar")) + QStringLiteral(" ouest.");
        QCOMPARE(BridgeHelper::playContractVoice(threeNoTrump), expected);
        // East stays "este" so a French voice does not read a verb.
        QVERIFY(BridgeHelper::playContractVoice(Contract(0, 0, 0, 1)).endsWith(QStringLiteral(" este.")));
        // A pass has no declarer, so the seat is -1 and the announcement stops after the word for
        // pass. The trailing space is part of the expected text.
        const QString pass = BridgeHelper::playContractVoice(Contract(7, 5, 0, -1));
        QCOMPARE(pass, L(QStringLiteral("Contract")) + ' ' + L(QStringLiteral("passe")) + ' ');

        RecordingSink sink;
        // The opening text gets a colon and a space, the closing text gets a space after it, and
        // all of it reaches the sink as a single text. Splitting it into several speak() calls
        // would fail the size check.
        BridgeHelper::playContractVoice(Contract(6, 3, 2, 0), sink, QStringLiteral("Deal 3"),
                                        QStringLiteral("end"));
        QCOMPARE(sink.spoken.size(), 1);
        QCOMPARE(sink.spoken.first(), QStringLiteral("Deal 3: ") + L(QStringLiteral("Contract")) + ' ' +
                                          L(QStringLiteral("sept")) + ' ' + L(QStringLiteral("pique")) + ' ' +
                                          L(QString::fromUtf8("surcontré")) + ' ' +
                                          L(QStringLiteral("Jouepar")) + QStringLiteral(" nord.end "));
    }
};

QTEST_GUILESS_MAIN(TestBridgeHelper)
#include "tst_bridgehelper.moc"
