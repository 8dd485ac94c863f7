/*
 * Gives hosts without a limit of their own the profile forms' limit.
 */
#include "ui/kit/EditProfileHost.h"

#include "community/ProfileFormRules.h"

namespace qv {

qsizetype EditProfileHost::singleLineLimit() const {
    return ProfileFormRules::kSingleLineLimit;
}

} // namespace qv
