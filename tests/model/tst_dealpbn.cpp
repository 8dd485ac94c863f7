/*
 * Checks that a Deal can be written as PBN text and read back without loss, and that the reader
 * copes with loosely written files. The golden tests build a deal from a server state, compare its
 * text with a stored file, then read that file and compare the two deals field by field. The
 * reader tests write a small board into a temporary directory and look at what Deal::fromPBNAtPath
 * makes of it. Language and clock are process-wide and are fixed before the first test, because
 * the text contains the date.
 */
#include "model/Deal.h"
#include "model/Table.h"
#include "platform/Clock.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {
// Card of block b (clubs, diamonds, hearts, spades), rank r belongs to "WSEN"[(13b + r) % 4].
const QString kPbnDistribution = QStringLiteral("WSEN").repeated(13);

// Bids and cards are lists joined by "-", each item a two-character call or card followed by the
// letter of its seat: 1SN is one spade by North, ACW the ace of clubs by West. Cards must agree
// with kPbnDistribution, where rank 0 is the two: 5C is block 0, rank 3, so index 3 gives North;
// 3S is block 3, rank 1, so index 40, and 40 % 4 = 0 gives West.
ServerDealState pbnState(QChar dealer, QChar vulnerability, const QString& bids, const QString& cards,
                         const QString& contract = QString(), QChar declarer = u' ') {
    ServerDealState s;
    s.setDealer(dealer);
    s.setVulnerability(vulnerability);
    s.setDistribution(kPbnDistribution);
    s.setPlayedBids(bids);
    s.setPlayedCards(cards);
    // A space means no seat. The player to act is not handed over, so the deal has to work it out
    // from bids and cards.
    s.setCurrentPlayer(u' ');
    s.setDeclarant(declarer);
    if (!contract.isEmpty())
        s.setContract(contract);
    return s;
}

TablePtr seatedTable() {
    auto table = std::make_shared<Table>(5);
    const char* const pseudos[4] = {"nora", "eric", "sam", "wendy"};
    for (qint64 seat = 0; seat < 4; ++seat)
        table->getPlayer(seat)->setPseudo(QString::fromLatin1(pseudos[seat]));
    return table;
}

// Plays the deal out, every seat playing its first legal card.
void playOut(Deal& deal) {
    for (int n = deal.playedCardNumber(); n < 52; ++n) {
        // Asked anew on each turn: the winner of a trick leads the next one, so the seat cannot be
        // counted on from n.
        const qint64 seat = deal.currentPlayer();
        const HandPtr hand = deal.playerCards(seat);
        QVERIFY(hand);
        bool played = false;
        for (const CardPtr& card : hand->cards())
            if (deal.colorCanBePlayed(card->color(), seat)) {
                // Leave the loop right after the play: the turn has passed on, and the hand being
                // walked may have changed.
                played = deal.cardPlayedWithValue(card->value(), card->color(), seat);
                break;
            }
        QVERIFY(played);
    }
}

