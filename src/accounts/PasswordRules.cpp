/*
 * Trims, cuts and judges password text. isComplete and isAcceptable share the isClean test and
 * differ only on the empty text, which is acceptable but not complete; check applies both to two
 * trimmed texts.
 */
#include "accounts/PasswordRules.h"

#include "model/CharacterSet.h"
#include "model/QVHelper.h"

namespace qv {

QString PasswordRules::trimmed(const QString& text) {
    return text.trimmed();
}

QString PasswordRules::cut(const QString& text) {
    if (text.size() <= kMaxLength)
        return text;
    QString kept = text.left(kMaxLength);
    if (kept.back().isHighSurrogate() && text.at(kMaxLength).isLowSurrogate())
        kept.chop(1);
    return kept;
}

bool PasswordRules::isClean(const QString& text) {
    return QVHelper::string(text, CharacterSet::alphanumericCharacters());
}

bool PasswordRules::isComplete(const QString& text) {
    // The upper limit is not tested here; NewAccountRules::canValidate compares with kMaxLength
    // itself.
    return isClean(text) && text.size() >= kMinLength;
}

bool PasswordRules::isAcceptable(const QString& text) {
    return isClean(text) && (text.isEmpty() || text.size() >= kMinLength);
}

PasswordRules::Outcome PasswordRules::check(const QString& first, const QString& second, bool bothRequired) {
    const QString p1 = trimmed(first);
    const QString p2 = trimmed(second);
    Outcome outcome;
    // With "abcd", "ab" and bothRequired false, the button is enabled while the hint turns
    // invalid, because the hint weighs both texts whatever bothRequired says.
    outcome.buttonEnabled = isComplete(p1) && (!bothRequired || isComplete(p2));
    outcome.first = isAcceptable(p1);
    outcome.second = isAcceptable(p2);
    outcome.hintValid = outcome.first && outcome.second;
    outcome.hintKey =
        outcome.hintValid ? QStringLiteral("formatPassword") : QStringLiteral("InvalidPasswordFormat");
    return outcome;
}

} // namespace qv
