#include "ui/kit/WebEngine.h"

#include "platform/ModuleLocation.h"

#include <QPluginLoader>

namespace qv {

namespace {

WebViewMaker*& loadedMaker() {
    static WebViewMaker* maker = nullptr;
    return maker;
}

WebViewMaker& maker() {
    WebViewMaker*& maker = loadedMaker();
    if (!maker) {
        // Never unloaded: its views may live until the end.
        static QPluginLoader loader(moduleLocation(QStringLiteral(QV_WEBENGINE_MODULE)));
        maker = qobject_cast<WebViewMaker*>(loader.instance());
        if (!maker)
            qFatal("The web engine module cannot be loaded: %s", qPrintable(loader.errorString()));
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
