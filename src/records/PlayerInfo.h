#pragma once

#include "records/PlayerProfile.h"
#include "records/PlayerSettings.h"
#include "records/PlayerStats.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PlayerInfo;
using PlayerInfoPtr = std::shared_ptr<PlayerInfo>;

// The signed-in player. Built whole from a player dictionary and replaced whole; a screen that kept
// an older record keeps its values.
class PlayerInfo {
    struct Private {
        explicit Private() = default;
    };

public:
    enum CredentialBit : quint64 {
        NoPseudo = 1,
        NoEmail = 2,
        NoPassword = 4,
    };

    explicit PlayerInfo(Private);
    PlayerInfo(Private, PlayerSettingsPtr settings);
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // Initial values, settings at their defaults.
    static PlayerInfoPtr create();
    // Reads only: what the settings read ask of the conventions catalogue (their conventions, or
    // a choice when the player has none) and of the server (a save) waits in them until the session
    // that takes the record attaches them, or keeps its own (see PlayerSettings::attach). Numbers
    // also accepted as numeric texts.
    static PlayerInfoPtr playerInfoFromDictionary(const QJsonObject& dictionary);
    static PlayerInfoPtr fromDictionary(const QJsonObject& dictionary) {
        return playerInfoFromDictionary(dictionary);
    }

    bool hasPseudo() const { return !(m_credentialMask & NoPseudo); }
    bool hasEmail() const { return !(m_credentialMask & NoEmail); }
    bool hasPassword() const { return !(m_credentialMask & NoPassword); }
    bool profileIsComplete() const;

    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    const std::optional<QString>& email() const { return m_email; }
    void setEmail(std::optional<QString> v) { m_email = std::move(v); }
    const PlayerProfilePtr& profile() const { return m_profile; }
    void setProfile(PlayerProfilePtr v) { m_profile = std::move(v); }
    // Never null.
    const PlayerSettingsPtr& settings() const { return m_settings; }
    void setSettings(PlayerSettingsPtr v) {
        if (v)
            m_settings = std::move(v);
    }
    qint32 pushMask() const { return m_pushMask; }
    void setPushMask(qint32 v) { m_pushMask = v; }
    qint32 subscriptionMask() const { return m_subscriptionMask; }
    void setSubscriptionMask(qint32 v) { m_subscriptionMask = v; }
    bool pseudoChange() const { return m_pseudoChange; }
    void setPseudoChange(bool v) { m_pseudoChange = v; }
    bool emailValid() const { return m_emailValid; }
    void setEmailValid(bool v) { m_emailValid = v; }
    qint32 notificationFriendMask() const { return m_notificationFriendMask; }
    void setNotificationFriendMask(qint32 v) { m_notificationFriendMask = v; }
    const PlayerStatsPtr& stats() const { return m_stats; }
    void setStats(PlayerStatsPtr v) { m_stats = std::move(v); }
    bool replayEnabled() const { return m_replayEnabled; }
    void setReplayEnabled(bool v) { m_replayEnabled = v; }
    // Credentials the account still lacks (CredentialBit).
    quint64 credentialMask() const { return m_credentialMask; }
    void setCredentialMask(quint64 v) { m_credentialMask = v; }

private:
    qint64 m_playerID = -1;
    std::optional<QString> m_pseudo;
    std::optional<QString> m_email;
    PlayerProfilePtr m_profile;
    PlayerSettingsPtr m_settings;
    qint32 m_pushMask = 7;
    qint32 m_subscriptionMask = 0;
    bool m_pseudoChange = false;
    bool m_emailValid = true;
    qint32 m_notificationFriendMask = 1;
    PlayerStatsPtr m_stats;
    bool m_replayEnabled = true;
    quint64 m_credentialMask = 0;
};

} // namespace qv
