/*
 * Times the painting of a card table into an image, beside an empty felt of the same size. Two
 * scenes start from the same players and contract: a fixed arrangement of 52 cards, and a mid-play
 * position placed by the program's own layout code. The benchmarks build scene and image before
 * the timed loop, except the first-frame one, which rebuilds its scene over an emptied cache on
 * each pass with the clock stopped.
 */
#include "BenchTable.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/Card.h"
#include "model/GamePlayer.h"
#include "model/Hand.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/StopItemX.h"
#include "ui/table/CardView.h"
#include "ui/table/HandLayout.h"
#include "ui/table/TableCenterView.h"

#include <benchmark/benchmark.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QRectF kFelt(0, 0, 1280, 800);

// Four players around the table and a deal whose auction is over, as both scenes start from.
std::pair<std::shared_ptr<qv::Table>, std::shared_ptr<qv::Deal>> tableAndDeal() {
    auto table = std::make_shared<qv::Table>();
    QList<qv::GamePlayerPtr> players;
    for (int seat = 0; seat < 4; ++seat) {
        players << std::make_shared<qv::GamePlayer>(QStringLiteral("player%1").arg(seat), 10 + seat);
        players.last()->setType(0);
    }
    table->setPlayers(players);
    // The IDs run from 10 to 13 by seat, so 12 is seat 2, South; the views are given the same 12.
    table->setMyPlayerID(12);
    auto deal = std::make_shared<qv::Deal>();
    deal->setDealer(u'N');
    deal->setVulnerability(u'E');
    // Values count from 0 and suits run from clubs to spades, so this is four spades by seat 2.
    // The loop adds the bids of seats 3, 0 and 1 that end the auction.
    QList<qv::QVBidPtr> bids{std::make_shared<qv::QVBid>(3, 3, 2, false)};
    for (int i = 1; i <= 3; ++i)
        bids << std::make_shared<qv::QVBid>(7, 5, (2 + i) % 4, false);
    deal->setPlayedBids(bids);
    deal->setContract(qv::Contract(3, 3, 1, 2));
    deal->setDeclarant(2);
    return {table, deal};
}

// The card table in the middle of a deal: the centre with labels, contract and counters, the
// four hands, the trick on the table and a row of played bids with a STOP flag.
struct TableScene {
    QGraphicsScene scene{kFelt};

    TableScene() {
        scene.setBackgroundBrush(qv::QVColors::tapis());
        const auto [table, deal] = tableAndDeal();
        auto* centre =
            new qv::TableCenterView(QRectF(390, 150, 500, 500), table, 12, false, deal, true, false);
        centre->setDisplayTrait(true);
        centre->focusPlayer(3, false, false);
        scene.addItem(centre);
        // The bids come into the scene through the centre, their parent, and are placed in its
        // coordinates: x runs from 80 to 388, which leaves 440 free for the STOP flag.
        for (int i = 0; i < 8; ++i) {
            auto* bid = new qv::BidItemX(QSizeF(40, 40), centre);
            bid->setBidAndUpdate(std::make_shared<qv::QVBid>(i % 7, i % 5, i % 4, i == 3));
            bid->setCenter(QPointF(80 + i * 44, 90));
            bid->setTag(1000 + i);
        }
        auto* stop = new qv::StopItemX(QSizeF(30, 30), centre);
        stop->setCenter(QPointF(440, 90));
        const QSizeF card = qv::CardView::cardSize() * 0.45;
        for (int seat = 0; seat < 4; ++seat) {
            for (int i = 0; i < 13; ++i) {
                // Each seat holds the whole suit of its own number, ace first. The last argument
                // is the one MidPlayScene sets for hands that are not visible; here only seat 0
                // has it.
                auto* view = new qv::CardView(QRectF(QPointF(0, 0), card),
                                              std::make_shared<qv::Card>(12 - i, seat, seat), 1, seat == 0);
                const qreal along = 300 + i * 40;
                // One centre for each seat: top, right, bottom, left. Thirteen cards 40 apart span
                // 480, from 300 to 780 across or from 130 to 610 down.
                const QPointF centreOf[] = {
                    {along, 80}, {1200, 130 + i * 40.0}, {along, 720}, {80, 130 + i * 40.0}};
                view->setFrame(QRectF(centreOf[seat] - QPointF(card.width() / 2, card.height() / 2), card));
                if (seat % 2 == 1)
                    view->setAngle(seat == 1 ? -90 : 90);
                scene.addItem(view);
            }
        }
    }
};

