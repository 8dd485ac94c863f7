#include "ui/modes/PlayButtonFit.h"

#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetrics>

namespace qv {

void PlayButtonFit::fit(QVXRoundedButton* button) {
    if (!button)
        return;
    const QFont big = UIDefs::buttonFontBig();
    // The rounded ends take about the button's height.
    const bool fits =
        QFontMetrics(big).horizontalAdvance(button->title()) + button->height() + 24 <= button->width();
    button->setFont(fits ? big : UIDefs::buttonFontMedium());
    button->update();
}

} // namespace qv
