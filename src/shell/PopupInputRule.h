#pragma once

#include <QString>

#include <optional>

namespace qv {

// Whether the text typed into a popup lets its validation button act.
class PopupInputRule {
public:
    // Trimmed of white space and line breaks at both ends.
    static QString trimmed(const QString& text);
    // User-perceived characters (grapheme clusters), so an emoji or a letter with its combining
    // marks counts once.
    static qsizetype length(const QString& text);
    // minChar < 0 asks for at least one character, maxChar < 0 for no maximum; a text view also
    // needs a text other than its placeholder (pass the placeholder only for a text view).
    static bool isValid(const QString& text, qint64 minChar, qint64 maxChar, bool optional,
                        const std::optional<QString>& textViewPlaceholder = std::nullopt);
};

} // namespace qv
