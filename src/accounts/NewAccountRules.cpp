/*
 * Filters and judges the account form's fields from their text alone, keeping no state between
 * calls. The live filter rewrites the nickname during typing, while the final check only accepts
 * or refuses and relies on its caller for the server's answer on the nickname.
 */
#include "accounts/NewAccountRules.h"

#include "accounts/PasswordRules.h"
#include "model/CharacterSet.h"
#include "model/QVHelper.h"

namespace qv {

QString NewAccountRules::liveNickname(const QString& typed) {
    QString kept = typed;
    if (kept.size() > kMaxNickname) {
        kept = typed.left(kMaxNickname);
        // With 31 letters and then a surrogate pair, the cut at 32 keeps only the high half, so 31
        // units remain.
        if (kept.back().isHighSurrogate() && typed.at(kMaxNickname).isLowSurrogate())
            kept.chop(1);
    }
    // Filtering follows the cut, so allowed characters beyond unit 32 never move up to replace
    // removed ones.
    return CharacterSet::removingCharacters(kept, CharacterSet::pseudoCharacters().inverted());
}

bool NewAccountRules::isNicknameText(const QString& text) {
    return QVHelper::string(text, CharacterSet::pseudoCharacters());
}

NewAccountRules::EmailState NewAccountRules::emailState(const QString& email) {
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty())
        return EmailState::Empty;
    return QVHelper::stringIsAValidEmailAddress(trimmed) ? EmailState::Valid : EmailState::Invalid;
}

bool NewAccountRules::passwordHintValid(const QString& password) {
    return PasswordRules::isAcceptable(PasswordRules::trimmed(password));
}

QString NewAccountRules::passwordHintKey(const QString& password) {
    return passwordHintValid(password) ? QStringLiteral("formatPassword")
                                       : QStringLiteral("InvalidPasswordFormat");
}

bool NewAccountRules::isOwnNickname(const QString& nickname, const std::optional<QString>& own) {
    // An absent or empty own nickname matches nothing, not even an empty field.
    return own && !own->isEmpty() && nickname.trimmed().compare(own->trimmed(), Qt::CaseInsensitive) == 0;
}

bool NewAccountRules::canValidate(bool nicknameChecked, const QString& nickname, const QString& email,
                                  const QString& password) {
    const QString pseudo = nickname.trimmed();
    const QString secret = PasswordRules::trimmed(password);
    // Lengths count after trimming: "abc" with three blanks passes wantsCheck at six units but is
    // refused here.
    return nicknameChecked && emailState(email) == EmailState::Valid && isNicknameText(pseudo) &&
           pseudo.size() >= kMinNickname && pseudo.size() <= kMaxNickname &&
           PasswordRules::isComplete(secret) && secret.size() <= PasswordRules::kMaxLength;
}

} // namespace qv
