/*
 * Loads glossary files through Lexicon and checks parsing, order, lookup and the moments at which
 * a load really happens. The tests build their own instance over the fixture folder or a temporary
 * one, call reloadIfNeeded(), then query it. Where the parser's messages matter, loadLogged() does
 * the load and hands back the log. The log is reached through static calls and so is common to all
 * tests, as is the shared glossary that the last test installs and takes away again.
 */
#include "lessons/Lexicon.h"
#include "platform/QVLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// QV_TEST_DATA_DIR must be defined by the build as a quoted string, because it is joined to the
// next literal at compile time.
const QString kFixtures = QStringLiteral(QV_TEST_DATA_DIR "/Lexique.bundle");

// The language is captured by value, so the callback still works after this function has returned.
std::unique_ptr<Lexicon> makeLexicon(const QString& folder, std::optional<QString> language) {
    Lexicon::Parts parts;
    parts.bundleFolder = folder;
    parts.language = [language] { return language; };
    return std::make_unique<Lexicon>(parts);
}

qsizetype occurrences(const QByteArray& log, const char* text) {
    return log.count(text);
}

} // namespace

class TestLexicon : public QObject {
    Q_OBJECT

    QByteArray loadLogged(Lexicon& lexicon) {
        // The level must be raised and the old output cleared before the load, or the counts would
        // include messages of earlier tests. The log is read before the level drops to 0 again.
        QVLog::setLogLevelWithLevel(2);
        QVLog::clearRecentOutput();
        lexicon.reloadIfNeeded();
        const QByteArray log = QVLog::recentOutput();
        QVLog::setLogLevelWithLevel(0);
        return log;
    }

private Q_SLOTS:
    void loadsTheFixture() {
        auto lexicon = makeLexicon(kFixtures, "EN");
        const QByteArray log = loadLogged(*lexicon);
        // The line whose separator starts it, and the empty line after the final line feed.
        QCOMPARE(occurrences(log, "ERROR parsing Lexicon"), 2);
        // The accented and the digit headwords are counted though dropped; the empty entry is not.
        QVERIFY2(log.contains("countWord : 11"), log.constData());
        // The number of buckets does not depend on the content: loadsOncePerProcess expects 26
        // with no entry at all.
        QCOMPARE(lexicon->buckets().size(), 26);

        QStringList headwords;
        for (const LexiconWord& entry : lexicon->getAllWords())
            headwords << entry.word;
        // Groups follow the letter in either case, and inside a group capitals sort before small
        // letters: "Contract", "club", "contract", then "Double". Nine names remain of the 11
        // counted, since two were dropped.
        QCOMPARE(headwords, (QStringList{"Bid", "Contract", "club", "contract", "Double", "Endplay",
                                         "Quick trick", "Trick", "Vulnerable"}));
    }

