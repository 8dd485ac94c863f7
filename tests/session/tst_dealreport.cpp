/*
 * Tests how a deal report becomes a JSON body and a page address and reaches the shell, and which
 * link data DeepLinkGate lets through. report() builds the one sample whose numbers the body
 * checks rely on. The trick, address and link checks are table-driven: a function ending in _data
 * supplies the rows, and the function it is named after runs once for each row.
 */
#include "ManualClock.h"
#include "SessionExtrasFixture.h"

#include "session/DealReport.h"
#include "session/DeepLinkGate.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::RecordingShell;
using qv::test::ScriptedAnswer;

namespace {

// Builds a new report on each call, so a test may change its copy. The two free convention fields
// are left unset, which json() needs for its null checks.
DealReport report() {
    DealReport r;
    r.deal = std::make_shared<Deal>();
    r.deal->setIndex(3);
    r.deal->setDealID(QStringLiteral("D-3"));
    r.deal->setContract(Contract::fromContract(QStringLiteral("4S"), 0));
    r.tournament = Tournament::tournamentWithDictionary(QJsonObject{{"tourIDstr", "T-9"}, {"categoryID", 8}});
    r.table = Table::tableWithDictionary(
        QJsonObject{{"playerSouth", QJsonObject{{"playerID", 555}, {"pseudo", "me"}}}});
    r.rankingType = 2;
    r.conventionProfile = 14;
    r.conventionCardsProfile = 2;
    // One short of the ten tricks that 4S needs, which is where the "-1" in json() comes from.
    r.nbTricks = 9;
    r.engineVersion = 41;
    r.authorID = 555;
    return r;
}

} // namespace

class TestDealReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }

    void nbTrick_data() {
        QTest::addColumn<QString>("contract");
        // The rows have to cast their numbers to qint64, because the value's type must match the
        // column's exactly.
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<QString>("text");
        // A contract needs six tricks plus its level, and the text is the difference. 4S needs 10,
        // so 10 tricks give "=" and 11 give "+1". 3N needs 9, so 7 give "-2". 7C needs 13, so 6
        // give "-7".
        QTest::newRow("made exactly") << "4S" << qint64(10) << "=";
        QTest::newRow("one over") << "4S" << qint64(11) << "+1";
        QTest::newRow("two down") << "3N" << qint64(7) << "-2";
        QTest::newRow("seven down") << "7C" << qint64(6) << "-7";
    }

    void nbTrick() {
        QFETCH(QString, contract);
        QFETCH(qint64, tricks);
        QFETCH(QString, text);
        QCOMPARE(DealReport::frenchStringForNbLev(tricks, Contract::fromContract(contract, 2)), text);
    }

    // Every key with its type; missing free conventions are real JSON nulls.
    void json() {
        DealReport r = report();
        // Parsed back so that the order of the keys does not matter. Comparing with QJsonValue
        // also checks the type: a text "555" would not equal the number 555.
        const QJsonObject o = QJsonDocument::fromJson(r.postData()).object();
        QCOMPARE(o.value("origin"), QJsonValue("TESSEL"));
        QCOMPARE(o.value("pbn").toString(), r.deal->toPBNWithRankingType(2, r.table));
        QCOMPARE(o.value("authorId"), QJsonValue(555));
        QCOMPARE(o.value("engineVersion"), QJsonValue(41));
        const QJsonObject player = o.value("player").toObject();
        QCOMPARE(player.value("playerId"), QJsonValue(555));
        QCOMPARE(player.value("playerProfile"), QJsonValue(14));
        // True just for a null that is present. A missing key reads as undefined, for which
        // isNull() is false.
        QVERIFY(player.value("playerConventions").isNull());
        QCOMPARE(player.value("playerCardsProfile"), QJsonValue(2));
        QVERIFY(player.value("playerCardsConventions").isNull());
        const QJsonObject deal = o.value("deal").toObject();
        QCOMPARE(deal.value("tournamentCategory"), QJsonValue(8));
        QCOMPARE(deal.value("tournamentIdstr"), QJsonValue("T-9"));
        QCOMPARE(deal.value("dealIndex"), QJsonValue(3));
        QCOMPARE(deal.value("dealIdstr"), QJsonValue("D-3"));
        QCOMPARE(deal.value("nbTrick"), QJsonValue("-1"));
        QVERIFY(r.postData().contains("\"playerConventions\":null"));

        // Once set, the free conventions replace the nulls. They are sent as text, which keeps
        // their leading zeros.
        r.conventionFreeProfile = QStringLiteral("0110");
        r.conventionCardsFreeProfile = QStringLiteral("012");
        const QJsonObject withFree =
            QJsonDocument::fromJson(r.postData()).object().value("player").toObject();
        QCOMPARE(withFree.value("playerConventions"), QJsonValue("0110"));
        QCOMPARE(withFree.value("playerCardsConventions"), QJsonValue("012"));
    }

    // The page goes to the shell with the body; its time stamp counts from 2001.
    void openPage() {
        // The first number is the start of 2001 in UTC, in milliseconds. The extra 1,500 ms become
        // "1.500000" in the address. The clock has to be in place before open() takes the time.
        qv::test::ManualClock clock(QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 1'500, Qt::UTC));
        RecordingShell shell;
        QVERIFY(report().open(QStringLiteral("game.example.org"), &shell));
        QCOMPARE(shell.reportURL.toString(),
                 QStringLiteral("https://game.example.org/dealsReporting/?ts=1.500000"));
        // Stops here if no body was given, before it is dereferenced below.
        QVERIFY(shell.reportBody);
        // A second report yields the same bytes, so the body must not depend on when it is built.
        QCOMPARE(*shell.reportBody, report().postData());
    }

    // Plain http only for the local server; any other host is reached over https.
    void pageScheme_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("scheme");
        // Both conditions hold here, an http protocol and a local host, so the scheme stays http.
        // The port in the host does not spoil the match.
        QTest::newRow("loopback over http") << "http://"
                                            << "127.0.0.1:4711"
                                            << "http";
        QTest::newRow("localhost over http") << "http://"
                                             << "localhost:4711"
                                             << "http";
        // The requested http is raised to https because the host is not local.
        QTest::newRow("other host over http") << "http://"
                                              << "game.example.org"
                                              << "https";
        // A local host does not lower the scheme when https was asked for.
        QTest::newRow("loopback over https") << "https://"
                                             << "127.0.0.1:4711"
                                             << "https";
    }
    void pageScheme() {
        QFETCH(QString, protocol);
        QFETCH(QString, host);
        QFETCH(QString, scheme);
        const QUrl url =
            DealReport::pageURL(host, QDateTime::fromMSecsSinceEpoch(978'307'200'000, Qt::UTC), protocol);
        QCOMPARE(url.scheme(), scheme);
        QCOMPARE(url.path(), QStringLiteral("/dealsReporting/"));
        QCOMPARE(url.query(), QStringLiteral("ts=0.000000"));
    }

    void deepLinkGate_data() {
        // Says whether there is an object at all, since an empty object and no object are
        // different inputs. Without it the data column is ignored.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("sent");
        QTest::newRow("clicked") << true << QJsonObject{{"+clicked_branch_link", true}, {"~channel", "mail"}}
                                 << true;
        QTest::newRow("not clicked") << true << QJsonObject{{"+clicked_branch_link", false}} << false;
        QTest::newRow("no flag") << true << QJsonObject{{"~channel", "mail"}} << false;
        // The flag has to be a JSON boolean: the text "true" does not count as a click.
        QTest::newRow("flag as text") << true << QJsonObject{{"+clicked_branch_link", "true"}} << false;
        QTest::newRow("no data") << false << QJsonObject{} << false;
    }

    void deepLinkGate() {
        QFETCH(bool, present);
        QFETCH(QJsonObject, data);
        QFETCH(bool, sent);
        const auto text = DeepLinkGate::payload(present ? std::optional<QJsonObject>(data) : std::nullopt);
        QCOMPARE(bool(text), sent);
        // The whole object is passed on unchanged, extra keys such as "~channel" included.
        // Comparing parsed objects leaves the text's layout free.
        if (text)
            QCOMPARE(QJsonDocument::fromJson(text->toUtf8()).object(), data);
    }
};

QTEST_GUILESS_MAIN(TestDealReport)
#include "tst_dealreport.moc"
