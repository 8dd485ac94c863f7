#pragma once

#include "lessons/LexiconWord.h"
#include "model/LexiconHelper.h"
#include "model/LexiconSource.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// The bridge glossary of the course language, read once per process from the glossary bundle
// ("lexique_" + language + ".txt") and kept in 26 buckets, "a" to "z". Main thread only.
class Lexicon : public LexiconSource {
public:
    struct Parts {
        QString bundleFolder = QStringLiteral(":/lessons/Lexique.bundle");
        // Unset: the account's lesson language.
        std::function<std::optional<QString>()> language;
    };

    Lexicon();
    explicit Lexicon(Parts parts);

    // Made empty on first use; nothing is loaded until reloadIfNeeded.
    static Lexicon& sharedInstance();
    // Tests: replaces the shared glossary (null: the next use makes a new one).
    static void installShared(std::unique_ptr<Lexicon> lexicon);

    // Loads once the bundle is found; later calls do nothing, whatever the load found.
    void reloadIfNeeded();
    // Back to unloaded: the next reloadIfNeeded reads the file again.
    void clear();
    bool isLoaded() const { return m_loaded; }

    QList<QList<LexiconWord>> buckets() const { return m_items; }
    QList<QList<Word>> items() const override;
    QList<LexiconWord> getAllWords() const;
    // Headwords compared lowercased, canonically equivalent texts equal.
    std::optional<Word> getWordWithString(const QString& text) const override;
    std::optional<LexiconWord> getEntryWithString(const QString& text) const;
    // Case counts.
    std::optional<LexiconWord> getWordWithKey(const QString& key) const;

    // The glossary links of a text over the shared glossary, none to ignoreWord's entry.
    static QList<LexiconLink>
    setLexiqueWordsWithAttribuatedText(const QString& text, const std::optional<LexiconWord>& ignoreWord);

private:
    void load(const std::optional<QString>& text);

    Parts m_parts;
    QList<QList<LexiconWord>> m_items;
    bool m_loaded = false;
};

} // namespace qv
