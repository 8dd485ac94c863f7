#pragma once

#include <QString>

namespace qv {

// How the live board draws the four hands.
enum class QVXTVLiveDisplayType { diagram = 0, cards = 1 };

inline const QString qvtvDisplayTypeKey = QStringLiteral("QVTVDisplayType");
inline const QString qvtvDisplayPlayedCardsKey = QStringLiteral("QVTVDisplayPlayedCards");

// The live board's two display choices, kept in the user defaults only.
class LiveDisplaySettings {
public:
    LiveDisplaySettings() = delete;

    // Only the exact text "cards" reads as cards; anything else, or nothing, as diagram.
    static QVXTVLiveDisplayType displayType();
    static bool displayPlayedCards();
    // Each write is synchronised at once.
    static void setDisplayType(QVXTVLiveDisplayType type);
    static void setDisplayPlayedCards(bool on);
};

} // namespace qv
