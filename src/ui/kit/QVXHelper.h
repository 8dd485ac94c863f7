#pragma once

#include "ui/kit/AttributedText.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>

#include <functional>
#include <optional>

namespace qv {

// Attributed-text and image helpers shared by the screens. Pictures made here hold whole pixels
// (sizes cut toward zero) at a device pixel ratio of 1.
class QVXHelper {
public:
    QVXHelper() = delete;

    // Cut to 47 characters for a deal report; absent for an absent or empty text.
    static std::optional<QString> reduceConvValue(const std::optional<QString>& value);
    static QString getLetterForPlayer(qint64 player);

    // "12" and the player icon, centred; empty for 0.
    static AttributedText stringForPlayersNum(int count, const std::optional<QFont>& font,
                                              const QColor& color);
    // The count, then the deal word a size smaller by 4 x ratio.
    static AttributedText attrStringForNbDeals(qint64 count, const QTextCharFormat& attributes, float ratio);
    static AttributedText attrStringForResult(double result, qint64 type, const QTextCharFormat& attributes,
                                              float ratio);
    // "?" in the help font; colour absent: the text colour on the background.
    static AttributedText attrStringForHelp(const std::optional<QColor>& color);
    // Each "%image%" (case-insensitive) becomes the picture; without one they vanish.
    static std::optional<AttributedText> attributedString(const std::optional<QString>& text,
                                                          const QPixmap& image,
                                                          const QTextCharFormat& attributes);

    static QPixmap imageResize(const QPixmap& image, const QSizeF& newSize);
    // Null for a rectangle without width or height.
    static QPixmap partOfImage(const QPixmap& image, const QRectF& rect);
    // The picture's shape in one colour: every pixel keeps its alpha and takes the colour (a
    // translucent colour lets the picture show through). Null for a null picture.
    static QPixmap ipMaskedImage(const QPixmap& image, const QColor& color);
    // Null for a name that names no picture.
    static QPixmap ipMaskedImageNamed(const QString& name, const QColor& color);
    // A disc of the colour with the picture in a centred square of 0.6 x the width.
    static QPixmap roundedImage(const QColor& color, const QSizeF& size, const QPixmap& image = {});

    // Reads http and https addresses through the installed ImageLoader. The completion always runs
    // later on the main thread, with a null picture for a refused address or a failed read.
    static void getImageAsync(const QString& address, std::function<void(const QPixmap&)> completion);
};

} // namespace qv
