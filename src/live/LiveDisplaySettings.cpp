/*
 * Connects the two display choices to the user defaults. Reading hands the raw stored value to
 * LiveBoardRules, which settles missing or odd values; writing stores and synchronises in one
 * call.
 */
#include "live/LiveDisplaySettings.h"

#include "live/LiveBoardRules.h"

#include "platform/UserDefaults.h"

#include <QVariant>

namespace qv {

QVXTVLiveDisplayType LiveDisplaySettings::displayType() {
    return LiveBoardRules::displayType(UserDefaults::standard().objectForKey(qvtvDisplayTypeKey));
}

bool LiveDisplaySettings::displayPlayedCards() {
    return LiveBoardRules::displayPlayedCards(
        UserDefaults::standard().objectForKey(qvtvDisplayPlayedCardsKey));
}

void LiveDisplaySettings::setDisplayType(QVXTVLiveDisplayType type) {
    // The text "cards" must match what LiveBoardRules::displayType() compares with, or the choice
    // would read back as diagram.
    UserDefaults::standard().setString(qvtvDisplayTypeKey, type == QVXTVLiveDisplayType::cards
                                                               ? QStringLiteral("cards")
                                                               : QStringLiteral("diagram"));
    UserDefaults::standard().synchronize();
}

void LiveDisplaySettings::setDisplayPlayedCards(bool on) {
    UserDefaults::standard().setBool(qvtvDisplayPlayedCardsKey, on);
    UserDefaults::standard().synchronize();
}

} // namespace qv
