#pragma once

namespace qv {

class QVXRoundedButton;

// The mode screens' play buttons take the big font while their title fits, else the medium one.
class PlayButtonFit {
public:
    PlayButtonFit() = delete;

    static void fit(QVXRoundedButton* button);
};

} // namespace qv
