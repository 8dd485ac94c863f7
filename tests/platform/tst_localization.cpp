#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QTemporaryFile>
#include <QTest>
#include <QTimeZone>

#include <cstdio>
#include <unistd.h>

using namespace qv;

namespace {
// Captures what the log writes to stdout.
QByteArray captureStdout(const std::function<void()>& fn) {
    QTemporaryFile file;
    if (!file.open())
        return "capture failed";
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    dup2(file.handle(), fileno(stdout));
    fn();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    file.seek(0);
    return file.readAll();
}
} // namespace

class TestLocalization : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingKeyGivesTheKey() {
        QCOMPARE(L("connectionTimeOut").isEmpty(), false);
        QVERIFY(L("connectionTimeOut") != QLatin1String("connectionTimeOut"));
        QCOMPARE(L("no.such.key"), QStringLiteral("no.such.key"));
        QCOMPARE(L("connectionTimeOut", "NoSuchTable"), QStringLiteral("connectionTimeOut"));
    }

    void unknownLanguageFallsBackToEnglish() {
        auto& loc = Localization::shared();
        const QString before = loc.language();
        loc.setLanguage("xx-YY");
        QCOMPARE(L("connectionTimeOut"), Localization::shared().localizedString("connectionTimeOut"));
        QVERIFY(L("connectionTimeOut") != QLatin1String("connectionTimeOut"));
        loc.setLanguage(before);
    }

    void format_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("object") << "Hello %@!" << QVariantList{"Ann"} << "Hello Ann!";
        QTest::newRow("ints") << "%d %i %ld %li %lld" << QVariantList{1, -2, 3, 4, Q_INT64_C(5000000000)}
                              << "1 -2 3 4 5000000000";
        QTest::newRow("unsigned") << "%lu" << QVariantList{7} << "7";
        QTest::newRow("float") << "%f|%.2f" << QVariantList{1.5, 2.005} << "1.500000|2.00";
        QTest::newRow("zero padded") << "%02ld:%02ld" << QVariantList{5, 12} << "05:12";
        QTest::newRow("percent") << "100%% %@" << QVariantList{"sure"} << "100% sure";
        QTest::newRow("positional") << "%2$@ before %1$@" << QVariantList{"a", "b"} << "b before a";
        QTest::newRow("one pass") << "%@ and %@" << QVariantList{"%2$@ %@", "x"} << "%2$@ %@ and x";
        QTest::newRow("missing argument") << "[%@][%ld]" << QVariantList{} << "[][0]";
        QTest::newRow("trailing percent") << "50%" << QVariantList{} << "50%";
        QTest::newRow("unknown") << "%k" << QVariantList{1} << "%k";
        QTest::newRow("unicode") << "é %@ ü" << QVariantList{"ß"} << "é ß ü";
        // A table may ask for any width; it stays within what a line can show, and quick.
        QTest::newRow("huge width and precision")
            << "%.999999999f|%99999999999d" << QVariantList{1.5, 7}
            << QStringLiteral("1.5") + QString(99, u'0') + u'|' + QString(99, u' ') + u'7';
    }
    void format() {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(Localization::format(format, args), expected);
    }

    void logLevels_data() {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("silent") << qint64(0) << QByteArray();
        QTest::newRow("negative") << qint64(-3) << QByteArray();
        QTest::newRow("warnings") << qint64(1) << QByteArray("w\ne\n");
        QTest::newRow("all") << qint64(7) << QByteArray("v\nd\ni\nw\ne\n");
    }
    void logLevels() {
        QFETCH(qint64, level);
        QFETCH(QByteArray, expected);
        QVLog::setLogLevelWithLevel(level);
        const QByteArray out = captureStdout([] {
            QVLog::verbose("v");
            QVLog::debug("d");
            QVLog::info("i");
            QVLog::warning("w");
            QVLog::error("e");
        });
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(out, expected);
        QCOMPARE(QVLog::getLogsState(), QStringLiteral("not available"));
    }

    void clockIsInjectable() {
        const QDateTime fixed = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        Clock::setSource([&] { return fixed; });
        QCOMPARE(Clock::now(), fixed);
        QCOMPARE(Clock::nowSecs(), 1000.0);
        Clock::resetSource();
        QVERIFY(Clock::now() > fixed);
        QCOMPARE(Clock::serverTimeOffset(), 0.0);
        Clock::setServerTimeOffsetProvider([] { return 2.5; });
        QCOMPARE(Clock::serverTimeOffset(), 2.5);
        Clock::setServerTimeOffsetProvider(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
