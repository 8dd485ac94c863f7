#include "ui/private/PrivateScreens.h"

#include "ui/private/PTScreens.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void PrivateScreens::registerScreens() {
    // The screens land one by one; until then the factory's placeholders stand under PTScreens' names.
}

} // namespace qv
