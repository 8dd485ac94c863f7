/*
 * Walks a text word by word and links the glossary terms in it. trimWord narrows each
 * space-delimited word, then the written forms are compared with the text from the start of that
 * range, so a term may run over several words. The longest match wins, its headword is looked up
 * for the link key, and the walk resumes right behind the match, or behind the next space when
 * nothing matched. Links therefore come out in text order and never overlap.
 */
#include "model/LexiconHelper.h"

namespace qv {

namespace {

const QChar kSpace(u' ');

bool startsWithAt(const QString& text, qsizetype s, qsizetype e, QLatin1StringView prefix) {
    // The prefix has to fit between s and e, so a match never reaches into the next word.
    const qsizetype n = std::min<qsizetype>(prefix.size(), e - s);
    return n == prefix.size() && QStringView(text).mid(s, n) == prefix;
}

// Moves s and e past brackets, quotes, full stops and French elisions around a word; after any
// rule applies the rules start again from the first.
void trimWord(const QString& text, qsizetype& s, qsizetype& e) {
    static const QString leading = QStringLiteral(".(!?)\"");
    static const QString trailing = QStringLiteral(".)(\"");
    static const QLatin1StringView elisions[] = {
        QLatin1StringView("d'"), QLatin1StringView("l'"), QLatin1StringView("j'"), QLatin1StringView("m'"),
        QLatin1StringView("n'"), QLatin1StringView("c'"), QLatin1StringView("s'")};
    // The word ("l'atout"). loses the bracket, the quote and l' in front, then the three marks
    // behind, leaving atout. A word of such marks alone ends with s equal to e.
    while (s < e) {
        if (leading.contains(text.at(s))) {
            s += 1;
            continue;
        }
        bool elided = false;
        for (const QLatin1StringView& elision : elisions)
            if (startsWithAt(text, s, e, elision)) {
                elided = true;
                break;
            }
        if (elided) {
            s += 2;
            continue;
        }
        if (startsWithAt(text, s, e, QLatin1StringView("qu'"))) {
            s += 3;
            continue;
        }
        if (trailing.contains(text.at(e - 1))) {
            e -= 1;
            continue;
        }
        break;
    }
}

// The length is that of the matched form, which can differ from the headword's.
struct Candidate {
    qsizetype length;
    QString headword;
};

} // namespace

QList<LexiconLink> LexiconHelper::formatLexique(const QString& text,
                                                const std::optional<LexiconSource::Word>& withoutWord,
                                                const LexiconSource& lexicon) {
    QList<LexiconLink> links;
    const qsizetype n = text.size();
    if (n == 0)
        return links;
    const QString skippedKey = withoutWord ? withoutWord->key : QString();
    const QList<QList<LexiconSource::Word>> buckets = lexicon.items();

    qsizetype pos = 0;
    while (pos < n) {
        qsizetype e = text.indexOf(kSpace, pos);
        if (e < 0)
            e = n;
        qsizetype s = pos;
        trimWord(text, s, e);
        const qsizetype wordLength = e - s;

        // The longest written form that the text begins with at s; the first one among equals.
        std::optional<Candidate> best;
        for (const QList<LexiconSource::Word>& bucket : buckets) {
            for (const LexiconSource::Word& entry : bucket) {
                // Without the test for an empty key, entries that have no key would all be left
                // out.
                if (!skippedKey.isEmpty() && entry.key == skippedKey)
                    continue;
                if (!entry.words)
                    continue;
                // A form shorter than the trimmed word is passed over, so "as" is not found at the
                // start of "assez".
                for (const QString& form : *entry.words) {
                    // An empty form would match everywhere without moving the walk on.
                    if (form.isEmpty() || form.size() < wordLength || form.size() > n - s)
                        continue;
                    if (QStringView(text).mid(s, form.size()).compare(form, Qt::CaseInsensitive) != 0)
                        continue;
                    if (!best || form.size() > best->length)
                        best = Candidate{form.size(), entry.word};
                }
            }
        }

        if (best) {
            // The key comes from the first entry with this headword. Without a key no link is
            // made, yet the matched text is still passed over.
            const std::optional<LexiconSource::Word> target = lexicon.getWordWithString(best->headword);
            if (target && !target->key.isEmpty())
                links.append(LexiconLink{s, best->length, target->key});
            pos = s + best->length;
            continue;
        }
        // s never lies beyond the word's end, so this is the space that ended the word; a second
        // space in a row counts as an empty word.
        const qsizetype space = text.indexOf(kSpace, s);
        if (space < 0)
            break;
        pos = space + 1;
    }
    return links;
}

} // namespace qv
