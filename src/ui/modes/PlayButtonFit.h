#pragma once

#include <QList>

namespace qv {

class QVXRoundedButton;

// The mode screens' play buttons take the big font while their title fits, else the medium one,
// else the small one.
class PlayButtonFit {
public:
    PlayButtonFit() = delete;

    static void fit(QVXRoundedButton* button);
    // Side by side buttons share the font that fits them all.
    static void fit(const QList<QVXRoundedButton*>& buttons);
    // The width at which the title still shows whole in the small font.
    static int smallFontWidth(const QVXRoundedButton* button);
};

} // namespace qv