    void entriesAreRead_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<std::optional<QString>>("definition");
        QTest::newRow("7-character key, markup")
            << "trick0" << QStringList{"Trick"} << std::optional<QString>("Four cards\none each.");
        QTest::newRow("two words, blank kept")
            << "bid_01" << QStringList{"Bid", " call"} << std::optional<QString>("An offer to take tricks.");
        QTest::newRow("second equals sign")
            << "dbl_01" << QStringList{"Double"} << std::optional<QString>("Raises the stakes");
        // The C++ literal stands for a text that ends in one backslash, without a quote after it.
        QTest::newRow("final backslash quote")
            << "end_01" << QStringList{"Endplay"} << std::optional<QString>("A throw-in\\");
        QTest::newRow("inner quotes")
            << "quo_01" << QStringList{"Quick trick"} << std::optional<QString>("Called \"fast\" here");
        // The empty optional means that there is no definition, which is not the same as a
        // definition with empty text.
        QTest::newRow("no equals sign") << "noeq_1" << QStringList{"Vulnerable"} << std::optional<QString>();
    }
    void entriesAreRead() {
        QFETCH(QString, key);
        QFETCH(QStringList, words);
        QFETCH(std::optional<QString>, definition);
        auto lexicon = makeLexicon(kFixtures, "EN");
        lexicon->reloadIfNeeded();
        const std::optional<LexiconWord> entry = lexicon->getWordWithKey(key);
        // QVERIFY leaves the function when it fails, so the dereferences below run only with an
        // entry.
        QVERIFY(entry);
        QCOMPARE(entry->words, words);
        QCOMPARE(entry->word, words.first());
        QCOMPARE(entry->definition, definition);
    }

    void lookups() {
        auto lexicon = makeLexicon(kFixtures, "EN");
        lexicon->reloadIfNeeded();
        // Two "contract" headwords: the capital one sorts first and hides the other.
        QCOMPARE(lexicon->getEntryWithString("CONTRACT")->key, "concap");
        QCOMPARE(lexicon->getWordWithString("quick TRICK")->key, "quo_01");
        // "call" is no headword, only a further word of bid_01, where it is stored with its
        // leading blank.
        QVERIFY(!lexicon->getWordWithString("call"));
        // Keys are matched with their case, unlike headwords: "TRICK0" misses trick0, while
        // "CONTRACT" above finds an entry.
        QVERIFY(!lexicon->getWordWithKey("TRICK0"));
        QVERIFY(!lexicon->getWordWithKey("acc_01"));
        QVERIFY(!lexicon->getWordWithString("1NT"));
    }

    // The file holds e plus a combining accent, the query a single precomposed capital, and both
    // must name the same entry. The literals are split after the hex escapes because a following e
    // or E would be read as another hex digit.
    void headwordsCompareCanonically() {
        QTemporaryDir dir;
        QFile file(dir.filePath("lexique_FR.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "Entrée" written with a combining acute accent.
        file.write("entree1 \"Entre\xcc\x81"
                   "e=first move\"");
        file.close();
        auto lexicon = makeLexicon(dir.path(), "FR");
        lexicon->reloadIfNeeded();
        // Only six characters of the key are kept, so "entree1" in the file is found as "entree".
        QCOMPARE(lexicon
                     ->getWordWithString(QString::fromUtf8("ENTR\xc3\x89"
                                                           "E"))
                     ->key,
                 "entree");
    }

    void carriageReturnLines() {
        auto lexicon = makeLexicon(kFixtures, "SW");
        const QByteArray log = loadLogged(*lexicon);
        // "---" still holds its carriage return when compared, and the file ends with a line feed.
        QCOMPARE(occurrences(log, "ERROR parsing Lexicon"), 2);
        QVERIFY(log.contains("countWord : 2"));
        // The comparison is exact, so a carriage return left at the end of the definition would
        // fail it.
        QCOMPARE(lexicon->getWordWithKey("k2xxxx")->definition, std::optional<QString>("second"));
    }

    // A folder that exists but lacks the language file counts as loaded with zero words. Later
    // calls of reloadIfNeeded() then do nothing, even once the file is there, until clear() is
    // called.
    void loadsOncePerProcess() {
        QTemporaryDir dir;
        auto lexicon = makeLexicon(dir.path(), "NO");
        QVERIFY(loadLogged(*lexicon).contains("countWord : 0"));
        QVERIFY(lexicon->isLoaded());
        // The Swedish fixture is copied under the Norwegian name, which is why two words are
        // expected after clear().
        QVERIFY(QFile::copy(kFixtures + "/lexique_SW.txt", dir.filePath("lexique_NO.txt")));
        lexicon->reloadIfNeeded();
        QVERIFY(lexicon->getAllWords().isEmpty());
        QCOMPARE(lexicon->buckets().size(), 26);
        lexicon->clear();
        lexicon->reloadIfNeeded();
        QCOMPARE(lexicon->getAllWords().size(), 2);
    }

    // Without the folder itself nothing is logged, no buckets are made and the instance stays
    // unloaded, so the next reloadIfNeeded() tries again and succeeds.
    void missingBundleStaysUnloaded() {
        QTemporaryDir dir;
        const QString bundle = dir.filePath("Lexique.bundle");
        auto lexicon = makeLexicon(bundle, "EN");
        QVERIFY(loadLogged(*lexicon).isEmpty());
        QVERIFY(!lexicon->isLoaded());
        QVERIFY(lexicon->buckets().isEmpty());
        // The folder has to be made first, as QFile::copy does not create missing directories.
        QVERIFY(QDir().mkpath(bundle));
        QVERIFY(QFile::copy(kFixtures + "/lexique_EN.txt", bundle + "/lexique_EN.txt"));
        lexicon->reloadIfNeeded();
        QVERIFY(lexicon->getWordWithKey("trick0"));
    }

    void noLanguageLoadsEmpty() {
        auto lexicon = makeLexicon(kFixtures, std::nullopt);
        QVERIFY(loadLogged(*lexicon).contains("countWord : 0"));
        QVERIFY(lexicon->isLoaded());
    }

    // The link function is static and takes no glossary, so the entries must be installed as the
    // shared instance and loaded before the call.
    void linksUseTheSharedGlossary() {
        Lexicon::installShared(makeLexicon(kFixtures, "EN"));
        Lexicon::sharedInstance().reloadIfNeeded();
        const QList<LexiconLink> links =
            Lexicon::setLexiqueWordsWithAttribuatedText("One Trick won", std::nullopt);
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().key, "trick0");
        // The second argument names an entry that gets no link. With trick0 itself passed, the
        // only match in the text disappears.
        QVERIFY(Lexicon::setLexiqueWordsWithAttribuatedText(
                    "One Trick won", Lexicon::sharedInstance().getWordWithKey("trick0"))
                    .isEmpty());
        // Passing null removes the shared instance so that it does not outlive this test.
        Lexicon::installShared(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLexicon)
#include "tst_lexicon.moc"
