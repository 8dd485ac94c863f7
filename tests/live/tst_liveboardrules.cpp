/*
 * Checks the live board's rules as plain calculations of texts, seats, rectangles and addresses.
 * Where a slot has a partner ending in _data, that partner runs first and lists rows, and Qt Test
 * then calls the slot once per row, QFETCH reading the columns by name. Deals for the trick texts
 * come from the fixture's JSON and are played forward card by card, so they pass through the deal
 * class's own play and trick steps. The language is set before the first test because the expected
 * captions are English.
 */
#include "LiveFixture.h"

#include "live/LiveBoardRules.h"
#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"

#include <QtTest>

#include <limits>

using namespace qv;
using namespace qv::test;

namespace {

// The fixture's deal (North clubs, East diamonds, South hearts, West spades) with a contract and
// the first `cards` cards of the play, East leading; `winners` one letter per completed trick.
QVTVDealPtr dealWith(const std::optional<Contract>& contract, int cards, const QString& winners = {}) {
    QVTVDealPtr deal = QVTVDeal::fromDictionary(dealValue(1));
    deal->setContract(contract);
    // Read in step with kSeats, so cards may run from 0 to 8. The order is East, South, West,
    // North, and each plays from the one suit it holds.
    static const char* const kPlay[] = {"2D", "2H", "2S", "2C", "3D", "3H", "3S", "3C"};
    static const qint64 kSeats[] = {1, 2, 3, 0, 1, 2, 3, 0};
    for (int i = 0; i < cards; ++i) {
        deal->playCard(Card::fromQVTVString(QLatin1String(kPlay[i]), kSeats[i]));
        // Four cards close a trick: 3 cards leave it open, 4 give one completed trick, 8 give two.
        if (deal->currentTrick().size() == 4)
            deal->endTrick();
    }
    // The winners are given, not worked out from the cards, so a row may hand North a trick that
    // East led and no one could follow.
    deal->setTricksWinner(winners);
    return deal;
}

QVTVScorePtr score(qint64 points, qint64 tricks) {
    auto s = std::make_shared<QVTVScore>();
    s->setScore(points);
    s->setNbTricks(tricks);
    return s;
}

} // namespace

