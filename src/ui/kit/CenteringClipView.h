#pragma once

class QScrollArea;

namespace qv {

// Keeps a document smaller than its scroll area centred in it; a larger one scrolls as usual.
class CenteringClipView {
public:
    CenteringClipView() = delete;

    static void replaceClipViewInScrollView(QScrollArea* scrollView);
};

} // namespace qv
