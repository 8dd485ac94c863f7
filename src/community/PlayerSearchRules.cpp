/*
 * Picks a search row's button from a relation mask and the pseudo's offset from the description;
 * the tests run in order, so a blocked friend shows as blocked.
 */
#include "community/PlayerSearchRules.h"

namespace qv {

PlayerSearchRules::RowButton PlayerSearchRules::rowButton(qint64 mask) {
    if (isBlocked(mask))
        return RowButton::blocked;
    if (isFriend(mask))
        return RowButton::hidden;
    if (pendingFriendShip(mask))
        return isRequestingFriendShip(mask) ? RowButton::pending : RowButton::hidden;
    return RowButton::add;
}

int PlayerSearchRules::pseudoCenterY(const QString& description) {
    return description.isEmpty() || description == QLatin1String(" ") ? 0 : 10;
}

} // namespace qv
