/*
 * Checks the lesson felt without a lesson player: which calls of the bidding box are locked, how
 * the pass is drawn and where the made calls stand. init() builds a new felt, table and deal
 * before each test. play() feeds an auction into the deal and hands each new call to the table, so
 * the model and the felt move together. The tests then read the item lists that the table exposes.
 */
#include "model/Deal.h"
#include "model/Table.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/TapisView.h"
#include "ui/lessons/LessonTable.h"

#include <QtTest>

using namespace qv;

namespace {

// The leading 1 makes South the dealer, and the hands follow as South, West and North. The fourth
// is left empty after the last comma, so East holds the 13 cards that remain.
const QString kDeal = QStringLiteral("1SAK2HAKQJDAKQCAKQ,SQJ3HT98DJT9CJT98,S765H765D876C7654,");

QString bidText(const QVBid& bid) {
    if (bid.color() == QVBid::kSpecialColor)
        return bid.value() == QVBid::kPass ? "P" : bid.value() == QVBid::kDouble ? "X" : "R";
    // Values count from 0 and colours follow the order CDHSN, so value 0 with color 2 gives "1H".
    return QString::number(bid.value() + 1) + QStringLiteral("CDHSN").at(bid.color());
}

} // namespace

// The lesson felt on its own: the bidding box a seat may use and the played bids after the
// auction.
class TestLessonTable : public QObject {
    Q_OBJECT

    std::unique_ptr<TapisView> m_felt;
    std::unique_ptr<LessonTable> m_table;
    DealPtr m_deal;

    // Plays "1H", "X", "P" ... in turn from the dealer.
    void play(const QStringList& bids) {
        qint64 seat = m_deal->computeCurrentPlayer();
        for (const QString& b : bids) {
            // indexOf gives 0, 1 or 2 for P, X and R. That is added to kPass, so this relies on
            // the pass, double and redouble constants being consecutive. "1H" is not found and
            // gives -1, which sends it to the other branch as value 0, color 2.
            const qsizetype special = QStringLiteral("PXR").indexOf(b);
            const bool ok =
                special >= 0
                    ? m_deal->bidPlayedWithValue(QVBid::kPass + special, QVBid::kSpecialColor, seat, false)
                    : m_deal->bidPlayedWithValue(b.at(0).digitValue() - 1,
                                                 QStringLiteral("CDHSN").indexOf(b.at(1)), seat, false);
            QVERIFY(ok);
            m_table->bidPlayed(m_deal->playedBids().last());
            seat = (seat + 1) % 4;
        }
    }

    QStringList locked() const {
        QStringList out;
        for (BidItemX* view : m_table->bids())
            if (view->face().isLocked())
                out << bidText(*view->bid());
        return out;
    }

private Q_SLOTS:
    void init() {
        m_felt = std::make_unique<TapisView>();
        m_felt->resize(1000, 800);
        m_felt->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_felt.get()));
        LessonTable::Hooks hooks;
        hooks.screenSide = [] { return 800.0; };
        hooks.replaying = [] { return true; };
        m_table = std::make_unique<LessonTable>(m_felt.get(), hooks);
        m_table->storeSizes();
        m_deal = Deal::fromLin(kDeal);
        m_table->setDeal(m_deal, Table::initForLin(), {false, false, true, false});
    }
    void cleanup() {
        // The table was built on a raw pointer to the felt, so it goes first, while the felt still
        // exists.
        m_table.reset();
        m_felt.reset();
    }

    void allowedBids_data() {
        QTest::addColumn<QStringList>("auction");
        QTest::addColumn<QStringList>("locked");
        QTest::newRow("no bid yet") << QStringList() << QStringList();
        QTest::newRow("after 1H") << QStringList{"1H"} << QStringList{"1C", "1D", "1H", "R"};
        QTest::newRow("after a double") << QStringList{"1H", "X"} << QStringList{"1C", "1D", "1H", "X"};
    }
    void allowedBids() {
        QFETCH(QStringList, auction);
        QFETCH(QStringList, locked);
        play(auction);
        m_table->showBiddingBox(m_deal->computeCurrentPlayer());
        // The fetched variable hides the method of the same name, hence this->. Both lists are
        // sorted because the order of the box does not matter here.
        QStringList got = this->locked();
        got.sort();
        locked.sort();
        QCOMPARE(got, locked);
        QCOMPARE(m_table->bids().size(), 38);
        QCOMPARE(m_table->bids().last()->data(0).toInt(), 644);
    }

    // The box's pass is drawn across the three columns where it takes clicks.
    void passFillsItsColumns() {
        m_table->showBiddingBox(m_deal->computeCurrentPlayer());
        BidItemX* pass = nullptr;
        for (BidItemX* view : m_table->bids())
            if (view->bid()->isPass())
                pass = view;
        QVERIFY(pass);
        const QSizeF size = pass->boundingRect().size();
        QVERIFY(size.width() > 2.5 * size.height());
        // The item paints into a transparent image, so a non-zero alpha halfway down, at 10, 50
        // and 85 percent of the width, shows that the art reaches each of the three columns.
        QImage art(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        art.fill(Qt::transparent);
        QPainter painter(&art);
        pass->paint(&painter, nullptr, nullptr);
        painter.end();
        const int y = art.height() / 2;
        for (const double at : {0.1, 0.5, 0.85})
            QVERIFY2(qAlpha(art.pixel(int(art.width() * at), y)) > 0, qPrintable(QString::number(at)));
    }

    // Rows of each seat, and the bids gone from the felt once the play begins.
    void playedBids() {
        play({"1H", "P", "P", "P"});
        const QList<BidItemX*>& views = m_table->playedBidsView();
        QCOMPARE(views.size(), 4);
        QCOMPARE(views.at(0)->data(0).toInt(), 1000);
        const QRectF centre = m_table->toScene(m_table->tableRect());
        // South's row lies under the centre, North's over it, East's and West's at its sides.
        QVERIFY(views.at(0)->center().y() > centre.bottom());
        QVERIFY(views.at(1)->center().x() < centre.left());
        QVERIFY(views.at(2)->center().y() < centre.top());
        QVERIFY(views.at(3)->center().x() > centre.right());
        // Every call reads upright, also beside East and West.
        for (BidItemX* view : views)
            QCOMPARE(view->rotation(), 0.0);
        // South declares 1H, so seat 3, West, has the lead. The card goes into the deal directly,
        // and the table is then told to place the calls again.
        m_deal->setCurrentPlayer(3);
        QVERIFY(m_deal->cardPlayedWithValue(10, 0, 3));
        m_table->updatePlayedBidsPositions();
        for (BidItemX* view : views)
            QVERIFY(!view->isVisible());
    }
};

QTEST_MAIN(TestLessonTable)
#include "tst_lessontable.moc"
