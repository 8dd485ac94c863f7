#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace qv {

// Addresses of pictures on the outside image service (chat messages and rooms). Hosts and account
// are configuration ("imageUploadHost", "imageDeliveryHost", "imageHostAccount"); https, and http
// only to a loopback host. Usable from any thread; no state.
namespace HostedImages {

// The account (cloud) name on the service.
QString imageHostAccountName();
// The picture at a width, or at full size without one. Picture IDs come from other players and the
// service: each "/"-separated piece is percent-encoded, and an ID with an empty, "." or ".." piece
// gives nothing (the default picture), so that no ID reaches another path or a query.
std::optional<QString> hostedImageURL(const QString& imageID, std::optional<qint64> width = std::nullopt);
// Where the chat posts its pictures.
QString uploadURL();
// "640x480": each side truncated toward zero.
QString sizeString(const QSizeF& size);

} // namespace HostedImages

} // namespace qv
