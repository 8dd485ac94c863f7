/*
 * Picks the largest of three button fonts whose title fits the button's present width, so it must
 * run again after a resize or a new title.
 */
#include "ui/modes/PlayButtonFit.h"

#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetrics>

#include <algorithm>

namespace qv {

namespace {

// A centred title keeps clear of both round ends and of one more radius.
int widthFor(const QFont& font, const QVXRoundedButton* button) {
    // At height 40 the margin is 60 + 24 = 84, so a button 200 wide holds a title of up to 116.
    const int height = std::max(button->height(), button->minimumHeight());
    return QFontMetrics(font).horizontalAdvance(button->title()) + height * 3 / 2 + 24;
}

} // namespace

int PlayButtonFit::smallFontWidth(const QVXRoundedButton* button) {
    return button ? widthFor(UIDefs::buttonFontSmall(), button) : 0;
}

void PlayButtonFit::fit(QVXRoundedButton* button) {
    fit(QList<QVXRoundedButton*>{button});
}

// Null entries count as fitting and are skipped below. The small font is the fallback and is not
// measured.
void PlayButtonFit::fit(const QList<QVXRoundedButton*>& buttons) {
    QFont chosen = UIDefs::buttonFontSmall();
    for (const QFont& font : {UIDefs::buttonFontBig(), UIDefs::buttonFontMedium()}) {
        const bool fits = std::all_of(buttons.begin(), buttons.end(), [&font](const QVXRoundedButton* b) {
            return !b || widthFor(font, b) <= b->width();
        });
        if (fits) {
            chosen = font;
            break;
        }
    }
    for (QVXRoundedButton* button : buttons) {
        if (!button)
            continue;
        button->setFont(chosen);
        button->update();
    }
}

} // namespace qv
