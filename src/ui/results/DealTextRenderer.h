#pragma once

#include "ui/kit/AttributedText.h"

#include <QPixmap>
#include <QString>

#include <optional>

class QTextEdit;

namespace qv {

// The deal texts of the result screen: plain runs in the text font, tags as suit, no-trump or
// contract pictures, or as text with suit symbols when no picture exists.
class DealTextRenderer {
public:
    DealTextRenderer() = delete;

    static constexpr qreal kSuitSide = 16;
    static constexpr qreal kContractSide = 22;

    // The interface language decides the no-trump picture.
    static AttributedText render(const QString& text, const QString& language);
    // Replaces the view's whole text, scrolled to the top.
    static void displayText(const QString& text, QTextEdit* view, const QString& language);

    static std::optional<QPixmap> imageForBalise(const QString& tag, const QString& language);
    static QString textForBalise(const QString& tag);
    // The named no-trump picture, or our own drawing of its letters.
    static QPixmap noTrumpImage(const QString& name);
};

} // namespace qv
