/*
 * Picks the heading from the edit mode and the current profile, and the close button's text and
 * image from the cross flag.
 */
#include "settings/ConventionGroupsTitle.h"

#include "model/ConventionManager.h"
#include "settings/ConventionMenu.h"

namespace qv {

ConventionGroupsTitle ConventionGroupsTitle::make(const ConventionManager& shared, bool editable, bool cards,
                                                  const std::optional<QString>& convName) {
    const qint64 current = ConventionMenu::currentProfile(shared, cards);
    // Both must hold: an editable list on a preset profile still reads "Detail".
    if (editable && ConventionManager::isFreeProfileWithProfile(current, cards))
        return {QStringLiteral("EditConventions"), false, QString()};
    // A given name is used even when empty; only an absent one falls back.
    return {QStringLiteral("Detail"), true,
            convName ? *convName : ConventionMenu::profileName(shared, current, cards)};
}

ConventionGroupsTitle::CloseLook ConventionGroupsTitle::closeLook(bool btnCross) {
    if (btnCross)
        return {QStringLiteral("Close"), QStringLiteral("cross-grey")};
    return {QStringLiteral("Back"), QStringLiteral("arrow-backward-grey")};
}

} // namespace qv
