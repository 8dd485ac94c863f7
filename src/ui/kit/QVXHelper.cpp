#include "ui/kit/QVXHelper.h"

#include <QImage>
#include <QPainter>

namespace qv {

QPixmap QVXHelper::ipMaskedImage(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(image.devicePixelRatio());
    {
        QPainter p(&out);
        p.drawPixmap(0, 0, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    }
    return QPixmap::fromImage(out);
}

} // namespace qv
