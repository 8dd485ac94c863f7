#pragma once

#include "accounts/FBAuthenticationToken.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace qv {

class SecretStore;
class UserDefaults;

// The client of Facebook's OAuth token flow and Graph API. The token comes from the dialog loaded in
// the Facebook window; it is kept in the keyring, its expiry and permissions in the user defaults.
// Every outcome is a signal, on the main thread.
class FacebookManager : public QObject {
    Q_OBJECT
public:
    static inline const QString kGraphVersion = QStringLiteral("v5.0");
    static inline const QString kStoreAccessToken = QStringLiteral("FBStoreAccessToken");
    static inline const QString kStoreTokenExpiry = QStringLiteral("FBStoreTokenExpiry");
    static inline const QString kStoreAccessPermissions = QStringLiteral("FBStoreAccessPermissions");
    static inline const QString kPermissionsPath = QStringLiteral("me/permissions");
    static constexpr int kTimeoutMs = 60000;
    // Graph answers above this are dropped: a picture is far smaller.
    static constexpr qint64 kMaxAnswerBytes = 10 * 1024 * 1024;
    static inline const QString kPublishActions = QStringLiteral("publish_actions");

    // The Facebook window as the manager drives it; the interface installs it.
    class Browser {
    public:
        virtual ~Browser() = default;
        virtual void load(const QUrl& url) = 0;
        // The cookies of Facebook's domain, set aside while a fresh dialog runs.
        virtual void saveFacebookCookies() = 0;
        virtual void deleteFacebookCookies() = 0;
        virtual void restoreFacebookCookies() = 0;
        virtual void forgetSavedCookies() = 0;
        // The address the window shows now.
        virtual QUrl currentUrl() const { return {}; }
    };

    // Null stores take the shared keyring and the standard defaults; a null network manager one of
    // its own. The hosts come from the configuration when not given.
    FacebookManager(const QString& appID, SecretStore* secrets = nullptr, UserDefaults* defaults = nullptr,
                    QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);

    const QString& appID() const { return m_appID; }
    QUrl webHost() const { return m_webHost; }
    QUrl graphHost() const { return m_graphHost; }
    void setHosts(const QUrl& web, const QUrl& graph);
    Browser* browser() const { return m_browser; }
    void setBrowser(Browser* browser) { m_browser = browser; }
    // The keyring has answered the read of the stored token.
    bool isReady() const { return m_ready; }

    QUrl redirectURL() const;
    QUrl loginPageURL() const;
    QUrl feedCloseURL() const;
    // The feed dialog: the application id first, then each parameter, values encoded.
    QUrl feedDialogURL(const QMap<QString, QString>& params) const;
    QUrl recoverURL() const;
    QUrl registerURL() const;
    // The OAuth dialog for that scope (none when empty), every value encoded.
    QUrl dialogURL(const QStringList& permissions) const;
    // A Graph GET address with the token; a path that holds "?" keeps its own query.
    QUrl graphURL(const QString& path, const QString& token, const QMap<QString, QString>& params = {}) const;

    FBAuthenticationTokenPtr accessToken() const { return m_authToken; }
    void getAccessTokenForPermissions(const QStringList& permissions, bool cached);
    void setAccessToken(const std::optional<QString>& token, double expiresIn);
    void dialogDidReturnWithToken(const std::optional<QString>& token, double expiresIn,
                                  const std::optional<QString>& error);
    void sendTokenResultWithToken(const FBAuthenticationTokenPtr& token, const std::optional<QString>& error);
    void invalidateCachedToken();
    void fetchPermissions(const FBAuthenticationTokenPtr& token);
    void sendRequest(const QString& path, const std::optional<QMap<QString, QString>>& params = std::nullopt,
                     bool postRequest = false);
    void notifyWillShowUI() { Q_EMIT willShowUINotification(); }
    void notifyDidDismissUI() { Q_EMIT didDismissUI(); }
    void restoreFacebookCookies();
    // Loads the feed dialog in the window when the token holds "publish_actions".
    void openDialogFeedWithParams(const std::optional<QMap<QString, QString>>& params);

Q_SIGNALS:
    // {"valid": bool, "error": text when the dialog gave one}
    void tokenResult(const QVariantMap& result);
    // {"result": text, "request": path, "raw": bytes}
    void requestResult(const QVariantMap& result);
    void willShowUINotification();
    void didDismissUI();
    void permissionsDidUpdate();
    void ready();

private:
    void permissionsDidUpdateWithSender(const FBAuthenticationTokenPtr& token);
    void openDialog(const QStringList& permissions);
    SecretStore& secrets() const;
    UserDefaults& defaults() const;

    QString m_appID;
    SecretStore* m_secrets = nullptr;
    UserDefaults* m_defaults = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QUrl m_webHost;
    QUrl m_graphHost;
    Browser* m_browser = nullptr;
    FBAuthenticationTokenPtr m_authToken;
    // The token text the keyring holds, as last read or written.
    std::optional<QString> m_storedToken;
    bool m_ready = false;
    std::function<void()> m_whenReady;
    // A feed dialog asked for while the current token's permissions were still unknown.
    std::optional<QMap<QString, QString>> m_pendingFeed;
};

} // namespace qv
