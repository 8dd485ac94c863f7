/*
 * Checks the phrases built for calls and cards. Each row gives raw value and colour numbers, from
 * which the test builds a QVBid or a Card, and the whole string is compared, including leading,
 * doubled and trailing spaces.
 */
#include "game/SpeechWords.h"

#include <QtTest>

using namespace qv;

// The English tables turn the French keys into the words heard.
class TestSpeechWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bids_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("text");
        // Values start at 0 for level one, and the strain word stays plural even here.
        QTest::newRow("one club") << qint64(0) << qint64(0) << false << false << "one clubs ";
        QTest::newRow("seven no-trump") << qint64(6) << qint64(4) << false << false << "seven no trump ";
        QTest::newRow("stop jump") << qint64(3) << qint64(3) << false << true << "stop four spades ";
        // The alert wins over the stop: both flags are set, yet just "Alert" is heard.
        QTest::newRow("alerted stop has no stop word")
            << qint64(2) << qint64(2) << true << true << "Alert three hearts ";
        QTest::newRow("pass") << QVBid::kPass << QVBid::kSpecialColor << false << false << " pass ";
        QTest::newRow("double") << QVBid::kDouble << QVBid::kSpecialColor << false << false << " double ";
        // The two spaces come from "Alert " followed by " redouble ", which brings its own leading
        // space, as the pass and double rows show.
        QTest::newRow("redouble alerted")
            << QVBid::kRedouble << QVBid::kSpecialColor << true << false << "Alert  redouble ";
        // A colour without a word leaves the level and both separating spaces instead of failing.
        QTest::newRow("unknown strain") << qint64(0) << qint64(9) << false << false << "one  ";
    }
    void bids() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(bool, alert);
        QFETCH(bool, stop);
        QFETCH(QString, text);
        QCOMPARE(SpeechWords::bidText(QVBid(value, color, 0, alert), stop), text);
    }

    // Card suits follow the cards' order (spades, hearts, clubs, diamonds), not the strains'.
    void cards_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<bool>("lead");
        QTest::addColumn<QString>("text");
        QTest::newRow("lead ace of spades")
            << qint64(12) << qint64(0) << true << "Lead: ace of spades ";
        // Colour 1 is hearts for a card but diamonds for a bid, so the numbers can't be carried
        // over from bids_data().
        QTest::newRow("two of hearts") << qint64(0) << qint64(1) << false << "two of hearts ";
        QTest::newRow("ten of clubs") << qint64(8) << qint64(2) << false << "ten of clubs ";
        QTest::newRow("jack of diamonds") << qint64(9) << qint64(3) << false << "jack of diamonds ";
    }
    void cards() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(bool, lead);
        QFETCH(QString, text);
        QCOMPARE(SpeechWords::cardText(Card(value, color, 0), lead), text);
    }
};

QTEST_GUILESS_MAIN(TestSpeechWords)
#include "tst_speechwords.moc"