// A table in the middle of the play at the size the real screen gives it: the centre with its
// counters, three hands in line (the dummy's face up in suit columns, South's fanned) after three
// tricks, and the fourth trick half played.
struct MidPlayScene {
    QGraphicsScene scene;

    explicit MidPlayScene(const QSizeF& felt)
        : scene(QRectF(QPointF(0, 0), felt)) {
        scene.setBackgroundBrush(qv::QVColors::tapis());
        const auto [table, deal] = tableAndDeal();
        // Seat s holds the cards whose rank and suit add up to s modulo 4. Trick t is in suit t,
        // each seat playing its lowest card of it; West and North have played to the fourth.
        const auto playedToTrick = [](int trick, int seat) { return trick < 3 || seat == 3 || seat == 0; };
        // Seat 3, next after the declarer, leads each trick, and the list ends with 3 * 4 + 2 = 14
        // cards. In trick 1 seat 0 plays rank (0 - 1 + 4) % 4 = 3, and 3 + 1 is 0 modulo 4 as the
        // deal requires; the + 4 keeps the remainder from going negative.
        QList<qv::CardPtr> played;
        for (int trick = 0; trick < 4; ++trick)
            for (int seat : {3, 0, 1, 2})
                if (playedToTrick(trick, seat))
                    played << std::make_shared<qv::Card>((seat - trick + 4) % 4, trick, seat);
        deal->setPlayedCards(played);
        const double scale = qv::TableGeometry::scaleFactor(felt, false);
        const QRectF centreRect = qv::TableGeometry::tableRect(felt, false, false);
        const qreal height = felt.height();
        // In table space North lies towards larger y, and toScene needs the felt's height to turn
        // that into the scene's downward y. The layout below is fed the unconverted rectangle;
        // only its results are converted.
        auto* centre = new qv::TableCenterView(qv::TableSpace::toScene(centreRect, height), table, 12, false,
                                               deal, true, false);
        centre->setDisplayTrait(true);
        // Seats 3 and 0 have played to the fourth trick, so seat 1 is next.
        centre->focusPlayer(1, false, false);
        centre->setZValue(-1);
        scene.addItem(centre);

        // Position 0 is North, the dummy; 2 is South, the player.
        const qint64 types[4] = {0, 6, 1, 6};
        for (int seat = 0; seat < 4; ++seat) {
            QList<qv::CardPtr> hand;
            std::vector<qv::HandLayout::Card> cards;
            for (int suit = 0; suit < 4; ++suit)
                for (int rank = 12; rank >= 0; --rank) {
                    // Skips the other seats' cards, and the seat's single card below rank 4 in a
                    // suit it has already played. Seats 3 and 0 keep 9 cards, seats 1 and 2 keep
                    // 10.
                    if ((rank + suit) % 4 != seat || (rank < 4 && playedToTrick(suit, seat)))
                        continue;
                    // Both lists must grow together: the layout's targets are matched to the hand
                    // by index.
                    hand << std::make_shared<qv::Card>(rank, suit, seat);
                    cards.push_back({suit, false, false});
                }
            qv::HandLayout::Input in;
            in.position = seat;
            in.board = QRectF(QPointF(0, 0), felt);
            in.scale = scale;
            in.tableRect = centreRect;
            // North and South show their faces. The last argument of CardView below must say the
            // opposite, true for East and West.
            in.cardsVisible = seat % 2 == 0;
            for (const auto& card : cards)
                ++in.seatSuitCounts[size_t(card.color)];
            in.seatColorCount = std::count_if(in.seatSuitCounts.begin(), in.seatSuitCounts.end(),
                                              [](qint64 count) { return count > 0; });
            in.cards = cards;
            const qv::HandLayout::Result laid = qv::HandLayout::gameTable(types[seat], in);
            for (qsizetype i = 0; i < hand.size() && i < laid.cards.size(); ++i) {
                const qv::HandLayout::Target& target = laid.cards[i];
                const QPointF at = qv::TableSpace::toScene(target.centre, height);
                auto* view = new qv::CardView(
                    QRectF(at - QPointF(target.size.width() / 2, target.size.height() / 2), target.size),
                    hand.at(i), 1, seat % 2 == 1);
                view->setAngle(target.angle);
                view->setZValue(target.tag);
                scene.addItem(view);
            }
        }
        const QSizeF trickCard(std::round(qv::CardView::cardSize().width() * scale * 0.45),
                               std::round(qv::CardView::cardSize().height() * scale * 0.45));
        const QPointF middle = centreRect.center();
        const QPointF towards[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // The fourth trick is the last two entries, 12 and 13; this 2 must follow any change to
        // playedToTrick.
        for (qsizetype i = played.size() - 2; i < played.size(); ++i) {
            const qv::CardPtr& card = played.at(i);
            const QPointF at = qv::TableSpace::toScene(
                middle + towards[card->player()] * (centreRect.height() * 0.22), height);
            auto* view = new qv::CardView(
                QRectF(at - QPointF(trickCard.width() / 2, trickCard.height() / 2), trickCard),
                std::make_shared<qv::Card>(card->value(), card->color(), card->player()), 1, false);
            view->setAngle(card->player() % 2 == 1 ? 90 : 0);
            view->setZValue(200 + i);
            scene.addItem(view);
        }
    }
};

// With the hints of the table's view.
void paintOnce(QGraphicsScene& scene, QImage& target) {
    QPainter p(&target);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The empty target rectangle means the whole image, which has the scene's size, so nothing is
    // scaled.
    scene.render(&p, QRectF(), scene.sceneRect());
    p.end();
    benchmark::DoNotOptimize(target.constBits());
}

// The image is allocated once, outside the timing. Faces cached by the first pass serve the later
// ones, so this measures a repeated frame, not a first one.
void paintScene(benchmark::State& state, QGraphicsScene& scene) {
    QImage target(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintOnce(scene, target);
}

void paintTableScene(benchmark::State& state) {
    TableScene table;
    QImage target(kFelt.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        // Fewer hints than paintOnce sets, so this figure and the mid-play one differ in more than
        // their scenes.
        p.setRenderHint(QPainter::Antialiasing);
        table.scene.render(&p, QRectF(), kFelt);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(paintTableScene)->Unit(benchmark::kMillisecond);

void paintEmptyFelt(benchmark::State& state) {
    QGraphicsScene scene(kFelt);
    scene.setBackgroundBrush(qv::QVColors::tapis());
    QImage target(kFelt.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        scene.render(&p, QRectF(), kFelt);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(paintEmptyFelt)->Unit(benchmark::kMillisecond);

void paintTableMidPlay(benchmark::State& state) {
    MidPlayScene table(kFelt.size());
    paintScene(state, table.scene);
}
BENCHMARK(paintTableMidPlay)->Unit(benchmark::kMillisecond);

// The first frame of a table just opened, before any face is in the cache.
void paintTableMidPlayFirst(benchmark::State& state) {
    QImage target(kFelt.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Emptying the cache and building the scene stay off the clock. The cache goes first, so
        // that no face left by the previous pass can serve this one.
        state.PauseTiming();
        qv::ImageRegistry::clearCache();
        auto table = std::make_unique<MidPlayScene>(kFelt.size());
        state.ResumeTiming();
        paintOnce(table->scene, target);
        // Destroying the items is no part of a frame. The clock must run again before the pass
        // ends, since the next pass begins by pausing it.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(paintTableMidPlayFirst)->Unit(benchmark::kMillisecond);

void paintTableMidPlayLarge(benchmark::State& state) {
    // Twice the width and height, so four times the pixels: the reference is an empty felt of this
    // size too.
    MidPlayScene table(QSizeF(2560, 1600));
    paintScene(state, table.scene);
}
BENCHMARK(paintTableMidPlayLarge)->Unit(benchmark::kMillisecond);

void paintEmptyFeltLarge(benchmark::State& state) {
    QGraphicsScene scene(QRectF(0, 0, 2560, 1600));
    scene.setBackgroundBrush(qv::QVColors::tapis());
    paintScene(state, scene);
}
BENCHMARK(paintEmptyFeltLarge)->Unit(benchmark::kMillisecond);

// The goals are only text printed at the end of a row; no figure is checked against them.
const bool row =
    qv::bench::compare({"paintTableScene", "paintEmptyFelt", "within 4 ms, a quarter of a 60 fps frame"});
const bool midPlayRow = qv::bench::compare({"paintTableMidPlay", "paintEmptyFelt", "within 4 ms"});
// The reference is the same scene with its faces cached, so the ratio is the price of an empty
// cache.
const bool firstRow =
    qv::bench::compare({"paintTableMidPlayFirst", "paintTableMidPlay", "within 16 ms, one frame at 60 Hz"});
const bool largeRow =
    qv::bench::compare({"paintTableMidPlayLarge", "paintEmptyFeltLarge", "within 4 ms at 2560x1600"});

} // namespace
