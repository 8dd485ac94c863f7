/*
 * Wraps the view made by WebEngine in a plain widget: load() goes straight to it, and its content
 * height comes back out as a signal.
 */
#include "ui/shell/WebViewNoClick.h"

#include "ui/kit/WebEngine.h"

#include <QUrl>

namespace qv {

WebViewNoClick::WebViewNoClick(QWidget* parent)
    : QWidget(parent)
    , m_web(WebEngine::makeView(this)) {
    // Covers the view and the page widget it creates later.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QWidget* view = m_web->widget();
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    m_web->onContentHeightChanged(this, [this](qreal height) { Q_EMIT contentHeightChanged(height); });
}

void WebViewNoClick::load(const QUrl& url) {
    m_web->load(url);
}

void WebViewNoClick::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the inner view, so it follows the wrapper's size only through this call.
    m_web->widget()->setGeometry(rect());
}

} // namespace qv
