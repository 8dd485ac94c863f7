/*
 * Builds the interface's fonts and picks the tint of a category. The sized fonts of the interface
 * family go through one helper, which sets weight, slant and pixel size; the button and legend
 * fonts are fixed sizes of these. A startup function at the end makes the body font the
 * application's default while the application object is being constructed.
 */
#include "ui/kit/UIDefs.h"

#include "ui/kit/QVColors.h"

#include <QApplication>
#include <QFontDatabase>

#include <cmath>

namespace qv {

namespace {
QFont interfaceFont(float size, QFont::Weight weight, bool italic) {
    QFont font(UIDefs::familyName());
    font.setWeight(weight);
    font.setItalic(italic);
    // Whole pixels, at least 1, because Qt refuses a pixel size of zero or less: 12.5 becomes 13
    // and 0.2 becomes 1.
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}
} // namespace

QFont UIDefs::applicationFont() {
    return fontOfSize(13);
}

void UIDefs::installApplicationFont() {
    // The cast gives null without an application object or with one that has no widgets, and then
    // nothing is set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(applicationFont());
}

QString UIDefs::familyName() {
    return QStringLiteral("Inter");
}

QFont UIDefs::fontOfSize(float size) {
    return interfaceFont(size, QFont::Normal, false);
}
QFont UIDefs::italicFontOfSize(float size) {
    return interfaceFont(size, QFont::Normal, true);
}
QFont UIDefs::semiBoldFontOfSize(float size) {
    // The weight here is Medium, which lies between Normal and DemiBold.
    return interfaceFont(size, QFont::Medium, false);
}
QFont UIDefs::lightItalicFontOfSize(float size) {
    return interfaceFont(size, QFont::Light, true);
}
QFont UIDefs::boldFontOfSize(float size) {
    return interfaceFont(size, QFont::Bold, false);
}
QFont UIDefs::lightFontOfSize(float size) {
    return interfaceFont(size, QFont::Light, false);
}
QFont UIDefs::ultraLightFontOfSize(float size) {
    return interfaceFont(size, QFont::ExtraLight, false);
}

QFont UIDefs::qvLiveCardfontOfSize(float size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

QFont UIDefs::buttonFontBig() {
    return fontOfSize(30);
}
QFont UIDefs::buttonFontMedium() {
    return fontOfSize(20);
}
QFont UIDefs::buttonFontSmall() {
    return fontOfSize(18);
}
QFont UIDefs::buttonFontVerySmall() {
    return fontOfSize(16);
}
QFont UIDefs::buttonHelpFont() {
    return fontOfSize(28);
}

const QFont& UIDefs::buttonFont() {
    // Made at the first call and kept until the program ends, so callers may hold the reference.
    static const QFont font = fontOfSize(18);
    return font;
}

const QFont& UIDefs::legendFont() {
    static const QFont font = lightFontOfSize(12);
    return font;
}

const QFont& UIDefs::boldLegendFont() {
    static const QFont font = boldFontOfSize(12);
    return font;
}

// The pointer refers to a colour owned by QVColors, so callers must not delete it. Numbers not
// listed, such as 7, 16 or 22, give null, which callers have to check before use.
const QColor* UIDefs::colorForCategory(qint64 category, bool light) {
    switch (category) {
    case 1:
    case 9:
    case 10:
    case 15:
    case 29:
        return light ? &QVColors::QVColorMainOrangeLight() : &QVColors::orange();
    case 6:
    case 8:
    case 11:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
        return light ? &QVColors::QVColorMainGreenLight() : &QVColors::green();
    default:
        return nullptr;
    }
}

} // namespace qv

// Every program that links the kit, the tests included, gets the interface font with its
// application object, before any widget exists.
namespace {
// The startup macro builds a function name from its argument, so it needs a plain name without
// "::"; this wrapper supplies one.
void installInterfaceFont() {
    qv::UIDefs::installApplicationFont();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installInterfaceFont)
