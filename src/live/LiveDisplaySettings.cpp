#include "live/LiveDisplaySettings.h"

#include "platform/UserDefaults.h"

#include <QVariant>

namespace qv {

QVXTVLiveDisplayType LiveDisplaySettings::displayType() {
    const QVariant stored = UserDefaults::standard().objectForKey(qvtvDisplayTypeKey);
    const bool cards = stored.typeId() == QMetaType::QString && stored.toString() == QLatin1String("cards");
    return cards ? QVXTVLiveDisplayType::cards : QVXTVLiveDisplayType::diagram;
}

bool LiveDisplaySettings::displayPlayedCards() {
    return UserDefaults::standard().boolForKey(qvtvDisplayPlayedCardsKey);
}

void LiveDisplaySettings::setDisplayType(QVXTVLiveDisplayType type) {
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
