/*
 * Registers the settings area's screens by calling each class's own registerScreen in turn.
 */
#include "ui/settings/SettingsScreens.h"

#include "ui/settings/QVXAccountConventionEditorViewController.h"
#include "ui/settings/QVXAccountConventionGroups.h"
#include "ui/settings/QVXAccountConventionMenuViewController.h"
#include "ui/settings/QVXAccountConventionSelectorViewController.h"
#include "ui/settings/QVXAccountConventionsViewController.h"
#include "ui/settings/QVXIntroConventionViewController.h"
#include "ui/settings/QVXSettingsViewController.h"

namespace qv {

// Has to run before a settings screen is asked for by name. A new screen of this area needs its
// include above and a line here, or this call leaves it unregistered.
void SettingsScreens::registerScreens() {
    QVXAccountConventionGroups::registerScreen();
    QVXAccountConventionEditorViewController::registerScreen();
    QVXAccountConventionSelectorViewController::registerScreen();
    QVXAccountConventionMenuViewController::registerScreen();
    QVXAccountConventionsViewController::registerScreen();
    QVXIntroConventionViewController::registerScreen();
    QVXSettingsViewController::registerScreen();
}

} // namespace qv
