#include "ui/shell/WebViewNoClick.h"

namespace qv {

WebViewNoClick::WebViewNoClick(QWidget* parent)
    : QWebEngineView(parent) {
    // Covers the view and the page widget it creates later.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace qv
