/*
 * Sets up a rounded button without fill or shadow and switches its title and image together.
 */
#include "ui/settings/ConventionCloseButton.h"

#include "platform/Localization.h"
#include "settings/ConventionGroupsTitle.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/SettingsArt.h"

namespace qv {

ConventionCloseButton::ConventionCloseButton(QWidget* parent)
    : QVXRoundedButton(QRect(0, 0, 110, 32), parent) {
    setTitleColor(QVColors::textOnBackground());
    setFont(UIDefs::fontOfSize(16));
    setShadowOffset(QSizeF(0, 0));
    setShadowColor(Qt::transparent);
    setColor(Qt::transparent);
    setDrawShadow(false);
    setImagePosition(ImagePosition::ImageLeft);
    setImageExtended(false);
    setImageSize(QSizeF(20, 20));
    // Gives the button a title, image and size from the start, using the look for false.
    setCross(false);
}

void ConventionCloseButton::setCross(bool cross) {
    const auto look = ConventionGroupsTitle::closeLook(cross);
    m_imageName = look.image;
    setTitle(L(look.titleKey));
    setImage(SettingsArt::named(look.image, QSizeF(20, 20)));
    titleAutoWidthWithPadding(8);
    // Uses the width just fitted to the new title, but at least 90: 70 becomes 90, while 120
    // stays.
    setFixedSize(qMax(width(), 90), 32);
    update();
}

} // namespace qv
