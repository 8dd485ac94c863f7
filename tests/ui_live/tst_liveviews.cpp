/*
 * Checks the widgets that show a live bridge deal: single card symbols, a hand as lines of text or
 * as a fan of cards, the vulnerability band and the auction grid. Most tests build a widget, feed
 * it a small made-up hand or deal, then read back texts, colours, geometry or painted pixels.
 * Hands get their seat before buildViews() and their centre view after it, and take their sizes
 * from that centre rather than from their own width. The grid reads a live deal through a wrapper,
 * so a test can change the deal and call update() to see what the grid picks up.
 */
#include "Screenshot.h"
#include "StdoutCapture.h"
#include "platform/UserDefaults.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UnderlinedLabel.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXTVVulnerabilityView.h"
#include "ui/shell/QVXBidSequenceViewController.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Cards written "AS KS TS 4S" (rank then suit); a trailing "*" marks a played card.
HandPtr handOf(const QString& cards) {
    // Splits on spaces, so double spaces do no harm, and an empty string gives an empty hand.
    // "KS*" becomes the king of spades with its played flag set.
    auto hand = std::make_shared<Hand>();
    for (QString token : cards.split(u' ', Qt::SkipEmptyParts)) {
        // Read before the star is removed: the next line strips it so that the parser gets a plain
        // two-letter card.
        const bool played = token.endsWith(u'*');
        token.remove(u'*');
        CardPtr card = Card::fromQVTVString(token, 0);
        card->setPlayed(played);
        hand->addCard(card);
    }
    return hand;
}

QString lineText(const LiveTextField* field) {
    return field->attributedText().text();
}

// The opacities of a line's pieces, in order.
QList<qreal> lineAlphas(const LiveTextField* field) {
    // One entry for each format run, not for each letter: "A K 10 4" gives four. QColor keeps
    // alpha in whole steps, so 0.25 comes back slightly off; rounding to two decimals lets the
    // lists compare equal to plain literals.
    QList<qreal> out;
    for (const QTextLayout::FormatRange& r : field->attributedText().formats())
        out << std::round(r.format.foreground().color().alphaF() * 100) / 100;
    return out;
}

