#include "ui/kit/WebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace qv {

namespace {

WebViewMaker*& loadedMaker() {
    static WebViewMaker* maker = nullptr;
    return maker;
}

// Beside the program once installed, else where the build put it.
QString modulePath() {
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QFileInfo(QStringLiteral(QV_WEBENGINE_MODULE)).fileName());
    return QFileInfo::exists(installed) ? installed : QStringLiteral(QV_WEBENGINE_MODULE);
}

WebViewMaker& maker() {
    WebViewMaker*& maker = loadedMaker();
    if (!maker) {
        // Never unloaded: its views may live until the end.
        static QPluginLoader loader(modulePath());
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
