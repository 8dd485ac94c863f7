#include "FakeSettings.h"
#include "game/TableGeometry.h"
#include "model/Hand.h"
#include "ui/kit/CardIndex.h"
#include "ui/table/CardView.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandAnimator.h"
#include "ui/table/HandDisplay.h"

#include <QGraphicsScene>
#include <QtTest>

#include <array>
#include <memory>
#include <random>

using namespace qv;

namespace {

// A deal from a fixed shuffle; with `longSuit`, South holds seven spades and North six, which
// packs the suit columns tighter.
DealPtr sampleDeal(bool longSuit) {
    auto deal = std::make_shared<Deal>();
    std::vector<int> pack;
    for (int i = longSuit ? 13 : 0; i < 52; ++i)
        pack.push_back(i);
    std::mt19937 random(11);
    std::shuffle(pack.begin(), pack.end(), random);
    if (longSuit)
        for (int rank = 0; rank < 13; ++rank)
            deal->playerCards(rank < 7 ? 2 : 0)->addCardWithValue(rank, 0);
    std::size_t next = 0;
    for (int seat = 0; seat < 4; ++seat)
        while (deal->playerCards(seat)->cards().size() < 13) {
            const int card = pack.at(next++);
            deal->playerCards(seat)->addCardWithValue(card % 13, card / 13);
        }
    return deal;
}

struct Link : GameTableLink {
    bool southInLine = false;
    bool isViewer() const override { return false; }
    bool displaySouthInLine() const override { return southInLine; }
    double playedBidSize() const override { return 40; }
    DealPtr deal() const override { return nullptr; }
    TablePtr table() const override { return nullptr; }
    qint64 playerID() const override { return 0; }
    bool invertDead() const override { return false; }
};

qreal area(const QPolygonF& polygon) {
    qreal twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon.at(i);
        const QPointF& b = polygon.at((i + 1) % polygon.size());
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// A box of the base card in the card's corner (0 top left, 1 the bottom right, turned), on the
// scene.
QPolygonF onScene(const CardView* card, const QRectF& base, int corner) {
    const QRectF r = card->boundingRect();
    const qreal sx = r.width() / CardIndex::kBaseWidth, sy = r.height() / CardIndex::kBaseHeight;
    QRectF box(r.left() + base.left() * sx, r.top() + base.top() * sy, base.width() * sx, base.height() * sy);
    if (corner == 1)
        box = QRectF(-box.right(), -box.bottom(), box.width(), box.height());
    return card->mapToScene(box);
}

// The cards above `card` that cover part of the box.
QList<const CardView*> covering(const QList<const CardView*>& above, const QPolygonF& box) {
    QList<const CardView*> out;
    for (const CardView* other : above)
        if (area(other->mapToScene(other->boundingRect()).intersected(box)) > 0.25)
            out << other;
    return out;
}

// The cards of one hand whose index does not read: in neither corner is the rank clear of the
// hand's cards above, or the suit clear of those of other suits (a column shows the suit of the
// cards under its top). Hands meeting each other are the table's layout, not the cards' faces.
QStringList unreadable(const HandDisplay& hand) {
    QList<const CardView*> stack; // bottom first
    for (QGraphicsItem* item : hand.cards().first()->scene()->items(Qt::AscendingOrder))
        if (auto* card = qgraphicsitem_cast<CardView*>(item);
            card && hand.cards().contains(card) && card->isVisible() && card->opacity() > 0)
            stack << card;
    const CardIndex::Boxes index = CardIndex::boxes(false);
    QStringList out;
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const CardView* card = stack.at(i);
        const QList<const CardView*> above = stack.mid(i + 1);
        bool reads = false;
        for (int corner = 0; corner < 2 && !reads; ++corner) {
            if (!covering(above, onScene(card, index.rank, corner)).isEmpty())
                continue;
            bool suitShown = true;
            for (const CardView* other : covering(above, onScene(card, index.suit, corner)))
                suitShown = suitShown && other->card()->color() == card->card()->color();
            reads = suitShown;
        }
        if (!reads)
            out << card->description();
    }
    return out;
}

// The felt of the game table in a window of that size, beside its side bar.
QSizeF feltOf(QSize window) {
    return QSizeF(window.width() - TableGeometry::sideBarWidth(window.width()), window.height());
}

} // namespace

// Every overlap of cards the tables use leaves each card's index legible, at both window sizes:
// the hands in line, the dummy's suit columns, South's fan, the lesson's hands and the commented
// deal's boxes.
class TestCardIndex : public QObject {
    Q_OBJECT

    std::shared_ptr<test::FakeSettings> m_settings;

