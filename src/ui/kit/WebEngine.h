#pragma once

#include "ui/kit/WebView.h"

namespace qv {

// The embedded web engine is by far the largest library the client uses, and the first screens
// show no web page: it is loaded from its own module when the first view is made.
class WebEngine {
public:
    // Never null: without its module the client cannot go on, and says why.
    static WebView* makeView(QWidget* parent, const WebViewOptions& options = {});
    static bool isLoaded();
};

} // namespace qv
