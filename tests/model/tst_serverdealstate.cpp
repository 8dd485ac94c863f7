/*
 * Checks how ServerDealState::fromDictionary() turns a JSON answer into a deal: full input, absent
 * or null values, wrong types, and the enciphered distribution. The tests either encipher a known
 * deal with the shared key or read an enciphered one from a data file, then expect the plain text
 * back. The last test raises the log level and captures standard output to show that this plain
 * text stays out of the log; cleanup() lowers the level again.
 */
#include "StdoutCapture.h"

#include "model/Crypto.h"
#include "model/ServerDealState.h"
#include "platform/Config.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {
// The plain text expected after deciphering, shared by the three tests that decipher successfully.
// The log test also searches the output for it.
const QString kStateDistribution = QStringLiteral("WSENWSENWSENWSENWSENWSENWSENWSENWSENWSENWSENWSENWSEN");

} // namespace

class TestServerDealState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }
    // Only distributionNeverLogged() raises the level. Lowering it here also works when that test
    // stops at a failed check.
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    void defaults() {
        // A key with a JSON null must behave like a missing key, so both dictionaries go through
        // the same checks.
        for (const QJsonObject& d : {QJsonObject(), QJsonObject{{"index", QJsonValue::Null},
                                                                {"dealer", QJsonValue::Null},
                                                                {"currentPlayer", QJsonValue::Null},
                                                                {"distribution", QJsonValue::Null},
                                                                {"bidList", QJsonValue::Null},
                                                                {"result", QJsonValue::Null}}}) {
            const ServerDealState s = ServerDealState::fromDictionary(d);
            QCOMPARE(s.index(), -1);
            // An unknown seat letter is a space, but an unknown current player is "?".
            // letterAndConventionFields() shows that a space is kept when it is really sent.
            QCOMPARE(s.dealer(), QChar(u' '));
            QCOMPARE(s.vulnerability(), QChar(u' '));
            QCOMPARE(s.declarant(), QChar(u' '));
            QCOMPARE(s.currentPlayer(), QChar(u'?'));
            // Missing texts are empty optionals and not empty strings, because an empty string can
            // be a real value, as tricksWinner in fullDeal() is.
            QVERIFY(!s.distribution() && !s.playedBids() && !s.playedCards() && !s.tricksWinner());
            QVERIFY(!s.contract() && !s.dealID() && !s.conventionValue() && !s.cardsConventionValue());
            QCOMPARE(s.step(), 0);
            QCOMPARE(s.conventionProfil(), 0);
            QCOMPARE(s.cardsConventionProfil(), 0);
            QCOMPARE(s.engineVersion(), 0);
            QCOMPARE(s.score(), 0);
            QCOMPARE(s.nbTricks(), 0);
            QCOMPARE(s.result(), 0.0);
        }
    }

    void fullDeal() {
        // Enciphering can fail and returns an optional, so it is verified before *hex is used in
        // the dictionary.
        const auto hex = Crypto::cryptData(kStateDistribution, Config::sharedCipherKey());
        QVERIFY(hex);
        const QJsonObject d{{"index", 4},
                            {"dealIDstr", "1234-5"},
                            {"dealer", "South"},
                            {"vulnerability", "E"},
                            {"declarer", "W"},
                            {"bidList", "1HN-PAE-2HS-PAW-PAN-PAE"},
                            {"playList", "AS-2SW-!S3"},
                            {"tricksWinner", ""},
                            {"contract", "2H"},
                            {"distribution", *hex},
                            {"step", 17},
                            {"currentPlayer", "N"},
                            {"conventionProfil", 2},
                            {"conventionValue", "0110"},
                            {"cardsConventionProfil", 3},
                            {"cardsConventionValue", "21"},
                            {"engineVersion", 560},
                            {"score", -110},
                            {"nbTricks", 7},
                            {"result", 62.5}};
        const ServerDealState s = ServerDealState::fromDictionary(d);
        // Several accessors are named differently from their JSON keys: dealIDstr feeds dealID(),
        // declarer feeds declarant(), bidList feeds playedBids() and playList feeds playedCards().
        // Renaming on one side must leave the other alone.
        QCOMPARE(s.index(), 4);
        QCOMPARE(s.dealID(), std::optional<QString>(QStringLiteral("1234-5")));
        // Only the first character of a seat text is kept, so "South" is read as S, just like the
        // one-letter "E" and "W".
        QCOMPARE(s.dealer(), QChar(u'S'));
        QCOMPARE(s.vulnerability(), QChar(u'E'));
        QCOMPARE(s.declarant(), QChar(u'W'));
        QCOMPARE(s.playedBids(), std::optional<QString>(QStringLiteral("1HN-PAE-2HS-PAW-PAN-PAE")));
        QCOMPARE(s.playedCards(), std::optional<QString>(QStringLiteral("AS-2SW-!S3")));
        QCOMPARE(s.tricksWinner(), std::optional<QString>(QString(""))); // empty texts are kept
        QCOMPARE(s.contract(), std::optional<QString>(QStringLiteral("2H")));
        // The dictionary held the enciphered hex; the getter gives the deciphered text, so callers
        // never deal with the key.
        QCOMPARE(s.distribution(), std::optional<QString>(kStateDistribution));
        QCOMPARE(s.step(), 17);
        QCOMPARE(s.currentPlayer(), QChar(u'N'));
        QCOMPARE(s.conventionProfil(), 2);
        QCOMPARE(s.conventionValue(), std::optional<QString>(QStringLiteral("0110")));
        QCOMPARE(s.cardsConventionProfil(), 3);
        QCOMPARE(s.cardsConventionValue(), std::optional<QString>(QStringLiteral("21")));
        QCOMPARE(s.engineVersion(), 560);
        // Scores can be negative, so 0 and below are ordinary values here and not marks of a
        // missing score.
        QCOMPARE(s.score(), -110);
        QCOMPARE(s.nbTricks(), 7);
        QCOMPARE(s.result(), 62.5);
    }

    // The fixture value made by the openssl command line deciphers too.
    void fixtureDistribution() {
        // QV_TEST_DATA_DIR is joined to the file name as adjacent string literals, so the build
        // has to define it as a quoted string.
        QFile file(QStringLiteral(QV_TEST_DATA_DIR "/cipher_vectors.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString hex;
        for (const QJsonValue& v :
             QJsonDocument::fromJson(file.readAll())[QStringLiteral("vectors")].toArray())
            if (v[QStringLiteral("name")].toString() == QLatin1String("distribution"))
                hex = v[QStringLiteral("hex")].toString();
        // Without this check a renamed or missing vector would show up only as a puzzling failure
        // to decipher.
        QVERIFY(!hex.isEmpty());
        // The hex digits are turned to upper case, so the reader has to accept that form as well.
        const auto s = ServerDealState::fromDictionary({{"distribution", hex.toUpper()}});
        QCOMPARE(s.distribution(), std::optional<QString>(kStateDistribution));
    }

    void letterAndConventionFields() {
        // An empty text has no first letter and falls back to the same defaults as a missing key.
        auto s = ServerDealState::fromDictionary({{"currentPlayer", ""}, {"dealer", ""}});
        QCOMPARE(s.currentPlayer(), QChar(u'?'));
        QCOMPARE(s.dealer(), QChar(u' '));
        s = ServerDealState::fromDictionary({{"currentPlayer", " "}});
        QCOMPARE(s.currentPlayer(), QChar(u' '));
        // For the two convention values an empty text means none, in contrast to tricksWinner,
        // where fullDeal() expects the empty text to survive.
        s = ServerDealState::fromDictionary({{"conventionValue", ""}, {"cardsConventionValue", ""}});
        QVERIFY(!s.conventionValue() && !s.cardsConventionValue());
        // The two values are judged separately: an empty one does not discard the other.
        s = ServerDealState::fromDictionary({{"conventionValue", ""}, {"cardsConventionValue", "3"}});
        QVERIFY(!s.conventionValue());
        QCOMPARE(s.cardsConventionValue(), std::optional<QString>(QStringLiteral("3")));
    }

    void malformedValues() {
        // Nearly every value has the wrong JSON type. Numbers written as text are still read, so
        // "7" gives 7 and "55.5" gives 55.5, but a number is not turned into text: contract 42
        // gives none. What cannot be read falls back to the default of its field, and the other
        // fields are unaffected.
        const QJsonObject d{
            {"index", "7"},          {"dealer", 2},   {"contract", 42},   {"bidList", QJsonArray{"1C"}},
            {"step", QJsonObject()}, {"score", 12.9}, {"result", "55.5"}, {"currentPlayer", true},
            {"distribution", "zz"}};
        const ServerDealState s = ServerDealState::fromDictionary(d);
        QCOMPARE(s.index(), 7);
        QCOMPARE(s.dealer(), QChar(u' '));
        QVERIFY(!s.contract());
        QVERIFY(!s.playedBids());
        QCOMPARE(s.step(), 0);
        // The fraction is cut and not rounded: 12.9 gives 12.
        QCOMPARE(s.score(), 12);
        QCOMPARE(s.result(), 55.5);
        QCOMPARE(s.currentPlayer(), QChar(u'?'));
        // "zz" is not hex, so there is nothing to decipher and the distribution is left without a
        // value.
        QVERIFY(!s.distribution());
        QVERIFY(!ServerDealState::fromDictionary({{"distribution", 12}}).distribution());
    }

    // The distribution shows every hidden hand: it never reaches the log, not even at full level.
    void distributionNeverLogged() {
        const auto hex = Crypto::cryptData(kStateDistribution, Config::sharedCipherKey());
        QVERIFY(hex);
        QVLog::setLogLevelWithLevel(7);
        // Declared outside the lambda so that the state read during the capture can still be
        // examined afterwards.
        ServerDealState s;
        const QByteArray out = test::captureStdout([&] {
            s = ServerDealState::fromDictionary({{"distribution", *hex}});
        });
        // Proves that the deal really was deciphered during the capture. Had that failed, its
        // absence from the log would mean nothing.
        QCOMPARE(s.distribution(), std::optional<QString>(kStateDistribution));
        // Likewise, an empty capture would pass the next check without proving anything, so some
        // output is required.
        QVERIFY(!out.isEmpty());
        QVERIFY2(!out.contains(kStateDistribution.toLatin1()), out.constData());
        // description() may end up in a log as well, so it must leave out the deal, yet the next
        // line expects it to name the field.
        QVERIFY(!s.description().contains(kStateDistribution));
        QVERIFY(s.description().startsWith(QStringLiteral("distribution:")));
    }
};

QTEST_GUILESS_MAIN(TestServerDealState)
#include "tst_serverdealstate.moc"
