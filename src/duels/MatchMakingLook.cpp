/*
 * Builds the match-making button's look from the search's expiry date, whose presence alone tells
 * searching from idle.
 */
#include "duels/MatchMakingLook.h"

#include "platform/Localization.h"

namespace qv {

MatchMakingLook MatchMakingLook::of(const std::optional<QDateTime>& expirationDate) {
    MatchMakingLook look;
    if (!expirationDate) {
        look.title = L(QStringLiteral("FindRandomPlayer"));
        return look;
    }
    QString text = L(QStringLiteral("CancelSearch"));
    // Each " -" in the localised text becomes a line break.
    text.replace(QStringLiteral(" -"), QStringLiteral("\n"));
    look.pressed = true;
    look.title = text;
    look.pattern = text;
    look.endDate = *expirationDate;
    return look;
}

} // namespace qv
