#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

class PlayerSettings;

// What the game settings page shows and how its controls change the player's settings: the card
// play modes, the trick collection delays, the face sets and backs, and the on/off options by tag.
class GameSettingsChoices {
public:
    struct Delay {
        float seconds = 0;
        QString buttonText;
    };
    struct FaceSet {
        QString cardGame;
        QString image; // also the key of its name
    };
    static constexpr int kFaceSetCount = 4;
    static constexpr quint64 kBackCount = 10;

    GameSettingsChoices() = delete;

    // The first letter in upper case, as the popover choices show their texts.
    static QString capitalised(const QString& text);
    // Capitalised; "Error" for a mode the page does not know.
    static QString cardPlayModeText(quint64 mode);
    static QStringList cardPlayModeChoices();
    static QString delayText(float seconds);
    static QList<Delay> delayChoices();

    static const QList<FaceSet>& faceSets();
    static std::optional<int> faceIndex(const QString& cardGame);
    // One face set on, or back, round the four.
    static int stepFace(int index, int step);
    static quint64 stepBack(quint64 index, int step);
    // None above the last back.
    static QString backImage(quint64 index);

    // The on/off options of the page by tag; an unknown tag changes nothing and answers false.
    // `notification` receives what the table must hear of the change, or nothing.
    static bool setToggle(PlayerSettings& settings, int tag, bool on, QString* notification = nullptr);
    static bool toggle(const PlayerSettings& settings, int tag);
};

} // namespace qv