    struct Board {
        QGraphicsScene scene;
        std::array<std::unique_ptr<HandDisplay>, 4> hands;
        Board(QSizeF size, const DealPtr& deal, Link* link)
            : scene(QRectF(QPointF(0, 0), size)) {
            for (int position = 0; position < 4; ++position) {
                hands[size_t(position)] = std::make_unique<HandDisplay>(&scene, nullptr, link);
                hands[size_t(position)]->createCardsForPlayer(position, position, nullptr, deal, 0, false,
                                                              false);
                for (CardView* card : hands[size_t(position)]->cards())
                    card->setVisible(true);
            }
        }
    };

private Q_SLOTS:
    void init() {
        m_settings = std::make_shared<test::FakeSettings>();
        PlayerSettingsSource::install(m_settings);
    }
    void cleanup() { PlayerSettingsSource::install(nullptr); }

    void gameTable_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("bids");
        QTest::addColumn<bool>("southInLine");
        QTest::addColumn<bool>("longSuit");
        QTest::addColumn<QString>("game");
        for (const QSize window : {QSize(1280, 800), QSize(800, 600)})
            for (const bool bids : {true, false})
                for (const bool inLine : {true, false})
                    for (const bool longSuit : {false, true})
                        for (const char* game : {"fr", "us"})
                            QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3 %4 %5 %6")
                                                         .arg(window.width())
                                                         .arg(window.height())
                                                         .arg(bids ? "auction" : "play")
                                                         .arg(inLine ? "south in line" : "south fan")
                                                         .arg(longSuit ? "long suit" : "spread")
                                                         .arg(game)))
                                << window << bids << inLine << longSuit << QString::fromLatin1(game);
    }
    // Each hand laid as the table lays it, then each seat in turn as the dummy in suit columns.
    void gameTable() {
        QFETCH(QSize, window);
        QFETCH(bool, bids);
        QFETCH(bool, southInLine);
        QFETCH(bool, longSuit);
        QFETCH(QString, game);
        m_settings->game = game;
        const QSizeF felt = feltOf(window);
        const double scale = TableGeometry::scaleFactor(felt, bids);
        const QRectF table = TableGeometry::tableRect(felt, bids, false);
        Link link;
        link.southInLine = southInLine;
        const DealPtr deal = sampleDeal(longSuit);
        for (int dummy = -1; dummy < 4; ++dummy) {
            if (bids && dummy >= 0)
                break;
            Board board(felt, deal, &link);
            for (int position = 0; position < 4; ++position) {
                const qint64 type = position == dummy ? 0 : position == 2 && !southInLine ? 1 : 6;
                board.hands[size_t(position)]->updateWithType(type, false, bids, {}, 0, nullptr, false, scale,
                                                              table);
            }
            for (const auto& hand : board.hands) {
                const QStringList hidden = unreadable(*hand);
                QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("seat %1, dummy %2: %3")
                                                          .arg(hand->playerPosition())
                                                          .arg(dummy)
                                                          .arg(hidden.join(' '))));
            }
        }
    }

    // The lesson's hands around its table, and the commented deal's hands each in its box.
    void lessonAndComment_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("game");
        for (const double scale : {0.75, 0.8, 0.9, 1.0})
            for (const char* game : {"fr", "us"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(scale).arg(game)))
                    << scale << QString::fromLatin1(game);
    }
    void lessonAndComment() {
        QFETCH(double, scale);
        QFETCH(QString, game);
        m_settings->game = game;
        const DealPtr deal = sampleDeal(false);
        {
            const QSizeF felt(1280 * scale, 700 * scale);
            const QRectF table(felt.width() / 2 - 200 * scale, felt.height() / 2 - 200 * scale, 400 * scale,
                               400 * scale);
            Board board(felt, deal, nullptr);
            for (auto& hand : board.hands) {
                hand->updateForLin(false, 20, table, nullptr, nullptr, false, scale);
                const QStringList hidden = unreadable(*hand);
                QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("lesson: ") + hidden.join(' ')));
            }
        }
        // The comment's boxes: wide ones above and below the auction, tall ones at its sides.
        for (int position = 0; position < 4; ++position) {
            const QSizeF box = position % 2 == 0 ? QSizeF(420, 130) * scale : QSizeF(130, 420) * scale;
            {
                QGraphicsScene scene(QRectF(QPointF(0, 0), box));
                HandDisplay hand(&scene);
                hand.createCardsForPlayer(position, position, nullptr, deal, 0, false, false);
                hand.updateForComment(nullptr, nullptr);
                hand.animator()->finish();
                for (CardView* card : hand.cards())
                    card->setVisible(true);
                const QStringList hidden = unreadable(hand);
                QVERIFY2(hidden.isEmpty(),
                         qPrintable(QStringLiteral("comment %1: ").arg(position) + hidden.join(' ')));
            }
        }
    }
};

QTEST_MAIN(TestCardIndex)
#include "tst_cardindex.moc"
