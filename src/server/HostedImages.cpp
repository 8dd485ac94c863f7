/*
 * Composes picture addresses from configured hosts, the account name and a picture ID. Delivery
 * and upload share the same scheme choice and account escaping. Nothing is fetched here and
 * configuration is read on each call.
 */
#include "server/HostedImages.h"

#include "platform/Config.h"
#include "server/CoreServer.h"

#include <QStringList>
#include <QUrl>

#include <cmath>

namespace qv::HostedImages {

namespace {

QString origin(const char* key) {
    const QString host = Config::string(QLatin1String(key));
    return (CoreServer::isLoopbackHost(host) ? QStringLiteral("http://") : QStringLiteral("https://")) + host;
}

QString account() {
    // The account is a path piece too: the configured value is escaped like an ID.
    return QString::fromLatin1(QUrl::toPercentEncoding(imageHostAccountName()));
}

} // namespace

QString imageHostAccountName() {
    const QString configured = Config::string(QStringLiteral("imageHostAccount"));
    return configured.isEmpty() ? QStringLiteral("velmora") : configured;
}

std::optional<QString> hostedImageURL(const QString& imageID, std::optional<qint64> width) {
    QStringList pieces;
    // An empty ID splits into one empty piece, so it is refused here too.
    for (const QString& piece : imageID.split(QLatin1Char('/'))) {
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String(".."))
            return std::nullopt;
        pieces << QString::fromLatin1(QUrl::toPercentEncoding(piece));
    }
    // The width is a path segment of its own before "v1/": width 200 with ID "a/b c" ends in
    // "/image/upload/w_200/v1/a/b%20c".
    const QString sized = width ? QStringLiteral("w_%1/").arg(*width) : QString();
    return origin("imageDeliveryHost") + QLatin1Char('/') + account() + QStringLiteral("/image/upload/") +
           sized + QStringLiteral("v1/") + pieces.join(QLatin1Char('/'));
}

QString uploadURL() {
    return origin("imageUploadHost") + QStringLiteral("/v1_1/") + account() + QStringLiteral("/image/upload");
}

// Truncates rather than rounds: 640.9 by 480.2 gives "640x480".
QString sizeString(const QSizeF& size) {
    return QStringLiteral("%1x%2")
        .arg(qint64(std::trunc(size.width())))
        .arg(qint64(std::trunc(size.height())));
}

} // namespace qv::HostedImages
