#pragma once

#include <QString>

#include <optional>

namespace qv {

// The kind of a stored account; its raw text is also its stored form.
enum class AccountType { Quavindel, Facebook, Apple };

QString accountTypeRawValue(AccountType type);
// Nothing for a text outside the three.
std::optional<AccountType> accountTypeFromRawValue(const QString& raw);

} // namespace qv
