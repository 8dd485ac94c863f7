#pragma once

#include <QObject>
#include <QSize>
#include <QtPlugin>

#include <functional>

class QColor;
class QString;
class QUrl;
class QVariant;
class QWidget;

namespace qv {

// What a screen asks of an embedded web view. The view is the engine's own widget, owned by its
// Qt parent; this interface lives and dies with it.
class WebView {
public:
    virtual QWidget* widget() = 0;

    virtual QUrl url() const = 0;
    // The view's address becomes url at once, before the page answers.
    virtual void setUrl(const QUrl& url) = 0;
    // The view's address changes only when the page answers.
    virtual void load(const QUrl& url) = 0;
    // As load, the page asked of its server again whatever the cache holds; the cache stays as it
    // is for the other views.
    virtual void loadFromServer(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& base) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void clearHttpCache() = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    // The script's result, once, dropped with its context; an invalid value when no page ran it, the
    // view's page gone before it ran included.
    virtual void runJavaScript(const QString& script, QObject* context,
                               std::function<void(const QVariant& result)> done) = 0;

    // Each handler is dropped with its context.
    virtual void onLoadStarted(QObject* context, std::function<void()> handler) = 0;
    virtual void onLoadFinished(QObject* context, std::function<void(bool ok)> handler) = 0;
    virtual void onUrlChanged(QObject* context, std::function<void()> handler) = 0;
    // status is the engine's: kNormalEnd for a page process that ended as asked.
    static constexpr int kNormalEnd = 0;
    virtual void onPageProcessEnded(QObject* context, std::function<void(int status, int code)> handler) = 0;
    // The laid-out page's height, each time it changes; never less than the view's own height.
    virtual void onContentHeightChanged(QObject* context, std::function<void(qreal height)> handler) = 0;

protected:
    ~WebView() = default;
};

struct WebViewOptions {
    // History, cookies and cache of the visit stay in memory and go with the view.
    bool privateProfile = false;
    // Called instead of opening a file panel when the page's file field is clicked.
    std::function<void()> onFileField = nullptr;
    QSize sizeHint = QSize();
};

// The side of the engine's module that makes views; the client reaches it through WebEngine.
class WebViewMaker {
public:
    virtual ~WebViewMaker() = default;
    virtual WebView* makeView(QWidget* parent, const WebViewOptions& options) = 0;
};

} // namespace qv

#define QvWebViewMaker_iid "org.quavindel.WebViewMaker/1.2"
Q_DECLARE_INTERFACE(qv::WebViewMaker, QvWebViewMaker_iid)
