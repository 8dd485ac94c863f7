#include "FirstPaintProbe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <elf.h>
#include <optional>
#include <vector>

// The build installed under a prefix of its own as `cmake --install` installs it: the client and
// the local server, their libraries and modules, a desktop entry and its icon, nothing that names
// the build folder; the client the entry starts comes up on the offscreen platform and paints its
// first window.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString& path) const { return QDir(m_prefix.path()).filePath(path); }

    // The entries of an ELF file's run path (DT_RUNPATH, else DT_RPATH); none when it has neither.
    static std::optional<QStringList> runPath(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray elf = file.readAll();
        const auto at = [&elf](quint64 offset, quint64 size) {
            return offset <= quint64(elf.size()) && size <= quint64(elf.size()) - offset;
        };
        Elf64_Ehdr header;
        if (!at(0, sizeof header) || !elf.startsWith(ELFMAG) || elf[EI_CLASS] != ELFCLASS64)
            return std::nullopt;
        std::memcpy(&header, elf.constData(), sizeof header);
        std::vector<Elf64_Phdr> segments(header.e_phnum);
        if (!at(header.e_phoff, quint64(header.e_phnum) * sizeof(Elf64_Phdr)))
            return std::nullopt;
        std::memcpy(segments.data(), elf.constData() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
        const auto fileOffset = [&segments](quint64 address) -> std::optional<quint64> {
            for (const Elf64_Phdr& segment : segments)
                if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                    address < segment.p_vaddr + segment.p_filesz)
                    return address - segment.p_vaddr + segment.p_offset;
            return std::nullopt;
        };
        for (const Elf64_Phdr& segment : segments) {
            if (segment.p_type != PT_DYNAMIC || !at(segment.p_offset, segment.p_filesz))
                continue;
            std::optional<quint64> strings, entry;
            for (quint64 i = 0; i + sizeof(Elf64_Dyn) <= segment.p_filesz; i += sizeof(Elf64_Dyn)) {
                Elf64_Dyn dyn;
                std::memcpy(&dyn, elf.constData() + segment.p_offset + i, sizeof dyn);
                if (dyn.d_tag == DT_NULL)
                    break;
                if (dyn.d_tag == DT_STRTAB)
                    strings = fileOffset(dyn.d_un.d_ptr);
                else if (dyn.d_tag == DT_RUNPATH || (dyn.d_tag == DT_RPATH && !entry))
                    entry = dyn.d_un.d_val;
            }
            if (!entry)
                return QStringList{};
            if (!strings || !at(*strings + *entry, 1))
                return std::nullopt;
            const char* text = elf.constData() + *strings + *entry;
            const QByteArray value(text, qsizetype(qstrnlen(text, size_t(elf.size() - (*strings + *entry)))));
            return QString::fromUtf8(value).split(u':');
        }
        return QStringList{};
    }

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

    // A library left in the folder a program is started from is never loaded: every run path of the
    // build and of the installed tree names a folder of its own, none is empty (the working folder).
    void runPathsNameNoWorkingFolder_data() {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("libraries");
        const QDir build(QStringLiteral(QV_BUILD_DIR));
        QTest::newRow("build") << QStringList{build.filePath("app/quavindel"),
                                              build.filePath("localserver/qv-localserver")}
                               << build.filePath("lib");
        QTest::newRow("installed") << QStringList{installed("bin/quavindel"), installed("bin/qv-localserver")}
                                   << installed("lib/quavindel");
    }
    void runPathsNameNoWorkingFolder() {
        QFETCH(QStringList, programs);
        QFETCH(QString, libraries);
        QStringList files = programs;
        for (const QFileInfo& library :
             QDir(libraries).entryInfoList({QStringLiteral("libqv_*.so")}, QDir::Files))
            files << library.filePath();
        QVERIFY(files.size() >= 6);
        for (const QString& file : files) {
            const std::optional<QStringList> entries = runPath(file);
            QVERIFY2(entries, qPrintable(file));
            for (const QString& entry : *entries)
                QVERIFY2(entry.startsWith(u'/') || entry.startsWith(QLatin1String("$ORIGIN")),
                         qPrintable(file + QLatin1String(": \"") + entries->join(u':') + u'"'));
        }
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
