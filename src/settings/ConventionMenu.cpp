/*
 * Supplies the conventions menu with its rows, its profile text and its page anchor, for bids or
 * for cards. Each row carries the number of the child it opens, and tabFor turns such a number
 * back into a Tab. The choice between the manager's bids and cards calls for the current profile
 * and its name is made in two helpers, which profileLine shares with the groups heading.
 */
#include "settings/ConventionMenu.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"

namespace qv {

// The range is tested before the cast, so 4 or -2 becomes None.
ConventionMenu::Tab ConventionMenu::tabFor(int tab) {
    return tab >= 0 && tab <= 3 ? Tab(tab) : Tab::None;
}

QList<ConventionMenu::Row> ConventionMenu::rows(bool cards) {
    return {
        {cards ? QStringLiteral("playConvDetail") : QStringLiteral("convDetail"),
         QStringLiteral("mac_cpt-detail"), int(Tab::Groups), true},
        {cards ? QStringLiteral("changemyCardPlayConv") : QStringLiteral("changemysystem"),
         QStringLiteral("mac_cpt-systeme"), int(Tab::Selector), true},
        {QStringLiteral("specificitesulvane"), QStringLiteral("mac_cpt-spec"), int(Tab::Specs), false},
    };
}

ConventionMenu::ProfileLine ConventionMenu::profileLine(const ConventionManager& manager, bool cards) {
    const qint64 profile = currentProfile(manager, cards);
    ProfileLine line;
    line.boldPart = Localization::shared().labelled(L(QStringLiteral("myconvprofil")));
    // Ids from 1 up are shown by name; 0 or a negative id gets the text asking for a choice.
    line.plainPart = profile >= 1
                         ? profileName(manager, profile, cards)
                         : Localization::shared().labelled(L(QStringLiteral("welcomeSelectConvention")));
    // Looked up whatever the id, and left empty when the manager has no description.
    line.description = (cards ? manager.getDescriptionForCardsConventionProfileWithId(profile)
                              : manager.getDescriptionForBidsConventionProfileWithId(profile))
                           .value_or(QString());
    return line;
}

QString ConventionMenu::specsAnchor(bool cards) {
    return cards ? QStringLiteral("#cards") : QStringLiteral("#conf");
}

qint64 ConventionMenu::currentProfile(const ConventionManager& manager, bool cards) {
    return cards ? manager.getCardsProfile() : manager.getBidsProfile();
}

QString ConventionMenu::profileName(const ConventionManager& manager, qint64 profile, bool cards) {
    return cards ? manager.getCardsConventionProfileNameWithId(profile)
                 : manager.getBidsConventionProfileNameWithId(profile);
}

} // namespace qv
