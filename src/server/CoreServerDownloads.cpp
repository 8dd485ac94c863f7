// The plain GETs of the server client: the startup checks and the avatars.

#include "server/CoreServer.h"

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/QVLog.h"
#include "server/QVErrors.h"

#include <QHostAddress>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

namespace qv {

namespace {

// Fetches the startup-checks document and players' pictures with GETs that bypass `send`, so
// neither the session guard nor the reply envelope is involved. A startup check goes from URL
// building through the fetch to the JSON reader, with a second fetch from the backup location when
// the first one fails. Both kinds of download register their reply in m_running, and their
// finished handlers take it out before they look at the outcome. Cancellation differs: a cancelled
// startup check stays silent, while a cancelled picture still completes with an error.
const QString kStartupChecksURL = QStringLiteral("startupChecksURL");
const QString kStartupChecksBackupServer = QStringLiteral("startupChecksBackupServer");
const QString kGetStartupChecks = QStringLiteral("getStartupChecks");

// Pictures come over https only, or over plain http from the local test server.
bool mayFetchPicture(const QUrl& url) {
    // QUrl keeps the scheme in lower case, so an exact comparison is enough.
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses a literal address and resolves no name, so any host name other than
    // localhost gives a null address here and is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// ---- Startup checks ----

std::optional<QUrl> CoreServer::startupChecksUrl(const QString& infoKey) const {
    const QVariant entry = AppInfo::value(infoKey);
    if (!entry.isValid() || entry.isNull())
        return std::nullopt;
    // The entry is a path below the current server's host. TS follows the clock, so a path
    // "checks" at 12.5 seconds ends in "checks?TS=12.5".
    const QString text = scheme() + m_server.host() + QLatin1Char('/') + entry.toString() +
                         QStringLiteral("?TS=") + QString::fromLatin1(timestampText(Clock::nowSecs()));
    // Strict mode makes a malformed entry an invalid URL instead of letting QUrl repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// The backup location is tried only after a failed fetch, so a missing first location ends the
// call here even when a backup is configured.
void CoreServer::getStartupChecks(DictionaryCompletion completion) {
    const std::optional<QUrl> url = startupChecksUrl(kStartupChecksURL);
    if (!url) {
        if (completion)
            completion(std::nullopt, nullptr);
        return;
    }
    sendStartupCheckRequest(
        *url, kGetStartupChecks,
        [this, completion](const std::optional<QByteArray>& bytes, const ErrorPtr& error) {
            readStartupChecks(bytes, error, completion);
        });
}

// Only a failed fetch leads to the backup. A document that arrived but does not parse is reported
// as a JSON error without a second request.
void CoreServer::readStartupChecks(const std::optional<QByteArray>& bytes, const ErrorPtr& error,
                                   const DictionaryCompletion& completion) {
    if (bytes && !error) {
        readStartupChecksDocument(*bytes, completion);
        return;
    }
    // Built only now, so it uses the server that is current after the first failure and a new
    // timestamp.
    const std::optional<QUrl> backup = startupChecksUrl(kStartupChecksBackupServer);
    if (!backup) {
        MainQueue::post(this, [completion] {
            if (completion)
                completion(std::nullopt, nullptr);
        });
        return;
    }
    sendStartupCheckRequest(
        *backup, kGetStartupChecks,
        [this, completion](const std::optional<QByteArray>& backupBytes, const ErrorPtr& backupError) {
            if (backupBytes && !backupError) {
                readStartupChecksDocument(*backupBytes, completion);
                return;
            }
            // The caller sees the backup's error; the first location's error is dropped.
            MainQueue::post(this, [completion, backupError] {
                if (completion)
                    completion(std::nullopt, backupError);
            });
        });
}

// Valid JSON that is not an object, such as an array, completes with neither a document nor an
// error. An empty body counts as a parse error.
void CoreServer::readStartupChecksDocument(const QByteArray& bytes, const DictionaryCompletion& completion) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    std::optional<QJsonObject> checks;
    ErrorPtr error;
    if (parseError.error != QJsonParseError::NoError)
        error = Error::make(kErrorDomainJSON, parseError.error, parseError.errorString());
    else if (document.isObject())
        checks = document.object();
    MainQueue::post([completion, checks, error] {
        if (completion)
            completion(checks, error);
    });
}

void CoreServer::sendStartupCheckRequest(const QUrl& url, const QString& function, FetchHandler handler) {
    QNetworkRequest http(url);
    // The two cache attributes work as a pair: the document is neither read from a network cache
    // nor stored in one.
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    http.setTransferTimeout(int(kStartupChecksTimeout * 1000.0));
    const QDateTime start = Clock::now();
    QNetworkReply* reply = network().get(http);
    m_running.insert(reply);
    limitAnswerSize(reply);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, start, function, handler = std::move(handler)] {
                handleStartupCheckResponse(reply, start, function, handler);
            });
}

void CoreServer::handleStartupCheckResponse(QNetworkReply* reply, const QDateTime& start,
                                            const QString& function, const FetchHandler& handler) {
    // Must precede the handler, which may start the backup request and register a new reply.
    // Deletion is deferred because the reply is still emitting its signal and is read further
    // down.
    m_running.remove(reply);
    reply->deleteLater();
    // Recorded before the outcome is known, so failed and cancelled fetches count too; 250 ms is
    // entered as 0.25.
    m_stats->startupCheckAverageResponseTime()->updateWithValue(double(start.msecsTo(Clock::now())) / 1000.0,
                                                                function);
    // Returning without calling the handler also keeps a cancelled check from going on to the
    // backup location.
    if (cancelledByClient(reply))
        return;
    // Its status came, but only part of its body.
    if (abandonedAsTooLarge(reply)) {
        handler(std::nullopt, transportError(reply));
        return;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() == 200) {
        handler(reply->readAll(), nullptr);
        return;
    }
    // No status means that no HTTP answer came, so the transport's own error is passed on. An
    // answer such as 404 goes on to the generic 10007 below.
    if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
        handler(std::nullopt, transportError(reply));
        return;
    }
    const QByteArray body = reply->readAll();
    if (!body.isEmpty()) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The conversion to QString is what runs the decoder, so hasError has a meaning only after
        // this line.
        const QString text = decoder(body);
        if (!decoder.hasError())
            QVLog::error(text);
    }
    handler(std::nullopt, Error::make(kErrorDomainNetwork, 0, QVErrors::stringForError(10007)));
}

