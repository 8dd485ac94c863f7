#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The real executable, started as a user starts it, on platforms that draw without OpenGL: it
// comes up and paints its first window, without loading the web engine or the audio libraries, which
// no first screen uses and which alone would more than double the time to that paint. The benchmark's
// start-up probe, loaded into it, ends it at the end of that first paint and notes when.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstWindowPaints_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
        QTest::newRow("minimal") << QStringLiteral("minimal");
    }
    void firstWindowPaints() {
        QFETCH(QString, platform);
        // A new user's home: nothing of another run or of the machine's user is read.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char* dir : {"config", "data", "cache", "runtime"})
            QVERIFY(QDir(home.path()).mkpath(QLatin1String(dir)));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString probeFile = home.filePath(QStringLiteral("probe.txt"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display to borrow GL from, as on a machine without one.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QV_STARTPROBE_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qvstartprobe"));
        env.insert(QStringLiteral("QV_STARTPROBE_FILE"), probeFile);

        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral(QV_CLIENT_PROGRAM), {});
        QVERIFY2(client.waitForStarted(30000), qPrintable(client.errorString()));
        if (!client.waitForFinished(120000)) {
            client.kill();
            client.waitForFinished(5000);
            QFAIL("the client neither painted nor ended");
        }
        const QByteArray output = client.readAll();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0, output.constData());
        QFile probe(probeFile);
        QVERIFY2(probe.open(QIODevice::ReadOnly), "the client ended without painting");
        const QList<QByteArray> fields = probe.readAll().trimmed().split(' ');
        QCOMPARE(fields.size(), 3);
        QVERIFY(fields[0].toLongLong() > 0);
        QVERIFY(fields[1].toLongLong() > 0);
#ifndef QV_ENGINE_LINKED_BY_CHECKS
        QCOMPARE(fields[2], QByteArray("none"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
