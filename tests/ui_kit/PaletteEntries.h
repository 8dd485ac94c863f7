/*
 * Lists the colours of the palette as pairs of a name and a pointer, so that a test can go through
 * them in one loop and name the entry that fails. A new list is built on each call, but the
 * colours are not copied: each pointer leads to the object that the QVColors accessor refers to.
 * The list does not own them, so a caller must not delete them, and reading through a pointer
 * gives the colour as it is at that moment.
 */
#pragma once

#include "ui/kit/QVColors.h"

#include <QList>
#include <QString>

#include <utility>

namespace qv::test {

// Every palette entry with its name, in declaration order.
inline QList<std::pair<QString, const QColor*>> paletteEntries() {
    // The table is kept by hand. The compiler checks that each accessor exists, but not that the
    // text beside it matches, so a renamed colour needs both halves changed. A colour added to
    // QVColors without a line here is simply not in the list, and loops over the list pass it by
    // without a failure. Taking the address works only because the accessors return references;
    // one that returned a QColor by value would not compile here. Two names may hold equal
    // colours, so look entries up by name and not by value.
    return {
        {QStringLiteral("backgroundColor"), &QVColors::backgroundColor()},
        {QStringLiteral("outlineGrey"), &QVColors::outlineGrey()},
        {QStringLiteral("outlineGreyDarkBg"), &QVColors::outlineGreyDarkBg()},
        {QStringLiteral("chatBgLeft"), &QVColors::chatBgLeft()},
        {QStringLiteral("chatBgMessage"), &QVColors::chatBgMessage()},
        {QStringLiteral("textPlaceholder"), &QVColors::textPlaceholder()},
        {QStringLiteral("textPlaceholder2"), &QVColors::textPlaceholder2()},
        {QStringLiteral("textfieldOutline"), &QVColors::textfieldOutline()},
        {QStringLiteral("QVColorMainDarkBlueMedium"), &QVColors::QVColorMainDarkBlueMedium()},
        {QStringLiteral("mediumGrey"), &QVColors::mediumGrey()},
        {QStringLiteral("cardRed"), &QVColors::cardRed()},
        {QStringLiteral("BlueFacebook"), &QVColors::BlueFacebook()},
        {QStringLiteral("tapis"), &QVColors::tapis()},
        {QStringLiteral("alertColor"), &QVColors::alertColor()},
        {QStringLiteral("textOnBackground"), &QVColors::textOnBackground()},
        {QStringLiteral("text"), &QVColors::text()},
        {QStringLiteral("chatMeColor"), &QVColors::chatMeColor()},
        {QStringLiteral("vulColorRed"), &QVColors::vulColorRed()},
        {QStringLiteral("vulColorGreen"), &QVColors::vulColorGreen()},
        {QStringLiteral("vulColorGreen2"), &QVColors::vulColorGreen2()},
        {QStringLiteral("QVReportDealColor"), &QVColors::QVReportDealColor()},
        {QStringLiteral("blueWhale"), &QVColors::blueWhale()},
        {QStringLiteral("green"), &QVColors::green()},
        {QStringLiteral("blue"), &QVColors::blue()},
        {QStringLiteral("purple"), &QVColors::purple()},
        {QStringLiteral("orange"), &QVColors::orange()},
        {QStringLiteral("red"), &QVColors::red()},
        {QStringLiteral("darkBlue"), &QVColors::darkBlue()},
        {QStringLiteral("lightBackground"), &QVColors::lightBackground()},
        {QStringLiteral("lightBackgroundDark"), &QVColors::lightBackgroundDark()},
        {QStringLiteral("darkBackground"), &QVColors::darkBackground()},
        {QStringLiteral("darkBackground2"), &QVColors::darkBackground2()},
        {QStringLiteral("connectedGreen"), &QVColors::connectedGreen()},
        {QStringLiteral("profilePurple"), &QVColors::profilePurple()},
        {QStringLiteral("buttonGrey"), &QVColors::buttonGrey()},
        {QStringLiteral("averageGrey"), &QVColors::averageGrey()},
        {QStringLiteral("QVLiveButtonMediumGrey"), &QVColors::QVLiveButtonMediumGrey()},
        {QStringLiteral("rowHighlightColor"), &QVColors::rowHighlightColor()},
        {QStringLiteral("overlayBackground"), &QVColors::overlayBackground()},
        {QStringLiteral("QVColorLightGrey"), &QVColors::QVColorLightGrey()},
        {QStringLiteral("QVColorMainMenuSeparator"), &QVColors::QVColorMainMenuSeparator()},
        {QStringLiteral("QVColorNewLightGrey"), &QVColors::QVColorNewLightGrey()},
        {QStringLiteral("BlueFocus"), &QVColors::BlueFocus()},
        {QStringLiteral("QVColorPEBlue"), &QVColors::QVColorPEBlue()},
        {QStringLiteral("QVPlaceholderColor"), &QVColors::QVPlaceholderColor()},
        {QStringLiteral("QVColorVul"), &QVColors::QVColorVul()},
        {QStringLiteral("lightBackground2"), &QVColors::lightBackground2()},
        {QStringLiteral("helpColor"), &QVColors::helpColor()},
        {QStringLiteral("QVColorMainRedLight"), &QVColors::QVColorMainRedLight()},
        {QStringLiteral("QVColorMainPurpleLight"), &QVColors::QVColorMainPurpleLight()},
        {QStringLiteral("QVColorMainOrangeLight"), &QVColors::QVColorMainOrangeLight()},
        {QStringLiteral("QVColorMainGreenLight"), &QVColors::QVColorMainGreenLight()},
        {QStringLiteral("QVColorMainDarkBlueLight"), &QVColors::QVColorMainDarkBlueLight()},
    };
}

} // namespace qv::test
