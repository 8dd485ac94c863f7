#include "Screenshot.h"

#include "ui/modes/QVXSplitView.h"
#include "ui/modes/QVXThresholdBarView.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/ModesArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

class TestModesViews : public QObject {
    Q_OBJECT

    static QImage zone(qint64 index, QSize size = {930, 320}) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ModesArt::drawZone(p, QRectF(QPointF(0, 0), size), index);
        return image;
    }
    // How much of a vertical strip of the picture is lit land.
    static int litPixels(const QImage& image, double fromX, double toX) {
        int lit = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = int(fromX); x < int(toX); x += 2)
                if (qGray(image.pixel(x, y)) > 150)
                    ++lit;
        return lit;
    }

private Q_SLOTS:
    // Each zone's picture is its own: the lit part is the zone's own side of the world, west to
    // east in zone order; any other index draws nothing.
    void zonePictures() {
        QList<QImage> pictures;
        for (qint64 z = 0; z < 4; ++z) {
            pictures << zone(z);
            QVERIFY(litPixels(pictures.last(), 0, 930) > 500);
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                QVERIFY(pictures.at(a) != pictures.at(b));
        double previousWest = -181;
        for (qint64 z = 0; z < 4; ++z) {
            const auto [west, east] = ModesArt::zoneLongitudes(z);
            QVERIFY(west > previousWest && east > west);
            previousWest = west;
        }
        QCOMPARE(ModesArt::zoneLongitudes(0).second, ModesArt::zoneLongitudes(1).first);
        QImage none(100, 50, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        QPainter p(&none);
        QVERIFY(!ModesArt::drawZone(p, QRectF(0, 0, 100, 50), 4));
        QVERIFY(!ModesArt::drawZone(p, QRectF(0, 0, 100, 50), -1));

        QWidget gallery;
        auto* grid = new QVBoxLayout(&gallery);
        for (qint64 z = 0; z < 4; ++z) {
            auto* label = new QLabel;
            label->setPixmap(QPixmap::fromImage(zone(z, {465, 160})));
            grid->addWidget(label);
        }
        gallery.show();
        test::saveScreenshot(&gallery, QStringLiteral("zone_pictures"));
    }

    // The mode screens' own pictures and the shell's come drawn at the size asked; an unknown name
    // or an empty size gives none.
    void pictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("mode's own") << "trash_bin" << true;
        QTest::newRow("federation badge") << "logo-ffb" << true;
        QTest::newRow("the shell's") << "arrow-back" << true;
        QTest::newRow("unknown") << "no-such-picture" << false;
    }
    void pictures() {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QCOMPARE(ModeArt::contains(name), known);
        QVERIFY(ModeArt::named(name, QSizeF()).isNull());
        const QPixmap picture = ModeArt::named(name, QSizeF(48, 32));
        QCOMPARE(picture.isNull(), !known);
        if (!known)
            return;
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(48, 32));
        const QImage image = picture.toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY2(drawn > 30, qPrintable(QString::number(drawn)));
    }

    // The band lines lie at the fractions of the height, measured from the bottom.
    void splitView() {
        const QList<QRectF> lines = QVXSplitView::lineRects(QSizeF(90, 90), 3);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QRectF(0, 29, 90, 1));
        QCOMPARE(lines.at(1), QRectF(0, 59, 90, 1));
        QVERIFY(QVXSplitView::lineRects(QSizeF(90, 90), 1).isEmpty());
    }

    // The tag's point sits on the middle of the left half, its flat side on the right edge, with
    // the y-up outline flipped once.
    void thresholdOutline() {
        const QPainterPath path = QVXThresholdBarView::outline(QSizeF(100, 20));
        QCOMPARE(path.elementCount(), 7);
        const auto at = [&](int i) { return QPointF(path.elementAt(i).x, path.elementAt(i).y); };
        QCOMPARE(at(0), QPointF(0, 10));
        QCOMPARE(at(1), QPointF(40, 10));
        QCOMPARE(at(2), QPointF(50, 19));
        QCOMPARE(at(3), QPointF(99, 19));
        QCOMPARE(at(4), QPointF(99, 1));
        QCOMPARE(at(5), QPointF(50, 1));
        QCOMPARE(QVXThresholdBarView().color(), QColor(Qt::white));
    }
};

QTEST_MAIN(TestModesViews)
#include "tst_modesviews.moc"
