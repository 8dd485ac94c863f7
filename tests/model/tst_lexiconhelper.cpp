/*
 * Checks where LexiconHelper::formatLexique finds glossary terms in a text and which key each link
 * carries. TestGlossary stands in for a glossary through LexiconSource, so positions and keys can
 * be counted by hand. The text is cut at U+0020, the longest term starting at a word wins, and
 * certain marks around a word are trimmed to find a match. Start and length refer to the untrimmed
 * text.
 */
#include "model/LexiconHelper.h"

#include <QtTest>

using namespace qv;

namespace {

// A small glossary: two buckets, a one-word and a two-word term sharing their start, accents,
// a written form longer than its headword, and an entry whose headword resolves to another key.
class TestGlossary : public LexiconSource {
public:
    // Each entry has its written forms, its headword and its key. std::nullopt means there is no
    // list of forms; an empty key means the entry gives no link.
    QList<QList<Word>> items() const override {
        return {
            {
                {QStringList{"contre", "contrer"}, "contre", "k-contre"},
                {QStringList{"chicane"}, "chicane", "k-chicane"},
                {QStringList{"entame"}, "entame", "k-entame"},
            },
            {
                {QStringList{"impasse"}, "impasse", "k-impasse"},
                {QStringList{"impasse profonde"}, "impasse profonde", "k-profonde"},
                {QStringList{"\u00e9cart"}, "\u00e9cart", "k-ecart"},
                {std::nullopt, "vide", "k-vide"},
                {QStringList{"sans-atout", "SA"}, "Sans-Atout", "k-sa"},
                {QStringList{"atout"}, "atout", QString()},
            },
        };
    }
};

LexiconLink link(qsizetype start, qsizetype length, const QString& key) {
    return LexiconLink{start, length, key};
}

} // namespace

class TestLexiconHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void links_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<LexiconLink>>("links");
        QTest::newRow("term then full stop") << "Une impasse." << QList{link(4, 7, "k-impasse")};
        // A full stop is trimmed but a comma is not, so here the word keeps its comma and matches
        // nothing.
        QTest::newRow("term then comma") << "Une impasse, puis" << QList<LexiconLink>{};
        QTest::newRow("elision") << "l'impasse" << QList{link(2, 7, "k-impasse")};
        QTest::newRow("capital elision") << "L'impasse" << QList<LexiconLink>{};
        QTest::newRow("qu elision") << "qu'entame" << QList{link(3, 6, "k-entame")};
        QTest::newRow("brackets and quotes")
            << "(impasse) \"chicane\"" << QList{link(1, 7, "k-impasse"), link(11, 7, "k-chicane")};
        // Full stop, brackets and l' all have to come off before impasse is left, starting at 3.
        QTest::newRow("trims retry from the first rule") << "(l'impasse)." << QList{link(3, 7, "k-impasse")};
        // The first impasse would match alone, but together with the next word it gives 7 + 1 + 8
        // = 16 characters. The search goes on behind them and finds the last word at 21.
        QTest::newRow("longest wins, walk continues after it")
            << "une impasse profonde impasse" << QList{link(4, 16, "k-profonde"), link(21, 7, "k-impasse")};
        QTest::newRow("other case") << "IMPASSE" << QList{link(0, 7, "k-impasse")};
        // Case is ignored but accents are not: the plain word gives no link, the accented capitals
        // do.
        QTest::newRow("accents count") << "ecart \u00c9CART" << QList{link(6, 5, "k-ecart")};
        QTest::newRow("longer written form") << "contrer" << QList{link(0, 7, "k-contre")};
        QTest::newRow("not inside a longer word") << "impasses contreparties" << QList<LexiconLink>{};
        QTest::newRow("double spaces and punctuation") << "  . ( impasse" << QList{link(6, 7, "k-impasse")};
        QTest::newRow("only U+0020 separates") << "impasse\tchicane impasse\nx" << QList<LexiconLink>{};
        // The tab does not split, so the first word is 7 + 1 + 7 = 15 characters long and matches
        // nothing; the next one starts at 16.
        QTest::newRow("tab makes one long word")
            << "impasse\tchicane impasse" << QList{link(16, 7, "k-impasse")};
        QTest::newRow("term inside a word") << "3SA" << QList<LexiconLink>{};
        QTest::newRow("written form resolved through the headword")
            << "jouer SA" << QList{link(6, 2, "k-sa")};
        QTest::newRow("entry without key links nothing") << "atout impasse" << QList{link(6, 7, "k-impasse")};
        QTest::newRow("empty text") << "" << QList<LexiconLink>{};
        // The emoji takes two units and the space one, so the term starts at 3.
        QTest::newRow("surrogates counted as UTF-16 units")
            << "\U0001F600 impasse" << QList{link(3, 7, "k-impasse")};
    }
    void links() {
        QFETCH(QString, text);
        QTEST(LexiconHelper::formatLexique(text, std::nullopt, TestGlossary()), "links");
    }

    void skippedEntry() {
        const TestGlossary glossary;
        const auto skip = glossary.getWordWithString(QStringLiteral("IMPASSE"));
        QVERIFY(skip);
        QCOMPARE(skip->key, QStringLiteral("k-impasse"));
        // Both uses of impasse are passed over because they lead to the key of skip. The first
        // chicane has a comma behind it, so just the last one, at 28, is linked.
        QCOMPARE(LexiconHelper::formatLexique(QStringLiteral("impasse et chicane, impasse chicane"), skip,
                                              glossary),
                 (QList{link(28, 7, "k-chicane")}));
        // An entry without a key skips nothing.
        const LexiconSource::Word keyless{QStringList{"impasse"}, "impasse", QString()};
        QCOMPARE(LexiconHelper::formatLexique(QStringLiteral("impasse"), keyless, glossary),
                 (QList{link(0, 7, "k-impasse")}));
    }

    void emptyGlossary() {
        class Empty : public LexiconSource {
        public:
            QList<QList<Word>> items() const override { return {}; }
        };
        QVERIFY(LexiconHelper::formatLexique(QStringLiteral("impasse"), std::nullopt, Empty()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLexiconHelper)
#include "tst_lexiconhelper.moc"
