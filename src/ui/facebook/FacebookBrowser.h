#pragma once

#include "accounts/FacebookManager.h"
#include "ui/facebook/FacebookWebPage.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QWebEngineView>
class QWebEngineProfile;

namespace qv {

// The window of Facebook's dialogs: a stay-on-top tool window with a web view on a profile of its
// own that keeps Facebook's cookies. It shows itself when a page needs the user, reads the token
// from the redirect page and hides itself at the end of a dialog.
class FacebookBrowser : public QObject, public FacebookManager::Browser {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Storage under storagePath; an empty path keeps everything in memory.
    FacebookBrowser(FacebookManager& fb, const QString& storagePath, QObject* parent = nullptr);
    ~FacebookBrowser() override;

    // Opens Facebook's recover and register pages in the user's browser; tests record them.
    static void setUrlOpener(UrlOpener opener);

    QWidget* window() const { return m_window.get(); }
    QWebEngineView* webView() const { return m_view; }
    QWebEngineProfile* profile() const { return m_profile; }
    // Facebook's cookies as the store last told them.
    const QList<QNetworkCookie>& facebookCookies() const { return m_cookies; }
    const std::optional<QList<QNetworkCookie>>& savedCookies() const { return m_savedCookies; }

    void load(const QUrl& url) override;
    void saveFacebookCookies() override;
    void deleteFacebookCookies() override;
    void restoreFacebookCookies() override;
    void forgetSavedCookies() override;
    QUrl currentUrl() const override;

    void showBrowser();
    void dismissBrowser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void committed(const QUrl& url);
    void finished();
    void newWindow(const QUrl& url);
    bool isFacebookCookie(const QNetworkCookie& cookie) const;
    bool sameSite(const QUrl& url, const QUrl& page) const;

    FacebookManager& m_fb;
    QWebEngineProfile* m_profile = nullptr;
    std::unique_ptr<QWidget> m_window;
    QPointer<QWebEngineView> m_view;
    QPointer<FacebookWebPage> m_page;
    QList<QNetworkCookie> m_cookies;
    std::optional<QList<QNetworkCookie>> m_savedCookies;
};

} // namespace qv
