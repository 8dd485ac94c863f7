#pragma once

#include <QString>

// Passwords of private runs: a salted slow hash, compared in a time that tells nothing.
namespace qv::local::passwords {

// Wrong passwords an account may try on one run before it is locked out for a while.
constexpr int kMaxAttempts = 5;
constexpr qint64 kLockSecs = 15 * 60;

QString hashOf(const QString& salt, const QString& password);
// The hash of data files written before: one SHA-256 round.
QString oldHashOf(const QString& salt, const QString& password);
QString newSalt();
QString newPassword();

} // namespace qv::local::passwords
