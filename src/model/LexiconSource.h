#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The bridge glossary as the glossary links read it. The lessons provide the real one.
class LexiconSource {
public:
    struct Word {
        std::optional<QStringList> words; // every written form, the headword first
        QString word;                     // headword
        QString key;                      // link target; empty when the entry has none
    };

    virtual ~LexiconSource() = default;

    // Buckets (one per initial letter) of entries, in load order.
    virtual QList<QList<Word>> items() const = 0;
    // The first entry, buckets and entries in order, whose headword equals the text ignoring case.
    virtual std::optional<Word> getWordWithString(const QString& text) const;
};

} // namespace qv
