#pragma once

#include <QList>
#include <QString>

namespace qv {

// Splits a deal text of the server ("{S}", "{4H}"...) into plain runs and tags. A tag at the very
// end is kept as a tag; a "{" without its "}" stays plain text. Empty runs are never produced.
class DealTextTokens {
public:
    struct Token {
        bool isTag = false;
        QString text; // a tag keeps its braces
        friend bool operator==(const Token&, const Token&) = default;
    };

    DealTextTokens() = delete;

    static QList<Token> tokenize(const QString& text);
    // The tag without its braces.
    static QString bare(const QString& tag);
    // The picture name of the no-trump sign in the interface language ("fr", "es"...).
    static QString noTrumpImageName(const QString& language);
};

} // namespace qv
