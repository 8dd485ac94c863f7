/*
 * Cuts a text into plain runs and brace tags in a single scan from left to right, and helps to
 * show the tags. Joined again in order, the tokens give the original text.
 */
#include "results/DealTextTokens.h"

namespace qv {

QList<DealTextTokens::Token> DealTextTokens::tokenize(const QString& text) {
    QList<Token> tokens;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), position);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        // Takes the whole rest as one plain token, both after the last tag and for an unclosed
        // brace, as in "ab{S".
        if (open < 0 || close < 0) {
            tokens.append({false, text.mid(position)});
            break;
        }
        // Adjacent tags such as "{S}{H}" have no text between them and add no plain token.
        if (open > position)
            tokens.append({false, text.mid(position, open - position)});
        tokens.append({true, text.mid(open, close - open + 1)});
        position = close + 1;
    }
    return tokens;
}

QString DealTextTokens::bare(const QString& tag) {
    QString out = tag;
    out.remove(QLatin1Char('{'));
    out.remove(QLatin1Char('}'));
    return out;
}

QString DealTextTokens::noTrumpImageName(const QString& language) {
    // Two letters decide, in either case, so "fr_CA" and "FR" are treated alike.
    const QString lang = language.left(2).toLower();
    if (lang == QLatin1String("fr") || lang == QLatin1String("nl") || lang == QLatin1String("it"))
        return QStringLiteral("BID_SA");
    if (lang == QLatin1String("es"))
        return QStringLiteral("BID_ST");
    if (lang == QLatin1String("pl"))
        return QStringLiteral("BID_BA");
    if (lang == QLatin1String("da"))
        return QStringLiteral("BID_UT");
    return QStringLiteral("BID_NT");
}

} // namespace qv
