/*
 * Fetches a picture by its address and hands the decoded image, or a null one, to a completion
 * callback. A refused address completes through the event loop; an accepted one becomes a network
 * reply with handlers for redirects, progress and the end. A refused redirect and an oversized
 * body both abort the reply, which makes it emit finished, so the last handler alone reports the
 * outcome of a started download.
 */
#include "ui/kit/NetworkImageLoader.h"

#include "platform/QVLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace qv {

namespace {

// Posted to the application's event loop, so a caller on that thread has load() back before its
// completion runs.
void completeLater(ImageLoader::Completion completion) {
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion = std::move(completion)] { completion(QImage()); },
        Qt::QueuedConnection);
}

QImage decode(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

QNetworkAccessManager* NetworkImageLoader::manager() {
    // Made on first use and owned by the application object; the QPointer turns null when that
    // object deletes it.
    if (!m_manager && QCoreApplication::instance())
        m_manager = new QNetworkAccessManager(QCoreApplication::instance());
    return m_manager;
}

void NetworkImageLoader::load(const QUrl& url, Completion completion) {
    if (!completion)
        completion = [](const QImage&) {};
    QNetworkAccessManager* nam = manager();
    if (!isAllowedAddress(url) || !nam) {
        QVLog::warning(QStringLiteral("Picture address refused: %1").arg(url.scheme()));
        completeLater(std::move(completion));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // Every hop is checked like the first address: no move to another scheme or from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = nam->get(request);
    const qint64 cap = m_maxBytes;
    // The progress and finished handlers run after load() has returned, so they share this flag on
    // the heap.
    auto tooLarge = std::make_shared<bool>(false);

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url](const QUrl& target) {
        // Compared with the address first asked for, so a chain begun on https has to stay on
        // https.
        const bool downgrade = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                               target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (isAllowedAddress(target) && !downgrade)
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, cap, tooLarge](qint64 received, qint64 total) {
                         // Qt reports a total of -1 while the length is unknown, and then the
                         // bytes received decide; a declared total above the cap aborts at the
                         // first report.
                         if (received > cap || total > cap) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, cap, tooLarge, completion = std::move(completion)] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            QImage image;
            if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !*tooLarge) {
                // One byte past the cap is enough to tell: with a cap of 100, getting 101 bytes
                // means too long, and the image stays null.
                const QByteArray data = reply->read(cap + 1);
                if (data.size() <= cap)
                    image = decode(data);
            } else {
                QVLog::info(QStringLiteral("Picture download failed: status %1, %2")
                                .arg(status)
                                .arg(*tooLarge ? QStringLiteral("too large") : reply->errorString()));
            }
            completion(image);
        });
}

} // namespace qv