// The live board's rules without widgets: markers, sizes, places, texts and the video address.
class TestLiveBoardRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void displaySettings_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("cards");
        QTest::newRow("cards") << QVariant(QStringLiteral("cards")) << true;
        QTest::newRow("diagram") << QVariant(QStringLiteral("diagram")) << false;
        // The stored text is compared exactly, so a capital letter is enough to miss.
        QTest::newRow("capital C") << QVariant(QStringLiteral("Cards")) << false;
        // The setting is a text; the number 1 does not select the cards, though playedCardFrames
        // reaches that layout by casting 1 to the enum.
        QTest::newRow("a number") << QVariant(1) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void displaySettings() {
        QFETCH(QVariant, stored);
        QFETCH(bool, cards);
        QCOMPARE(LiveBoardRules::displayType(stored) == QVXTVLiveDisplayType::cards, cards);
        QCOMPARE(LiveBoardRules::displayPlayedCards(QVariant()), false);
        QCOMPARE(LiveBoardRules::displayPlayedCards(QVariant(true)), true);
    }

    void markerColours_data() {
        QTest::addColumn<std::optional<QString>>("letter");
        QTest::addColumn<QString>("red");
        QTest::newRow("all") << std::optional<QString>("A") << "NESW";
        QTest::newRow("north-south") << std::optional<QString>("N") << "N S ";
        QTest::newRow("east-west") << std::optional<QString>("E") << " E W";
        QTest::newRow("none") << std::optional<QString>("L") << "    ";
        // An unknown letter and a missing one colour nobody, just as L does.
        QTest::newRow("another letter") << std::optional<QString>("Z") << "    ";
        QTest::newRow("no letter") << std::optional<QString>() << "    ";
    }
    void markerColours() {
        QFETCH(std::optional<QString>, letter);
        QFETCH(QString, red);
        const std::array<bool, 4> seats = LiveBoardRules::vulnerableSeats(letter);
        QString got;
        for (int i = 0; i < 4; ++i)
            got += seats[size_t(i)] ? QString("NESW").at(i) : QChar(' ');
        QCOMPARE(got, red);
    }

    // The first number is the text's width on one line, the size is what it takes after wrapping.
    // 84 against 84 means nothing broke, so the text's own height of 18 is not used; 170 against
    // 110 means a break, and the measured 38 counts.
    void backToLiveHeight() {
        // Fits on one line at the button's width: the usual 31.
        QCOMPARE(LiveBoardRules::backToLiveHeight(84, QSizeF(84, 18)), 31.0);
        // Wraps: as high as the wrapped text.
        QCOMPARE(LiveBoardRules::backToLiveHeight(170, QSizeF(110, 38)), 38.0);
    }

    void centreAndHands() {
        const QSizeF board(1000, 600);
        QCOMPARE(LiveBoardRules::centerSide(board, QVXTVLiveDisplayType::diagram), 180.0);
        QCOMPARE(LiveBoardRules::centerSide(board, QVXTVLiveDisplayType::cards), 190.0);
        // Diagrams: squares of the centre's side, 10 from it.
        const QRectF centre(410, 210, 180, 180);
        const QSizeF own(300, 90);
        // Worked from the centre at 410,210: North's top is 210 - 10 - 180 = 20 and East's left is
        // 410 + 180 + 10 = 600. The hand's own size of 300 x 90 plays no part.
        const std::array<QRectF, 4> diagram{QRectF(410, 20, 180, 180), QRectF(600, 210, 180, 180),
                                            QRectF(410, 400, 180, 180), QRectF(220, 210, 180, 180)};
        // Fans: their own size, 10 from the board's edge.
        const std::array<QRectF, 4> cards{QRectF(350, 10, 300, 90), QRectF(690, 255, 300, 90),
                                          QRectF(350, 500, 300, 90), QRectF(10, 255, 300, 90)};
        // The seat doubles as the array index, 0 to 3 for North, East, South, West. For the fans
        // East's left is 1000 - 10 - 300 = 690 and its top (600 - 90) / 2 = 255, without use of
        // the centre.
        for (qint64 seat = 0; seat < 4; ++seat) {
            QCOMPARE(LiveBoardRules::handFrame(seat, QVXTVLiveDisplayType::diagram, board, centre, own),
                     diagram[size_t(seat)]);
            QCOMPARE(LiveBoardRules::handFrame(seat, QVXTVLiveDisplayType::cards, board, centre, own),
                     cards[size_t(seat)]);
        }
    }

    void playedCardFrames_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QRectF>("frame");
        // Centre 200 wide in the middle of a 600 x 400 board: small symbols 80 x 48 around the centre's
        // middle (North above it, y down), big ones 100 x 155.66 meeting at the board's middle.
        const double h = 100 * 1.5566037735849056;
        // The centre's middle is 300,200. North's symbol has its own middle 53 above that and
        // East's 60 to the right, so East and West end flush with the centre's sides at 400 and
        // 200.
        QTest::newRow("diagram N") << 0 << qint64(0) << QRectF(260, 123, 80, 48);
        QTest::newRow("diagram E") << 0 << qint64(1) << QRectF(320, 176, 80, 48);
        QTest::newRow("diagram S") << 0 << qint64(2) << QRectF(260, 229, 80, 48);
        QTest::newRow("diagram W") << 0 << qint64(3) << QRectF(200, 176, 80, 48);
        // A seat outside 0 to 3 still gets the symbol's size, but at the origin.
        QTest::newRow("diagram other seat") << 0 << qint64(4) << QRectF(0, 0, 80, 48);
        // North's card ends at the board's middle and is 155.66 high, so it starts at y 44.34,
        // well above the centre's top at 100.
        QTest::newRow("cards N") << 1 << qint64(0) << QRectF(250, 200 - h, 100, h);
        QTest::newRow("cards E") << 1 << qint64(1) << QRectF(300, 200 - h / 2, 100, h);
        QTest::newRow("cards S") << 1 << qint64(2) << QRectF(250, 200, 100, h);
        QTest::newRow("cards W") << 1 << qint64(3) << QRectF(200, 200 - h / 2, 100, h);
    }
    void playedCardFrames() {
        QFETCH(int, type);
        QFETCH(qint64, seat);
        QFETCH(QRectF, frame);
        const QRectF got = LiveBoardRules::playedCardFrame(seat, QVXTVLiveDisplayType(type), QSizeF(600, 400),
                                                           QRectF(200, 100, 200, 200));
        QVERIFY2(
            std::abs(got.x() - frame.x()) < 1e-6 && std::abs(got.y() - frame.y()) < 1e-6 &&
                std::abs(got.width() - frame.width()) < 1e-6 &&
                std::abs(got.height() - frame.height()) < 1e-6,
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }

    void teamScore_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole part, grouped") << 1234.7 << formatGroupedInteger(1234);
        QTest::newRow("below zero") << -1.0 << "-";
        // A signed 64-bit integer ends near 9.22e18, so 1e19 has no valid conversion and must be
        // caught before a cast.
        QTest::newRow("beyond a count") << 1e19 << "-";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "-";
        // NaN fails every ordered comparison, so tests for too small and too large both let it
        // through; the range check has to ask for a valid value instead.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "-";
    }
    void teamScore() {
        QFETCH(double, total);
        QFETCH(QString, text);
        QCOMPARE(LiveBoardRules::teamScore(total), text);
    }

    void tricks_data() {
        QTest::addColumn<QVTVDealPtr>("deal");
        QTest::addColumn<QString>("counts");
        const QString dashes = QStringLiteral("NS: -\nEW: -");
        QTest::newRow("no deal") << QVTVDealPtr() << dashes;
        // One trick is complete, but without a contract there is no declarer to count for.
        QTest::newRow("no contract") << dealWith(std::nullopt, 4, "N") << dashes;
        // The contract is there but no trick is complete, and that too shows dashes instead of
        // zeros.
        QTest::newRow("three cards") << dealWith(Contract(3, 4, 0, 0), 3) << dashes;
        // North declares: North-South's count is the declarer's.
        QTest::newRow("declarer N") << dealWith(Contract(3, 4, 0, 0), 4, "N") << "NS: 1\nEW: 0";
        // East declares: the North-South line shows the defence.
        QTest::newRow("declarer E") << dealWith(Contract(3, 4, 0, 1), 8, "NE") << "NS: 1\nEW: 1";
        // The last argument of Contract is the declarer's seat, 1 for East. Both winner letters
        // are North's, so the declaring side has none of the two tricks.
        QTest::newRow("declarer E, defence ahead")
            << dealWith(Contract(3, 4, 0, 1), 8, "NN") << "NS: 2\nEW: 0";
    }
    void tricks() {
        QFETCH(QVTVDealPtr, deal);
        QFETCH(QString, counts);
        const LiveBoardRules::TricksText text = LiveBoardRules::tricksText(deal.get());
        QCOMPARE(text.caption, QStringLiteral("Tricks:"));
        QCOMPARE(text.counts, counts);
    }

    void otherTable_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<bool>("withDeal");
        QTest::addColumn<LiveOtherTableResult>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        // Levels count from 0: Contract(3, 3, 0, 0) reads 4S-N in the rows below, four spades by
        // North.
        const Contract fourSpades(3, 3, 0, 0);
        const QList<QVBidPtr> bids{QVBid::fromServerBid("1SN"), QVBid::fromServerBid("PAE")};
        // With one table there is no other, so even a full result gives an empty title and line.
        QTest::newRow("one table") << 1 << true << LiveOtherTableResult{score(620, 10), bids, fourSpades}
                                   << ""
                                   << "";
        QTest::newRow("no deal") << 2 << false << LiveOtherTableResult{} << "Other table"
                                 << "-";
        QTest::newRow("not started") << 2 << true << LiveOtherTableResult{} << "Other table"
                                     << "Unplayed";
        QTest::newRow("bidding") << 2 << true << LiveOtherTableResult{nullptr, bids, std::nullopt}
                                 << "Other table"
                                 << "Ongoing";
        QTest::newRow("playing") << 2 << true << LiveOtherTableResult{nullptr, bids, fourSpades}
                                 << "Other table"
                                 << "[4S-N]  Ongoing";
        // The tricks text and the grouping come from shared helpers, so this row fixes the order
        // and the gaps, not their wording.
        QTest::newRow("scored") << 2 << true << LiveOtherTableResult{score(1430, 12), bids, fourSpades}
                                << "Other table"
                                << "[4S-N]  " + BridgeHelper::GetStringForNbLev(12, fourSpades) + "  " +
                                       formatGroupedInteger(1430);
        // A negative score keeps its sign here, unlike a team total, which turns into a dash.
        QTest::newRow("scored, contract unknown")
            << 2 << true << LiveOtherTableResult{score(-50, 9), {}, std::nullopt} << "Other table"
            << "-50";
    }
    void otherTable() {
        QFETCH(int, tables);
        QFETCH(bool, withDeal);
        QFETCH(LiveOtherTableResult, result);
        QFETCH(QString, title);
        QFETCH(QString, line);
        const QVTVDealPtr deal = withDeal ? dealWith(std::nullopt, 0) : nullptr;
        const LiveBoardRules::OtherTableText text =
            LiveBoardRules::otherTableText(tables, deal.get(), result);
        QCOMPARE(text.title, title);
        QCOMPARE(LiveBoardRules::describe(text.pieces), line);
        // The two-space gaps carry no attributes; everything else is bold.
        for (const LiveBoardRules::Piece& piece : text.pieces)
            if (piece.kind == LiveBoardRules::Piece::Kind::plain)
                QVERIFY(piece.text == QLatin1String("  ") || piece.text == QLatin1String("-"));
    }

    void videoAddress() {
        const std::optional<QUrl> url = LiveBoardRules::videoAddress("http://127.0.0.1:9/embed/", "a_B-9");
        // QVERIFY leaves the test on failure, so the optional holds a value when it is
        // dereferenced below.
        QVERIFY(url);
        QCOMPARE(url->toString(),
                 QStringLiteral("http://127.0.0.1:9/embed/a_B-9?autoplay=1&controls=2&showinfo=0&fs=0&"
                                "modestbranding=1&rel=0"));
        QCOMPARE(url->query().count(QLatin1Char('&')), 5);
        // The ids are valid in both calls, so it is the scheme that is refused.
        QVERIFY(!LiveBoardRules::videoAddress("ftp://127.0.0.1/embed/", "abc"));
        QVERIFY(!LiveBoardRules::videoAddress("javascript:alert(1)//", "abc"));
    }

    void refusedVideoIDs_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        // Slash, question mark, ampersand and hash have a meaning of their own in an address, so
        // such an id would alter the path, the query or the fragment instead of naming a video.
        QTest::newRow("slash") << "../admin";
        QTest::newRow("question mark") << "abc?autoplay=0";
        QTest::newRow("ampersand") << "abc&x=1";
        QTest::newRow("hash") << "abc#t";
        QTest::newRow("space") << "a b";
        QTest::newRow("percent") << "a%2Fb";
        // é is a letter to Unicode, so the check must name ASCII ranges rather than ask for
        // letters.
        QTest::newRow("not ASCII") << QStringLiteral("vidé");
    }
    void refusedVideoIDs() {
        QFETCH(QString, id);
        QVERIFY(!LiveBoardRules::isValidVideoID(id));
        // The address builder refuses by itself and does not rely on its caller having asked
        // isValidVideoID first.
        QVERIFY(!LiveBoardRules::videoAddress("http://127.0.0.1:9/embed/", id));
    }
};

QTEST_GUILESS_MAIN(TestLiveBoardRules)
#include "tst_liveboardrules.moc"
