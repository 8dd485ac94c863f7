/*
 * Holds a player's notification choices as plain flags and two optional texts. PlayerSettings owns
 * one object, fills it with settingsWithDictionnary when the stored settings carry a
 * "notifications" entry, and writes it back through toDictionary as part of the settings text.
 * When the stored text has no such entry, PlayerInfo starts from a default-constructed object,
 * applies the three server masks and hands the result to PlayerSettings.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class NotificationsSettings;
using NotificationsSettingsPtr = std::shared_ptr<NotificationsSettings>;

// The player's e-mail, push and privacy preferences, part of the settings text.
class NotificationsSettings {
public:
    NotificationsSettings() = default;

    // Defaults for what is missing; without "pushTournament" it follows the team and favourite
    // tournament choices.
    static NotificationsSettingsPtr settingsWithDictionnary(const QJsonObject& dictionary);
    // The 13 keys; an absent text leaves its key out.
    QJsonObject toDictionary() const;

    // From the server's masks, for settings that carry no preferences yet.
    void updateWithSubscriptionMask(qint32 mask);
    // PlayerInfo calls this second, after the subscription mask and before the friends mask, all
    // three on the same new object.
    void updateWithPushMask(qint32 mask);
    void updateWithFriendsMask(qint32 mask);

    // The setters only change this object. A new value reaches the server when the owning
    // PlayerSettings is saved.
    bool newsletter() const { return m_newsletter; }
    void setNewsletter(bool v) { m_newsletter = v; }
    bool endOfPeriodReport() const { return m_endOfPeriodReport; }
    void setEndOfPeriodReport(bool v) { m_endOfPeriodReport = v; }
    bool pushQuavindelNotifs() const { return m_pushQuavindelNotifs; }
    void setPushQuavindelNotifs(bool v) { m_pushQuavindelNotifs = v; }
    bool pushFriendRequests() const { return m_pushFriendRequests; }
    void setPushFriendRequests(bool v) { m_pushFriendRequests = v; }
    bool notifyResultsToFriends() const { return m_notifyResultsToFriends; }
    void setNotifyResultsToFriends(bool v) { m_notifyResultsToFriends = v; }
    bool receiveDuelsFromFriendsOnly() const { return m_receiveDuelsFromFriendsOnly; }
    void setReceiveDuelsFromFriendsOnly(bool v) { m_receiveDuelsFromFriendsOnly = v; }
    bool receiveChatFromFriendsOnly() const { return m_receiveChatFromFriendsOnly; }
    void setReceiveChatFromFriendsOnly(bool v) { m_receiveChatFromFriendsOnly = v; }
    bool commercialEmails() const { return m_commercialEmails; }
    void setCommercialEmails(bool v) { m_commercialEmails = v; }
    bool pushTeams() const { return m_pushTeams; }
    void setPushTeams(bool v) { m_pushTeams = v; }
    bool pushFavoriteTournaments() const { return m_pushFavoriteTournaments; }
    void setPushFavoriteTournaments(bool v) { m_pushFavoriteTournaments = v; }
    // When a stored entry lacks "pushTournament", PlayerSettings also asks for a save, so that the
    // derived value gets stored.
    bool pushTournament() const { return m_pushTournament; }
    void setPushTournament(bool v) { m_pushTournament = v; }
    // "all", "friends" or "none".
    const std::optional<QString>& pushMessages() const { return m_pushMessages; }
    // Passing std::nullopt makes toDictionary leave the key out, which differs from the text
    // "none".
    void setPushMessages(std::optional<QString> v) { m_pushMessages = std::move(v); }
    const std::optional<QString>& pushDuelRequests() const { return m_pushDuelRequests; }
    void setPushDuelRequests(std::optional<QString> v) { m_pushDuelRequests = std::move(v); }

private:
    // These initialisers are the state that a default-constructed object has before a mask is
    // applied to it.
    bool m_newsletter = false;
    bool m_endOfPeriodReport = false;
    bool m_pushQuavindelNotifs = true;
    bool m_pushFriendRequests = true;
    bool m_notifyResultsToFriends = true;
    bool m_receiveDuelsFromFriendsOnly = false;
    bool m_receiveChatFromFriendsOnly = false;
    bool m_commercialEmails = false;
    bool m_pushTeams = true;
    bool m_pushFavoriteTournaments = true;
    bool m_pushTournament = true;
    // Starts as a present text, so it is absent only after something has cleared it.
    std::optional<QString> m_pushMessages = QStringLiteral("all");
    std::optional<QString> m_pushDuelRequests = QStringLiteral("all");
};

} // namespace qv
