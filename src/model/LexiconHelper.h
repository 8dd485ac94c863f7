#pragma once

#include "model/LexiconSource.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// One glossary link over a text, in UTF-16 units of its plain string.
struct LexiconLink {
    qsizetype start = 0;
    qsizetype length = 0;
    QString key;

    bool operator==(const LexiconLink&) const = default;
};

// Finds the glossary terms in a text; the view turns the ranges into link attributes.
class LexiconHelper {
public:
    // Links are never made to an entry whose key equals withoutWord's key.
    static QList<LexiconLink> formatLexique(const QString& text,
                                            const std::optional<LexiconSource::Word>& withoutWord,
                                            const LexiconSource& lexicon);
};

} // namespace qv
