#pragma once

#include "ui/shell/QVXViewController.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QHBoxLayout;
class QLabel;
class QWebEngineView;

namespace qv {

class JsonPostLoader;
class QVXRoundedButton;
class WebPageHolder;
class WebView;

// One web page inside the client: a plain load, or the page a JSON POST is answered with. Back and
// forward follow the main frame; leaving stops everything. Properties are read when it loads.
class QVXWebViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(QString titleLabel READ titleLabel WRITE setTitleLabel)
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
    Q_PROPERTY(bool hideNavButtons READ hideNavButtons WRITE setHideNavButtons)
    Q_PROPERTY(bool shouldCache READ shouldCache WRITE setShouldCache)
    Q_PROPERTY(bool showCloseBtn READ showCloseBtn WRITE setShowCloseBtn)
    Q_PROPERTY(QByteArray postData READ postData WRITE setPostData)
public:
    explicit QVXWebViewController(QWidget* parent = nullptr);
    ~QVXWebViewController() override;

    // Makes the window's web page screens this class.
    static void registerScreens();

    QString screenClass() const override { return QStringLiteral("QVXWebViewController"); }

    QString titleLabel() const { return m_titleLabel.value_or(QString()); }
    void setTitleLabel(const QString& title) { m_titleLabel = title; }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    bool hideNavButtons() const { return m_hideNavButtons; }
    void setHideNavButtons(bool hide) { m_hideNavButtons = hide; }
    bool shouldCache() const { return m_shouldCache; }
    void setShouldCache(bool cache) { m_shouldCache = cache; }
    bool showCloseBtn() const { return m_showCloseBtn; }
    void setShowCloseBtn(bool show) { m_showCloseBtn = show; }
    QByteArray postData() const { return m_postData.value_or(QByteArray()); }
    void setPostData(const QByteArray& data) { m_postData = data; }

    // Null without the engine.
    QWebEngineView* webView() const { return m_webView; }
    WebPageHolder* pageHolder() const { return m_holder; }
    QVXRoundedButton* backButton() const { return m_backButton; }
    QVXRoundedButton* forwardButton() const { return m_forwardButton; }
    QVXRoundedButton* closeButton() const { return m_closeButton; }
    QLabel* pageTitle() const { return m_pageTitle; }
    // True once a page (or the POST's answer) is on screen; false when the address was refused.
    bool hasRequested() const { return m_requested; }

    void goBack();
    void goForward();
    void homeBtnHandler();
    void onClose();
    void updateButtons();

    void viewWillDisappear() override;
    QSize sizeHint() const override { return {800, 600}; }

Q_SIGNALS:
    void pageShown();

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void keepBarClear();

    std::optional<QString> m_titleLabel;
    QUrl m_url;
    bool m_hideNavButtons = false;
    bool m_shouldCache = false;
    bool m_showCloseBtn = false;
    std::optional<QByteArray> m_postData;
    bool m_requested = false;

    QWebEngineView* m_webView = nullptr;
    WebView* m_web = nullptr;
    WebPageHolder* m_holder = nullptr;
    QVXRoundedButton* m_backButton = nullptr;
    QVXRoundedButton* m_forwardButton = nullptr;
    QVXRoundedButton* m_closeButton = nullptr;
    QLabel* m_pageTitle = nullptr;
    QHBoxLayout* m_bar = nullptr;
    JsonPostLoader* m_loader = nullptr;
};

} // namespace qv
