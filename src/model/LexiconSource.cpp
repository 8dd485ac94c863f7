/*
 * Finds a glossary entry by its headword with a linear scan over items(); the other written forms
 * are not compared.
 */
#include "model/LexiconSource.h"

namespace qv {

std::optional<LexiconSource::Word> LexiconSource::getWordWithString(const QString& text) const {
    for (const QList<Word>& bucket : items())
        for (const Word& w : bucket)
            if (w.word.compare(text, Qt::CaseInsensitive) == 0)
                return w;
    return std::nullopt;
}

} // namespace qv
