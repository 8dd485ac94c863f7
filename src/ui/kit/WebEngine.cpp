#include "ui/kit/WebEngine.h"

#include "platform/Localization.h"
#include "platform/ModuleLocation.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <utility>
#include <vector>

namespace qv {

namespace {

// Stands in for the engine's view when its module cannot be loaded: the screen lives on and says
// the page cannot be shown. Every load starts and fails, once, from the event loop, as a load of
// the engine's would; nothing is ever shown.
class UnavailableWebView final : public QLabel, public WebView {
public:
    UnavailableWebView(QWidget* parent, const WebViewOptions& options)
        : QLabel(parent)
        , m_sizeHint(options.sizeHint) {
        setObjectName(QStringLiteral("webViewUnavailable"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setMargin(20);
        setFont(UIDefs::lightFontOfSize(18));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
        setPalette(palette);
        setText(L(QStringLiteral("webViewUnavailable")));
    }

    QWidget* widget() override { return this; }

    QUrl url() const override { return m_url; }
    void setUrl(const QUrl& url) override {
        const bool changed = url != m_url;
        m_url = url;
        if (changed)
            later([this] { notify(m_urlChanged); });
        fail();
    }
    void load(const QUrl&) override { fail(); }
    void loadFromServer(const QUrl&) override { fail(); }
    void setHtml(const QString&, const QUrl&) override { fail(); }
    void stop() override {}
    void reload() override { fail(); }
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void back() override {}
    void forward() override {}
    void clearHttpCache() override {}
    void setBackgroundColor(const QColor& color) override {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::WindowText, color.lightnessF() < 0.5 ? Qt::white : Qt::black);
        setPalette(palette);
    }

    // No page runs it: the answer is an invalid value, from the event loop as the engine's, and
    // like the engine's it comes even when the view goes first.
    void runJavaScript(const QString&, QObject* context, std::function<void(const QVariant&)> done) override {
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(QVariant()); }, Qt::QueuedConnection);
    }

    void onLoadStarted(QObject* context, std::function<void()> handler) override {
        m_started.emplace_back(context, std::move(handler));
    }
    void onLoadFinished(QObject* context, std::function<void(bool ok)> handler) override {
        m_finished.emplace_back(context, std::move(handler));
    }
    void onUrlChanged(QObject* context, std::function<void()> handler) override {
        m_urlChanged.emplace_back(context, std::move(handler));
    }
    // There is no page process to end.
    void onPageProcessEnded(QObject*, std::function<void(int, int)>) override {}
    // Nor any page to lay out.
    void onContentHeightChanged(QObject*, std::function<void(qreal)>) override {}

    QSize sizeHint() const override { return m_sizeHint.isValid() ? m_sizeHint : QLabel::sizeHint(); }

private:
    template <class... Args>
    using Handlers = std::vector<std::pair<QPointer<QObject>, std::function<void(Args...)>>>;

    // Dropped with the view.
    template <class F> void later(F&& action) {
        QMetaObject::invokeMethod(this, std::forward<F>(action), Qt::QueuedConnection);
    }
    void fail() {
        later([this] {
            const QPointer<UnavailableWebView> self(this);
            notify(m_started);
            if (self)
                notify(m_finished, false);
        });
    }
    // A handler may close the screen, and the view with it.
    template <class... Args> void notify(const Handlers<Args...>& handlers, Args... args) {
        const QPointer<UnavailableWebView> self(this);
        const Handlers<Args...> copy = handlers;
        for (const auto& [context, handler] : copy) {
            if (!self)
                return;
            if (context)
                handler(args...);
        }
    }

    QUrl m_url;
    QSize m_sizeHint;
    Handlers<> m_started;
    Handlers<bool> m_finished;
    Handlers<> m_urlChanged;
};

WebViewMaker* s_maker = nullptr;

// Null when the module cannot be loaded.
WebViewMaker* maker() {
    if (!s_maker)
        s_maker = qobject_cast<WebViewMaker*>(
            loadModule(QStringLiteral(QV_WEBENGINE_MODULE), QStringLiteral("web engine")));
    return s_maker;
}

} // namespace

WebView* WebEngine::makeView(QWidget* parent, const WebViewOptions& options) {
    if (WebViewMaker* engine = maker())
        return engine->makeView(parent, options);
    return new UnavailableWebView(parent, options);
}

bool WebEngine::isLoaded() {
    return s_maker != nullptr;
}

bool WebEngine::isEngineView(WebView* view) {
    return view && view->widget()->inherits("QWebEngineView");
}

} // namespace qv
