/*
 * Implements the WebView interface on top of Qt WebEngine. The constructor chooses the profile and
 * page from the options, then connects the certificate handler to that page; later calls are
 * passed on to Qt's view, its page, history or profile. Signal handlers are tied to a context
 * object and stop with it. Some are connected to the page rather than the view, so the page must
 * not be exchanged after construction.
 */
#include "ui/webengine/EngineWebView.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace qv {

namespace {

// Hands the page's file field to its owner; the field itself never receives a file.
class FileFieldPage : public QWebEnginePage {
public:
    FileFieldPage(QWebEngineProfile* profile, std::function<void()> onFileField, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_onFileField(std::move(onFileField)) {}

protected:
    // The empty list tells the page that nothing was chosen. The queued call carries its own copy
    // of the handler and is dropped if the page is deleted before it runs.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        // The owner's panel runs modally; let the page's event finish first.
        QMetaObject::invokeMethod(
            this, [handler = m_onFileField] { handler(); }, Qt::QueuedConnection);
        return {};
    }

private:
    std::function<void()> m_onFileField;
};

} // namespace

EngineWebView::EngineWebView(QWidget* parent, const WebViewOptions& options)
    : QWebEngineView(parent)
    , m_sizeHint(options.sizeHint) {
    // With neither option set, the view keeps the page it makes by itself, and m_ownsPage stays
    // false.
    if (options.privateProfile || options.onFileField) {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        if (options.privateProfile) {
            // A profile made without a storage name keeps its data off the disk, and the memory
            // cache does the same for HTTP answers. A file handler alone stays on the shared
            // default profile.
            profile = new QWebEngineProfile(this);
            profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        }
        setPage(options.onFileField ? new FileFieldPage(profile, options.onFileField, this)
                                    : new QWebEnginePage(profile, this));
        m_ownsPage = true;
    }
    // Must follow setPage, because the connection is made to the page in use at this moment.
    watchCertificates();
}

// Left to the base destructors, children go in the order they were added, which would delete the
// private profile ahead of its page.
EngineWebView::~EngineWebView() {
    // The page must go before the profile it was made with.
    if (m_ownsPage)
        delete page();
}

void EngineWebView::watchCertificates() {
    connect(page(), &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& error) {
        // The signal hands over a const object, but rejecting needs a mutable one. Copies share
        // the same pending decision, so rejecting the copy answers the original.
        QWebEngineCertificateError refused = error;
        refused.rejectCertificate();
    });
}

// The qualified name reaches Qt's method; a bare url() would call this override again without end.
// The same holds for the other forwarding methods below.
QUrl EngineWebView::url() const {
    return QWebEngineView::url();
}

void EngineWebView::setUrl(const QUrl& url) {
    QWebEngineView::setUrl(url);
}

void EngineWebView::load(const QUrl& url) {
    QWebEngineView::load(url);
}

void EngineWebView::loadFromServer(const QUrl& url) {
    // The cache answers no request that says so; emptying it instead would disturb the loads of
    // the other views, this one's first.
    QWebEngineHttpRequest request(url);
    request.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    request.setHeader(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
    QWebEngineView::load(request);
}

void EngineWebView::setHtml(const QString& html, const QUrl& base) {
    QWebEngineView::setHtml(html, base);
}

void EngineWebView::stop() {
    QWebEngineView::stop();
}

void EngineWebView::reload() {
    QWebEngineView::reload();
}

bool EngineWebView::canGoBack() const {
    return history()->canGoBack();
}

bool EngineWebView::canGoForward() const {
    return history()->canGoForward();
}

void EngineWebView::back() {
    QWebEngineView::back();
}

void EngineWebView::forward() {
    QWebEngineView::forward();
}

// Acts on the profile, not the page, so it reaches the cache of each view on the same profile.
// With a private profile that is this view alone.
void EngineWebView::clearHttpCache() {
    page()->profile()->clearHttpCache();
}

void EngineWebView::setBackgroundColor(const QColor& color) {
    page()->setBackgroundColor(color);
}

// The result arrives later, so context is held weakly: if it has been deleted, or was null from
// the start, done is not called. done itself must hold a callable.
void EngineWebView::runJavaScript(const QString& script, QObject* context,
                                  std::function<void(const QVariant& result)> done) {
    page()->runJavaScript(
        script, [context = QPointer<QObject>(context), done = std::move(done)](const QVariant& result) {
            if (context)
                done(result);
        });
}

void EngineWebView::onLoadStarted(QObject* context, std::function<void()> handler) {
    connect(this, &QWebEngineView::loadStarted, context, std::move(handler));
}

void EngineWebView::onLoadFinished(QObject* context, std::function<void(bool ok)> handler) {
    connect(this, &QWebEngineView::loadFinished, context, std::move(handler));
}

void EngineWebView::onUrlChanged(QObject* context, std::function<void()> handler) {
    connect(this, &QWebEngineView::urlChanged, context, std::move(handler));
}

// Reports the height alone, so a change in width calls the handler with an unchanged height.
void EngineWebView::onContentHeightChanged(QObject* context, std::function<void(qreal height)> handler) {
    connect(page(), &QWebEnginePage::contentsSizeChanged, context,
            [handler = std::move(handler)](const QSizeF& size) { handler(size.height()); });
}

void EngineWebView::onPageProcessEnded(QObject* context, std::function<void(int status, int code)> handler) {
    // Users of the interface compare the status with kNormalEnd without the engine's headers, so
    // the build stops if the two values ever differ.
    static_assert(kNormalEnd == QWebEnginePage::NormalTerminationStatus);
    connect(page(), &QWebEnginePage::renderProcessTerminated, context,
            [handler = std::move(handler)](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                handler(int(status), code);
            });
}

// A default QSize is -1 by -1 and thus invalid, which selects Qt's own hint; 300 by 200, say,
// would be returned as it is.
QSize EngineWebView::sizeHint() const {
    return m_sizeHint.isValid() ? m_sizeHint : QWebEngineView::sizeHint();
}

} // namespace qv
