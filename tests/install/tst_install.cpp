#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The build installed under a prefix of its own as `cmake --install` installs it: the client and
// the local server, their libraries and modules, a desktop entry and its icon, nothing that names
// the build folder; the client the entry starts comes up on the offscreen platform and paints its
// first window.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString& path) const { return QDir(m_prefix.path()).filePath(path); }

    // The value of key in the entry's [Desktop Entry] group.
    static QString entryValue(const QByteArray& entry, const QByteArray& key) {
        const QByteArray prefix = key + '=';
        for (const QByteArray& line : entry.split('\n'))
            if (line.startsWith(prefix))
                return QString::fromUtf8(line.mid(prefix.size()));
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(QV_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(QV_BUILD_DIR), QStringLiteral("--prefix"),
                       m_prefix.path()});
        QVERIFY2(install.waitForFinished(120000), "the install did not end");
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void installsTheApplication() {
        QStringList files{"bin/quavindel",
                          "bin/qv-localserver",
                          "lib/quavindel/libqv_cipher.so",
                          "lib/quavindel/libqv_keyring.so",
                          "lib/quavindel/libqv_media.so",
                          "lib/quavindel/libqv_webengine.so",
                          "share/applications/quavindel.desktop"};
        if (QV_SHARED_LIBRARIES)
            files << "lib/quavindel/libqv_platform.so"
                  << "lib/quavindel/libqv_localserver.so";
        for (const QString& file : files)
            QVERIFY2(QFileInfo::exists(installed(file)), qPrintable(file));
        QVERIFY(QFileInfo(installed("bin/quavindel")).isExecutable());
        QVERIFY(!QFileInfo::exists(installed("lib/quavindel/libqv_testsupport.so")));

        QFile entry(installed("share/applications/quavindel.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QCOMPARE(entryValue(text, "Type"), QStringLiteral("Application"));
        QCOMPARE(entryValue(text, "Name"), QStringLiteral("Quavindel"));
        QCOMPARE(entryValue(text, "Exec"), u'"' + installed("bin/quavindel") + u'"');
        QCOMPARE(entryValue(text, "Icon"), QStringLiteral("quavindel"));
        for (int side : {16, 48, 256}) {
            QImageReader icon(
                installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/quavindel.png").arg(side)));
            QCOMPARE(icon.size(), QSize(side, side));
        }
    }

    // A copied or packaged tree must not reach back into the build: no run path, module path or
    // other text of it.
    void namesNothingOfTheBuild() {
        const QByteArray build = QByteArrayLiteral(QV_BUILD_DIR);
        QDirIterator files(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(build), qPrintable(file.fileName()));
            ++count;
        }
        QVERIFY(count > 10);
    }

    // The program the entry names, started as the desktop starts it: the start-up benchmark's probe
    // ends it at the end of its first paint.
    void installedClientPaints() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char* dir : {"config", "data", "cache", "runtime"})
            QVERIFY(QDir(home.path()).mkpath(QLatin1String(dir)));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString probeFile = home.filePath(QStringLiteral("probe.txt"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QV_STARTPROBE_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qvstartprobe"));
        env.insert(QStringLiteral("QV_STARTPROBE_FILE"), probeFile);

        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(installed("bin/quavindel"), {});
        QVERIFY2(client.waitForStarted(30000), qPrintable(client.errorString()));
        if (!client.waitForFinished(120000)) {
            client.kill();
            client.waitForFinished(5000);
            QFAIL("the installed client neither painted nor ended");
        }
        const QByteArray output = client.readAll();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0, output.constData());
        QFile probe(probeFile);
        QVERIFY2(probe.open(QIODevice::ReadOnly), "the installed client ended without painting");
        const QList<QByteArray> fields = probe.readAll().trimmed().split(' ');
        QCOMPARE(fields.size(), 3);
        QVERIFY(fields[0].toLongLong() > 0);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
