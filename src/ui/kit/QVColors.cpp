/*
 * Supplies the kit's named colours and reads colours from hexadecimal text. Each named colour
 * lives in a function-local static, built on first call and returned by const reference, so a
 * caller wanting a variant changes a copy. The values are given as integers from 0 to 255 or
 * fractions from 0 to 1, and the light variants derive from their base colour. fromHex() checks
 * the length first, then scans the digits into one number and splits it into bytes.
 */
#include "ui/kit/QVColors.h"

#include <QTextBoundaryFinder>

namespace qv {

namespace {
// Returns -1 for anything but an ASCII hexadecimal digit, which is the scanner's signal to stop;
// 'c' gives 99 - 97 + 10 = 12.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Length in user-perceived characters, so that a six-letter text with an emoji is not six units.
qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and each step ends one character further, so the steps are the count;
    // an empty text gives -1 at once and counts 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
} // namespace

QColor QVColors::lightColorWithColor(const QColor& color) {
    QColor light = color;
    // Alpha is replaced, not multiplied, so a colour that was already half transparent also ends
    // at 0.25.
    light.setAlphaF(0.25f);
    return light;
}

QColor QVColors::colorWithIntegers(int red, int green, int blue, int alpha) {
    // Qt answers a component outside 0 to 255 with an invalid colour, so callers keep within that
    // range.
    return QColor::fromRgb(red, green, blue, alpha);
}

QColor QVColors::colorWithFractions(float red, float green, float blue) {
    // The result is opaque; a fraction of 0.2 reads back as 51 of 255.
    return QColor::fromRgbF(red, green, blue, 1.0f);
}

std::optional<QColor> QVColors::fromHex(const QString& text) {
    // One leading # is dropped before the count, while blanks and a 0x prefix count towards the
    // six: "0x12ab" passes and reads as 0x0012ab, but "0x12ab34" has eight characters and is
    // refused.
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (characterCount(digits) != 6)
        return std::nullopt;
    // Read like a hexadecimal scanner: leading blanks, an optional 0x, then digits up to the first
    // character that is not one.
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i).isSpace())
        ++i;
    // The prefix is skipped even when no digit follows, so "0xzzzz" ends with no digit read and
    // gives no colour.
    if (i + 1 < digits.size() && digits.at(i) == QLatin1Char('0') &&
        (digits.at(i + 1) == QLatin1Char('x') || digits.at(i + 1) == QLatin1Char('X')))
        i += 2;
    // Six characters hold at most six digits of four bits, so the value stays within 24 bits.
    quint64 value = 0;
    bool any = false;
    for (; i < digits.size(); ++i) {
        const int d = hexValue(digits.at(i));
        // A stray character ends the number without failing the call: "12gggg" stops at 0x12 and
        // gives red 0, green 0, blue 18.
        if (d < 0)
            break;
        value = (value << 4) | quint64(d);
        // Tells a true zero, as in "000000", from a text without digits.
        any = true;
    }
    if (!any)
        return std::nullopt;
    // For "2f4403", shifting by 16 leaves 0x2f, or 47; shifting by 8 and masking leaves 0x44, or
    // 68; the low byte is 3.
    const int red = int((value >> 16) & 0xff);
    const int green = int((value >> 8) & 0xff);
    const int blue = int(value & 0xff);
    return colorWithIntegers(red, green, blue, 255);
}

const QColor& QVColors::backgroundColor() {
    // The initialiser runs once, even if two threads make the first call together; the same holds
    // for the other local statics below.
    static const QColor c = colorWithIntegers(255, 255, 255, 255);
    return c;
}

const QColor& QVColors::outlineGrey() {
    static const QColor c = colorWithFractions(0.76f, 0.77f, 0.81f);
    return c;
}

const QColor& QVColors::outlineGreyDarkBg() {
    static const QColor c = colorWithFractions(0.27f, 0.27f, 0.27f);
    return c;
}

const QColor& QVColors::chatBgLeft() {
    static const QColor c = colorWithFractions(0.91f, 0.91f, 0.91f);
    return c;
}

