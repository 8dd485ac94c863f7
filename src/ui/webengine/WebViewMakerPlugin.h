/*
 * Declares the Qt plugin through which engine-backed web views are made, reached by its
 * WebViewMaker interface identifier.
 */
#pragma once

#include "ui/kit/WebView.h"

#include <QObject>

namespace qv {

class WebViewMakerPlugin : public QObject, public WebViewMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvWebViewMaker_iid FILE "webengine.json")
    Q_INTERFACES(qv::WebViewMaker)
public:
    WebView* makeView(QWidget* parent, const WebViewOptions& options) override;
};

} // namespace qv
