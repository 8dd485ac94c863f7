/*
 * Gets a Facebook token from the keyring or the OAuth dialog, learns its permissions from the
 * Graph API, and uses it for feed dialogs and Graph requests. Construction starts the keyring
 * read, and a token request made before the answer waits for it. The dialog's answer enters
 * through dialogDidReturnWithToken, which installs the token, starts the permissions request, then
 * stores and reports the token. The current token is shared by pointer, and permission replies
 * hold it weakly, so an answer for a token nobody holds any more is dropped.
 */
#include "accounts/FacebookManager.h"

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/QVLog.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace qv {

namespace {

// Addresses carry the token: logs get scheme, host and path only.
QString forLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QUrl withPath(const QUrl& host, const QString& path) {
    QUrl url = host;
    url.setPath(path);
    return url;
}

} // namespace

FacebookManager::FacebookManager(const QString& appID, SecretStore* secrets, UserDefaults* defaults,
                                 QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_appID(appID)
    , m_secrets(secrets)
    , m_defaults(defaults)
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_webHost(Config::string(QStringLiteral("facebookWebURL")))
    , m_graphHost(Config::string(QStringLiteral("facebookGraphURL"))) {
    // The read may answer after the manager is gone, so the callback holds a guarded pointer and
    // not this.
    QPointer<FacebookManager> self(this);
    this->secrets().read(kStoreAccessToken, [self](const std::optional<QString>& value) {
        if (!self)
            return;
        self->m_storedToken = value;
        // Set before the waiting request runs, or that request would put itself back to wait. The
        // slot is emptied before the call, so the request runs once.
        self->m_ready = true;
        Q_EMIT self->ready();
        if (auto next = std::exchange(self->m_whenReady, {}))
            next();
    });
}

SecretStore& FacebookManager::secrets() const {
    return m_secrets ? *m_secrets : SecretStore::shared();
}

UserDefaults& FacebookManager::defaults() const {
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

void FacebookManager::setHosts(const QUrl& web, const QUrl& graph) {
    m_webHost = web;
    m_graphHost = graph;
}

QUrl FacebookManager::redirectURL() const {
    return withPath(m_webHost, QStringLiteral("/connect/login_success.html"));
}

QUrl FacebookManager::loginPageURL() const {
    return withPath(m_webHost, QStringLiteral("/login.php"));
}

QUrl FacebookManager::feedCloseURL() const {
    return withPath(m_webHost, QStringLiteral("/dialog/return/close"));
}

QUrl FacebookManager::feedDialogURL(const QMap<QString, QString>& params) const {
    QUrl url = withPath(m_webHost, QStringLiteral("/dialog/feed"));
    QString query = QStringLiteral("app_id=") + QString::fromLatin1(QUrl::toPercentEncoding(m_appID));
    for (auto it = params.begin(); it != params.end(); ++it) {
        // The id already stands first in the query, so a caller's own app_id is left out and not
        // sent twice.
        if (it.key() == QLatin1String("app_id"))
            continue;
        query += QLatin1Char('&') + QString::fromLatin1(QUrl::toPercentEncoding(it.key())) +
                 QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
    }
    // The parts are encoded by now: a value "a&b" went in as "a%26b" and strict mode keeps it so.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QUrl FacebookManager::recoverURL() const {
    return withPath(m_webHost, QStringLiteral("/recover/"));
}

QUrl FacebookManager::registerURL() const {
    return withPath(m_webHost, QStringLiteral("/reg/"));
}

QUrl FacebookManager::dialogURL(const QStringList& permissions) const {
    QUrl url = withPath(m_webHost, QLatin1Char('/') + kGraphVersion + QStringLiteral("/dialog/oauth"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_appID);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectURL().toString());
    query.addQueryItem(QStringLiteral("display"), QStringLiteral("popup"));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    const QString scope = permissions.join(QLatin1Char(','));
    // Without a scope both items stay out. With one, "rerequest" makes Facebook ask again for
    // permissions the user declined earlier.
    if (!scope.isEmpty()) {
        query.addQueryItem(QStringLiteral("scope"), scope);
        query.addQueryItem(QStringLiteral("auth_type"), QStringLiteral("rerequest"));
    }
    // Every value encoded, the reserved characters of the redirect address included.
    QString encoded;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

QUrl FacebookManager::graphURL(const QString& path, const QString& token,
                               const QMap<QString, QString>& params) const {
    // The path is cut at the first "?", because setPath would encode that mark as part of the
    // path. "me/picture?type=large" gives the path "/v5.0/me/picture" and the query "type=large",
    // to which the token and the parameters are added.
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    QUrl url = withPath(m_graphHost, QLatin1Char('/') + kGraphVersion + QLatin1Char('/') +
                                         (mark < 0 ? path : path.left(mark)));
    QUrlQuery query(mark < 0 ? QString() : path.mid(mark + 1));
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    for (auto it = params.begin(); it != params.end(); ++it)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                           QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    url.setQuery(query);
    return url;
}

// Ends in one of three ways: it waits for the keyring, reports the current token at once, or opens
// the dialog. The current token is enough only if its permissions are known, include those asked
// for, and it has not expired.
void FacebookManager::getAccessTokenForPermissions(const QStringList& permissions, bool cached) {
    // There is one waiting slot, so a second call before the keyring answers replaces the first.
    if (!m_ready) {
        QPointer<FacebookManager> self(this);
        m_whenReady = [self, permissions, cached] {
            if (self)
                self->getAccessTokenForPermissions(permissions, cached);
        };
        return;
    }
    // A token already in memory wins over the stored one, which is used only when its permissions
    // were saved too.
    if (cached && !m_authToken && m_storedToken && defaults().hasValue(kStoreAccessPermissions)) {
        const QDateTime expiry = defaults().objectForKey(kStoreTokenExpiry).toDateTime();
        // The saved expiry is a point in time, while setAccessToken wants seconds from now: 90
        // seconds left gives 90.0, and an expiry 30 seconds ago gives -30.0, so the token stays
        // expired. No saved expiry gives 0, a token without expiry.
        setAccessToken(m_storedToken, expiry.isValid() ? double(Clock::now().msecsTo(expiry)) / 1000.0 : 0);
    }
    QStringList requested = permissions;
    if (m_authToken && m_authToken->permissions()) {
        const QStringList& granted = *m_authToken->permissions();
        qsizetype held = 0;
        for (const QString& p : permissions)
            if (granted.contains(p))
                ++held;
        // If something is missing, the dialog asks for the granted permissions as well. With
        // "email" granted and "email" and "user_friends" asked for, held is 1 of 2, and the scope
        // becomes "email,user_friends,email".
        if (held < permissions.size()) {
            requested += granted;
        } else if (m_authToken->isValidAt(Clock::now())) {
            sendTokenResultWithToken(m_authToken, std::nullopt);
            return;
        }
    }
    openDialog(requested);
}

void FacebookManager::openDialog(const QStringList& permissions) {
    // The old token goes before the page loads, so accessToken() is null until the dialog returns
    // one.
    m_authToken.reset();
    const QUrl url = dialogURL(permissions);
    QVLog::info(QStringLiteral("Facebook dialog ") + forLog(url));
    if (m_browser)
        m_browser->load(url);
}

// Replaces the current token, or just clears it when the text is null. A waiting feed dialog
// belonged to the former token and goes with it. The new token has no permissions until the
// request started here is answered.
void FacebookManager::setAccessToken(const std::optional<QString>& token, double expiresIn) {
    m_authToken.reset();
    m_pendingFeed.reset();
    if (!token)
        return;
    m_authToken = std::make_shared<FBAuthenticationToken>(token, expiresIn, Clock::now());
    fetchPermissions(m_authToken);
}

void FacebookManager::dialogDidReturnWithToken(const std::optional<QString>& token, double expiresIn,
                                               const std::optional<QString>& error) {
    if (m_browser)
        m_browser->forgetSavedCookies();
    // This must come first: the result below reports m_authToken, which is null when the dialog
    // gave no token, and then the error text is passed on.
    setAccessToken(token, expiresIn);
    sendTokenResultWithToken(m_authToken, error);
}

// Stores a token that has text and reports it as valid; otherwise the stores stay as they are and
// the result carries the error, if there is one. An error that comes along with a token is not
// reported.
void FacebookManager::sendTokenResultWithToken(const FBAuthenticationTokenPtr& token,
                                               const std::optional<QString>& error) {
    QVariantMap result;
    if (token && token->authenticationToken()) {
        m_storedToken = token->authenticationToken();
        secrets().write(kStoreAccessToken, *token->authenticationToken());
        // A token without expiry removes the saved one, or the expiry of an earlier token would be
        // applied to it at the next restore.
        if (token->expiry())
            defaults().setObject(kStoreTokenExpiry, *token->expiry());
        else
            defaults().removeObjectForKey(kStoreTokenExpiry);
        result.insert(QStringLiteral("valid"), true);
    } else {
        result.insert(QStringLiteral("valid"), false);
        if (error)
            result.insert(QStringLiteral("error"), *error);
    }
    Q_EMIT tokenResult(result);
}

// Clears the token in memory, in the keyring and in the defaults together, so none of them can
// bring it back. The cookies go too, since a live Facebook session could otherwise answer the next
// dialog by itself.
void FacebookManager::invalidateCachedToken() {
    m_authToken.reset();
    m_storedToken.reset();
    secrets().remove(kStoreAccessToken);
    defaults().removeObjectForKey(kStoreTokenExpiry);
    defaults().removeObjectForKey(kStoreAccessPermissions);
    if (m_browser)
        m_browser->deleteFacebookCookies();
}

void FacebookManager::restoreFacebookCookies() {
    if (m_browser)
        m_browser->restoreFacebookCookies();
}

void FacebookManager::openDialogFeedWithParams(const std::optional<QMap<QString, QString>>& params) {
    // The newest call replaces a waiting one, even when it ends without a dialog.
    m_pendingFeed.reset();
    if (!m_authToken)
        return;
    // Null parameters are kept as an empty map, because a null m_pendingFeed means that nothing
    // waits.
    if (!m_authToken->permissions()) {
        // A token fresh from the dialog: Facebook has not said yet what it holds.
        m_pendingFeed = params.value_or(QMap<QString, QString>());
        return;
    }
    if (!m_authToken->permissions()->contains(kPublishActions))
        return;
    const QUrl url = feedDialogURL(params.value_or(QMap<QString, QString>()));
    QVLog::info(QStringLiteral("Facebook feed dialog ") + forLog(url));
    if (m_browser)
        m_browser->load(url);
}

void FacebookManager::fetchPermissions(const FBAuthenticationTokenPtr& token) {
    if (!token || !token->authenticationToken())
        return;
    QNetworkRequest request(graphURL(kPermissionsPath, *token->authenticationToken()));
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    QPointer<FacebookManager> self(this);
    // The reply does not keep the token alive: once the token is replaced and released, lock()
    // gives null and the answer is ignored.
    std::weak_ptr<FBAuthenticationToken> weak = token;
    connect(reply, &QNetworkReply::finished, this, [self, reply, weak] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            QVLog::warning(QStringLiteral("Facebook permissions: ") + reply->errorString());
        const QByteArray body = reply->readAll();
        const FBAuthenticationTokenPtr token = weak.lock();
        if (!self || !token || body.isEmpty())
            return;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            QVLog::warning(QStringLiteral("Received not-well-formatted JSON"));
            return;
        }
        QStringList granted;
        for (const QJsonValue& item : document.object().value(QLatin1String("data")).toArray()) {
            const QJsonObject entry = item.toObject();
            // Permissions with another status, such as "declined", are left out of the list.
            if (entry.value(QLatin1String("status")).toString() == QLatin1String("granted"))
                granted.append(entry.value(QLatin1String("permission")).toString());
        }
        token->setPermissions(granted);
        self->permissionsDidUpdateWithSender(token);
    });
}

void FacebookManager::permissionsDidUpdateWithSender(const FBAuthenticationTokenPtr& token) {
    if (token->authenticationToken() && token->permissions() && m_storedToken) {
        // Permissions are saved only for the token whose text is in the keyring. For another token
        // the entry is removed, which also stops getAccessTokenForPermissions from restoring the
        // stored token.
        if (*m_storedToken == *token->authenticationToken())
            defaults().setObject(kStoreAccessPermissions, *token->permissions());
        else
            defaults().removeObjectForKey(kStoreAccessPermissions);
    }
    // The parameters are moved out first, because openDialogFeedWithParams clears m_pendingFeed on
    // entry and would empty a reference to it. The permissions are known now, so the call does not
    // wait again.
    if (token == m_authToken && m_pendingFeed)
        openDialogFeedWithParams(std::exchange(m_pendingFeed, std::nullopt));
    Q_EMIT permissionsDidUpdate();
}

// Does nothing without a current token. A POST carries the token and the parameters in its form
// body, a GET in its address.
void FacebookManager::sendRequest(const QString& path, const std::optional<QMap<QString, QString>>& params,
                                  bool postRequest) {
    if (!m_authToken || !m_authToken->authenticationToken())
        return;
    const QString token = *m_authToken->authenticationToken();
    QNetworkReply* reply = nullptr;
    if (postRequest) {
        QNetworkRequest request(
            withPath(m_graphHost, QLatin1Char('/') + kGraphVersion + QLatin1Char('/') + path));
        request.setTransferTimeout(kTimeoutMs);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        QUrlQuery body;
        body.addQueryItem(QStringLiteral("access_token"),
                          QString::fromLatin1(QUrl::toPercentEncoding(token)));
        // Encoding beforehand protects "+", which a form reader takes for a space: "a+b" is sent
        // as "a%2Bb".
        if (params)
            for (auto it = params->begin(); it != params->end(); ++it)
                body.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                                  QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
        reply = m_network->post(request, body.query(QUrl::FullyEncoded).toUtf8());
    } else {
        QNetworkRequest request(graphURL(path, token, params.value_or(QMap<QString, QString>())));
        request.setTransferTimeout(kTimeoutMs);
        // The picture answers with a redirection to the image, never to a plain http one.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        reply = m_network->get(request);
    }
    QPointer<FacebookManager> self(this);
    // The total is -1 while the size is unknown, so the bytes received are checked as well. An
    // answer of exactly 10485760 bytes still passes.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxAnswerBytes || total > kMaxAnswerBytes) {
            // The mark has to be set before abort(), which emits finished during the call; the
            // handler below reads it there.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [self, reply, path] {
        reply->deleteLater();
        if (reply->property("tooLarge").toBool()) {
            QVLog::warning(QStringLiteral("Facebook request: answer too large"));
            return;
        }
        if (reply->error() != QNetworkReply::NoError)
            QVLog::warning(QStringLiteral("Facebook request: ") + reply->errorString());
        // The body is read after an error too, so a Graph error text still reaches requestResult.
        // An empty body emits nothing.
        const QByteArray body = reply->readAll();
        QVLog::info(QStringLiteral("Facebook answer ") + forLog(reply->url()) + QStringLiteral(" status ") +
                    QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        if (!self || body.isEmpty())
            return;
        // Latin-1 maps each byte to one character, so the text has as many characters as the body
        // has bytes; "raw" holds the bytes themselves.
        Q_EMIT self->requestResult({{QStringLiteral("result"), QString::fromLatin1(body)},
                                    {QStringLiteral("request"), path},
                                    {QStringLiteral("raw"), body}});
    });
}

} // namespace qv
