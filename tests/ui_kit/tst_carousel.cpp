#include "ui/kit/CarouselView.h"

#include <QLabel>
#include <QtTest>

using namespace qv;

namespace {

// Four labelled items; records what the carousel asks and tells.
class Ring : public CarouselDataSource, public CarouselDelegate {
public:
    qint64 count = 4;
    bool wrap = true;
    int made = 0;
    int reused = 0;
    int began = 0;
    int ended = 0;
    QList<qint64> endedAt;

    qint64 numberOfItemsInCarousel(CarouselView*) override { return count; }
    QWidget* viewForItemAtIndex(CarouselView*, qint64 index, QWidget* reusing) override {
        auto* label = qobject_cast<QLabel*>(reusing);
        if (label)
            ++reused;
        else {
            label = new QLabel;
            ++made;
        }
        label->setText(QString::number(index));
        return label;
    }
    double carouselItemWidth(CarouselView* carousel) override { return carousel->width(); }
    double carouselValueForOption(CarouselView*, Option option, double value) override {
        return option == Option::Wrap ? (wrap ? 1.0 : 0.0) : value;
    }
    void carouselWillBeginScrollingAnimation(CarouselView*) override { ++began; }
    void carouselDidEndScrollingAnimation(CarouselView* carousel) override {
        ++ended;
        endedAt << carousel->currentItemIndex();
    }
};

} // namespace

class TestCarousel : public QObject {
    Q_OBJECT

    std::unique_ptr<Ring> ring;
    std::unique_ptr<CarouselView> carousel;

    static QString shown(CarouselView* c) {
        const auto* label = qobject_cast<QLabel*>(c->itemViewAtIndex(c->currentItemIndex()));
        return label && label->isVisibleTo(c) ? label->text() : QString();
    }

private Q_SLOTS:
    void init() {
        ring = std::make_unique<Ring>();
        carousel = std::make_unique<CarouselView>();
        carousel->setDataSource(ring.get());
        carousel->setDelegate(ring.get());
        carousel->setScrollDuration(20);
        carousel->resize(400, 200);
        carousel->show();
        carousel->reloadData();
    }
    void cleanup() {
        carousel.reset();
        ring.reset();
    }

    // Steps of one item past either end of the ring, animated or not, and a chosen index.
    void wrapsBothWays_data() {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("animated");
        QTest::newRow("back from 0") << true << qint64(0) << qint64(-1) << qint64(3) << true;
        QTest::newRow("forward from 3") << true << qint64(3) << qint64(1) << qint64(0) << true;
        QTest::newRow("back from 0, not animated") << true << qint64(0) << qint64(-1) << qint64(3) << false;
        QTest::newRow("no wrap: back from 0 stays") << false << qint64(0) << qint64(-1) << qint64(0) << false;
        QTest::newRow("no wrap: forward from 3 stays")
            << false << qint64(3) << qint64(1) << qint64(3) << true;
    }
    void wrapsBothWays() {
        QFETCH(bool, wrap);
        QFETCH(qint64, from);
        QFETCH(qint64, step);
        QFETCH(qint64, expected);
        QFETCH(bool, animated);
        ring->wrap = wrap;
        carousel->reloadData();
        carousel->scrollToItemAtIndex(from, false);
        QCOMPARE(carousel->currentItemIndex(), from);
        carousel->scrollToItemAtIndex(carousel->currentItemIndex() + step, animated);
        QTRY_VERIFY_WITH_TIMEOUT(!carousel->isScrolling(), 2000);
        QCOMPARE(carousel->currentItemIndex(), expected);
        QCOMPARE(shown(carousel.get()), QString::number(expected));
        // The item in sight fills the carousel.
        QCOMPARE(carousel->itemViewAtIndex(expected)->geometry(), carousel->rect());
    }

    // The delegate hears of animated scrolls only, once at the start and once at the end, even when
    // a second scroll changes the target on the way.
    void signalsOnlyForAnimatedScrolls() {
        carousel->scrollToItemAtIndex(2, false);
        QCOMPARE(ring->began, 0);
        QCOMPARE(ring->ended, 0);
        carousel->scrollToItemAtIndex(3, true);
        QCOMPARE(ring->began, 1);
        QVERIFY(carousel->isScrolling());
        carousel->scrollToItemAtIndex(0, true);
        QTRY_COMPARE_WITH_TIMEOUT(ring->ended, 1, 2000);
        QCOMPARE(ring->began, 1);
        QCOMPARE(ring->endedAt, QList<qint64>{0});
        // An unanimated scroll that cuts an animation short ends it where it lands.
        carousel->setScrollDuration(5000);
        carousel->scrollToItemAtIndex(1, true);
        carousel->scrollToItemAtIndex(2, false);
        QCOMPARE(ring->began, 2);
        QCOMPARE(ring->endedAt, (QList<qint64>{0, 2}));
        QVERIFY(!carousel->isScrolling());
    }

    // Going round the ring twice makes no more views than are ever in sight at once.
    void reusesItemViews() {
        const int first = ring->made;
        QCOMPARE(first, 1);
        for (int i = 1; i <= 8; ++i) {
            carousel->scrollToItemAtIndex(carousel->currentItemIndex() + 1, true);
            QTRY_VERIFY_WITH_TIMEOUT(!carousel->isScrolling(), 2000);
            QCOMPARE(carousel->currentItemIndex(), qint64(i % 4));
            QCOMPARE(shown(carousel.get()), QString::number(i % 4));
        }
        QVERIFY(ring->made <= 2);
        QVERIFY(ring->reused >= 8);
        QCOMPARE(carousel->visibleItemViews().size(), 1);
        // Reloading asks again for the item in sight, with a view to reuse.
        const int reusedBefore = ring->reused;
        carousel->reloadData();
        QCOMPARE(ring->reused, reusedBefore + 1);
        QCOMPARE(carousel->findChildren<QLabel*>().size(), ring->made);
    }

    // No items: nothing to show and nothing to scroll to.
    void emptyRing() {
        ring->count = 0;
        carousel->reloadData();
        carousel->scrollToItemAtIndex(2, true);
        QVERIFY(!carousel->isScrolling());
        QCOMPARE(carousel->currentItemIndex(), qint64(0));
        QVERIFY(carousel->visibleItemViews().isEmpty());
        QCOMPARE(ring->began, 0);
    }
};

QTEST_MAIN(TestCarousel)
#include "tst_carousel.moc"
