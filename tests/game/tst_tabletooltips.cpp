#include "game/TableTooltips.h"
#include "shell/QVTooltipManager.h"

#include <QtTest>

#include <QSet>

using namespace qv;
using TM = QVTooltipManager;

namespace {

// A tooltip manager and bubble queue in memory; a bubble comes on screen at once, unless its
// target is off screen: then it ends without showing, as the window's queue ends it.
struct TooltipFixture {
    QSet<QString> shown;
    QList<TableTooltips::Bubble> bubbles;
    QList<std::function<void()>> closers;
    bool onScreen = true;
    int starts = 0;
    TableTooltips tooltips{{
        [this](const QString& key) { return !shown.contains(key); },
        [this](const QString& key) { shown.insert(key); },
        [this](const TableTooltips::Bubble& b, std::function<void()> seen, std::function<void()> closed) {
            bubbles.append(b);
            if (!onScreen) {
                if (closed)
                    closed();
                return;
            }
            seen();
            closers.append(std::move(closed));
        },
        [this] { ++starts; },
    }};
    QStringList keys() const {
        QStringList k;
        for (const auto& b : bubbles)
            k << b.key;
        return k;
    }
};

} // namespace

class TestTableTooltips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // How to bid comes first; an auction shows one bubble at most, the next deal's the next one.
    void auctionTurns() {
        TooltipFixture f;
        const QStringList order{TM::kTooltipPlayBid, TM::kTooltipTrait,         TM::kTooltipDealer,
                                TM::kTooltipHCP,     TM::kTooltipVulnerability, TM::kTooltipRobots};
        for (qint64 deal = 0; deal < order.size(); ++deal) {
            f.tooltips.setFinishedDealNumber(4 + deal);
            QCOMPARE(f.tooltips.auctionTurn("N"), QStringList{order.at(deal)});
            QCOMPARE(f.tooltips.auctionTurn("N"), QStringList{});
        }
        f.tooltips.setFinishedDealNumber(10);
        QCOMPARE(f.tooltips.auctionTurn("N"), QStringList{});
        QCOMPARE(f.starts, 6);
        QCOMPARE(f.bubbles.at(0).textKey, QStringLiteral("tooltipPlayBidOSX"));
    }

    void minimumDeals_data() {
        QTest::addColumn<qint64>("finished");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first deal") << qint64(0) << QStringList{};
        QTest::newRow("second deal") << qint64(1) << QStringList{TM::kTooltipDealer};
        QTest::newRow("third deal") << qint64(2) << QStringList{TM::kTooltipDealer};
    }
    // With the trait and play-bid bubbles seen, the next ones wait for their deal count.
    void minimumDeals() {
        QFETCH(qint64, finished);
        QFETCH(QStringList, shown);
        TooltipFixture f;
        f.shown = {TM::kTooltipTrait, TM::kTooltipPlayBid};
        f.tooltips.setFinishedDealNumber(finished);
        QCOMPARE(f.tooltips.auctionTurn("S"), shown);
    }

    void dealerAnchor_data() {
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("position");
        using A = TableTooltips::Anchor;
        QTest::newRow("N") << "N" << int(A::TopLabel) << 1 << 0;
        QTest::newRow("E") << "E" << int(A::RightLabel) << 0 << 1;
        QTest::newRow("W") << "W" << int(A::LeftLabel) << 2 << 3;
        QTest::newRow("S") << "S" << int(A::BottomLabel) << 1 << 0;
        QTest::newRow("other") << "?" << int(A::BottomLabel) << 1 << 0;
    }
    void dealerAnchor() {
        QFETCH(QString, dealer);
        QFETCH(int, anchor);
        QFETCH(int, edge);
        QFETCH(int, position);
        const TableTooltips::Bubble b = TableTooltips::dealerBubble(dealer);
        QCOMPARE(int(b.anchor), anchor);
        QCOMPARE(b.edge, edge);
        QCOMPARE(b.playerPos, position);
    }

    void viewerShowsNothing() {
        TooltipFixture f;
        f.tooltips.setViewer(true);
        f.tooltips.setFinishedDealNumber(10);
        QVERIFY(f.tooltips.auctionTurn("N").isEmpty());
        QVERIFY(!f.tooltips.selectSuit());
        QVERIFY(!f.tooltips.playCard());
        QVERIFY(!f.tooltips.trickCollected(3, [] {}));
        QVERIFY(f.bubbles.isEmpty());
        QVERIFY(f.shown.isEmpty());
    }

    // The play of a deal shows one bubble at most: the second waits for the next deal.
    void cardPlay() {
        TooltipFixture f;
        QVERIFY(f.tooltips.selectSuit());
        QVERIFY(!f.tooltips.selectSuit());
        QVERIFY(!f.tooltips.playCard());
        f.tooltips.setFinishedDealNumber(1);
        QVERIFY(f.tooltips.playCard());
        QCOMPARE(f.keys(), (QStringList{TM::kTooltipSelectSuit, TM::kTooltipPlayCard}));
        QCOMPARE(int(f.bubbles.first().anchor), int(TableTooltips::Anchor::HandFocus));
    }

    // The tricks and side-bar bubbles hold the pump until they close; below their minimum the
    // caller resumes at once.
    void trickBubbles() {
        TooltipFixture f;
        int resumed = 0;
        f.tooltips.setFinishedDealNumber(0);
        QVERIFY(!f.tooltips.trickCollected(3, [&] { ++resumed; }));
        f.tooltips.setFinishedDealNumber(2);
        QVERIFY(!f.tooltips.trickCollected(2, [&] { ++resumed; }));
        QVERIFY(f.tooltips.trickCollected(3, [&] { ++resumed; }));
        QVERIFY(!f.tooltips.trickCollected(4, [&] { ++resumed; }));
        f.tooltips.setFinishedDealNumber(3);
        QVERIFY(!f.tooltips.trickCollected(3, [&] { ++resumed; }));
        QVERIFY(f.tooltips.trickCollected(4, [&] { ++resumed; }));
        QCOMPARE(f.keys(), (QStringList{TM::kTooltipTricks, TM::kTooltipSideBar}));
        QCOMPARE(f.bubbles.at(1).edge, 0);
        QCOMPARE(resumed, 0);
        for (const auto& close : f.closers)
            close();
        QCOMPARE(resumed, 2);
    }

    // A bubble whose target is off screen is not taken as seen: it comes again at the next deal,
    // and the pump it would have held goes on.
    void unseenBubbleComesAgain() {
        TooltipFixture f;
        int resumed = 0;
        f.onScreen = false;
        f.tooltips.setFinishedDealNumber(1);
        QCOMPARE(f.tooltips.auctionTurn("S"), QStringList{TM::kTooltipPlayBid});
        QVERIFY(f.tooltips.trickCollected(3, [&] { ++resumed; }));
        QCOMPARE(resumed, 1);
        QVERIFY(f.shown.isEmpty());
        f.onScreen = true;
        f.tooltips.setFinishedDealNumber(2);
        QCOMPARE(f.tooltips.auctionTurn("S"), QStringList{TM::kTooltipPlayBid});
        QVERIFY(f.tooltips.trickCollected(3, [&] { ++resumed; }));
        QCOMPARE(f.shown, (QSet<QString>{TM::kTooltipPlayBid, TM::kTooltipTricks}));
        QCOMPARE(resumed, 1);
    }
};

QTEST_GUILESS_MAIN(TestTableTooltips)
#include "tst_tabletooltips.moc"