// Builds one bid per entry of seats, in order. Seats run 0 north, 1 east, 2 south, 3 west, and
// only the seat differs from bid to bid, which is enough for tests of place and count.
QVTVDealPtr liveDeal(qint64 dealer, const QString& vulnerability, const QList<qint64>& seats) {
    auto deal = std::make_shared<QVTVDeal>();
    deal->setDealer(dealer);
    deal->setVulnerability(vulnerability);
    QList<QVBidPtr> bids;
    for (qint64 seat : seats)
        bids << std::make_shared<QVBid>(0, 0, seat, false);
    deal->setPlayedBids(bids);
    return deal;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared; a slot named with _data fills
// the table of rows for the slot it is named after.
class TestLiveViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Done before the first test, so that the widgets do not pick up settings stored by
        // earlier runs.
        UserDefaults::useTemporaryStore();
        // The trace lines checked here are printed only with their category on.
        QLoggingCategory::setFilterRules(QStringLiteral("quavindel.console.debug=true"));
    }

    // The font follows the width: 12 at 30 wide and 20 at 50, which is 0.4 of it, while the height
    // stays at 20.
    void smallSymbol() {
        QVXTVCardSymbol symbol;
        symbol.resize(30, 20);
        symbol.show();
        // Laid out before it has a card: nothing written.
        QVERIFY(lineText(symbol.label()).isEmpty());
        QCOMPARE(symbol.fontSize(), 12.0f);
        symbol.resize(50, 20);
        QCOMPARE(symbol.fontSize(), 20.0f);
        symbol.showCard(Card::fromQVTVString(QStringLiteral("QH"), 0));
        QVERIFY(lineText(symbol.label()).contains(u'Q'));
        // The last run of the line is the one that must be red.
        const QColor red = symbol.label()->attributedText().formats().last().format.foreground().color();
        QCOMPARE(red, QColor::fromRgbF(0.83f, 0.14f, 0.15f));
        symbol.setHighlighted(true);
        QVERIFY(symbol.highlighted());
        QImage image(symbol.size(), QImage::Format_ARGB32);
        // White first, so that a pixel the symbol leaves unpainted cannot pass for the border. The
        // one read below lies on the left edge, halfway down the height of 20.
        image.fill(Qt::white);
        symbol.render(&image);
        QCOMPARE(image.pixelColor(0, 10), QVColors::red());
    }

    void bigSymbol() {
        QVXTVCardBigSymbol symbol;
        symbol.resize(100, 200);
        symbol.showCard(Card::fromQVTVString(QStringLiteral("KD"), 0));
        // Label 45 high: the rank at 44, the ten 15 % smaller.
        QCOMPARE(symbol.topLabel()->text(), QStringLiteral("K"));
        QCOMPARE(symbol.topLabel()->font().pixelSize(), 44);
        QCOMPARE(symbol.topLabel()->palette().color(QPalette::WindowText),
                 QColor::fromRgbF(0.82f, 0.12f, 0.15f));
        symbol.show();
        // Read after show(), because Qt holds back the resize event of a hidden widget until then.
        // The expected place goes through toRect(), so the half pixel is rounded by Qt's own rule.
        QCOMPARE(symbol.topLabel()->geometry(), QRectF(-3.5, 4, 45, 45).toRect());
        symbol.showCard(Card::fromQVTVString(QStringLiteral("TS"), 0));
        QCOMPARE(symbol.bottomLabel()->text(), QStringLiteral("10"));
        // 0.85 * 44 is 37.4, so 37 pixels for the two-character "10".
        QCOMPARE(symbol.bottomLabel()->font().pixelSize(), qRound(0.85 * 44));
        QCOMPARE(symbol.bottomLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));

        // Played whatever the colour asked; unplayed back to grey.
        symbol.markPlayed(Qt::green);
        // isHidden() tells whether the overlay itself was hidden, whatever the state of its
        // parents.
        QVERIFY(!symbol.overlayView()->isHidden());
        QCOMPARE(symbol.borderColor(), QVColors::textOnBackground());
        symbol.unmarkPlayed();
        QVERIFY(symbol.overlayView()->isHidden());
        QCOMPARE(symbol.borderColor(), QVColors::averageGrey());

        // A whole mask keeps everything; a half one the top-left quarter; unmasking restores.
        symbol.setMasked(true, 1, 1);
        QCOMPARE(symbol.mask().boundingRect(), QRect(0, 0, 100, 200));
        // The two factors scale width and height from the top-left corner: 100 * 0.5 = 50 and 200
        // * 0.5 = 100. After the resize to 60 x 120 the same factors give 30 x 60.
        symbol.setMasked(true, 0.5, 0.5);
        QCOMPARE(symbol.mask().boundingRect(), QRect(0, 0, 50, 100));
        symbol.resize(60, 120); // the mask follows the size
        QCOMPARE(symbol.mask().boundingRect(), QRect(0, 0, 30, 60));
        symbol.setMasked(false, 0.5, 0.5);
        // An empty region from mask() means that no mask is set, so the whole widget shows again.
        QVERIFY(symbol.mask().isEmpty());
    }

    void diagramLines_data() {
        QTest::addColumn<bool>("displayPlayed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qreal>>("spadeAlphas");
        // Lines come as spades, hearts, clubs, diamonds. The king of spades is the one played
        // card: here it keeps its place at a quarter of the opacity, in the next row it drops out
        // of both the text and the alphas. The hand has no club, so that line stays empty.
        QTest::newRow("played dimmed")
            << true << true << QStringList{"A K 10 4", "Q", "", "3 2"} << QList<qreal>{1, 0.25, 1, 1};
        QTest::newRow("played left out")
            << false << true << QStringList{"A 10 4", "Q", "", "3 2"} << QList<qreal>{1, 1, 1};
        QTest::newRow("cards hidden") << true << false << QStringList{"", "", "", ""} << QList<qreal>{};
    }
    void diagramLines() {
        QFETCH(bool, displayPlayed);
        QFETCH(bool, visible);
        QFETCH(QStringList, lines);
        QFETCH(QList<qreal>, spadeAlphas);
        QVXTVHandDiagram diagram;
        diagram.setPlayerPosition(2);
        diagram.setDisplayPlayedCards(displayPlayed);
        diagram.buildViews();
        diagram.display(handOf(QStringLiteral("AS KS* TS 4S QH 3D 2D")), visible);
        const QStringList got{lineText(diagram.spades()), lineText(diagram.hearts()),
                              lineText(diagram.clubs()), lineText(diagram.diamonds())};
        QCOMPARE(got, lines);
        QCOMPARE(lineAlphas(diagram.spades()), spadeAlphas);
        // Hidden cards leave the lines without any format, and first() on an empty list is not
        // allowed.
        if (visible) {
            // rgb() leaves the alpha out, so only the colour itself is compared.
            QCOMPARE(diagram.hearts()->attributedText().formats().first().format.foreground().color().rgb(),
                     QVColors::red().rgb());
            QCOMPARE(diagram.spades()->attributedText().formats().first().format.foreground().color().rgb(),
                     QVColors::textOnBackground().rgb());
            // Hiding keeps the hand: showing brings the lines back.
            diagram.display(false);
            QVERIFY(lineText(diagram.spades()).isEmpty());
            diagram.display(true);
            QCOMPARE(lineText(diagram.spades()), lines.first());
        }
    }

    void diagramPlayerAndSizes() {
        // Declared before the diagram and so destroyed after it. It is shown as well, because a
        // hidden widget would not get its resize event at once.
        QWidget centre;
        centre.resize(133, 133);
        centre.show();
        QVXTVHandDiagram diagram;
        diagram.setPlayerPosition(1);
        diagram.buildViews();
        diagram.setCenterView(&centre);
        QCOMPARE(diagram.positionLabel()->text(), QStringLiteral("E"));
        QCOMPARE(diagram.fontSize(), 12.0f);
        QCOMPARE(diagram.font().pixelSize(), 16);
        // Only the centre is resized, yet the diagram changes: twice the side gives twice the font
        // size, 12 to 24. The widget's own font is 4 pixels larger each time, 16 and then 28.
        centre.resize(266, 266);
        QCOMPARE(diagram.fontSize(), 24.0f);
        QCOMPARE(diagram.font().pixelSize(), 28);

        // No player: no bar and no title.
        QVERIFY(diagram.topView()->isHidden());
        auto player = std::make_shared<QVTVPlayer>();
        player->setName(QStringLiteral("jEAN-lUC de la TOUR"));
        player->setCountryCode(QStringLiteral("FR"));
        diagram.display(player);
        QVERIFY(!diagram.topView()->isHidden());
        // Each word is put in capital-then-small form, also after a hyphen, and short words such
        // as "de" and "la" get a capital too.
        QCOMPARE(diagram.playerTitle(), QStringLiteral("Jean-Luc De La Tour"));
        QVERIFY(!diagram.playerBtn()->icon().isNull());
        player->setCountryCode(QStringLiteral("00"));
        // The player was changed in place and the diagram holds the same object, so it has to be
        // told to read it again. The code "00" has no flag and leaves the icon empty.
        diagram.refreshPlayer();
        QVERIFY(diagram.playerBtn()->icon().isNull());
        // A null player hides the bar and also clears the old name, so it cannot come back with
        // the bar.
        diagram.display(QVTVPlayerPtr());
        QVERIFY(diagram.topView()->isHidden());
        QVERIFY(diagram.playerBtn()->text().isEmpty());

        diagram.highlight(true);
        QCOMPARE(diagram.positionColor(), QVColors::orange());
        diagram.highlight(false);
        QCOMPARE(diagram.positionColor(), QVColors::mediumGrey());

        // A seat outside the four has no letter.
        QVXTVHandDiagram other;
        other.setPlayerPosition(4);
        other.buildViews();
        QVERIFY(other.positionLabel()->text().isEmpty());
    }

    // The expected width is one corner plus a step for each further card of the longest row.
    // Thirteen cards in one row give 50 + 12 * 37.5 = 500.
    void fan_data() {
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<bool>("displayPlayed");
        QTest::addColumn<QString>("contract"); // empty: none
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<double>("cardsWidth");
        QTest::addColumn<int>("rows"); // distinct tops of the views
        // Corners 50 x 81.97 (centre 250), step 37.5.
        QTest::newRow("south 13") << qint64(2) << "AS KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S" << true << ""
                                  << QList<qint64>{0} << 500.0 << 1;
        // North, like south, lays all suits in one row: 50 + 3 * 37.5 = 162.5.
        QTest::newRow("north no trumps")
            << qint64(0) << "AS KH QC JD" << true << "3N" << QList<qint64>{0, 1, 2, 3} << 162.5 << 1;
        // West has a row for each suit, with trumps (1, hearts) first. The longest row holds two
        // diamonds: 50 + 37.5 = 87.5.
        QTest::newRow("west hearts trumps")
            << qint64(3) << "AS KH QC JD TD" << true << "4H" << QList<qint64>{1, 2, 3, 0} << 87.5 << 4;
        // The only heart is played, so suit 1 loses its row and three remain. The width still has
        // room for two spades, 87.5, although the played king is not displayed.
        QTest::newRow("east played out")
            << qint64(1) << "AS KS* KH* QC JD" << false << "" << QList<qint64>{0, 3, 2} << 87.5 << 3;
    }
    void fan() {
        QFETCH(qint64, seat);
        QFETCH(QString, cards);
        QFETCH(bool, displayPlayed);
        QFETCH(QString, contract);
        QFETCH(QList<qint64>, order);
        QFETCH(double, cardsWidth);
        QFETCH(int, rows);
        QWidget centre;
        centre.resize(250, 250);
        QVXTVHandCards fan;
        fan.setPlayerPosition(seat);
        fan.setDisplayPlayedCards(displayPlayed);
        fan.buildViews();
        fan.setCenterView(&centre);
        QCOMPARE(fan.fontSize(), 20.0f);
        // A fifth of the centre's width: 250 / 5 = 50.
        QCOMPARE(fan.cardSize().width(), 50.0);
        if (!contract.isEmpty())
            fan.setContract(Contract::fromContract(contract, 0));
        fan.display(handOf(cards), true);
        // The 40 spare pixels make the alignment visible: without them, rows starting at the left
        // and rows ending at the right would be hard to tell apart.
        fan.resize(fan.sizeHint().width() + 40, fan.sizeHint().height());
        fan.show();
        QCOMPARE(fan.suitOrder(), order);
        QCOMPARE(fan.cardsWidth(), cardsWidth);
        QSet<int> tops;
        // No suit is -1, so the first card is not compared with anything, and the first card of
        // each new suit starts a fresh run.
        qint64 previousSuit = -1;
        qint64 previousRank = 99;
        for (QVXTVCardSymbolBase* view : fan.cardviews()) {
            tops << view->y();
            // A view is the whole card, twice its visible corner each way: 2 * 50 = 100 and 2 *
            // 81.97, rounded to 164. Neighbours therefore overlap.
            QCOMPARE(view->width(), 100);
            QCOMPARE(view->height(), 164);
            // Within a suit, from the ace down, left to right.
            if (view->card()->color() == previousSuit)
                QVERIFY(view->card()->value() < previousRank);
            previousSuit = view->card()->color();
            previousRank = view->card()->value();
        }
        QCOMPARE(int(tops.size()), rows);
        if (seat == 1) {
            // East's rows end at the right edge, and so does its bar.
            for (QVXTVCardSymbolBase* view : fan.cardviews())
                if (view == fan.cardviews().last())
                    QCOMPARE(view->x() + 50, fan.width());
            // QRect::right() is the last pixel inside the rectangle, one less than the edge, hence
            // the 1 added. In the loop above, 50 is the width of the corner: the rest of the last
            // card runs past the edge.
            QCOMPARE(fan.topView()->geometry().right() + 1, fan.width());
        }
    }

    // A layout pass that changes nothing keeps the card views; a new hand or centre rebuilds them.
    void fanRebuildsOnlyOnChange() {
        QWidget centre;
        centre.resize(250, 250);
        centre.show();
        QVXTVHandCards fan;
        fan.setPlayerPosition(0);
        fan.buildViews();
        fan.setCenterView(&centre);
        fan.display(handOf(QStringLiteral("AS KH* QC")), true);
        // The count so far is only a baseline: what matters is how much it grows from here.
        const int built = fan.rebuilds();
        fan.resize(400, 200);
        fan.resize(420, 210);
        QCOMPARE(fan.rebuilds(), built);
        QVERIFY(fan.cardviews().at(1)->card()->played());
        centre.resize(200, 200);
        // Exactly one more rebuild for one change of the centre, and the corner shrinks with it:
        // 200 / 5 = 40.
        QCOMPARE(fan.rebuilds(), built + 1);
        QCOMPARE(fan.cardSize().width(), 40.0);
        // Hidden cards keep their places.
        fan.display(false);
        QCOMPARE(fan.cardviews().size(), 3);
        QVERIFY(fan.cardviews().first()->isHidden());
    }

    void band() {
        QVXTVVulnerabilityView band;
        band.resize(100, 10);
        band.setColor(Qt::red);
        QImage image(band.size(), QImage::Format_ARGB32);
        // The image is wiped to white before each pass, and rendering without the window
        // background flag leaves unpainted pixels white. A white pixel thus means that the band
        // drew nothing there.
        const auto paint = [&] {
            image.fill(Qt::white);
            band.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        };
        paint();
        QCOMPARE(image.pixelColor(50, 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(1, 8), QColor(Qt::white)); // the mitred corner
        // Seats run from 0 to 3, so with 7 there is no side to draw.
        band.setPlayerPosition(7);
        paint();
        QCOMPARE(image.pixelColor(50, 2), QColor(Qt::white));
        // Back to a real seat, so that the white pixel below is due to the transparent colour
        // alone.
        band.setPlayerPosition(0);
        band.setColor(Qt::transparent);
        paint();
        QCOMPARE(image.pixelColor(50, 2), QColor(Qt::white));
    }

    void gridHeaders_data() {
        QTest::addColumn<QString>("vulnerability");
        QTest::addColumn<bool>("withTextColor");
        QTest::addColumn<QList<bool>>("red"); // columns W N E S
        // The columns start at west while seats start at north, so seat s stands in column (s + 1)
        // % 4. North and south vulnerable therefore reddens columns 1 and 3.
        QTest::newRow("north-south") << "N" << false << QList<bool>{false, true, false, true};
        QTest::newRow("all") << "A" << false << QList<bool>{true, true, true, true};
        QTest::newRow("none") << "L" << false << QList<bool>{false, false, false, false};
        // The red list may stay empty: with a text colour set, the test never reads it.
        QTest::newRow("text colour") << "A" << true << QList<bool>{};
    }
    void gridHeaders() {
        QFETCH(QString, vulnerability);
        QFETCH(bool, withTextColor);
        QFETCH(QList<bool>, red);
        QVXBidSequenceViewController grid;
        if (withTextColor)
            grid.setTextColor(QColor(Qt::white));
        // The text colour is already set at this point, and it must survive the arrival of a deal
        // whose vulnerability would otherwise colour the headers.
        grid.setQvtvDeal(std::make_shared<QVTVDealAuction>(liveDeal(1, vulnerability, {1})));
        for (int c = 0; c < 4; ++c) {
            const QColor color = grid.columnLabels()[size_t(c)]->palette().color(QPalette::WindowText);
            QCOMPARE(color, withTextColor
                                ? QColor(Qt::white)
                                : (red.at(c) ? QVColors::vulColorRed() : QVColors::vulColorGreen2()));
            // East deals: its letter, third column, is underlined.
            QCOMPARE(grid.columnLabels()[size_t(c)]->underline(), c == 2);
        }
    }

    void gridBids() {
        QVXBidSequenceViewController grid;
        // Columns 40 wide.
        grid.resize(4 * 40 + 3 * 4 + grid.verticalScroller()->sizeHint().width(), 200);
        grid.show();
        QCOMPARE(grid.columnBackgrounds()[2]->width(), 40);
        const QVTVDealPtr deal = liveDeal(0, QStringLiteral("L"), {0, 1, 2, 3, 0});
        auto source = std::make_shared<QVTVDealAuction>(deal);
        grid.setQvtvDeal(source);
        // A bid is 6 narrower than its column: 40 - 6 = 34.
        QCOMPARE(grid.bidWidths(), (QList<double>{34, 34, 34, 34, 34}));
        // North deals and starts in the second column, so the first row holds three bids and west
        // opens the next. That row lies 22.44 lower, 0.66 of the bid's width, which is why rows
        // overlap.
        QCOMPARE(grid.bidTops(), (QList<double>{3, 3, 3, 25.44, 25.44}));
        QList<BidViewX*> views = grid.bidViews();
        QCOMPARE(views.size(), 5);
        // North's opening bid in the second column; West's opens the second row.
        QCOMPARE(views.at(0)->geometry().center().x(), grid.columnBackgrounds()[1]->geometry().center().x());
        // 17 is half the bid's width of 34. QRect::center() of a column 40 wide falls on pixel 19
        // from its left, hence the 1 added.
        QCOMPARE(views.at(3)->x() + 17, grid.columnBackgrounds()[0]->geometry().center().x() + 1);
        QCOMPARE(views.at(3)->y(), 25);
        // A later bid lies above an earlier one where rows overlap.
        QVERIFY(grid.contentView()->children().indexOf(views.at(4)) >
                grid.contentView()->children().indexOf(views.at(0)));

        // update() twice adds nothing; a new bid adds one view.
        grid.update(false);
        QCOMPARE(grid.bidViews().size(), 5);
        // The list is copied, extended and set back on the same deal. The grid sees the new bid
        // through the wrapper it already has, without another setQvtvDeal().
        QList<QVBidPtr> bids = deal->playedBids();
        bids << std::make_shared<QVBid>(0, 0, 1, false);
        deal->setPlayedBids(bids);
        grid.update(false);
        QCOMPARE(grid.bidViews().size(), 6);
        // The same pointer as before: update() keeps the views it has and adds to them.
        QCOMPARE(grid.bidViews().first(), views.first());

        // The same live deal again rebuilds every view.
        const QPointer<BidViewX> first = views.first();
        // This destroys the old views, so the raw pointers in views must not be used from here on.
        grid.setQvtvDeal(source);
        QCOMPARE(grid.bidViews().size(), 6);
        // A QPointer turns null only when its object is destroyed, so the old view is gone and not
        // merely hidden.
        QVERIFY(!first);

        // Resizing recomputes the widths from the third column.
        grid.resize(4 * 60 + 3 * 4 + grid.verticalScroller()->sizeHint().width(), 200);
        // The same margin of 6 as before: 60 - 6 = 54.
        QCOMPARE(grid.bidWidths().first(), 54.0);

        // A card-table deal wins over the live one.
        auto table = std::make_shared<Deal>();
        // A card-table deal names its dealer by letter; W must come out as seat 3, which is column
        // 0.
        table->setDealer(u'W');
        table->setVulnerability(u'E');
        table->setPlayedBids({std::make_shared<QVBid>(0, 0, 3, false)});
        grid.setDeal(table);
        QCOMPARE(grid.dealerSeat(), 3);
        QCOMPARE(grid.vulnerabilityText(), QStringLiteral("E"));
        // One bid, not six: the live deal is still set but no longer read.
        QCOMPARE(grid.sourceBids()->size(), 1);
        QVERIFY(grid.columnLabels()[0]->underline());
    }

    void gridCountsOutOfStep() {
        QVXBidSequenceViewController grid;
        grid.resize(260, 200);
        const QVTVDealPtr deal = liveDeal(0, QStringLiteral("L"), {0, 1});
        grid.setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
        // A copy taken before the update, to compare with afterwards: the bids already placed must
        // not move.
        const QList<double> tops = grid.bidTops();
        // The same bids as new objects: shown again beside the old ones, and the counts disagree.
        deal->setPlayedBids(
            {std::make_shared<QVBid>(0, 0, 0, false), std::make_shared<QVBid>(0, 0, 1, false)});
        // Opened only now, so that whatever setQvtvDeal() printed stays out of the text checked
        // below.
        StdoutCapture out;
        grid.update(false);
        const QString printed = out.finish();
        QVERIFY(printed.contains(QStringLiteral("#### ERROR #### - Bids count not equal")));
        QVERIFY(printed.contains(QStringLiteral("QVXBidSequenceVC => ScrollToBottom")));
        QCOMPARE(grid.bidTops().mid(0, 2), tops);
    }

    void gridClicksAndClear() {
        // Outside the block on purpose: the callback holds it by reference, so it has to outlive
        // the grid.
        QList<QVBidPtr> clicked;
        {
            QVXBidSequenceViewController grid;
            grid.resize(260, 200);
            grid.setQvtvDeal(std::make_shared<QVTVDealAuction>(liveDeal(0, QStringLiteral("L"), {0, 1})));
            grid.show();
            // Without a delegate a click changes nothing.
            QTest::mouseClick(grid.bidViews().first(), Qt::LeftButton);
            QCOMPARE(grid.bidViews().size(), 2);
            {
                // The receiver lives only to the end of this inner block, which is what ends the
                // delivery of clicks.
                QObject receiver;
                grid.setBidViewDelegate(&receiver, [&](BidViewX* view) { clicked << view->bid(); });
                QTest::mouseClick(grid.bidViews().first(), Qt::LeftButton);
                QCOMPARE(clicked.size(), 1);
            }
            // The delegate is not held: gone, it hears nothing more.
            QTest::mouseClick(grid.bidViews().first(), Qt::LeftButton);
            QCOMPARE(clicked.size(), 1);

            grid.clearBids();
            QVERIFY(grid.bidViews().isEmpty());
            QVERIFY(grid.currentBids().isEmpty());
            // Without a deal the headers also lose their vulnerability colours and return to the
            // neutral one.
            QCOMPARE(grid.columnLabels()[0]->palette().color(QPalette::WindowText), QVColors::QVColorVul());
            // The outer grid is still alive while this captures, so the line found can only come
            // from the second grid, destroyed at its closing brace before finish() is called.
            StdoutCapture out;
            { QVXBidSequenceViewController other; }
            QVERIFY(out.finish().contains(QStringLiteral("QVXBidSequenceVC deinit")));
        }
    }

    // The hands with some cards played, in both kinds, for the eye.
    void gallery() {
        // Makes a picture for someone to look at and checks nothing about the hands, so it is
        // skipped unless a folder for screenshots is given.
        if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
            QSKIP("screenshots only");
        QWidget window;
        window.resize(720, 420);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QVColors::tapis());
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        // A child on the stack must be declared after its parent: it is then destroyed first and
        // removes itself, and the window does not try to delete it. The two hands below are made
        // with new and belong to the window.
        QWidget centre(&window);
        centre.setGeometry(0, 0, 200, 1);
        auto player = std::make_shared<QVTVPlayer>();
        player->setName(QStringLiteral("ANNA van der BERG"));
        player->setCountryCode(QStringLiteral("NL"));
        const HandPtr hand = handOf(QStringLiteral("AS KS* TS 4S QH 9H* 3H KC 7C 2C* AD 3D 2D"));
        auto* diagram = new QVXTVHandDiagram(&window);
        diagram->setPlayerPosition(3);
        diagram->buildViews();
        diagram->setCenterView(&centre);
        diagram->display(player);
        diagram->display(hand, true);
        diagram->highlight(true);
        // No layout manages these widgets, so each is given its size hint by hand, once its player
        // and cards are in.
        diagram->setGeometry(QRect(QPoint(12, 12), diagram->sizeHint()));
        auto* fan = new QVXTVHandCards(&window);
        fan->setPlayerPosition(1);
        fan->buildViews();
        fan->setCenterView(&centre);
        fan->setContract(Contract::fromContract(QStringLiteral("4H"), 0));
        fan->display(player);
        fan->display(hand, true);
        fan->setGeometry(QRect(QPoint(300, 12), fan->sizeHint()));
        window.show();
        // Waits until the window is really on screen before the picture is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        saveScreenshot(&window, QStringLiteral("live_hands_partly_played"));
    }

    // A tall auction scrolls, to its end.
    void gridScrolls() {
        QVXBidSequenceViewController grid;
        grid.resize(260, 120);
        grid.show();
        QList<qint64> seats;
        // North starts in the second column, so 24 bids fill 1 + 24 = 25 cells, counting the empty
        // first one. That makes seven rows, too tall for a grid 120 high.
        for (int i = 0; i < 24; ++i)
            seats << (i % 4);
        grid.setQvtvDeal(std::make_shared<QVTVDealAuction>(liveDeal(0, QStringLiteral("L"), seats)));
        QVERIFY(grid.contentView()->height() > grid.scrollView()->height());
        QVERIFY(!grid.verticalScroller()->dontDraw());
        QCOMPARE(grid.verticalScroller()->value(), grid.verticalScroller()->maximum());
        // Without this the check above could pass with both values at zero, when nothing scrolls
        // at all.
        QVERIFY(grid.verticalScroller()->maximum() > 0);
        grid.clearBids();
        // The empty grid is laid out again before the scroller is read; with nothing left to
        // scroll it must stop drawing.
        grid.layoutBids();
        QVERIFY(grid.verticalScroller()->dontDraw());
    }
};

// Creates the application object, which has to exist before any widget, and then runs the tests.
QTEST_MAIN(TestLiveViews)
#include "tst_liveviews.moc"
