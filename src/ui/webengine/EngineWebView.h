/*
 * Declares the engine-backed web view, which is both a QWebEngineView widget and an implementation
 * of the WebView interface. Callers hold the interface and get the widget from it for layouts. The
 * options are read during construction, which also fixes the page and its certificate handler.
 */
#pragma once

#include "ui/kit/WebView.h"

#include <QWebEngineView>

namespace qv {

// A web view whose certificate failures are always refused, whatever the page asks.
class EngineWebView : public QWebEngineView, public WebView {
    Q_OBJECT
public:
    EngineWebView(QWidget* parent, const WebViewOptions& options);
    ~EngineWebView() override;

    // The view is its own widget, so deleting either one deletes both.
    QWidget* widget() override { return this; }

    QUrl url() const override;
    void setUrl(const QUrl& url) override;
    void load(const QUrl& url) override;
    void loadFromServer(const QUrl& url) override;
    void setHtml(const QString& html, const QUrl& base) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void back() override;
    void forward() override;
    void clearHttpCache() override;
    void setBackgroundColor(const QColor& color) override;
    void runJavaScript(const QString& script, QObject* context,
                       std::function<void(const QVariant& result)> done) override;

    void onLoadStarted(QObject* context, std::function<void()> handler) override;
    void onLoadFinished(QObject* context, std::function<void(bool ok)> handler) override;
    void onUrlChanged(QObject* context, std::function<void()> handler) override;
    void onPageProcessEnded(QObject* context, std::function<void(int status, int code)> handler) override;
    void onContentHeightChanged(QObject* context, std::function<void(qreal height)> handler) override;

    QSize sizeHint() const override;

private:
    void watchCertificates();

    // Invalid unless the options gave a size; sizeHint() then falls back to Qt's.
    QSize m_sizeHint;
    // True when the constructor installed a page, which the destructor must then delete before the
    // profile.
    bool m_ownsPage = false;
};

} // namespace qv
