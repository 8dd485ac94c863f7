/*
 * Pins how Contract reads two text forms and writes several others, with tables of inputs and
 * expected texts. A contract is four numbers: value is the level less one (0 to 6, or 7 when
 * passed out), color runs 0 to 4 for C, D, H, S, N (5 when passed out), doubling is 0, 1 or 2, and
 * declarer is 0 to 3 for N, E, S, W. In each of them -1 means not known. The reader tests flatten
 * these numbers through fields(), so one comparison covers all four and a failure shows them
 * together.
 */
#include "model/Contract.h"

#include <QtTest>

using namespace qv;

// Lets a Contract be a column of the writers table. The macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(qv::Contract)

namespace {
// value, color, doubling, declarer in one comparable text.
QString fields(const Contract& c) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(c.value())
        .arg(c.color())
        .arg(c.contreSurcontre())
        .arg(c.declarant());
}
} // namespace

class TestContract : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // value color doubling declarer, declarer 2 passed in
        QTest::newRow("4S") << "4S"
                            << "3 3 0 2";
        QTest::newRow("3NX doubled") << "3NX"
                                     << "2 4 1 2";
        // A third letter other than X is ignored and the contract counts as undoubled.
        QTest::newRow("3N and another letter") << "3NA"
                                               << "2 4 0 2";
        QTest::newRow("2HX1") << "2HX1"
                              << "1 2 1 2";
        QTest::newRow("6CX2") << "6CX2"
                              << "5 0 2 2";
        QTest::newRow("3NXX redoubled") << "3NXX"
                                        << "2 4 2 2";
        QTest::newRow("4 characters, other tail") << "3NAB"
                                                  << "2 4 0 2";
        // Five characters are too long for a doubling to be read: it becomes -1, while level and
        // strain still count. With four characters and a strange tail it is 0.
        QTest::newRow("5 characters") << "3NX1X"
                                      << "2 4 -1 2";
        // Passed out keeps the declarer passed in, so a pass from this reader can carry a seat.
        QTest::newRow("passed out") << "PA"
                                    << "7 5 0 2";
        QTest::newRow("unknown letters") << "ZZ"
                                         << "-1 -1 0 2";
        // Below two characters nothing is read and the declarer passed in is dropped as well,
        // unlike the ZZ row, which keeps it.
        QTest::newRow("one character") << "4"
                                       << "-1 -1 -1 -1";
        QTest::newRow("empty") << ""
                               << "-1 -1 -1 -1";
    }
    void serverText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The declarer is not part of this text, so a fixed 2 is passed in to show whether it is
        // kept.
        QCOMPARE(fields(Contract::fromContract(text, 2)), expected);
    }

    void webText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Here the seat comes from the text, after the dash: W gives declarer 3.
        QTest::newRow("4SX1-W") << "4SX1-W"
                                << "3 3 1 3";
        QTest::newRow("3NX2-E") << "3NX2-E"
                                << "2 4 2 1";
        QTest::newRow("4S-W undoubled") << "4S-W"
                                        << "3 3 0 3";
        QTest::newRow("2H- no declarer") << "2H-"
                                         << "1 2 0 -1";
        QTest::newRow("lower-case seat") << "5D-s"
                                         << "4 1 0 -1";
        // An N with more letters behind it still counts as the seat N, declarer 0.
        QTest::newRow("seat word") << "1C-North"
                                   << "0 0 0 0";
        // With this reader a passed-out text gives the empty contract, whereas fromContract turns
        // "PA" into value 7 and color 5.
        QTest::newRow("PA-N is empty") << "PA-N"
                                       << "-1 -1 -1 -1";
        QTest::newRow("X1 call is empty") << "X1-N"
                                          << "-1 -1 -1 -1";
        QTest::newRow("no dash") << "6N"
                                 << "5 4 0 -1";
        // Empty text leaves the doubling at 0 here, but at -1 in fromContract.
        QTest::newRow("empty") << ""
                               << "-1 -1 0 -1";
    }
    void webText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fields(Contract::fromWebContract(text)), expected);
    }

    void validity() {
        QVERIFY(!Contract().isValid());
        QVERIFY(!Contract::fromWebContract(QStringLiteral("PA-N")).isValid());
        // One known part is enough, so a valid contract may still hold value -1.
        QVERIFY(Contract::fromContract(QStringLiteral("ZS"), 0).isValid()); // strain read, level not
        QVERIFY(Contract(7, 5, 0, -1).isPass());
        QVERIFY(!Contract(2, 4, 0, 1).isPass());
    }

    void writers_data() {
        QTest::addColumn<Contract>("contract");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("serverWithPlayer");
        QTest::addColumn<QString>("pbn");
        QTest::addColumn<QString>("shortText");
        // Required tricks are value plus 7, here 2 + 7 = 9. The short form has its own strain
        // letters: SA for no trump, T for clubs, P for spades and C for hearts, so "2C" below is
        // two hearts.
        QTest::newRow("3NT doubled by East") << Contract(2, 4, 1, 1) << qint64(9) << "3NX1"
                                             << "3NX1-E"
                                             << "3NTX"
                                             << "3SAX";
        QTest::newRow("6C") << Contract(5, 0, 0, 0) << qint64(12) << "6C"
                            << "6C-N"
                            << "6C"
                            << "6T";
        QTest::newRow("7S redoubled") << Contract(6, 3, 2, 3) << qint64(13) << "7SX2"
                                      << "7SX2-W"
                                      << "7SXX"
                                      << "7PXX";
        // With declarer -1 the dash is left out together with the seat.
        QTest::newRow("2H no declarer") << Contract(1, 2, 0, -1) << qint64(8) << "2H"
                                        << "2H"
                                        << "2H"
                                        << "2C";
        QTest::newRow("4D") << Contract(3, 1, 0, 2) << qint64(10) << "4D"
                            << "4D-S"
                            << "4D"
                            << "4D";
        // A special case: value 7 would give 14 tricks by the rule, but a passed-out deal requires
        // 0.
        QTest::newRow("passed out") << Contract(7, 5, 0, -1) << qint64(0) << "PA"
                                    << "PA"
                                    << "Pass"
                                    << "";
        // The trick rule still applies to an empty contract, -1 + 7 = 6, so 6 does not mean that a
        // contract was bid.
        QTest::newRow("empty contract") << Contract() << qint64(6) << ""
                                        << ""
                                        << ""
                                        << "";
    }
    void writers() {
        QFETCH(Contract, contract);
        QFETCH(qint64, tricks);
        QCOMPARE(contract.requiredTrickNumber(), tricks);
        QFETCH(QString, server);
        QCOMPARE(contract.toServerString(), server);
        QFETCH(QString, serverWithPlayer);
        QCOMPARE(contract.toServerStringWithPlayer(), serverWithPlayer);
        QFETCH(QString, pbn);
        QCOMPARE(contract.toPBN(), pbn);
        QFETCH(QString, shortText);
        QCOMPARE(contract.toShortString(), shortText);
    }

    // What the server sends at the end of the auction reads back to the same text.
    void webRoundTrip() {
        // The four texts cover all four seats and the undoubled, doubled and redoubled forms.
        for (const char* t : {"1C-N", "3NX1-E", "7SX2-W", "4H-S"}) {
            const QString text = QString::fromLatin1(t);
            QCOMPARE(Contract::fromWebContract(text).toServerStringWithPlayer(), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
