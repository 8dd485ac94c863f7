#include "FirstPaintProbe.h"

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
        const FirstPaintRun run = runToFirstPaint(installed("bin/quavindel"), QStringLiteral("offscreen"),
                                                  QStringLiteral(QV_STARTPROBE_PLUGINS));
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        const QList<QByteArray>& fields = run.fields;
        QCOMPARE(fields.size(), 3);
        QVERIFY(fields[0].toLongLong() > 0);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
