/*
 * Leaves the centring to QScrollArea's own alignment and ignores a null pointer.
 */
#include "ui/kit/CenteringClipView.h"

#include <QScrollArea>

namespace qv {

void CenteringClipView::replaceClipViewInScrollView(QScrollArea* scrollView) {
    if (scrollView)
        scrollView->setAlignment(Qt::AlignCenter);
}

} // namespace qv
