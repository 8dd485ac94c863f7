/*
 * Checks the text tables, the printf-like formatter, the log levels and the replaceable clock. The
 * table tests read the JSON files embedded under :/localization, and one also scans the project's
 * sources for the keys they use. Localization, QVLog, Clock and the C locale hold state for the
 * whole process, so a test that changes one puts it back before it ends. Several scans also demand
 * a minimum number of keys, since a loop over no files would otherwise pass.
 */
#include "StdoutCapture.h"

#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <clocale>

using namespace qv;

class TestLocalization : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingKeyGivesTheKey() {
        // The first two checks show that the key has a real text, so the last one can only get the
        // key back because of the unknown table: a lookup there does not fall back to the default
        // table.
        QCOMPARE(L("connectionTimeOut").isEmpty(), false);
        QVERIFY(L("connectionTimeOut") != QLatin1String("connectionTimeOut"));
        QCOMPARE(L("no.such.key"), QStringLiteral("no.such.key"));
        QCOMPARE(L("connectionTimeOut", "NoSuchTable"), QStringLiteral("connectionTimeOut"));
    }

    // The files of one table are merged in name order, so a key given twice shows whichever
    // file sorts last: each key is said once per language.
    void everyKeyHasOneText() {
        const QDir root(QStringLiteral(":/localization"));
        QVERIFY(root.exists());
        // Each language starts with an empty map, so the same key may have different texts in
        // different languages.
        for (const QString& language : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QHash<QString, QString> seen;
            const QDir dir(root.filePath(language));
            for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
                QFile f(dir.filePath(file));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
                // The table name is what stands before the first dot: "Localizable.json" and a
                // part such as "Localizable.more.json" both belong to "Localizable".
                const QString name = file.section(u'.', 0, 0);
                for (auto e = table.begin(); e != table.end(); ++e) {
                    // The table is part of the key, since two tables may each have their own text
                    // for one key.
                    const QString key = name + u'/' + e.key();
                    const auto it = seen.constFind(key);
                    // The same text given twice is let through, because the merge order then makes
                    // no difference.
                    if (it != seen.constEnd() && *it != e.value().toString())
                        QFAIL(qPrintable(QStringLiteral("%1: %2 has two texts").arg(language, key)));
                    seen.insert(key, e.value().toString());
                }
            }
        }
    }

    // A table's parts are read as their texts are asked for: every key of every part, asked for
    // in any order, gives its text.
    void everyKeyGivesItsText() {
        Localization& localization = Localization::shared();
        // Remembered so that the shared language can be put back for the tests that follow.
        const QString language = localization.language();
        localization.setLanguage(QStringLiteral("en"));
        const QDir dir(QStringLiteral(":/localization/en"));
        int keys = 0;
        // Files are walked in reverse name order, the opposite of the order they are merged in, so
        // a lookup that relied on earlier parts being read first would fail.
        for (const QString& file :
             dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::Reversed)) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
            for (auto e = table.begin(); e != table.end(); ++e, ++keys)
                QCOMPARE(L(e.key(), file.section(u'.', 0, 0)), e.value().toString());
        }
        localization.setLanguage(language);
        // A wrong or empty resource folder would compare nothing and pass; this count rules that
        // out.
        QVERIFY(keys > 1000);
    }

    // Every text the screens ask for by a literal key has an English text: none shows its key.
    void everyShownKeyHasAnEnglishText() {
        QSet<QString> english;
        const QDir dir(QStringLiteral(":/localization/en"));
        for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
            // Blank texts are left out of the set, so a key whose English text is only spaces is
            // reported as missing.
            for (auto e = table.begin(); e != table.end(); ++e)
                if (!e.value().toString().trimmed().isEmpty())
                    english.insert(file.section(u'.', 0, 0) + u'/' + e.key());
        }
        // Finds L(QStringLiteral("key")) with an optional QStringLiteral table as second argument,
        // over line breaks too. The \b keeps names that merely end in L from matching. Keys held
        // in variables or written as plain literals are not seen.
        static const QRegularExpression call(
            QStringLiteral("\\bL\\(\\s*QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)+)\"\\)"
                           "\\s*(?:,\\s*QStringLiteral\\(\"([^\"]+)\"\\))?\\s*\\)"));
        // The sources are read from disk, so the test needs the source tree at run time, two
        // folders above its own. If it is not there the loop finds nothing and the count of keys
        // fails.
        const QString sources = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src");
        QDirIterator files(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QStringList missing;
        int keys = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = call.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString key = m.captured(1);
                // With no second argument the capture is empty and the key is sought in the
                // default table, so L(QStringLiteral("next")) is checked as "Localizable/next".
                const QString table = m.captured(2).isEmpty() ? QStringLiteral("Localizable") : m.captured(2);
                ++keys;
                if (!english.contains(table + u'/' + key))
                    missing << QDir(sources).relativeFilePath(file.fileName()) + QLatin1String(": ") + key;
            }
        }
        QVERIFY(keys > 100);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // English writes a colon straight after its word: "Deal: 1/4", never "Deal : 1/4".
    void englishHasNoSpaceBeforeAColon() {
        const QDir dir(QStringLiteral(":/localization/en"));
        // Any white space counts, tabs and line breaks included.
        static const QRegularExpression spaced(QStringLiteral("\\s:"));
        QStringList spacedOut;
        for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonObject table = QJsonDocument::fromJson(f.readAll()).object();
            for (auto e = table.begin(); e != table.end(); ++e)
                if (e.value().toString().contains(spaced))
                    spacedOut << file + QLatin1String(": ") + e.key();
        }
        QVERIFY2(spacedOut.isEmpty(), qPrintable(spacedOut.join(QLatin1Char('\n'))));
        // Labels put together at run time are not in the tables scanned above, so the joining is
        // checked on its own.
        QCOMPARE(Localization::shared().labelled(QStringLiteral("Deal"), QStringLiteral("1/4")),
                 QStringLiteral("Deal: 1/4"));
        // Without a value the label ends in a colon and a space, ready for text to follow, and
        // placeholders inside it are left untouched.
        QCOMPARE(Localization::shared().labelled(QStringLiteral("%1 <b>%@")), QStringLiteral("%1 <b>%@: "));
    }

    // A button, a column header or a choice stands beside title-case neighbours: its English text
    // starts with a capital and is not shouted in capitals.
    void standaloneTextsAreSentenceCase_data() {
        QTest::addColumn<QString>("key");
        // Add a key here when its text stands alone on a button or header. Texts meant for the
        // middle of a sentence do not belong, as they may start in lower case.
        for (const char* key : {"PlayerMaj", "Tournament", "next", "previous", "Next Deal", "Always", "Never",
                                "friendsOnly", "unplayed", "helpGuide", "menuHelpGuide", "learnBridge"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void standaloneTextsAreSentenceCase() {
        QFETCH(QString, key);
        const QString text = L(key);
        // front() needs a text that is not empty. A key without a text comes back as itself, so
        // "next" would fail here for its small n.
        QVERIFY2(text.front().isUpper(), qPrintable(text));
        // A single letter equals its own upper case, so texts of one character are exempt.
        QVERIFY2(text.size() < 2 || text != text.toUpper(), qPrintable(text));
    }

    void plurals_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("singular");
        QTest::newRow("en 0") << "en" << qint64(0) << false;
        QTest::newRow("en 1") << "en" << qint64(1) << true;
        QTest::newRow("en 2") << "en" << qint64(2) << false;
        // The sign is ignored: -1 takes the singular as 1 does.
        QTest::newRow("en -1") << "en" << qint64(-1) << true;
        // Only the whole number counts, not its last digit.
        QTest::newRow("en 11") << "en" << qint64(11) << false;
        // French takes the singular for 0 as well, where English takes the plural; this is where
        // the two rules part.
        QTest::newRow("fr 0") << "fr" << qint64(0) << true;
        QTest::newRow("fr 1") << "fr" << qint64(1) << true;
        QTest::newRow("fr 2") << "fr" << qint64(2) << false;
    }
    void plurals() {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(bool, singular);
        auto& loc = Localization::shared();
        const QString before = loc.language();
        loc.setLanguage(language);
        QCOMPARE(loc.takesSingular(count), singular);
        // The tables have English texts only; the noun follows the language's rule all the same.
        QCOMPARE(LN(count, QStringLiteral("trick"), QStringLiteral("tricksmin")),
                 QString::number(count) + (singular ? QStringLiteral(" trick") : QStringLiteral(" tricks")));
        loc.setLanguage(before);
    }

    void unknownLanguageFallsBackToEnglish() {
        auto& loc = Localization::shared();
        const QString before = loc.language();
        loc.setLanguage("xx-YY");
        // Both sides use the unknown language, so this only shows that L and localizedString
        // agree. The next check shows that a real text was found, not the key.
        QCOMPARE(L("connectionTimeOut"), Localization::shared().localizedString("connectionTimeOut"));
        QVERIFY(L("connectionTimeOut") != QLatin1String("connectionTimeOut"));
        loc.setLanguage(before);
    }

    void format_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("object") << "Hello %@!" << QVariantList{"Ann"} << "Hello Ann!";
        // The last value does not fit in 32 bits, so %lld has to keep all 64.
        QTest::newRow("ints") << "%d %i %ld %li %lld" << QVariantList{1, -2, 3, 4, Q_INT64_C(5000000000)}
                              << "1 -2 3 4 5000000000";
        QTest::newRow("unsigned") << "%lu" << QVariantList{7} << "7";
        // 2.005 has no exact binary form and is stored slightly below, so two decimals give 2.00
        // and not 2.01.
        QTest::newRow("float") << "%f|%.2f" << QVariantList{1.5, 2.005} << "1.500000|2.00";
        QTest::newRow("zero padded") << "%02ld:%02ld" << QVariantList{5, 12} << "05:12";
        QTest::newRow("percent") << "100%% %@" << QVariantList{"sure"} << "100% sure";
        // Positions count from 1, as in printf.
        QTest::newRow("positional") << "%2$@ before %1$@" << QVariantList{"a", "b"} << "b before a";
        // Inserted text is not scanned again: the specifiers inside the first argument stay as
        // they are, and "x" still goes to the second %@ of the format.
        QTest::newRow("one pass") << "%@ and %@" << QVariantList{"%2$@ %@", "x"} << "%2$@ %@ and x";
        // Running out of arguments is not an error: %@ becomes empty and %ld becomes 0.
        QTest::newRow("missing argument") << "[%@][%ld]" << QVariantList{} << "[][0]";
        // A percent sign with nothing after it is kept.
        QTest::newRow("trailing percent") << "50%" << QVariantList{} << "50%";
        QTest::newRow("unknown") << "%k" << QVariantList{1} << "%k";
        QTest::newRow("unicode") << "é %@ ü" << QVariantList{"ß"} << "é ß ü";
        // Widths and precisions are ASCII digits and small, or the specifier is plain text that takes
        // no argument.
        QTest::newRow("arabic-indic precision") << "%.٥٥d|%d" << QVariantList{7} << "%.٥٥d|7";
        // The refused specifier consumes nothing, so the 7 is still there for the %d after it.
        QTest::newRow("huge width") << "%1500000000d|%d" << QVariantList{7} << "%1500000000d|7";
        QTest::newRow("huge precision") << "%.99999999999f" << QVariantList{1.0} << "%.99999999999f";
        // 128 is the widest width taken: 127 spaces and the digit. The next row asks for 129 and
        // gets its text back unchanged.
        QTest::newRow("widest width") << "%128d" << QVariantList{7} << QString(127, u' ') + u'7';
        QTest::newRow("one past") << "%129d" << QVariantList{7} << "%129d";
        // A star does not take its width from the arguments, which again leaves the 7 for %d.
        QTest::newRow("star width") << "%*d|%d" << QVariantList{7} << "%*d|7";
        QTest::newRow("huge position") << "%99999999999$@" << QVariantList{"a"} << "%99999999999$@";
    }
    void format() {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(Localization::format(format, args), expected);
    }

    void numbersIgnoreTheLocale() {
        // A French numeric locale (decimal comma, grouping), made here as the machine may have none.
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        // Skipped rather than failed, as the tool is not on every machine.
        if (localedef.isEmpty())
            QSKIP("localedef is needed to make a French numeric locale");
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("fr.src")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // U+002C is the comma and U+0020 the space, so C's own printf would write 1.5 as "1,5"
        // under this locale.
        source.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U0020>\"\ngrouping 3;3\n"
                     "END LC_NUMERIC\n");
        source.close();
        QProcess make;
        // -c writes the locale despite warnings, which are expected since only the numeric
        // category is defined.
        make.start(localedef,
                   {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(), QStringLiteral("-f"),
                    QStringLiteral("ANSI_X3.4-1968"), dir.filePath(QStringLiteral("fr_FR"))});
        QVERIFY(make.waitForFinished(20000));
        const QByteArray locpath = qgetenv("LOCPATH");
        // LOCPATH is where the C library looks for locales, so it must be set before setlocale
        // asks for "fr_FR".
        qputenv("LOCPATH", QFile::encodeName(dir.path()));
        // A null name only asks for the current locale. The answer is copied because a later
        // setlocale may overwrite the string it returns.
        const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
        QVERIFY(std::setlocale(LC_NUMERIC, "fr_FR"));
        // A default-made QLocale copies the default of this moment, so it has to be made before
        // setDefault changes it.
        const QLocale previousDefault;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        char probe[16];
        // Proves that the comma really is in force. Without it the test would pass on a locale
        // that never took effect.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        const QByteArray inForce(probe);

        // Both the C and the Qt locale are French here, so a point in the result can come from
        // neither. -3.25 lies exactly between two tenths and rounds to the even one, -3.2, padded
        // to 8 characters.
        const QString text = Localization::format(QStringLiteral("%f|%.2f|%e|%g|%8.1f|%ld"),
                                                  {1.5, 1234567.891, 12345.678, 0.25, -3.25, 1234567});

        // Everything is put back before the comparisons, because a failing QCOMPARE returns at
        // once and would leave the French locale to later tests.
        std::setlocale(LC_NUMERIC, previous.constData());
        QLocale::setDefault(previousDefault);
        // Null means the variable was not set, which differs from set but empty, so it is removed
        // rather than set to nothing.
        if (locpath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", locpath);
        QCOMPARE(inForce, QByteArray("1,5"));
        QCOMPARE(text, QStringLiteral("1.500000|1234567.89|1.234568e+04|0.25|    -3.2|1234567"));
    }

    void logLevels_data() {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("silent") << qint64(0) << QByteArray();
        QTest::newRow("negative") << qint64(-3) << QByteArray();
        // Level 1 lets warnings and errors through and level 7 all five kinds; zero and below
        // print nothing.
        QTest::newRow("warnings") << qint64(1) << QByteArray("w\ne\n");
        QTest::newRow("all") << qint64(7) << QByteArray("v\nd\ni\nw\ne\n");
    }
    void logLevels() {
        QFETCH(qint64, level);
        QFETCH(QByteArray, expected);
        QVLog::setLogLevelWithLevel(level);
        // The messages go to standard output, one per line with nothing before them, so the
        // captured bytes also pin their order and form.
        const QByteArray out = test::captureStdout([] {
            QVLog::verbose("v");
            QVLog::debug("d");
            QVLog::info("i");
            QVLog::warning("w");
            QVLog::error("e");
        });
        // Logging is turned off before the comparison, so that a failure does not leave it on for
        // the tests after it.
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(out, expected);
        QCOMPARE(QVLog::getLogsState(), QStringLiteral("not available"));
    }

    void clockIsInjectable() {
        const QDateTime fixed = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        // The lambda refers to the local `fixed`, so the source must be reset before this function
        // ends.
        Clock::setSource([&] { return fixed; });
        QCOMPARE(Clock::now(), fixed);
        QCOMPARE(Clock::nowSecs(), 1000.0);
        Clock::resetSource();
        // The real clock is far past 1000 seconds after the epoch, so a later time shows that the
        // fixed source is gone.
        QVERIFY(Clock::now() > fixed);
        // With no provider set the offset is 0.
        QCOMPARE(Clock::serverTimeOffset(), 0.0);
        Clock::setServerTimeOffsetProvider([] { return 2.5; });
        QCOMPARE(Clock::serverTimeOffset(), 2.5);
        // Removes the provider, which would otherwise keep giving 2.5 to the whole process.
        Clock::setServerTimeOffsetProvider(nullptr);
    }
};

// A core application is enough for the embedded files and for running localedef.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
