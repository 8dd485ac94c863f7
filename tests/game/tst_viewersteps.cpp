#include "game/AuctionOverviewLayout.h"
#include "game/BidAdvisorRules.h"
#include "game/TricksViewerRows.h"
#include "game/ViewerSteps.h"
#include "platform/Localization.h"

#include <QJsonObject>
#include <QtTest>

using namespace qv;

namespace {

// A finished deal with n cards played round the table from West's lead, and a winner letter per
// complete trick when winners is given.
DealPtr playedDeal(qint64 n, const QString& winners = {}) {
    auto deal = std::make_shared<Deal>();
    QList<CardPtr> cards;
    // Card i gets player (3 + i) % 4, so cards 0 to 3 come from West, North, East, South, and West
    // leads every trick whatever the winner letters say. The pair i / 4, i % 4 differs for each i
    // up to 51, so no card occurs twice in a full deal.
    for (qint64 i = 0; i < n; ++i)
        cards << std::make_shared<Card>(i / 4, i % 4, (3 + i) % 4);
    deal->setPlayedCards(cards);
    // Without winners the deal's own value stays untouched, which is the case rowSlots uses to
    // check that no slot is framed.
    if (!winners.isEmpty())
        deal->setTricksWinner(winners);
    return deal;
}

// The row tests pass 77 as the player looking on, and that ID sits South here; it has to match for
// South to be at the bottom of an uninverted row.
TablePtr southTable() {
    const auto seat = [](qint64 id) { return QJsonObject{{"playerID", id}, {"type", 0}}; };
    return Table::fromDictionary({{"tableID", 1},
                                  {"playerNorth", seat(-2)},
                                  {"playerEast", seat(-3)},
                                  {"playerSouth", seat(77)},
                                  {"playerWest", seat(-4)}});
}

} // namespace

class TestViewerSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before the other slots. The language is shared state, and claimRowAndScroll
    // compares one text with an English literal, so it would depend on the machine's language
    // without this.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    // A claim adds one step after the tricks, and an unfinished trick counts as a step: 30 cards
    // make 7 full tricks and one of 2 cards, so 8 steps, and the claim is step 9. A claimStep of
    // -1 stands for no claim, as no step has that number.
    void stepTable_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<qint32>("total");
        QTest::addColumn<qint32>("claimStep");
        QTest::addColumn<qint32>("lastTrickCards");
        // QtTest checks each value against its column's type at run time, so the qint64 values
        // need their cast while plain int literals fit the qint32 columns.
        QTest::newRow("52, no claim") << qint64(52) << false << 13 << -1 << 4;
        QTest::newRow("28 + claim") << qint64(28) << true << 8 << 8 << 4;
        QTest::newRow("30 + claim") << qint64(30) << true << 9 << 9 << 2;
        QTest::newRow("0 + claim") << qint64(0) << true << 1 << 1 << 0;
    }
    void stepTable() {
        QFETCH(qint64, played);
        QFETCH(bool, claimed);
        QFETCH(qint32, total);
        QFETCH(qint32, claimStep);
        QFETCH(qint32, lastTrickCards);
        ViewerSteps steps(played, claimed);
        QCOMPARE(steps.total(), total);
        // Stays 0 when no trick is ever stepped through, which is what the row with no cards and a
        // claim expects.
        qint32 cardsOfLastTrick = 0;
        // Forward to the end, each step once its animations are over.
        for (int guard = 0; guard < 20; ++guard) {
            // The guard of 20 exceeds the longest case of 13 steps, so a counter that never
            // reaches its end fails the comparisons below instead of looping for ever.
            const ViewerSteps::Step s = steps.next();
            if (s.move == ViewerSteps::Move::None)
                break;
            QCOMPARE(s.to, s.from + 1);
            QCOMPARE(s.move == ViewerSteps::Move::Claim, s.to == claimStep);
            if (s.move == ViewerSteps::Move::Trick) {
                // Steps count from 1 and cards from 0: step 8 of the 30-card deal starts at card 4
                // * 8 - 4 = 28. Its last card is 29, so the trick holds 29 - 28 + 1 = 2 cards.
                QCOMPARE(s.firstCard, 4 * qint64(s.to) - 4);
                QCOMPARE(s.scrollIndex, qint64(s.to) - 1);
                cardsOfLastTrick = qint32(s.lastCard - s.firstCard + 1);
            } else {
                // The claim scrolls to total, one beyond the last row's index, whereas a trick
                // scrolls to its own row, to - 1.
                QCOMPARE(s.scrollIndex, qint64(total));
            }
            steps.finished();
        }
        QCOMPARE(steps.step(), total);
        QCOMPARE(cardsOfLastTrick, lastTrickCards);
        QVERIFY(!steps.nextVisible());
        QVERIFY(steps.backVisible()); // never left without a way back
        // And back to the auction.
        for (int guard = 0; guard < 20 && steps.step() > 0; ++guard) {
            const ViewerSteps::Step s = steps.previous();
            QVERIFY(s.move != ViewerSteps::Move::None);
            // With no cards played the claim is step 1, and going back from it lands on the
            // auction at once. That move counts as BackToAuction, hence the condition on s.to.
            if (s.from == claimStep && s.to > 0)
                QCOMPARE(s.move, ViewerSteps::Move::BackFromClaim);
            QCOMPARE(s.move == ViewerSteps::Move::BackToAuction, s.to == 0);
            // The same formula covers the return to the auction, where to is 0 and the index
            // becomes -1, meaning no row.
            QCOMPARE(s.scrollIndex, qint64(s.to) - 1);
            steps.finished();
        }
        QCOMPARE(steps.step(), 0);
        QVERIFY(!steps.backVisible());
        QVERIFY(steps.nextVisible());
        QCOMPARE(steps.previous().move, ViewerSteps::Move::None);
    }

    // A second click while a step runs starts nothing, either way.
    void oneStepAtATime() {
        ViewerSteps steps(52, false);
        QCOMPARE(steps.next().move, ViewerSteps::Move::Trick);
        QVERIFY(!steps.enabled());
        QCOMPARE(steps.next().move, ViewerSteps::Move::None);
        QCOMPARE(steps.previous().move, ViewerSteps::Move::None);
        // The step number changes as soon as the move starts, not when finished() is called; the
        // two refused calls in between leave it at 1.
        QCOMPARE(steps.step(), 1);
        steps.finished();
        QVERIFY(steps.backVisible());
        QVERIFY(steps.nextVisible());
        QCOMPARE(steps.next().to, 2);
    }

    // A trick count of -1 means all the remaining tricks and names the claiming side; any other
    // count names the single player with the numbers.
    void claimMessage_data() {
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<QString>("message");
        const QString by = L(QStringLiteral("trick claimed by")) + u' ';
        QTest::newRow("all, South") << qint64(-1) << qint64(2) << by + L(QStringLiteral("North/South"));
        QTest::newRow("all, West") << qint64(-1) << qint64(3) << by + L(QStringLiteral("East/West"));
        QTest::newRow("counted") << qint64(4) << qint64(1)
                                 << Localization::format(L(QStringLiteral("playerhasclaimedtricks2")),
                                                         {L(QStringLiteral("East")), 4, 6});
    }
    void claimMessage() {
        QFETCH(qint64, tricks);
        QFETCH(qint64, claimer);
        QFETCH(QString, message);
        QCOMPARE(ViewerSteps::claimMessage(tricks, claimer, 6), message);
        // A leftover percent sign would mean a placeholder that was not filled in.
        QVERIFY(!message.contains(QStringLiteral("%")));
    }

    void trickRows_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("cardsInLastRow");
        QTest::newRow("0 + claim") << qint64(0) << true << qint64(1) << 0;
        QTest::newRow("52") << qint64(52) << false << qint64(13) << 4;
        // 50 cards give 12 full rows and a 13th with cards 48 and 49, so the row count rounds up.
        QTest::newRow("50") << qint64(50) << false << qint64(13) << 2;
    }
    void trickRows() {
        QFETCH(qint64, played);
        QFETCH(bool, claimed);
        QFETCH(qint64, rows);
        QFETCH(int, cardsInLastRow);
        const DealPtr deal = playedDeal(played);
        const qint64 n = TricksViewerRows::numRows(played);
        QCOMPARE(TricksViewerRows::rowCount(n, claimed), rows);
        // With no cards there is only the claim row, and n - 1 would ask for trick -1.
        if (n == 0)
            return;
        const auto last = TricksViewerRows::row(*deal, *southTable(), 77, false, n - 1);
        int filled = 0;
        for (const auto& slot : last)
            filled += slot.card ? 1 : 0;
        QCOMPARE(filled, cardsInLastRow);
    }

    // Slots by screen position, the lead marked, the winner framed, tags in playing order.
    void rowSlots() {
        // The letters give trick 0 to North and trick 1 to South, so the winner is at the top in
        // both checks below: North as usual, South once the table is inverted.
        const DealPtr deal = playedDeal(8, QStringLiteral("NS"));
        const TablePtr table = southTable();
        const auto first = TricksViewerRows::row(*deal, *table, 77, false, 0);
        // West leads: left slot; North top; East right; South bottom.
        QVERIFY(first[3].lead);
        QCOMPARE(first[3].card->player(), 3);
        QCOMPARE(first[0].card->player(), 0);
        // Tags count from 0 in playing order: South plays fourth after West's lead, so its tag is
        // 3.
        QCOMPARE(first[2].tag, 3);
        QVERIFY(first[0].winner);
        QVERIFY(!first[1].winner && !first[2].winner && !first[3].winner);
        QVERIFY(!first[0].lead && !first[1].lead && !first[2].lead);
        // With the inversion South sits on top.
        const auto inverted = TricksViewerRows::row(*deal, *table, 77, true, 1);
        QCOMPARE(inverted[0].card->player(), 2);
        QVERIFY(inverted[0].winner);
        // No winner letters: nothing framed.
        for (const auto& slot : TricksViewerRows::row(*playedDeal(4), *table, 77, false, 0))
            QVERIFY(!slot.winner);
    }

    void claimRowAndScroll() {
        const QString by = L(QStringLiteral("trick claimed by")) + u' ';
        QCOMPARE(TricksViewerRows::claimText(0), by + L(QStringLiteral("North/South")));
        QCOMPARE(TricksViewerRows::claimText(2), by + L(QStringLiteral("North/South")));
        QCOMPARE(TricksViewerRows::claimText(3), by + L(QStringLiteral("East/West")));
        // A count of 0 is a real count and gets the counted wording; leaving the argument out
        // gives the side-only text above.
        QCOMPARE(TricksViewerRows::claimText(1, 0), QStringLiteral("Tricks claimed by East/West: 0"));
        QCOMPARE(TricksViewerRows::scrollRow(-1, 14), -1);
        // An index past the end is held at the last row, 14 - 1 = 13. Below, an empty list gives
        // -1 rather than row 0, which would not exist.
        QCOMPARE(TricksViewerRows::scrollRow(20, 14), 13);
        QCOMPARE(TricksViewerRows::scrollRow(5, 14), 5);
        QCOMPARE(TricksViewerRows::scrollRow(0, 0), -1);
    }

    void arrows() {
        const std::array<QRectF, 4> slots{QRectF(100, 60, 30, 45), QRectF(150, 30, 45, 30),
                                          QRectF(100, 5, 30, 45), QRectF(40, 30, 45, 30)};
        // The y axis grows upwards here, so a slot's top is y plus height, not QRectF::top(): slot
        // 0 has its top at 60 + 45 = 105, and 105 - 25 gives 80. Slots 1 and 3 are placed from the
        // centre of the 240 by 110 area, (120, 55).
        const auto origins = TricksViewerRows::arrowOrigins(QSizeF(240, 110), slots);
        QCOMPARE(origins[0], QPointF(75, 80));    // left - 25, top - 25
        QCOMPARE(origins[1], QPointF(101, 82.5)); // 120 + 30 - 49, 55 + 22.5 + 5
        QCOMPARE(origins[2], QPointF(135, 10));   // right + 5, bottom + 5
        QCOMPARE(origins[3], QPointF(119, 12.5)); // 120 - 30 + 29, 55 - 22.5 - 20
        QCOMPARE(TricksViewerRows::triangle(0, {20, 20}), QPolygonF({{0, 0}, {20, 10}, {0, 20}}));
        QCOMPARE(TricksViewerRows::triangle(3, {20, 20}), QPolygonF({{0, 0}, {10, 20}, {20, 0}}));
        QVERIFY(TricksViewerRows::triangle(4, {20, 20}).isEmpty());
    }

    // The keys the cache and the server see: short in the viewer, long with seats while playing.
    void auctionKeys_data() {
        // An index of kNotFound marks a bid still in the bidding box. It is not among the played
        // bids, so it is added to the end of the key.
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("shortFormat");
        QTest::addColumn<QString>("key");
        QTest::newRow("viewer, played") << true << qint64(1) << true << "1CPA";
        QTest::newRow("playing, played") << false << qint64(1) << false << "1CN-PAE";
        QTest::newRow("playing, box bid") << false << BidAdvisorRules::kNotFound << false << "1CN-PAE-PAS";
    }
    void auctionKeys() {
        QFETCH(bool, viewer);
        QFETCH(qint64, index);
        QFETCH(bool, shortFormat);
        QFETCH(QString, key);
        Deal deal;
        deal.setPlayedBids({std::make_shared<QVBid>(0, 0, 0, false),
                            std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, 1, false)});
        // The box bid carries player -1, so the S in its expected key cannot come from the bid
        // itself.
        const QVBid bid = index == BidAdvisorRules::kNotFound
                              ? QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false)
                              : *deal.playedBids().at(index);
        QCOMPARE(BidAdvisorRules::auctionText(deal, bid, index, viewer, 2, shortFormat), key);
    }

    void playButton() {
        QVERIFY(BidAdvisorRules::playButtonVisible(BidAdvisorRules::kNotFound, false));
        QVERIFY(!BidAdvisorRules::playButtonVisible(BidAdvisorRules::kNotFound, true));
        QVERIFY(!BidAdvisorRules::playButtonVisible(3, false));
        const QString title = BidAdvisorRules::buttonTitle(QVBid(2, 2, -1, false));
        QVERIFY2(title.contains(QStringLiteral("3\u2665\uFE0E")), qPrintable(title));
        QCOMPARE(title,
                 Localization::format(L(QStringLiteral("confirmBid")), {QStringLiteral("3\u2665\uFE0E")}));
        QCOMPARE(BidAdvisorRules::buttonTitle(QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false)),
                 L(QStringLiteral("pass")));
        QVERIFY(BidAdvisorRules::buttonTitle(QVBid(0, 4, -1, false)).contains(L(QStringLiteral("SA"))));
    }

    void titles() {
        const auto played = BidAdvisorRules::title(false, 2, 1, QStringLiteral("en"));
        QCOMPARE(played.title, L(QStringLiteral("meaning")));
        QVERIFY(played.player.contains(L(QStringLiteral("East"))));
        QCOMPARE(played.fontSize, 14);
        QCOMPARE(played.playerLeading, std::optional<int>(5));
        const auto box = BidAdvisorRules::title(true, BidAdvisorRules::kNotFound, 2, QStringLiteral("en"));
        QCOMPARE(box.title, L(QStringLiteral("Alert")));
        QVERIFY(box.player.isEmpty());
        QCOMPARE(box.fontSize, 16);
        // Turkish: the bidder first, the player label empty, its space kept.
        const auto turkish = BidAdvisorRules::title(false, 2, 1, QStringLiteral("tr"));
        // Only the language argument is Turkish; the expected words still come from the shared
        // language, English, so this checks their order and not their translation.
        QVERIFY(turkish.title.endsWith(L(QStringLiteral("meaning"))));
        QVERIFY(turkish.title.startsWith(
            Localization::format(L(QStringLiteral("byPlayer")), {L(QStringLiteral("East"))})));
        QVERIFY(turkish.player.isEmpty());
        QVERIFY(!turkish.playerLeading);
    }

    // Server texts never become markup.
    void explanationEscapes() {
        const auto info = RegletteInfo::fromDictionary(
            {{"numPointsText", "12-14 <b>"}, {"forcing", "Forcing"}, {"text", "<img src=x>\nsecond"}});
        const QString html = BidAdvisorRules::explanationHtml(info);
        QVERIFY(html.contains(QStringLiteral("12-14 &lt;b&gt;")));
        // The line break has to be added after escaping; the other way round, the <br> would
        // itself be escaped and shown as text.
        QVERIFY(html.contains(QStringLiteral("&lt;img src=x&gt;<br>second")));
        QVERIFY(!html.contains(QStringLiteral("<img")));
    }

    // The first row's calls stay below the column letters whatever the bid size; large calls keep
    // their usual place a quarter call lower than the square's edge.
    void overviewFirstRow_data() {
        QTest::addColumn<float>("size");
        QTest::addColumn<bool>("usual");
        QTest::newRow("small window") << 22.0f << false;
        QTest::newRow("medium") << 30.0f << false;
        QTest::newRow("large") << 44.0f << true;
        QTest::newRow("largest") << 60.0f << true;
    }
    void overviewFirstRow() {
        QFETCH(float, size);
        QFETCH(bool, usual);
        const QList<QVBidPtr> calls{std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, 0, false)};
        const auto l = AuctionOverviewLayout::make({800, 600}, 450, size, calls);
        const qreal callTop = l.bids.at(0).y() + size / 2;
        // Half the height of a bold letter of size 20 and a few pixels: y grows upwards.
        QVERIFY2(callTop <= l.lettersY - 10,
                 qPrintable(QStringLiteral("%1 / %2").arg(callTop).arg(l.lettersY)));
        if (usual)
            QCOMPARE(float(l.bids.at(0).y()), float(l.square.bottom()) - 1.25f * size);
    }

    void overviewRows() {
        QList<QVBidPtr> calls;
        // The calls go round from South, (2 + i) % 4. 28 of them fill 7 rows at the full step of
        // 32, and the 29th opens an eighth row, which brings the step down to 26.
        for (int i = 0; i < 29; ++i)
            calls << std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, (2 + i) % 4, false);
        const auto many = AuctionOverviewLayout::make({800, 600}, 450, 36, calls);
        QCOMPARE(many.rowStep, 26.0f);
        const auto few = AuctionOverviewLayout::make({800, 600}, 450, 36, calls.mid(0, 28));
        QCOMPARE(few.rowStep, 32.0f);
        // South opens in the leftmost column; the fifth call starts the next row there.
        QCOMPARE(float(few.bids.at(0).x()), few.x0);
        QCOMPARE(few.bids.at(4).x(), few.bids.at(0).x());
        QCOMPARE(few.bids.at(4).y(), few.bids.at(0).y() - 32);
        // East opening sits in the last column.
        const auto east = AuctionOverviewLayout::make({800, 600}, 450, 36, calls.mid(3, 2));
        // Call 3 belongs to East, three columns right of South, and the call after it is South's
        // and wraps to the first column.
        QCOMPARE(float(east.bids.at(0).x()), east.x0 + 3 * east.step);
        QCOMPARE(float(east.bids.at(1).x()), east.x0);
    }
};

// The guiless main creates no GUI application, which is enough for the plain value types used
// here, such as points and polygons.
QTEST_GUILESS_MAIN(TestViewerSteps)
#include "tst_viewersteps.moc"
