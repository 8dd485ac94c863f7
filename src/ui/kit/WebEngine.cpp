#include "ui/kit/WebEngine.h"

#include "platform/ModuleLocation.h"

namespace qv {

namespace {

WebViewMaker*& loadedMaker() {
    static WebViewMaker* maker = nullptr;
    return maker;
}

WebViewMaker& maker() {
    WebViewMaker*& maker = loadedMaker();
    if (!maker) {
        QString error;
        maker = qobject_cast<WebViewMaker*>(loadModule(QStringLiteral(QV_WEBENGINE_MODULE), &error));
        if (!maker)
            qFatal("The web engine module cannot be loaded: %s", qPrintable(error));
    }
    return *maker;
}

} // namespace

WebView* WebEngine::makeView(QWidget* parent, const WebViewOptions& options) {
    return maker().makeView(parent, options);
}

bool WebEngine::isLoaded() {
    return loadedMaker() != nullptr;
}

} // namespace qv
