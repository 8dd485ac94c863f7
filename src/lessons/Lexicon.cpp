/*
 * Reads the glossary file into alphabetical buckets and answers lookups by headword or key.
 * Construction loads nothing: reloadIfNeeded finds the language and file, and load parses the
 * lines, files each entry under its first letter and sorts the buckets. Lookups are linear scans
 * over what is loaded, so before that they find nothing. Text links are made over the one shared
 * instance.
 */
#include "lessons/Lexicon.h"

#include "platform/QVLog.h"
#include "server/QVPrivileges.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace qv {

namespace {

constexpr int kBuckets = 26;

// The slot is allocated and never freed, so the shared glossary is not torn down with other
// statics at exit. Returning a reference lets installShared replace its content.
std::unique_ptr<Lexicon>& sharedSlot() {
    static auto* slot = new std::unique_ptr<Lexicon>();
    return *slot;
}

// "double,doubled=Text" gives both words, the headword "double" and the definition "Text". Without
// "=" the definition keeps its default.
LexiconWord entryFrom(const QString& text, const QString& key) {
    const QStringList parts = text.split(QLatin1Char('='));
    LexiconWord entry;
    entry.words = parts.first().split(QLatin1Char(','));
    entry.word = entry.words.first();
    if (parts.size() > 1) {
        QString definition = parts[1];
        definition.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
        definition.remove(QStringLiteral("<b>"));
        definition.remove(QStringLiteral("</b>"));
        entry.definition = definition;
    }
    entry.key = key;
    return entry;
}

// Outer quotes go before escaped ones are unescaped, so a quote written as \" inside the entry
// survives. A text of quotes alone ends up empty.
QString cleanEntryText(const QString& raw) {
    qsizetype start = 0;
    qsizetype end = raw.size();
    while (start < end && raw[start] == QLatin1Char('"'))
        ++start;
    while (end > start && raw[end - 1] == QLatin1Char('"'))
        --end;
    QString text = raw.mid(start, end - start);
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return text;
}

LexiconSource::Word sourceWord(const LexiconWord& entry) {
    return LexiconSource::Word{entry.words, entry.word, entry.key};
}

// Normalising makes an accented letter equal to the same letter followed by a combining accent.
bool sameHeadword(const QString& a, const QString& b) {
    return a.toLower().normalized(QString::NormalizationForm_C) ==
           b.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

Lexicon::Lexicon()
    : Lexicon(Parts{}) {}

Lexicon::Lexicon(Parts parts)
    : m_parts(std::move(parts)) {
    // The account's language is asked for when the glossary loads, not here, so a change before
    // loading still counts.
    if (!m_parts.language)
        m_parts.language = [] { return QVPrivileges::sharedPrivileges().linLng(); };
}

Lexicon& Lexicon::sharedInstance() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<Lexicon>();
    return *slot;
}

// Destroys the previous glossary, so references from sharedInstance must not be kept across this
// call.
void Lexicon::installShared(std::unique_ptr<Lexicon> lexicon) {
    sharedSlot() = std::move(lexicon);
}

// The buckets must go along with the flag, because load appends 26 new ones to those already
// there.
void Lexicon::clear() {
    m_items.clear();
    m_loaded = false;
}

void Lexicon::reloadIfNeeded() {
    // A missing folder leaves the glossary unloaded, so a later call tries again.
    if (m_loaded || !QDir(m_parts.bundleFolder).exists())
        return;
    // Set before reading: with no usable language or file the glossary counts as loaded, with 26
    // empty buckets, until clear.
    m_loaded = true;
    const std::optional<QString> language = m_parts.language();
    std::optional<QString> text;
    // The language becomes part of a file name: letters only.
    if (language && !language->isEmpty() && std::all_of(language->begin(), language->end(), [](QChar c) {
            return c.isLetter() && c.unicode() < 128;
        })) {
        QFile file(m_parts.bundleFolder + QStringLiteral("/lexique_") + *language + QStringLiteral(".txt"));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    load(text);
}

void Lexicon::load(const std::optional<QString>& text) {
    const qsizetype base = m_items.size();
    for (int i = 0; i < kBuckets; ++i)
        m_items.append(QList<LexiconWord>());
    qint64 count = 0;
    const QStringList lines = text ? text->split(QLatin1Char('\n')) : QStringList();
    for (const QString& rawLine : lines) {
        if (rawLine == QLatin1String("---"))
            continue;
        QString line = rawLine;
        line.remove(QLatin1Char('\r'));
        const qsizetype separator = line.indexOf(QStringLiteral(" \""));
        // The key ends one character before the separator: one at the start leaves no key.
        if (separator < 1) {
            QVLog::warning(QStringLiteral("ERROR parsing Lexicon"));
            continue;
        }
        // In the line k1: "double=Text" the separator is at 3, so the key is "k1", the colon is
        // dropped, and the entry lands in bucket 3, for "d".
        const QString key = line.left(separator - 1);
        const QString entryText = cleanEntryText(line.mid(separator + 1));
        if (entryText.isEmpty())
            continue;
        // Counted before the letter test, so the logged total includes entries that start with a
        // digit or an accented letter, which no bucket takes.
        ++count;
        const QChar first = entryText.toLower().at(0);
        if (first < QLatin1Char('a') || first > QLatin1Char('z'))
            continue;
        m_items[base + (first.unicode() - 'a')].append(entryFrom(entryText, key));
    }
    for (QList<LexiconWord>& bucket : m_items) {
        // Unicode scalar values after canonical normalisation, no locale rule.
        QList<std::pair<QList<uint>, LexiconWord>> keyed;
        keyed.reserve(bucket.size());
        for (const LexiconWord& entry : bucket)
            keyed.append({entry.word.normalized(QString::NormalizationForm_C).toUcs4(), entry});
        // Case counts here, so "Dummy" sorts before "declarer". Stability keeps equal headwords in
        // file order, which decides the one getEntryWithString finds.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype i = 0; i < bucket.size(); ++i)
            bucket[i] = keyed[i].second;
    }
    QVLog::info(QStringLiteral("countWord : ") + QString::number(count));
}

QList<QList<LexiconSource::Word>> Lexicon::items() const {
    QList<QList<Word>> result;
    result.reserve(m_items.size());
    for (const QList<LexiconWord>& bucket : m_items) {
        QList<Word> words;
        words.reserve(bucket.size());
        for (const LexiconWord& entry : bucket)
            words.append(sourceWord(entry));
        result.append(words);
    }
    return result;
}

QList<LexiconWord> Lexicon::getAllWords() const {
    QList<LexiconWord> all;
    for (const QList<LexiconWord>& bucket : m_items)
        all.append(bucket);
    return all;
}

// Only the headword is compared, not the entry's other words, and the first match in bucket order
// wins.
std::optional<LexiconWord> Lexicon::getEntryWithString(const QString& text) const {
    for (const QList<LexiconWord>& bucket : m_items)
        for (const LexiconWord& entry : bucket)
            if (sameHeadword(entry.word, text))
                return entry;
    return std::nullopt;
}

std::optional<LexiconSource::Word> Lexicon::getWordWithString(const QString& text) const {
    const std::optional<LexiconWord> entry = getEntryWithString(text);
    return entry ? std::optional<Word>(sourceWord(*entry)) : std::nullopt;
}

std::optional<LexiconWord> Lexicon::getWordWithKey(const QString& key) const {
    for (const QList<LexiconWord>& bucket : m_items)
        for (const LexiconWord& entry : bucket)
            if (entry.key == key)
                return entry;
    return std::nullopt;
}

// Works on the shared glossary whichever instance the caller holds. It doesn't load it, so
// reloadIfNeeded must have run on that one first.
QList<LexiconLink> Lexicon::setLexiqueWordsWithAttribuatedText(const QString& text,
                                                               const std::optional<LexiconWord>& ignoreWord) {
    const std::optional<Word> ignored =
        ignoreWord ? std::optional<Word>(sourceWord(*ignoreWord)) : std::nullopt;
    return LexiconHelper::formatLexique(text, ignored, sharedInstance());
}

} // namespace qv
