#pragma once

#include "records/NotificationsSettings.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

class ConventionManager;
class PlayerSettings;
using PlayerSettingsPtr = std::shared_ptr<PlayerSettings>;

// The signed-in player's game settings. They live on the server as one JSON text; the conventions
// travel in that text but are held by the conventions catalogue, not here. Reading them acts on
// nothing: what they ask of the catalogue and of the server waits until the session that holds
// them attaches itself.
class PlayerSettings {
public:
    using Save = std::function<void(const QString& settingsText)>;
    // The catalogue as it is now: a session's may be replaced while the settings live.
    using Conventions = std::function<ConventionManager&()>;

    // Defaults; once attached, the catalogue goes back to its default choice.
    PlayerSettings();

    // A text that is not a JSON object changes nothing; answers whether it was applied.
    bool updateWithDictionaryString(const QString& text);
    // Applies a stored settings object: its conventions go to the catalogue, and the text is saved
    // when the catalogue corrected them or the notification preferences predate the team and
    // tournament pushes.
    void updateWithDictionary(const QJsonObject& dictionary);
    // Read from an answer without any settings: the catalogue asks the player for a choice.
    void askForConventionChoice();
    // The settings text: compact JSON, never holding claimEnabled or dirty. The conventions are the
    // attached catalogue's (before that, the running session's).
    QString toString() const;
    QJsonObject toDictionary() const;
    // Saves toString(), once attached.
    void save();

    // The session's catalogue and save, from now on; what was read before reaches them now, in the
    // order it was read.
    void attach(Conventions conventions, Save save);
    bool attached() const { return bool(m_conventions); }
    // Made by reading a player's answer and not yet held by a session.
    bool readFromAnswer() const { return m_readFromAnswer; }
    void setReadFromAnswer(bool v) { m_readFromAnswer = v; }

    // Whether the last applied settings object carried notification preferences.
    bool notificationsStored() const { return m_notificationsStored; }

    quint64 cardBackIndex() const { return m_cardBackIndex; }
    void setCardBackIndex(quint64 v) { m_cardBackIndex = v; }
    bool displayBidsAdvices() const { return m_displayBidsAdvices; }
    void setDisplayBidsAdvices(bool v) { m_displayBidsAdvices = v; }
    // "fr", "fr_4c", "us" or "us_4c".
    const QString& cardGame() const { return m_cardGame; }
    void setCardGame(const QString& v) { m_cardGame = v; }
    bool playSounds() const { return m_playSounds; }
    void setPlaySounds(bool v) { m_playSounds = v; }
    float effectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float v) { m_effectsVolume = v; }
    bool playMusic() const { return m_playMusic; }
    void setPlayMusic(bool v) { m_playMusic = v; }
    float musicVolume() const { return m_musicVolume; }
    void setMusicVolume(float v) { m_musicVolume = v; }
    bool autoConnect() const { return m_autoConnect; }
    void setAutoConnect(bool v) { m_autoConnect = v; }
    bool playVoices() const { return m_playVoices; }
    void setPlayVoices(bool v) { m_playVoices = v; }
    // Seconds; 0 means the player collects the trick with a click.
    float autoCollectTricks() const { return m_autoCollectTricks; }
    void setAutoCollectTricks(float v) { m_autoCollectTricks = v; }
    quint64 cardPlayMode() const { return m_cardPlayMode; }
    void setCardPlayMode(quint64 v) { m_cardPlayMode = v; }
    bool invertNS() const { return m_invertNS; }
    void setInvertNS(bool v) { m_invertNS = v; }
    bool autoPlaySingleCard() const { return m_autoPlaySingleCard; }
    void setAutoPlaySingleCard(bool v) { m_autoPlaySingleCard = v; }
    bool displaySouthInLine() const { return m_displaySouthInLine; }
    void setDisplaySouthInLine(bool v) { m_displaySouthInLine = v; }
    bool levFrenchDisplay() const { return m_levFrenchDisplay; }
    void setLevFrenchDisplay(bool v) { m_levFrenchDisplay = v; }
    bool confirmPlayedCards() const { return m_confirmPlayedCards; }
    void setConfirmPlayedCards(bool v) { m_confirmPlayedCards = v; }
    // A change not yet saved.
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }
    // Changed only from the table's settings tab; never saved.
    bool claimEnabled() const { return m_claimEnabled; }
    void setClaimEnabled(bool v) { m_claimEnabled = v; }
    float animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(float v) { m_animationSpeed = v; }
    float tableBrightness() const { return m_tableBrightness; }
    void setTableBrightness(float v) { m_tableBrightness = v; }
    bool playerBlink() const { return m_playerBlink; }
    void setPlayerBlink(bool v) { m_playerBlink = v; }
    bool alert() const { return m_alert; }
    void setAlert(bool v) { m_alert = v; }
    // Null only when cleared on purpose; the text then carries no preferences.
    const NotificationsSettingsPtr& notifications() const { return m_notifications; }
    void setNotifications(NotificationsSettingsPtr v) { m_notifications = std::move(v); }

private:
    quint64 m_cardBackIndex = 6;
    bool m_displayBidsAdvices = true;
    QString m_cardGame;
    bool m_playSounds = true;
    float m_effectsVolume = 0.5f;
    bool m_playMusic = false;
    float m_musicVolume = 0.5f;
    bool m_autoConnect = true;
    bool m_playVoices = false;
    float m_autoCollectTricks = 2.0f;
    quint64 m_cardPlayMode = 0;
    bool m_invertNS = true;
    bool m_autoPlaySingleCard = true;
    bool m_displaySouthInLine = false;
    bool m_levFrenchDisplay = true;
    bool m_confirmPlayedCards = false;
    bool m_dirty = false;
    bool m_claimEnabled = true;
    float m_animationSpeed = 1.0f;
    float m_tableBrightness = 0.5f;
    bool m_playerBlink = true;
    bool m_alert = true;
    NotificationsSettingsPtr m_notifications = std::make_shared<NotificationsSettings>();
    bool m_notificationsStored = false;

    // The conventions of a stored text, as it gave them.
    struct StoredConventions {
        qint64 bidsProfile = 0;
        std::optional<QString> bidsValues;
        qint64 cardsProfile = 0;
        std::optional<QString> cardsValues;
        std::optional<bool> areDefault;
    };
    // What was read before a session held these settings.
    struct Waiting {
        enum class Kind { defaults, conventions, choice, save };
        Kind kind;
        StoredConventions conventions;
        // For conventions: the text asks to be saved whatever the catalogue makes of them.
        bool saveAnyway = false;
    };
    // Answers whether the catalogue corrected them.
    bool applyConventions(const StoredConventions& stored) const;
    void whenAttached(Waiting waiting);
    ConventionManager& conventions() const;

    Conventions m_conventions;
    Save m_save;
    std::vector<Waiting> m_waiting;
    bool m_readFromAnswer = false;
};

} // namespace qv
