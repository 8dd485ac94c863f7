/*
 * Builds the request, sends it through one QNetworkAccessManager and sorts the finished reply into
 * a page or an error. The completion runs later, from the reply's finished signal. A refused
 * address or an answer that is not UTF-8 is only logged, so a caller must not wait for the
 * completion to end its own work.
 */
#include "ui/kit/JsonPostLoader.h"

#include "platform/QVLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>

namespace qv {

JsonPostLoader::JsonPostLoader(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this)) {}

QNetworkRequest JsonPostLoader::postRequest(const QUrl& url, const QByteArray& body, const QDateTime& now) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("charset", "utf-8");
    // Seconds with six decimals: 1500 ms after the epoch gives "1.500000".
    request.setRawHeader("timestamp", QByteArray::number(double(now.toMSecsSinceEpoch()) / 1000.0, 'f', 6));
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    request.setTransferTimeout(kTimeoutMs);
    return request;
}

QNetworkRequest JsonPostLoader::plainRequest(const QUrl& url, bool shouldCache) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         shouldCache ? QNetworkRequest::PreferCache : QNetworkRequest::AlwaysNetwork);
    return request;
}

bool JsonPostLoader::isAllowedAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl JsonPostLoader::topAddress(const QUrl& url) {
    QUrl top = url;
    // Replaces a fragment already there: "page#a" becomes "page#top".
    top.setFragment(QStringLiteral("top"));
    return top;
}

void JsonPostLoader::post(const QUrl& url, const QByteArray& body, Completion completion) {
    if (!isAllowedAddress(url)) {
        QVLog::warning(QStringLiteral("JsonPostLoader refuses a non-web address"));
        return;
    }
    QNetworkReply* reply = m_network->post(postRequest(url, body), body);
    // With this as context, the connection ends with the loader, and no completion runs after
    // that.
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        reply->deleteLater();
        // Whatever its status, a page the server answered is shown; only a failed exchange (no
        // answer, a timeout, a cut connection) is an error.
        const bool statusOnly = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                                reply->error() >= QNetworkReply::ContentAccessDenied;
        // A 404 has a status and error 203, which is above ContentAccessDenied (201), so its page
        // goes on. A connection cut after the headers has a status too, but its low error code
        // ends here.
        if (reply->error() != QNetworkReply::NoError && !statusOnly) {
            if (completion)
                completion(std::nullopt, reply->url(),
                           Error::make(QStringLiteral("ErrorDomainNetwork"), qint64(reply->error()),
                                       reply->errorString()));
            return;
        }
        const QByteArray data = reply->readAll();
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode converts only when assigned to the string, so hasError has to be asked
        // afterwards. Being stateless, the decoder also counts a character cut off at the end as
        // an error.
        const QString html = decoder.decode(data);
        if (decoder.hasError()) {
            QVLog::warning(QStringLiteral("JsonPostLoader dropped an answer that is not UTF-8"));
            return;
        }
        if (completion)
            completion(html, reply->url(), nullptr);
    });
}

} // namespace qv
