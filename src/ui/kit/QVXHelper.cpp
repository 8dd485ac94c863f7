/*
 * Builds short styled texts and derived pictures for the screens, and fetches pictures by address.
 * The text builders append runs to an AttributedText, with secondary words such as the unit after
 * a score in a smaller font. The drawing functions paint on a transparent QImage inside an inner
 * block, so the painter has ended before the image is converted to a pixmap. A null pixmap is the
 * answer when there is nothing to draw or no room for it. The class keeps no state of its own;
 * icons come from ImageRegistry and downloads go through ImageLoader.
 */
#include "ui/kit/QVXHelper.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/kit/ImageLoader.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace qv {

namespace {

// Whole pixels cut toward zero, as a bitmap of the requested size in points at ratio 1.
QImage blankImage(const QSizeF& size) {
    // A size of 10.9 x 4.2 gives 10 x 4 pixels. A side below 1 becomes 0 and the image is null,
    // which callers must test before painting.
    QImage image(int(std::floor(size.width())), int(std::floor(size.height())),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the unpainted areas would show
    // garbage.
    image.fill(Qt::transparent);
    return image;
}

// Shrinks only a font sized in pixels: 16 at ratio 1.5 becomes 16 - 4 x 1.5 = 10. Attributes
// without a pixel size come back unchanged, and the result never drops below 1, as QFont rejects a
// pixel size of 0 or less.
QTextCharFormat smallerAttributes(const QTextCharFormat& attributes, float ratio) {
    QTextCharFormat smaller = attributes;
    if (attributes.hasProperty(QTextFormat::FontPixelSize)) {
        const float size = float(attributes.font().pixelSize()) - 4.0f * ratio;
        QFont font = attributes.font();
        font.setPixelSize(qMax(1, int(std::lround(size))));
        smaller.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    }
    return smaller;
}

} // namespace

std::optional<QString> QVXHelper::reduceConvValue(const std::optional<QString>& value) {
    if (!value || value->isEmpty())
        return std::nullopt;
    // Counts UTF-16 units, not visible characters; a shorter text is returned whole.
    return value->left(47);
}

QString QVXHelper::getLetterForPlayer(qint64 player) {
    return BridgeUtils::stringForPlayer(player);
}

AttributedText QVXHelper::stringForPlayersNum(int count, const std::optional<QFont>& font,
                                              const QColor& color) {
    AttributedText out;
    if (count == 0)
        return out;
    out.append(QString::number(count));
    QSizeF size;
    // The font only sizes the icon, 14 pixels giving a 12 x 12 picture; it is not applied to the
    // number. Without a font the size passed on stays invalid.
    if (font) {
        const float side = float(font->pixelSize()) - 2.0f;
        size = QSizeF(side, side);
    }
    out.appendImage(ImageRegistry::named(QStringLiteral("picto_player")), size);
    QTextCharFormat colour;
    colour.setForeground(color);
    out.addFormat(colour);
    out.setAlignment(Qt::AlignHCenter);
    return out;
}

AttributedText QVXHelper::attrStringForNbDeals(qint64 count, const QTextCharFormat& attributes, float ratio) {
    AttributedText out;
    out.append(formatInt(count), attributes);
    out.append(QStringLiteral(" "), attributes);
    out.append(Localization::shared().noun(count, QStringLiteral("DealMin"), QStringLiteral("Deals")),
               smallerAttributes(attributes, ratio));
    return out;
}

AttributedText QVXHelper::attrStringForResult(double result, qint64 type, const QTextCharFormat& attributes,
                                              float ratio) {
    AttributedText out;
    // Type 1 is a percentage; every other type is shown as a signed number with IMP. The
    // separating space belongs to the full-size run.
    if (type == 1) {
        out.append(BridgeHelper::stringForResultNoPercent(result, type), attributes);
        out.append(QStringLiteral("%"), smallerAttributes(attributes, ratio));
    } else {
        out.append(formatIntWithSign(result) + QLatin1Char(' '), attributes);
        out.append(L(QStringLiteral("IMP")), smallerAttributes(attributes, ratio));
    }
    return out;
}

AttributedText QVXHelper::attrStringForHelp(const std::optional<QColor>& color) {
    QTextCharFormat format;
    format.setFont(UIDefs::buttonHelpFont());
    format.setForeground(color.value_or(QVColors::textOnBackground()));
    AttributedText out(QStringLiteral("?"), format);
    out.setAlignment(Qt::AlignHCenter);
    return out;
}

std::optional<AttributedText> QVXHelper::attributedString(const std::optional<QString>& text,
                                                          const QPixmap& image,
                                                          const QTextCharFormat& attributes) {
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString& s = *text;
    AttributedText out;
    qsizetype from = 0;
    while (from < s.size()) {
        // The marker is matched in two halves, so whatever stands between "%im" and "age%" is
        // dropped with it. In "a %image% b", open is 2, close is 5 and the scan resumes at 9.
        const qsizetype open = s.indexOf(QLatin1String("%im"), from, Qt::CaseInsensitive);
        if (open < 0) {
            out.append(s.mid(from));
            break;
        }
        out.append(s.mid(from, open - from));
        const qsizetype close = s.indexOf(QLatin1String("age%"), open + 3, Qt::CaseInsensitive);
        // An unclosed marker swallows the rest of the text, yet still yields one picture.
        from = close < 0 ? s.size() : close + 4;
        if (!image.isNull())
            out.appendCenteredImage(image);
    }
    out.addFormat(attributes);
    return out;
}

QPixmap QVXHelper::imageResize(const QPixmap& image, const QSizeF& newSize) {
    if (image.isNull())
        return {};
    QImage out = blankImage(newSize);
    if (out.isNull())
        return {};
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Source mode copies the pixels with their alpha instead of blending them. The picture is
        // stretched to newSize without keeping its proportions.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(QRectF(QPointF(0, 0), newSize), image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    return QPixmap::fromImage(out);
}

QPixmap QVXHelper::partOfImage(const QPixmap& image, const QRectF& rect) {
    if (image.isNull() || rect.width() == 0 || rect.height() == 0)
        return {};
    QImage out = blankImage(rect.size());
    if (out.isNull())
        return {};
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const qreal dpr = image.devicePixelRatio();
        // The rectangle is in points but the source is read in pixels: at ratio 2, a 20 x 20 part
        // at (10, 5) is read as 40 x 40 at (20, 10).
        const QRectF source(rect.topLeft() * dpr, rect.size() * dpr);
        p.drawPixmap(QRectF(QPointF(0, 0), rect.size()), image, source);
    }
    return QPixmap::fromImage(out);
}

