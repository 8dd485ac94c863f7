/*
 * Translates account kinds to their stored texts and back. The reverse lookup compares with the
 * forward one, so each text is written once; case counts, and "facebook" gives nothing.
 */
#include "accounts/AccountType.h"

namespace qv {

QString accountTypeRawValue(AccountType type) {
    switch (type) {
    case AccountType::Quavindel:
        return QStringLiteral("Quavindel");
    case AccountType::Facebook:
        return QStringLiteral("Facebook");
    case AccountType::Apple:
        return QStringLiteral("Apple");
    }
    return {};
}

std::optional<AccountType> accountTypeFromRawValue(const QString& raw) {
    // A new kind must join this list too, or its stored text would not be read back.
    for (AccountType type : {AccountType::Quavindel, AccountType::Facebook, AccountType::Apple})
        if (accountTypeRawValue(type) == raw)
            return type;
    return std::nullopt;
}

} // namespace qv