// Gives an empty string when the file cannot be opened, so a missing golden file shows up as a
// difference. Without QIODevice::Text, line ends are compared as they are stored.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestDealPBN : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        // The Date tag is taken from this clock, so a fixed day keeps the golden files valid
        // whenever the tests run.
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)); });
    }
    void cleanupTestCase() {
        Clock::resetSource();
        QLocale::setDefault(QLocale::c());
    }

    void goldenFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<ServerDealState>("source");

        QTest::newRow("auction under way") << "auction.pbn" << false << qint64(1) << true
                                           << pbnState(u'N', u'N', QStringLiteral("1SN-PAE"), {});
        // South declares because he named hearts first, at 1H, before North raised. West, on his
        // left, leads the ace of clubs, wins the trick over 5C, 4C and 3C and leads 3S. North has
        // followed with 2S, so East is to play, with six cards on record.
        QTest::newRow("trick under way")
            << "playing.pbn" << false << qint64(2) << true
            << pbnState(u'E', u'L', QStringLiteral("PAE-1HS-PAW-2HN-PAE-4HS-PAW-PAN-PAE"),
                        QStringLiteral("ACW-5CN-4CE-3CS-3SW-2SN"), QStringLiteral("4H"), u'S');
        // North bids 3N, but South named no-trump first and declares. X1 is the double. No cards
        // are given, so playOut has to play all 52.
        QTest::newRow("played out") << "finished.pbn" << true << qint64(0) << false
                                    << pbnState(u'S', u'E', QStringLiteral("1NS-PAW-3NN-X1E-PAS-PAW-PAN"), {},
                                                QStringLiteral("3NX1"), u'S');
    }

    void goldenFiles() {
        QFETCH(QString, file);
        QFETCH(bool, finish);
        QFETCH(qint64, rankingType);
        QFETCH(bool, withTable);
        QFETCH(ServerDealState, source);
        const DealPtr deal = Deal::fromServerDealState(source, false);
        if (finish)
            playOut(*deal);
        const QString text = deal->toPBNWithRankingType(rankingType, withTable ? seatedTable() : nullptr);

        const QString path = QStringLiteral(QV_TEST_DATA_DIR "/pbn/") + file;
        const QString golden = readFile(path);
        if (text != golden) {
            QFile actual(QDir::temp().filePath(file));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(text.toUtf8());
            QFAIL(qPrintable(QStringLiteral("differs from %1; written to %2").arg(path, actual.fileName())));
        }
        // An empty line ends a PBN game: there is none before the last tag.
        QVERIFY(!text.contains(QLatin1String("\n\n")));

        // Reading the file back gives the same deal.
        const DealPtr read = Deal::fromPBNAtPath(path);
        // Text and golden file are equal by this point, so reading the file reads exactly what
        // deal wrote.
        QCOMPARE(read->dealer(), deal->dealer());
        QCOMPARE(read->vulnerability(), deal->vulnerability());
        QCOMPARE(read->distribution(), std::optional<QString>(kPbnDistribution));
        QCOMPARE(read->bidSequence(false), deal->bidSequence(false));
        QCOMPARE(read->contract().has_value(), deal->contract().has_value());
        if (deal->contract())
            QCOMPARE(read->contract()->toServerStringWithPlayer(),
                     deal->contract()->toServerStringWithPlayer());
        QCOMPARE(read->gameAsString(), deal->gameAsString());
        QCOMPARE(read->currentPlayer(), deal->currentPlayer());
        QCOMPARE(read->toPBNWithRankingType(rankingType, withTable ? seatedTable() : nullptr), text);
    }

    void dateIgnoresTheUserLocale() {
        // Persian has its own digits, so a date formatted through the default locale would not
        // give 2024.03.05.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        const QString text = Deal().toPBNWithRankingType(1, nullptr);
        // Restored before the check, because a failing QVERIFY2 returns at once and would leave
        // the Persian locale to later tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(text.contains(QLatin1String("[Date \"2024.03.05\"]\n")), qPrintable(text));
    }

    // In these rows ranking type 2 gives IMP, while 1, 3 and -1 give MP. A vulnerability letter
    // without a meaning gives an empty value.
    void scoringAndVulnerability_data() {
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<QString>("vulnerability");
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QString>("pbnVulnerability");
        QTest::newRow("match points, all") << qint64(1) << "A"
                                           << "MP"
                                           << "All";
        QTest::newRow("IMP, none") << qint64(2) << "L"
                                   << "IMP"
                                   << "None";
        QTest::newRow("other, east-west") << qint64(3) << "E"
                                          << "MP"
                                          << "EW";
        QTest::newRow("unknown letter") << qint64(-1) << " "
                                        << "MP"
                                        << "";
    }

    void scoringAndVulnerability() {
        QFETCH(qint64, rankingType);
        QFETCH(QString, vulnerability);
        QFETCH(QString, scoring);
        QFETCH(QString, pbnVulnerability);
        Deal deal;
        deal.setVulnerability(vulnerability.at(0));
        QCOMPARE(deal.getPBNVulnerability(), pbnVulnerability);
        const QString text = deal.toPBNWithRankingType(rankingType, nullptr);
        // Scoring is the last tag when there are no bids, and no line end follows its bracket.
        QVERIFY(text.endsWith(QStringLiteral("[Scoring \"") + scoring + QStringLiteral("\"]")));
        QVERIFY(!text.contains(QLatin1String("[Auction")));
        QVERIFY(!text.contains(QLatin1String("[Declarer")));
    }

    void commentsAndAllPass_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("vulnerability");
        QTest::addColumn<QString>("bids");
        QTest::addColumn<QString>("contract");

        // A line that holds nothing but a comment must not count as an empty line, which would end
        // the game. The calls go round from North: 1S, Pass by East, 2S by South, then three
        // passes; North declares as the first to name spades. Braces inside a quoted value are
        // plain text.
        QTest::newRow("comment lines before and inside the auction")
            << QByteArray("; made by hand\n"
                          "{ a comment alone on its line }\n"
                          "[Dealer \"N\"]\n"
                          "[Vulnerable \"Both\"]\n"
                          "[Auction \"N\"]\n"
                          "1S Pass\n"
                          "{ North thinks }\n"
                          "; and says\n"
                          "2S Pass ; the rest of a line\n"
                          "Pass Pass\n"
                          "[Event \"{kept} in quotes\"]\n")
            << "A"
            << "1SN-PAE-2SS-PAW-PAN-PAE"
            << "2S-N";
        // The empty line is part of the comment, so the game goes on and South's Pass is still
        // read.
        QTest::newRow("a comment over several lines") << QByteArray("[Dealer \"E\"]\n"
                                                                    "[Vulnerable \"love\"]\n"
                                                                    "[Auction \"E\"]\n"
                                                                    "1H {a\n\nlong\n} Pass\n"
                                                                    "Pass Pass\n")
                                                      << "L"
                                                      << "1HE-PAS-PAW-PAN"
                                                      << "1H-E";
        // AP adds passes until the auction is over: three after a bid, here by South, West and
        // North. The 2S behind it is ignored.
        QTest::newRow("AP after a bid") << QByteArray("[Dealer \"E\"]\n[Auction \"E\"]\n1H AP\n2S\n") << " "
                                        << "1HE-PAS-PAW-PAN"
                                        << "1H-E";
        // With no bid made it takes four passes in all, so AP adds two here and four in the next
        // row.
        QTest::newRow("AP after two passes") << QByteArray("[Auction \"E\"]\nPass Pass AP\n") << " "
                                             << "PAE-PAS-PAW-PAN"
                                             << "";
        QTest::newRow("AP alone") << QByteArray("[Auction \"S\"]\nAP\n") << " "
                                  << "PAS-PAW-PAN-PAE"
                                  << "";
        // The passes lie beyond the end of the game, so the auction stays open and there is no
        // contract.
        QTest::newRow("an empty line still ends the game")
            << QByteArray("[Auction \"N\"]\n1C\n\nPass Pass Pass\n") << " "
            << "1CN"
            << "";
    }

    void commentsAndAllPass() {
        QFETCH(QByteArray, text);
        QFETCH(QString, vulnerability);
        QFETCH(QString, bids);
        QFETCH(QString, contract);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("board.pbn"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const DealPtr deal = Deal::fromPBNAtPath(path);
        QCOMPARE(QString(deal->vulnerability()), vulnerability);
        QCOMPARE(deal->bidSequence(false), bids);
        // Three dashes mean four calls. Each auction of that length in the rows ends in three
        // passes, so counting is enough; a row with a longer, open auction would need another test
        // here.
        QCOMPARE(deal->bidsFinished(), bids.count(u'-') >= 3);
        QCOMPARE(deal->is4Pass(), bids.startsWith(QLatin1String("PA")) && deal->bidsFinished());
        QCOMPARE(deal->contract() && !deal->is4Pass() ? deal->contract()->toServerStringWithPlayer()
                                                      : QString(),
                 contract);
    }

    // Which lines count as tags: spaces (ASCII white space only) around the parts, a name of letters,
    // digits and "_", a value in quotes, nothing after the bracket but a comment.
    void tagLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("vulnerability");
        QTest::newRow("plain") << QStringLiteral("[Vulnerable \"NS\"]") << "N";
        QTest::newRow("spaces and tabs") << QStringLiteral(" [ Vulnerable\t \"NS\"\t] ") << "N";
        QTest::newRow("either case") << QStringLiteral("[vulnerable \"ns\"]") << "N";
        QTest::newRow("comment after") << QStringLiteral("[Vulnerable \"NS\"] ; by hand") << "N";
        QTest::newRow("comment inside") << QStringLiteral("[Vulnerable {was EW} \"NS\"]") << "N";
        QTest::newRow("semicolon quoted") << QStringLiteral("[Vulnerable \"N;S\"]") << " ";
        QTest::newRow("no space before the value") << QStringLiteral("[Vulnerable\"NS\"]") << " ";
        QTest::newRow("no-break space") << QStringLiteral("[Vulnerable\u00A0\"NS\"]") << " ";
        QTest::newRow("text after") << QStringLiteral("[Vulnerable \"NS\"] x") << " ";
        QTest::newRow("two brackets") << QStringLiteral("[Vulnerable \"NS\"]]") << " ";
        QTest::newRow("no bracket") << QStringLiteral("[Vulnerable \"NS\"") << " ";
        QTest::newRow("three quotes") << QStringLiteral("[Vulnerable \"NS\"\"]") << " ";
        QTest::newRow("letter not a word character") << QStringLiteral("[Vuln\u00E9rable \"NS\"]") << " ";
    }

    void tagLines() {
        QFETCH(QString, line);
        QFETCH(QString, vulnerability);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("board.pbn"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line that is no tag belongs to the section of the tag before it.
        file.write("[Dealer \"S\"]\n" + line.toUtf8() + "\n[Auction \"S\"]\nPass\n");
        file.close();
        const DealPtr deal = Deal::fromPBNAtPath(path);
        QCOMPARE(QString(deal->vulnerability()), vulnerability);
        // The tags around the line must be read in each row: a refused line costs no more than its
        // own tag.
        QCOMPARE(deal->dealer(), QChar(u'S'));
        QCOMPARE(deal->bidSequence(false), QStringLiteral("PAS"));
    }

    void refusedHands_data() {
        QTest::addColumn<QByteArray>("deal");
        // Hands go clockwise from the named seat, spades first in each, so North and East both
        // hold the ace of spades.
        QTest::newRow("a card held twice") << QByteArray("N:A A");
        QTest::newRow("fourteen cards") << QByteArray("N:AKQJT98765432.A - - -");
        // Four hands take the deal round to West; the fifth would add a king to North's thirteen
        // spades.
        QTest::newRow("a fifth hand back to North") << QByteArray("N:AKQJT98765432 .A - - .K");
    }

    void refusedHands() {
        QFETCH(QByteArray, deal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("board.pbn"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Dealer \"N\"]\n[Deal \"" + deal + "\"]\n");
        file.close();
        const DealPtr read = Deal::fromPBNAtPath(path);
        // One bad hand discards the whole value, including the hands before it, but not the Dealer
        // tag.
        for (qint64 seat = 0; seat < 4; ++seat)
            QVERIFY(read->playerCards(seat)->cards().isEmpty());
        QVERIFY(!read->distribution());
        QCOMPARE(read->dealer(), QChar(u'N'));
    }

    void readerTolerance() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exercise.pbn"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The % line is passed over, and the second game's dealer, North, must not replace West.
        file.write("% exported by hand\n"
                   "[Dealer \"W\"]\n"
                   "[Vulnerable \"ns\"]\n"
                   "[Deal \"W:AK.QJ.. .. .. ..\"]\n"
                   "[Auction \"W\"]\n"
                   "1NT {opening} Pass 2c! Pass\n"
                   "2d AP\n"
                   "[Solution \"\"]\n"
                   "2C Pass X XX\n"
                   "SA hq\n"
                   "\n"
                   "[Event \"next game\"]\n"
                   "[Dealer \"N\"]\n");
        file.close();
        const DealPtr deal = Deal::fromPBNAtPath(path);
        QCOMPARE(deal->dealer(), QChar(u'W'));
        QCOMPARE(deal->vulnerability(), QChar(u'N'));
        QCOMPARE(deal->playerCards(3)->description(), QStringLiteral("AS KS QH JH "));
        QVERIFY(!deal->distribution()); // not a whole deal
        // The comment and the "!" are dropped and lower case is accepted. After 2D by West, AP
        // stands for the passes of North, East and South.
        QCOMPARE(deal->bidSequence(false), QStringLiteral("1NW-PAN-2CE-PAS-2DW-PAN-PAE-PAS"));
        QCOMPARE(deal->contract()->toServerStringWithPlayer(), QStringLiteral("2D-W"));
        QCOMPARE(deal->declarant(), 3);
        // Calls and cards may be mixed: X and XX become X1 and X2, and cards written suit first,
        // SA and hq, are turned round.
        QCOMPARE(deal->solution(), std::optional<QStringList>({QStringLiteral("2C"), QStringLiteral("PA"),
                                                               QStringLiteral("X1"), QStringLiteral("X2"),
                                                               QStringLiteral("AS"), QStringLiteral("QH")}));

        // A path without a file still gives a Deal that can be used, with no dealer and no bids.
        const DealPtr missing = Deal::fromPBNAtPath(dir.filePath(QStringLiteral("none.pbn")));
        QCOMPARE(missing->dealer(), QChar(u' '));
        QVERIFY(missing->playedBids().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDealPBN)
#include "tst_dealpbn.moc"
