#pragma once

#include "ui/kit/WebView.h"

namespace qv {

// The embedded web engine is by far the largest library the client uses, and the first screens
// show no web page: it is loaded from its own module when the first view is made.
class WebEngine {
public:
    // Never null: without its module, a plain stand-in that says the page cannot be shown and
    // whose loads all fail.
    static WebView* makeView(QWidget* parent, const WebViewOptions& options = {});
    static bool isLoaded();
    // Whether view is the engine's own widget, which code linking the engine may cast to it.
    static bool isEngineView(WebView* view);
};

} // namespace qv
