/*
 * Checks how LinHelper stores a player's lesson progress and reads chapter descriptions. Each test
 * builds a store over a temporary folder, calls setupForPlayer to load or create the JSON file for
 * that player and language, and then compares the getters, the file on disk and the calls to the
 * report callback. The folder, the language and the list of reports are shared members, which
 * init() resets before each test. A status of 0 means nothing recorded, 1 started and 2 finished;
 * a missing cursor reads as -1.
 */
#include "lessons/LinHelper.h"
#include "platform/QVLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// One call of the store's report callback, with the arguments in the order in which they arrive.
struct Report {
    qint64 status;
    QString book;
    qint64 chapter;
    qint64 deal;
};

// A file that can't be opened gives the same empty result as an empty file, so tests that need the
// difference compare with exact bytes or check that the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject readJson(const QString& path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}

// Walks down one key per level. A missing or non-object level turns into an empty object, so the
// walk goes on and ends in -100, a value that can't be mistaken for a status of 0 or a cursor of
// -1.
int valueAt(const QJsonObject& root, const QStringList& path) {
    QJsonValue value = root;
    for (const QString& key : path)
        value = value.toObject().value(key);
    return value.toInt(-100);
}

// QVERIFY needs a function that returns void. The file is closed when the helper returns, so the
// content is on disk before a store reads it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestLessonProgress : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The store asks for this through a callback, so a test can change it after the store has been
    // made. No value stands for a player without a language.
    std::optional<QString> m_language = QStringLiteral("EN");
    QList<Report> m_reports;

    // The callbacks hold a pointer to the test object; the stores are locals of the test methods
    // and end before it does.
    std::unique_ptr<LinHelper> makeStore(const QString& folder) {
        LinHelper::Parts parts;
        parts.bundleFolder = QStringLiteral(QV_TEST_DATA_DIR "/SW.bundle");
        parts.documentsFolder = folder;
        parts.language = [this] { return m_language; };
        parts.report = [this](qint64 status, const QString& book, qint64 chapter, qint64 deal) {
            m_reports.append({status, book, chapter, deal});
        };
        return std::make_unique<LinHelper>(parts);
    }
    std::unique_ptr<LinHelper> makeStore() { return makeStore(m_dir.path()); }
    // Needs a language to be set, as it reads the optional directly. The name holds both language
    // and player id, for example Initiation_Stats_EN_42.json.
    QString progressPath(qint64 id) const {
        return m_dir.path() + QStringLiteral("/Initiation_Stats_") + *m_language + QLatin1Char('_') +
               QString::number(id) + QStringLiteral(".json");
    }