const QColor& QVColors::chatBgMessage() {
    static const QColor c = colorWithFractions(0.45f, 0.65f, 0.08f);
    return c;
}

const QColor& QVColors::textPlaceholder() {
    static const QColor c = colorWithFractions(0.8f, 0.8f, 0.82f);
    return c;
}

const QColor& QVColors::textPlaceholder2() {
    static const QColor c = colorWithIntegers(112, 117, 120, 255);
    return c;
}

const QColor& QVColors::textfieldOutline() {
    static const QColor c = colorWithFractions(0.85f, 0.85f, 0.85f);
    return c;
}

const QColor& QVColors::QVColorMainDarkBlueMedium() {
    static const QColor c = colorWithFractions(0.27f, 0.33f, 0.36f);
    return c;
}

const QColor& QVColors::mediumGrey() {
    static const QColor c = colorWithFractions(0.81f, 0.83f, 0.84f);
    return c;
}

const QColor& QVColors::cardRed() {
    static const QColor c = colorWithFractions(0.82f, 0.12f, 0.15f);
    return c;
}

const QColor& QVColors::BlueFacebook() {
    static const QColor c = colorWithFractions(0.26f, 0.4f, 0.7f);
    return c;
}

const QColor& QVColors::tapis() {
    static const QColor c = colorWithIntegers(47, 68, 3, 255);
    return c;
}

const QColor& QVColors::alertColor() {
    static const QColor c = colorWithFractions(0.09f, 0.0f, 1.0f);
    return c;
}

const QColor& QVColors::textOnBackground() {
    static const QColor c = colorWithIntegers(33, 38, 44, 255);
    return c;
}

const QColor& QVColors::text() {
    // The same values as textOnBackground() and darkBackground(), but each has its own static, so
    // a change to one leaves the others alone.
    static const QColor c = colorWithIntegers(33, 38, 44, 255);
    return c;
}

const QColor& QVColors::chatMeColor() {
    static const QColor c = colorWithFractions(0.33f, 0.69f, 0.8f);
    return c;
}

const QColor& QVColors::vulColorRed() {
    static const QColor c = colorWithIntegers(252, 99, 99, 255);
    return c;
}

const QColor& QVColors::vulColorGreen() {
    static const QColor c = colorWithIntegers(208, 255, 148, 255);
    return c;
}

const QColor& QVColors::vulColorGreen2() {
    static const QColor c = colorWithIntegers(97, 156, 54, 255);
    return c;
}

const QColor& QVColors::QVReportDealColor() {
    // An alias that returns the very object of lightBackground(), so a new value there shows here
    // too.
    return lightBackground();
}

const QColor& QVColors::blueWhale() {
    static const QColor c = colorWithFractions(0.11f, 0.2f, 0.25f);
    return c;
}

const QColor& QVColors::green() {
    static const QColor c = colorWithIntegers(0, 163, 54, 255);
    return c;
}

const QColor& QVColors::blue() {
    static const QColor c = colorWithIntegers(12, 135, 176, 255);
    return c;
}

const QColor& QVColors::purple() {
    static const QColor c = colorWithIntegers(73, 69, 145, 255);
    return c;
}

const QColor& QVColors::orange() {
    static const QColor c = colorWithIntegers(255, 150, 0, 255);
    return c;
}

const QColor& QVColors::red() {
    static const QColor c = colorWithIntegers(229, 47, 29, 255);
    return c;
}

const QColor& QVColors::darkBlue() {
    static const QColor c = colorWithFractions(0.03f, 0.27f, 0.49f);
    return c;
}

const QColor& QVColors::lightBackground() {
    static const QColor c = colorWithIntegers(230, 230, 230, 255);
    return c;
}

const QColor& QVColors::lightBackgroundDark() {
    static const QColor c = colorWithIntegers(0, 0, 0, 255);
    return c;
}

const QColor& QVColors::darkBackground() {
    static const QColor c = colorWithIntegers(33, 38, 44, 255);
    return c;
}

