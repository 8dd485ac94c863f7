#include "federations/LicenceRules.h"

namespace qv {

QString LicenceRules::typed(const QString& text, qint64 categoryID) {
    // Every refused character goes, wherever it stands: a pasted "12a34" must not send the "a".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool allowed = categoryID == kLettersCategory
                                 ? c.isLetterOrNumber()
                                 : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (allowed)
            out.append(c);
    }
    if (categoryID == kShortCategory && out.size() > kShortLength)
        out.truncate(kShortLength);
    return out;
}

bool LicenceRules::isLocked(qint64 categoryID, const QString& licence) {
    return categoryID == kPaddedCategory && !licence.isEmpty();
}

QString LicenceRules::toSend(const QString& text) {
    return text.trimmed();
}

bool LicenceRules::refusesEmpty(qint64 categoryID, const QString& number) {
    return categoryID == kPaddedCategory && number.isEmpty();
}

QString LicenceRules::shownAfterSave(const QString& sent, qint64 categoryID) {
    // No number on file stays none: padding it would show eight zeros and lock the editor.
    if (categoryID == kPaddedCategory && !sent.isEmpty() && sent.size() <= 7)
        return sent.rightJustified(8, QLatin1Char('0'));
    return sent;
}

} // namespace qv
