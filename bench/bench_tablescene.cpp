#include "BenchTable.h"
#include "model/Card.h"
#include "model/GamePlayer.h"
#include "model/Hand.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/StopItemX.h"
#include "ui/table/CardView.h"
#include "ui/table/TableCenterView.h"

#include <benchmark/benchmark.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

namespace {

const QRectF kFelt(0, 0, 1280, 800);

// The card table in the middle of a deal: the centre with labels, contract and counters, the
// four hands, the trick on the table and a row of played bids with a STOP flag.
struct TableScene {
    QGraphicsScene scene{kFelt};

    TableScene() {
        scene.setBackgroundBrush(qv::QVColors::tapis());
        auto table = std::make_shared<qv::Table>();
        QList<qv::GamePlayerPtr> players;
        for (int seat = 0; seat < 4; ++seat) {
            players << std::make_shared<qv::GamePlayer>(QStringLiteral("player%1").arg(seat), 10 + seat);
            players.last()->setType(0);
        }
        table->setPlayers(players);
        table->setMyPlayerID(12);
        auto deal = std::make_shared<qv::Deal>();
        deal->setDealer(u'N');
        deal->setVulnerability(u'E');
        QList<qv::QVBidPtr> bids{std::make_shared<qv::QVBid>(3, 3, 2, false)};
        for (int i = 1; i <= 3; ++i)
            bids << std::make_shared<qv::QVBid>(7, 5, (2 + i) % 4, false);
        deal->setPlayedBids(bids);
        deal->setContract(qv::Contract(3, 3, 1, 2));
        deal->setDeclarant(2);
        auto* centre =
            new qv::TableCenterView(QRectF(390, 150, 500, 500), table, 12, false, deal, true, false);
        centre->setDisplayTrait(true);
        centre->focusPlayer(3, false, false);
        scene.addItem(centre);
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
                auto* view = new qv::CardView(QRectF(QPointF(0, 0), card),
                                              std::make_shared<qv::Card>(12 - i, seat, seat), 1, seat == 0);
                const qreal along = 300 + i * 40;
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

void paintTableScene(benchmark::State& state) {
    TableScene table;
    QImage target(kFelt.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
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

const bool row = qv::bench::compare({"paintTableScene", "paintEmptyFelt", "a frame well within 16 ms"});

} // namespace
