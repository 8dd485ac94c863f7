#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// One glossary entry.
struct LexiconWord {
    QString word;                      // the headword: the first of words
    QStringList words;                 // every written form, in file order
    std::optional<QString> definition; // may hold line feeds; none when the entry has no "="
    QString key;                       // the value of a glossary link
};

} // namespace qv
