#include "ui/kit/AvatarJpeg.h"

#include <QtTest>

using namespace qv;

// A picture made into an avatar: the centred square, scaled to the side, as JPEG.
class TestAvatarJpeg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void square_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("square");
        QTest::newRow("landscape") << QSize(1000, 600) << QRect(200, 0, 600, 600);
        QTest::newRow("portrait") << QSize(600, 1000) << QRect(0, 200, 600, 600);
        QTest::newRow("square") << QSize(100, 100) << QRect(0, 0, 100, 100);
    }
    void square() {
        QFETCH(QSize, size);
        QFETCH(QRect, square);
        QCOMPARE(AvatarJpeg::centredSquare(size), square);
    }

    // The crop keeps the middle: a wide picture red in its middle and blue at its sides gives a red
    // avatar; a small one is scaled up to the side.
    void jpeg_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1000, 600);
        QTest::newRow("small, scaled up") << QSize(100, 100);
    }
    void jpeg() {
        QFETCH(QSize, size);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QRect middle = AvatarJpeg::centredSquare(size);
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        const auto jpeg = AvatarJpeg::fromImage(picture);
        QVERIFY(jpeg && jpeg->startsWith("\xFF\xD8"));
        const QImage avatar = QImage::fromData(*jpeg, "JPEG");
        QCOMPARE(avatar.size(), QSize(256, 256));
        for (const QPoint at : {QPoint(2, 128), QPoint(253, 128), QPoint(128, 128)}) {
            const QColor c = avatar.pixelColor(at);
            QVERIFY2(c.red() > 200 && c.blue() < 60, qPrintable(c.name()));
        }
    }

    void notAPicture() {
        QVERIFY(!AvatarJpeg::fromData(QByteArrayLiteral("<html>not a picture</html>")));
        QVERIFY(!AvatarJpeg::fromData(QByteArray()));
        QVERIFY(!AvatarJpeg::fromImage(QImage()));
    }
};

QTEST_MAIN(TestAvatarJpeg)
#include "tst_avatarjpeg.moc"