const QColor& QVColors::darkBackground2() {
    static const QColor c = colorWithFractions(0.11f, 0.13f, 0.15f);
    return c;
}

const QColor& QVColors::connectedGreen() {
    static const QColor c = colorWithIntegers(201, 249, 0, 255);
    return c;
}

const QColor& QVColors::profilePurple() {
    static const QColor c = colorWithFractions(0.31f, 0.22f, 0.53f);
    return c;
}

const QColor& QVColors::buttonGrey() {
    // Equal to QVColorMainDarkBlueMedium() but stored apart, so the two have to be edited
    // separately.
    static const QColor c = colorWithFractions(0.27f, 0.33f, 0.36f);
    return c;
}

const QColor& QVColors::averageGrey() {
    static const QColor c = colorWithIntegers(150, 150, 150, 255);
    return c;
}

const QColor& QVColors::QVLiveButtonMediumGrey() {
    static const QColor c = colorWithFractions(0.44f, 0.46f, 0.47f);
    return c;
}

const QColor& QVColors::rowHighlightColor() {
    static const QColor c = colorWithFractions(0.95f, 0.95f, 0.95f);
    return c;
}

const QColor& QVColors::overlayBackground() {
    // Alpha is 255, so this is solid black; any see-through effect has to come from the caller.
    static const QColor c = colorWithIntegers(0, 0, 0, 255);
    return c;
}

const QColor& QVColors::QVColorLightGrey() {
    // Dividing by 255 keeps the integer grey readable: 220 becomes about 0.863 in each channel.
    static const QColor c = colorWithFractions(220.0f / 255.0f, 220.0f / 255.0f, 220.0f / 255.0f);
    return c;
}

const QColor& QVColors::QVColorMainMenuSeparator() {
    static const QColor c = colorWithFractions(0.2f, 0.2f, 0.2f);
    return c;
}

const QColor& QVColors::QVColorNewLightGrey() {
    static const QColor c = colorWithFractions(0.89f, 0.91f, 0.92f);
    return c;
}

const QColor& QVColors::BlueFocus() {
    static const QColor c = colorWithFractions(0.73f, 0.84f, 1.0f);
    return c;
}

const QColor& QVColors::QVColorPEBlue() {
    static const QColor c = colorWithFractions(0.38f, 0.69f, 0.8f);
    return c;
}

const QColor& QVColors::QVPlaceholderColor() {
    static const QColor c = colorWithFractions(0.72f, 0.72f, 0.72f);
    return c;
}

const QColor& QVColors::QVColorVul() {
    // Repeats the values of vulColorGreen2() in a static of its own; changing one does not change
    // the other.
    static const QColor c = colorWithIntegers(97, 156, 54, 255);
    return c;
}

const QColor& QVColors::lightBackground2() {
    static const QColor c = colorWithIntegers(237, 239, 242, 255);
    return c;
}

const QColor& QVColors::helpColor() {
    static const QColor c = colorWithFractions(0.24f, 0.24f, 0.23f);
    return c;
}

const QColor& QVColors::QVColorMainRedLight() {
    // Calling red() here builds its static first if need be, so the order in which colours are
    // first asked for does not matter. The result is 229, 47, 29 with alpha 0.25, about 64 of 255.
    static const QColor c = lightColorWithColor(red());
    return c;
}

const QColor& QVColors::QVColorMainPurpleLight() {
    static const QColor c = lightColorWithColor(purple());
    return c;
}

const QColor& QVColors::QVColorMainOrangeLight() {
    static const QColor c = lightColorWithColor(orange());
    return c;
}

const QColor& QVColors::QVColorMainGreenLight() {
    static const QColor c = lightColorWithColor(green());
    return c;
}

const QColor& QVColors::QVColorMainDarkBlueLight() {
    // The channels stay those of darkBlue(); the colour looks lighter only through what lies
    // beneath it, so the result depends on the background it is painted on.
    static const QColor c = lightColorWithColor(darkBlue());
    return c;
}

} // namespace qv