QPixmap QVXHelper::ipMaskedImage(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Keeps the source's pixel size and ratio, so the tinted picture takes the same room on
    // screen.
    out.setDevicePixelRatio(image.devicePixelRatio());
    {
        QPainter p(&out);
        p.drawPixmap(0, 0, image);
        // SourceAtop paints only where the picture already has coverage and leaves its alpha as it
        // was.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    }
    return QPixmap::fromImage(out);
}

QPixmap QVXHelper::ipMaskedImageNamed(const QString& name, const QColor& color) {
    return ipMaskedImage(ImageRegistry::named(name), color);
}

QPixmap QVXHelper::roundedImage(const QColor& color, const QSizeF& size, const QPixmap& image) {
    QImage out = blankImage(size);
    if (out.isNull())
        return {};
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(QPointF(0, 0), size));
        if (!image.isNull()) {
            // For a 50 x 50 disc the square is 30 wide and starts at (10, 10). A picture that is
            // not square is stretched to fill it.
            const qreal side = 0.6 * size.width();
            p.drawPixmap(QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side), image,
                         QRectF(QPointF(0, 0), QSizeF(image.size())));
        }
    }
    return QPixmap::fromImage(out);
}

void QVXHelper::getImageAsync(const QString& address, std::function<void(const QPixmap&)> completion) {
    if (!completion)
        return;
    // Queued even when the loader answers at once, so the caller never sees it inside the call.
    auto finish = [completion](const QImage& image) {
        // The QImage is carried across and turned into a pixmap only on the application's thread,
        // since pixmaps belong to the GUI thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [completion, image] { completion(QPixmap::fromImage(image)); },
            Qt::QueuedConnection);
    };
    const QUrl url(address, QUrl::StrictMode);
    if (!ImageLoader::isAllowedAddress(url)) {
        // A refused address takes the same queued path, so the caller still gets its one late
        // answer.
        finish(QImage());
        return;
    }
    ImageLoader::installed()->load(url, finish);
}

} // namespace qv
