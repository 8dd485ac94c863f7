#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace qv {

// The interface's one palette. Every colour is one shared object made on its first access; callers
// may compare addresses to tell entries apart, even where two entries hold equal values.
class QVColors {
public:
    QVColors() = delete;

    static const QColor& backgroundColor();
    static const QColor& outlineGrey();
    static const QColor& outlineGreyDarkBg();
    static const QColor& chatBgLeft();
    static const QColor& chatBgMessage();
    static const QColor& textPlaceholder();
    static const QColor& textPlaceholder2();
    static const QColor& textfieldOutline();
    static const QColor& QVColorMainDarkBlueMedium();
    static const QColor& mediumGrey();
    static const QColor& cardRed();
    static const QColor& BlueFacebook();
    static const QColor& tapis();
    static const QColor& alertColor();
    static const QColor& textOnBackground();
    static const QColor& text();
    static const QColor& chatMeColor();
    static const QColor& vulColorRed();
    static const QColor& vulColorGreen();
    static const QColor& vulColorGreen2();
    static const QColor& QVReportDealColor();
    static const QColor& blueWhale();
    static const QColor& green();
    static const QColor& blue();
    static const QColor& purple();
    static const QColor& orange();
    static const QColor& red();
    static const QColor& darkBlue();
    static const QColor& lightBackground();
    static const QColor& lightBackgroundDark();
    static const QColor& darkBackground();
    static const QColor& darkBackground2();
    static const QColor& connectedGreen();
    static const QColor& profilePurple();
    static const QColor& buttonGrey();
    static const QColor& averageGrey();
    static const QColor& QVLiveButtonMediumGrey();
    static const QColor& rowHighlightColor();
    static const QColor& overlayBackground();
    static const QColor& QVColorLightGrey();
    static const QColor& QVColorMainMenuSeparator();
    static const QColor& QVColorNewLightGrey();
    static const QColor& BlueFocus();
    static const QColor& QVColorPEBlue();
    static const QColor& QVPlaceholderColor();
    static const QColor& QVColorVul();
    static const QColor& lightBackground2();
    static const QColor& helpColor();
    static const QColor& QVColorMainRedLight();
    static const QColor& QVColorMainPurpleLight();
    static const QColor& QVColorMainOrangeLight();
    static const QColor& QVColorMainGreenLight();
    static const QColor& QVColorMainDarkBlueLight();

    // The same colour with alpha replaced (not multiplied) by 0.25.
    static QColor lightColorWithColor(const QColor& color);
    // Components 0..255, alpha included.
    static QColor colorWithIntegers(int red, int green, int blue, int alpha);
    // Fractions 0..1 as given, alpha 1.
    static QColor colorWithFractions(float red, float green, float blue);
    // Six hexadecimal digits, optionally after one "#"; nothing when the text is not a colour.
    static std::optional<QColor> fromHex(const QString& text);
};

} // namespace qv