// ---- Avatars ----

void CoreServer::getAvatarWithUrl(const QUrl& url, qint64 playerID, bool cache, ImageCompletion completion) {
    // The network session lives on the main thread; callers on a worker are served from there.
    if (QThread::currentThread() != thread()) {
        // The lambda holds copies, because the caller's references may be gone by the time the
        // queued call runs.
        QMetaObject::invokeMethod(
            this, [this, url, playerID, cache, completion] { fetchAvatar(url, playerID, cache, completion); },
            Qt::QueuedConnection);
        return;
    }
    fetchAvatar(url, playerID, cache, completion);
}

// Must run on this object's thread, since it uses the network manager and changes m_running
// without a lock.
void CoreServer::fetchAvatar(const QUrl& url, qint64 playerID, bool cache,
                             const ImageCompletion& completion) {
    if (!mayFetchPicture(url)) {
        QVLog::warning(QStringLiteral("Avatar URL refused"));
        const ErrorPtr error = Error::make(kErrorDomainTransport, QNetworkReply::ProtocolUnknownError,
                                           QStringLiteral("Protocol unknown"));
        // Posted rather than called, so that a refused URL also completes after this method has
        // returned.
        MainQueue::post(this, [completion, error] {
            if (completion)
                completion(QImage(), error);
        });
        return;
    }
    QNetworkRequest http(url);
    http.setTransferTimeout(int(kAvatarTimeout * 1000.0));
    QNetworkReply* reply = network().get(http);
    m_running.insert(reply);
    limitAnswerSize(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, playerID, cache, completion] {
        m_running.remove(reply);
        reply->deleteLater();
        QImage image;
        ErrorPtr error;
        // The status is not looked at: an error page simply makes no picture.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // Cancelled and oversized replies may already have a status, so they are tested before
        // `answered` is trusted to mean a full body.
        if (cancelledByClient(reply) || abandonedAsTooLarge(reply) ||
            (!answered && reply->error() != QNetworkReply::NoError)) {
            error = transportError(reply);
        } else if (answered) {
            image = QImage::fromData(reply->readAll());
            if (!image.isNull() && cache) {
                // The hook may be unset and may also return null; the picture is then delivered
                // without being cached.
                if (const auto& sharedCache = hooks().avatarCache)
                    if (AvatarCache* pictures = sharedCache())
                        pictures->cacheAvatar(image, playerID);
            }
        }
        MainQueue::post(this, [completion, image, error] {
            if (completion)
                completion(image, error);
        });
    });
}

} // namespace qv
