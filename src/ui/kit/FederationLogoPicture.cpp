/*
 * Follows the federation's logo rule to a picture: a logo comes from the image registry if it has
 * the name, otherwise from the painted art, and a flag is scaled here.
 */
#include "ui/kit/FederationLogoPicture.h"

#include "federations/FederationLogo.h"
#include "ui/kit/FederationArt.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"

namespace qv {

QPixmap FederationLogoPicture::pixmap(const Federation& federation, const QSizeF& size) {
    const auto image = FederationLogo::logoImage(federation);
    if (!image || size.isEmpty())
        return {};
    if (image->kind == FederationLogo::Kind::logo)
        return ImageRegistry::contains(image->name) ? ImageRegistry::named(image->name, size)
                                                    : FederationArt::named(image->name, size);
    const QPixmap flag = FlagViewX::imageForCountry(image->name);
    if (flag.isNull())
        return {};
    const qreal dpr = flag.devicePixelRatio();
    // The box is in device pixels: a size of 32 at ratio 2 allows 64 pixels, and setting the ratio
    // afterwards makes them measure 32 again.
    QPixmap fitted = flag.scaled((size * dpr).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(dpr);
    return fitted;
}

} // namespace qv
