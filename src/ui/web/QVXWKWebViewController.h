#pragma once

#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QLabel;
class QWebEngineView;

namespace qv {

class QVXRoundedButton;
class WebPageHolder;
class WebView;

// One web page by address in the embedded web view, shown as a popup: a title, a close button
// and back and next buttons that do nothing. A load that does not end within the limit is
// stopped; a page whose certificate fails is refused. Properties are read when the view loads.
class QVXWKWebViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
    Q_PROPERTY(bool showCloseBtn READ showCloseBtn WRITE setShowCloseBtn)
    Q_PROPERTY(bool hideNavButtons READ hideNavButtons WRITE setHideNavButtons)
    Q_PROPERTY(QString titleLabel READ titleLabel WRITE setTitleLabel)
public:
    static constexpr int kLoadLimitMs = 60000;

    explicit QVXWKWebViewController(QWidget* parent = nullptr);
    ~QVXWKWebViewController() override;

    static void registerScreens();
    QString screenClass() const override { return QStringLiteral("QVXWKWebViewController"); }

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    // Stored for the opener; the close button always shows.
    bool showCloseBtn() const { return m_showCloseBtn; }
    void setShowCloseBtn(bool show) { m_showCloseBtn = show; }
    bool hideNavButtons() const { return m_hideNavButtons; }
    void setHideNavButtons(bool hide) { m_hideNavButtons = hide; }
    QString titleLabel() const { return m_titleLabel.value_or(QString()); }
    void setTitleLabel(const QString& title) { m_titleLabel = title; }
    int loadLimitMs() const { return m_loadLimitMs; }
    void setLoadLimitMs(int ms) { m_loadLimitMs = ms; }

    // Null without the engine.
    QWebEngineView* webView() const { return m_webView; }
    WebPageHolder* pageHolder() const { return m_holder; }
    QWidget* containerView() const { return m_containerView; }
    QVXRoundedButton* backButton() const { return m_backButton; }
    QVXRoundedButton* forwardButton() const { return m_forwardButton; }
    QVXRoundedButton* closeButton() const { return m_closeButton; }
    QLabel* pageTitle() const { return m_pageTitle; }
    bool isLoading() const { return m_limit.isActive(); }

    void onCloseBtn();
    // Inert: their one opener hides them.
    void onBackBtn() {}
    void onNextBtn() {}

    QSize sizeHint() const override { return {800, 600}; }

Q_SIGNALS:
    void loadEnded(bool ok);
    void loadTimedOut();

protected:
    void initView() override;

private:
    void load();

    QUrl m_url;
    bool m_showCloseBtn = false;
    bool m_hideNavButtons = false;
    std::optional<QString> m_titleLabel;
    int m_loadLimitMs = kLoadLimitMs;

    QWebEngineView* m_webView = nullptr;
    WebView* m_web = nullptr;
    WebPageHolder* m_holder = nullptr;
    QWidget* m_containerView = nullptr;
    QVXRoundedButton* m_backButton = nullptr;
    QVXRoundedButton* m_forwardButton = nullptr;
    QVXRoundedButton* m_closeButton = nullptr;
    QLabel* m_pageTitle = nullptr;
    QTimer m_limit;
};

} // namespace qv
