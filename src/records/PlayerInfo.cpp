/*
 * Builds the signed-in player's record from a server dictionary and decides whether the profile is
 * fully filled in. Reading starts from create(), overwrites what the dictionary provides, then
 * completes the settings, using the masks read earlier when the stored text has no notification
 * preferences.
 */
#include "records/PlayerInfo.h"

#include "platform/JsonReader.h"

namespace qv {

PlayerInfo::PlayerInfo(Private)
    : m_settings(std::make_shared<PlayerSettings>()) {}

PlayerInfoPtr PlayerInfo::create() {
    return std::make_shared<PlayerInfo>(Private());
}

PlayerInfo::PlayerInfo(Private, PlayerSettingsPtr settings)
    : m_settings(std::move(settings)) {}

PlayerInfoPtr PlayerInfo::playerInfoFromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto p = create();
    // Marks the settings as coming from an answer; PlayerSettings::attach clears the mark.
    p->m_settings->setReadFromAnswer(true);
    // A new record starts with a valid e-mail, but an answer that says nothing about it must read
    // as not valid.
    p->m_emailValid = false;

    p->m_playerID = r.int64(QStringLiteral("playerID")).value_or(p->m_playerID);
    p->m_pseudo = r.text(QStringLiteral("pseudo"));
    p->m_email = r.text(QStringLiteral("mail"));
    if (const auto profile = r.object(QStringLiteral("profile")))
        p->m_profile = PlayerProfile::fromDictionary(*profile);
    // Falls back to the initial value, so a missing "pushMask" gives 7 and a missing "friendMask"
    // 1. The masks must be read before the settings block, which uses them.
    p->m_subscriptionMask = r.int32(QStringLiteral("subscriptionMask")).value_or(p->m_subscriptionMask);
    p->m_notificationFriendMask = r.int32(QStringLiteral("friendMask")).value_or(p->m_notificationFriendMask);
    p->m_pushMask = r.int32(QStringLiteral("pushMask")).value_or(p->m_pushMask);
    p->m_pseudoChange = r.boolean(QStringLiteral("pseudoChange")).value_or(p->m_pseudoChange);
    p->m_emailValid = r.boolean(QStringLiteral("mailValid")).value_or(p->m_emailValid);
    if (const auto stat = r.object(QStringLiteral("stat")))
        p->m_stats = PlayerStats::fromDictionary(*stat);

    if (r.has(QStringLiteral("settings"))) {
        PlayerSettings& settings = *p->m_settings;
        const auto text = r.text(QStringLiteral("settings"));
        // False for an absent or unreadable text; the default preferences then stay and no save is
        // requested here.
        const bool applied = text && settings.updateWithDictionaryString(*text);
        // Fresh settings always hold default preferences, so "missing" also covers a stored text
        // without any: the server's masks are then the truth, and the completed text is saved.
        if (!settings.notifications() || (applied && !settings.notificationsStored())) {
            auto notifications = std::make_shared<NotificationsSettings>();
            notifications->updateWithSubscriptionMask(p->m_subscriptionMask);
            notifications->updateWithPushMask(p->m_pushMask);
            notifications->updateWithFriendsMask(p->m_notificationFriendMask);
            settings.setNotifications(std::move(notifications));
            // The settings are not attached yet, so this save is queued behind the stored
            // conventions and sent after they are applied.
            settings.save();
        }
    } else {
        p->m_settings->askForConventionChoice();
    }

    p->m_replayEnabled = r.boolean(QStringLiteral("replayEnabled")).value_or(p->m_replayEnabled);
    p->m_credentialMask = r.uint64(QStringLiteral("credentialsMask")).value_or(p->m_credentialMask);
    return p;
}

// Needs all three credentials and a profile. A credential mask of 5 (1 + 4) means pseudo and
// password are lacking, so the answer is false at once.
bool PlayerInfo::profileIsComplete() const {
    if (!hasPseudo() || !hasEmail() || !hasPassword() || !m_profile)
        return false;
    const PlayerProfile& profile = *m_profile;
    const auto filled = [](const std::optional<QString>& s) { return s && !s->isEmpty(); };
    // A sex of 0, a birth date at exactly 0 ms since 1970 and the country code "00" count as not
    // filled in.
    return filled(profile.lastName()) && filled(profile.firstName()) && profile.sex() != 0 &&
           profile.birthDate() && profile.birthDate()->toMSecsSinceEpoch() != 0 &&
           profile.countryCode() != QLatin1String("00") && filled(profile.town()) &&
           !profile.playerDescription().isEmpty();
}

} // namespace qv
