#include "ui/shell/TransparentTableView.h"

namespace qv {

TransparentTableView::TransparentTableView(QWidget* parent)
    : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    // Tab leaves the list; it never moves to a row, which would open it.
    setTabKeyNavigation(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);
}

} // namespace qv
