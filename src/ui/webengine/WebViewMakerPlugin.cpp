/*
 * Creates an engine view for each request and hands it out as a WebView.
 */
#include "ui/webengine/WebViewMakerPlugin.h"

#include "ui/webengine/EngineWebView.h"

namespace qv {

WebView* WebViewMakerPlugin::makeView(QWidget* parent, const WebViewOptions& options) {
    return new EngineWebView(parent, options);
}

} // namespace qv
