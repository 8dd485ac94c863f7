#pragma once

#include <QString>

namespace qv {

// The membership number a federation gave the player, as its editor takes and shows it.
class LicenceRules {
public:
    LicenceRules() = delete;

    // The federation category whose numbers are shown on eight digits and never left empty.
    static constexpr qint64 kPaddedCategory = 11;
    // The one category whose numbers mix letters and digits.
    static constexpr qint64 kLettersCategory = 28;
    // The category whose numbers have at most eight characters.
    static constexpr qint64 kShortCategory = 25;
    static constexpr int kShortLength = 8;

    // The text as typed or pasted, with every character the category refuses taken out.
    static QString typed(const QString& text, qint64 categoryID);
    // A number on file for the padded category opens the editor read-only.
    static bool isLocked(qint64 categoryID, const QString& licence);
    // What the server is sent: the text without surrounding spaces and line ends.
    static QString toSend(const QString& text);
    // The padded category never sends an empty number.
    static bool refusesEmpty(qint64 categoryID, const QString& number);
    // What the summary and the field hold once the server took `sent`; also how a number on file is
    // shown, since the server keeps it as sent.
    static QString shownAfterSave(const QString& sent, qint64 categoryID);
};

} // namespace qv
