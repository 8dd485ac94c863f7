#include "FirstPaintProbe.h"

#include <QtTest>

// The real executable, started as a user starts it, on platforms that draw without OpenGL: it
// comes up and paints its first window, without loading the web engine or the audio libraries, which
// no first screen uses and which alone would more than double the time to that paint, nor the image
// decoders, which it draws without, nor the speech library, nor the GL widgets, which only a window
// composed with GL needs. The benchmark's start-up probe, loaded into it, ends it at the end
// of that first paint and notes when.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstWindowPaints_data() {
        QTest::addColumn<QString>("platform");
        // The minimal platform's screen is narrower than the menu bar: its overflow arrow is drawn,
        // and so read.
        QTest::addColumn<bool>("drawsAnImage");
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << false;
        QTest::newRow("minimal") << QStringLiteral("minimal") << true;
    }
    void firstWindowPaints() {
        QFETCH(QString, platform);
        QFETCH(bool, drawsAnImage);
        const FirstPaintRun run = runToFirstPaint(QStringLiteral(QV_CLIENT_PROGRAM), platform,
                                                  QStringLiteral(QV_STARTPROBE_PLUGINS));
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        const QList<QByteArray>& fields = run.fields;
        QCOMPARE(fields.size(), 3);
        QVERIFY(fields[0].toLongLong() > 0);
        QVERIFY(fields[1].toLongLong() > 0);
#ifndef QV_ENGINE_LINKED_BY_CHECKS
        QByteArrayList late = fields[2] == "none" ? QByteArrayList() : fields[2].split(',');
        if (drawsAnImage)
            late.removeIf([](const QByteArray& name) { return name == "libQt6Svg" || name == "libqjpeg"; });
        QCOMPARE(late.join(','), QByteArray());
#else
        Q_UNUSED(drawsAnImage);
#endif
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