private Q_SLOTS:
    // QtTest calls this before each test, and before each row of a data-driven one. Most tests use
    // player 1, so a file left by an earlier test would be loaded as that player's progress.
    void init() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_dir.path()));
        m_language = QStringLiteral("EN");
        m_reports.clear();
    }

    // Setup alone writes an empty object to disk, before any status is set.
    void firstVisitWritesEmptyProgressAndReadsDefaults() {
        auto store = makeStore();
        store->setupForPlayer(42);
        QCOMPARE(store->statusFilePath(), progressPath(42));
        QCOMPARE(readAll(progressPath(42)), QByteArray("{}"));
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 0);
        QCOMPARE(store->getStatusForLinDeal("KB1", 1, 0), 0);
        QCOMPARE(store->getCursorForLinDeal("KB1", 1, 0), -1);
    }

    void earlierFormatIsMigratedThenDeleted() {
        const QString old = m_dir.path() + "/linStats_EN_7.json";
        // The earlier file holds several languages and counts deals from 1, while the new one is
        // for a single language and counts from 0: deal 1 becomes deal 0. Deal 3 and chapter 2
        // have status 0 and are dropped, the latter along with its finished deal. Chapter 11, deal
        // 15 and the French entries are not carried over either.
        writeFile(old, R"({"EN": {"KB1": {"chapter 1": {"status": 1, "deal 1": 2, "deal 3": 0},
                                         "chapter 2": {"status": 0, "deal 1": 2}},
                                 "KB3": {"chapter 11": {"status": 2}, "chapter 10": {"status": 2, "deal 15": 2}}},
                          "FR": {"KB2": {"chapter 1": {"status": 2}}}})");
        auto store = makeStore();
        store->setupForPlayer(7);
        const QJsonObject expected = QJsonDocument::fromJson(R"({
            "KB1": {"chapter 1": {"status": 1, "deals": {"deal 0": {"status": 2}}}},
            "KB3": {"chapter 10": {"status": 2, "deals": {}}}})")
                                         .object();
        // Compares parsed objects, so the order of keys and the spacing in the file don't matter.
        // Chapter 10 has to keep an empty deals object although its one deal was dropped.
        QCOMPARE(readJson(progressPath(7)), expected);
        QVERIFY(!QFile::exists(old));
        QCOMPARE(store->getStatusForLinDeal("KB1", 1, 0), 2);
        QCOMPARE(store->getCursorForLinDeal("KB1", 1, 0), -1);
    }

    void migrationKeepsTheEarlierFileWhenTheNewOneCannotBeWritten() {
        const QString old = m_dir.path() + "/linStats_EN_7.json";
        writeFile(old, R"({"EN": {"KB1": {"chapter 1": {"status": 1}}}})");
        // A folder where the progress file should be: neither readable as a file nor writable.
        QVERIFY(QDir().mkpath(progressPath(7)));
        auto store = makeStore();
        store->setupForPlayer(7);
        // The earlier file may be deleted only once the new one is written; otherwise the progress
        // would be lost at the next start. For now the migrated status is served from memory.
        QVERIFY(QFile::exists(old));
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 1);
    }

    // Setting a cursor creates the book, chapter, deals and deal levels on the way, but no status
    // at any of them, and it is not reported.
    void cursorOnEmptyProgressMakesEveryLevel() {
        auto store = makeStore();
        store->setupForPlayer(1);
        store->setCursorForLinChapterWithCursor(5, "KB2", 3, 4);
        QCOMPARE(readAll(progressPath(1)),
                 QByteArray(R"({"KB2":{"chapter 3":{"deals":{"deal 4":{"cursor":5}}}}})"));
        QCOMPARE(store->getCursorForLinDeal("KB2", 3, 4), 5);
        QCOMPARE(store->getStatusForLinChapter("KB2", 3), 0);
        QVERIFY(m_reports.isEmpty());
    }

    void finishingTheChapter_data() {
        QTest::addColumn<qint64>("numDealInChapter");
        QTest::addColumn<qint64>("chapterStatus");
        // Deals 0 and 1 finish, deal 2 stays in progress; the count given with the last one decides.
        QTest::newRow("exact count") << qint64(2) << qint64(2);
        QTest::newRow("more deals than finished") << qint64(3) << qint64(0);
        QTest::newRow("fewer deals than finished") << qint64(1) << qint64(0);
        QTest::newRow("no deals") << qint64(0) << qint64(0);
    }
    void finishingTheChapter() {
        QFETCH(qint64, numDealInChapter);
        QFETCH(qint64, chapterStatus);
        auto store = makeStore();
        store->setupForPlayer(1);
        // A count of 99 keeps these first two calls from finishing the chapter, so the last call
        // alone decides. Each of the three calls is reported, the merely started deal included.
        store->setStatusForLinDeal(1, "KB1", 2, 2, 99);
        store->setStatusForLinDeal(2, "KB1", 2, 0, 99);
        store->setStatusForLinDeal(2, "KB1", 2, 1, numDealInChapter);
        QCOMPARE(store->getStatusForLinChapter("KB1", 2), chapterStatus);
        QCOMPARE(valueAt(readJson(progressPath(1)), {"KB1", "chapter 2", "deals", "deal 1", "status"}), 2);
        QCOMPARE(m_reports.size(), 3);
        QCOMPARE(m_reports.last().status, 2);
        QCOMPARE(m_reports.last().book, "KB1");
        QCOMPARE(m_reports.last().chapter, 2);
        QCOMPARE(m_reports.last().deal, 1);
    }

    // Replaying a deal sets its own status back from 2 to 1, but the chapter's 2 must stay.
    void startedDealLeavesAFinishedChapterFinished() {
        auto store = makeStore();
        store->setupForPlayer(1);
        store->setStatusForLinDeal(2, "KB1", 1, 0, 1);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 2);
        store->setStatusForLinDeal(1, "KB1", 1, 0, 1);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 2);
        QCOMPARE(store->getStatusForLinDeal("KB1", 1, 0), 1);
    }

    void entriesOfAnotherTypeReadAsMissing() {
        // The status is a string, deals is a number and KB2 is no object. Reads fall back to the
        // defaults, and the later writes replace the misfit values with objects of the right
        // shape.
        writeFile(progressPath(1), R"({"KB1": {"chapter 1": {"status": "2", "deals": 4}}, "KB2": 3})");
        auto store = makeStore();
        store->setupForPlayer(1);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 0);
        QCOMPARE(store->getCursorForLinDeal("KB1", 1, 0), -1);
        store->setCursorForLinChapterWithCursor(3, "KB1", 1, 0);
        store->setStatusForLinChapter(1, "KB2", 1);
        QCOMPARE(store->getCursorForLinDeal("KB1", 1, 0), 3);
        QCOMPARE(store->getStatusForLinChapter("KB2", 1), 1);
    }

    // Numbers no 64-bit integer holds read as missing, never as some other value.
    void numbersBeyondIntegersReadAsMissing_data() {
        QTest::addColumn<QByteArray>("number");
        // The last number is 2 to the power 63, one more than the largest qint64. As a double that
        // largest value rounds to the same number, so a plain greater-than check would let it
        // through, and C++ leaves the conversion of such a double undefined.
        for (const char* number : {"1e19", "9.3e18", "-1e19", "1e300", "-1e300", "9223372036854775808"})
            QTest::newRow(number) << QByteArray(number);
    }
    void numbersBeyondIntegersReadAsMissing() {
        QFETCH(QByteArray, number);
        // The same number is placed in the chapter status, the deal status and the cursor, so that
        // each getter is tested with it.
        writeFile(progressPath(1), R"({"KB1": {"chapter 1": {"status": )" + number +
                                       R"(, "deals": {"deal 0": {"status": )" + number + R"(, "cursor": )" +
                                       number + R"(}}}}})");
        auto store = makeStore();
        store->setupForPlayer(1);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 0);
        QCOMPARE(store->getStatusForLinDeal("KB1", 1, 0), 0);
        QCOMPARE(store->getCursorForLinDeal("KB1", 1, 0), -1);
    }

    void playersOfOneLanguageKeepTheirOwnFiles() {
        auto store = makeStore();
        store->setupForPlayer(1);
        store->setStatusForLinChapter(1, "KB1", 4);
        const QByteArray first = readAll(progressPath(1));
        store->setupForPlayer(2);
        QCOMPARE(store->getStatusForLinChapter("KB1", 4), 0);
        store->setStatusForLinChapter(2, "KB1", 5);
        // Compares raw bytes: work for player 2 must not even rewrite the file of player 1.
        QCOMPARE(readAll(progressPath(1)), first);
        QCOMPARE(valueAt(readJson(progressPath(2)), {"KB1", "chapter 5", "status"}), 2);
    }

    // None of these may show the previous player's progress.
    void setupThatCannotLoadStartsFromNothing_data() {
        QTest::addColumn<QByteArray>("secondFile");
        QTest::addColumn<std::optional<QString>>("language");
        QTest::addColumn<bool>("hasProgress");
        // A file that can't be used still leaves the store with progress, starting empty. Without
        // a usable language there is no progress, and so no file to write to.
        QTest::newRow("corrupt file") << QByteArray("{not json") << std::optional<QString>("EN") << true;
        QTest::newRow("array file") << QByteArray("[1]") << std::optional<QString>("EN") << true;
        QTest::newRow("no language") << QByteArray() << std::optional<QString>() << false;
        // The value contains a path separator, so put into the file name as it is it would lead to
        // another folder.
        QTest::newRow("unknown language") << QByteArray() << std::optional<QString>("../x") << false;
    }
    void setupThatCannotLoadStartsFromNothing() {
        QFETCH(QByteArray, secondFile);
        QFETCH(std::optional<QString>, language);
        QFETCH(bool, hasProgress);
        auto store = makeStore();
        store->setupForPlayer(1);
        // Gives player 1 a finished chapter, which would show through below if setup kept the old
        // data. Setting a chapter status makes no report, so the single report expected later
        // comes from the deal.
        store->setStatusForLinChapter(2, "KB1", 1);
        if (!secondFile.isEmpty())
            writeFile(progressPath(2), secondFile);
        // Comes after the file is written, because progressPath() needs a language. The rows
        // without a usable language have no second file, so the path isn't asked for again there.
        m_language = language;
        store->setupForPlayer(2);
        QCOMPARE(store->hasProgress(), hasProgress);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 0);
        // Setup leaves the unusable file untouched; only the next status that is set replaces it,
        // after which KB1 is its one key.
        if (!secondFile.isEmpty())
            QCOMPARE(readAll(progressPath(2)), secondFile);
        store->setStatusForLinDeal(1, "KB1", 3, 0, 8);
        // The report is made even when there is no progress to store the status in.
        QCOMPARE(m_reports.size(), 1);
        if (hasProgress)
            QCOMPARE(readJson(progressPath(2)).keys(), QStringList{"KB1"});
        // Without progress, the file of player 1 must stay the only one in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), hasProgress ? 2 : 1);
    }

    // After a reset no player is set up: the path has no value and the getters give their
    // defaults.
    void resetForgetsTheProgress() {
        auto store = makeStore();
        store->setupForPlayer(1);
        store->setStatusForLinChapter(2, "KB1", 1);
        store->reset();
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 0);
        QVERIFY(!store->statusFilePath());
    }

    void unwritableFolderKeepsTheProgressInMemory() {
        // A folder can't be created below a plain file, whatever the user's rights, so this fails
        // even for an administrator, unlike a folder that is merely read-only.
        const QString blocker = m_dir.path() + "/plain-file";
        writeFile(blocker, "x");
        auto store = makeStore(blocker + "/lessons");
        QVLog::setLogLevelWithLevel(1);
        // Cleared before setup, so that the output checked below can only come from the failed
        // attempts to store the progress.
        QVLog::clearRecentOutput();
        store->setupForPlayer(1);
        store->setStatusForLinDeal(2, "KB1", 1, 0, 1);
        QVERIFY(!QVLog::recentOutput().isEmpty());
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(store->getStatusForLinDeal("KB1", 1, 0), 2);
        QCOMPARE(store->getStatusForLinChapter("KB1", 1), 2);
    }

    void descriptionIsCleaned_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::newRow("bullets framing") << "KB1"
                                         << "EN" << qint64(1) << std::optional<QString>("Opening bids");
        // Going by the row names, a run of 3 or 4 blanks comes out as two and a run of 5 or 6 as
        // one, so the cleaning does not reduce each run to a single blank.
        QTest::newRow("runs of 3 and 4") << "KB1"
                                         << "EN" << qint64(2) << std::optional<QString>("a  b  c");
        QTest::newRow("runs of 5 and 6") << "KB1"
                                         << "EN" << qint64(3) << std::optional<QString>("a b c");
        // Bullets are removed around the text, not inside it.
        QTest::newRow("inner bullet") << "KB1"
                                      << "EN" << qint64(4) << std::optional<QString>("first • second");
        // An entry of the wrong type gives no value, just like a missing chapter, rather than an
        // empty string.
        QTest::newRow("theme not text") << "KB1"
                                        << "EN" << qint64(5) << std::optional<QString>();
        QTest::newRow("chapter not object") << "KB1"
                                            << "EN" << qint64(6) << std::optional<QString>();
        QTest::newRow("missing chapter") << "KB1"
                                         << "EN" << qint64(9) << std::optional<QString>();
        QTest::newRow("other language") << "KB1"
                                        << "FR" << qint64(1) << std::optional<QString>("Les enchères");
    }
    void descriptionIsCleaned() {
        QFETCH(QString, book);
        QFETCH(QString, language);
        QFETCH(qint64, chapter);
        QFETCH(std::optional<QString>, description);
        // No setupForPlayer call is needed: descriptions come from the bundle and depend on the
        // language passed in, not on the player's.
        QCOMPARE(makeStore()->getLinDescription(book, language, chapter), description);
    }

    // The bundle folder is the empty temporary folder. Neither callback is set, so reading a
    // description has to work without them.
    void missingDescriptionFileGivesNone() {
        LinHelper::Parts parts;
        parts.bundleFolder = m_dir.path();
        QVERIFY(!LinHelper(parts).getLinDescription("KB1", "EN", 1));
    }
};

QTEST_GUILESS_MAIN(TestLessonProgress)
#include "tst_lessonprogress.moc"
