#pragma once

#include <QColor>
#include <QFont>

namespace qv {

// The interface's fonts and the tint of a game category. Sizes are pixel sizes.
class UIDefs {
public:
    UIDefs() = delete;

    static QFont fontOfSize(float size);
    static QFont italicFontOfSize(float size);
    static QFont semiBoldFontOfSize(float size);
    static QFont lightItalicFontOfSize(float size);
    static QFont boldFontOfSize(float size);
    static QFont lightFontOfSize(float size);
    static QFont ultraLightFontOfSize(float size);
    // The system font, which carries the card suit symbols.
    static QFont qvLiveCardfontOfSize(float size);

    static QFont buttonFontBig();
    static QFont buttonFontMedium();
    static QFont buttonFontSmall();
    static QFont buttonFontVerySmall();
    static QFont buttonHelpFont();
    // Made once; every call returns the same object.
    static const QFont& buttonFont();
    static const QFont& legendFont();
    static const QFont& boldLegendFont();

    static double blockFontSize() { return 16.0; }

    // The palette colour of a tournament category, or null for categories without one.
    static const QColor* colorForCategory(qint64 category, bool light);

    // The interface family.
    static QString familyName();
    // What a widget shows when it sets no font of its own: the family at the body size.
    static QFont applicationFont();
    // Makes applicationFont the font of a widget application. It also runs by itself when the
    // application object is made, which is what the tests rely on.
    static void installApplicationFont();
};

} // namespace qv
