/*
 * Converts notification settings between JSON, the record and integer bit masks. Reading starts
 * from the record's defaults and overwrites what the dictionary supplies; writing uses the same
 * keys. The mask methods change an existing record in place and touch only the settings they
 * assign.
 */
#include "records/NotificationsSettings.h"

#include "platform/JsonReader.h"

namespace qv {

namespace {

// These are the two texts the push mask can produce; a dictionary may bring any other text, which
// is kept as it is.
const QString kAll = QStringLiteral("all");
const QString kNone = QStringLiteral("none");

} // namespace

NotificationsSettingsPtr NotificationsSettings::settingsWithDictionnary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<NotificationsSettings>();
    // Falls back to the field's current value, so a key that gives no boolean leaves the default
    // of the new record.
    const auto flag = [&r](const char* key, bool& field) {
        field = r.boolean(QLatin1String(key)).value_or(field);
    };
    flag("newsletter", s->m_newsletter);
    flag("endOfPeriodReport", s->m_endOfPeriodReport);
    flag("pushQuavindelNotifs", s->m_pushQuavindelNotifs);
    flag("pushFriendRequests", s->m_pushFriendRequests);
    flag("notifyResultsToFriends", s->m_notifyResultsToFriends);
    flag("receiveDuelsFromFriendsOnly", s->m_receiveDuelsFromFriendsOnly);
    flag("receiveChatFromFriendsOnly", s->m_receiveChatFromFriendsOnly);
    flag("commercialEmails", s->m_commercialEmails);
    flag("pushTeams", s->m_pushTeams);
    flag("pushFavoritePrivateTournaments", s->m_pushFavoriteTournaments);
    // Must come after the pushTeams and pushFavoritePrivateTournaments flags, since it falls back
    // on both. With the key absent, teams off and favorites on, the result is true; an explicit
    // false in the dictionary wins over either.
    if (const auto v = r.boolean(QStringLiteral("pushTournament")))
        s->m_pushTournament = *v;
    else
        s->m_pushTournament = s->m_pushTeams || s->m_pushFavoriteTournaments;
    // Assigned only when a text was read, so an absent key keeps the default instead of clearing
    // it.
    if (const auto v = r.text(QStringLiteral("pushMessages")))
        s->m_pushMessages = v;
    if (const auto v = r.text(QStringLiteral("pushDuelRequests")))
        s->m_pushDuelRequests = v;
    return s;
}

// pushTournament is written even when it was derived on reading; once the result is read back, it
// counts as explicit and no longer follows the other two flags.
QJsonObject NotificationsSettings::toDictionary() const {
    QJsonObject o{
        {QStringLiteral("newsletter"), m_newsletter},
        {QStringLiteral("endOfPeriodReport"), m_endOfPeriodReport},
        {QStringLiteral("pushQuavindelNotifs"), m_pushQuavindelNotifs},
        {QStringLiteral("pushFriendRequests"), m_pushFriendRequests},
        {QStringLiteral("notifyResultsToFriends"), m_notifyResultsToFriends},
        {QStringLiteral("receiveDuelsFromFriendsOnly"), m_receiveDuelsFromFriendsOnly},
        {QStringLiteral("receiveChatFromFriendsOnly"), m_receiveChatFromFriendsOnly},
        {QStringLiteral("commercialEmails"), m_commercialEmails},
        {QStringLiteral("pushTeams"), m_pushTeams},
        {QStringLiteral("pushFavoritePrivateTournaments"), m_pushFavoriteTournaments},
        {QStringLiteral("pushTournament"), m_pushTournament},
    };
    // An absent text leaves its key out, rather than writing null.
    if (m_pushMessages)
        o.insert(QStringLiteral("pushMessages"), *m_pushMessages);
    if (m_pushDuelRequests)
        o.insert(QStringLiteral("pushDuelRequests"), *m_pushDuelRequests);
    return o;
}

// Each bit both sets and clears its setting: mask 2 turns the newsletter off and the report on.
// The nonzero result of the AND becomes true, whichever bit it is.
void NotificationsSettings::updateWithSubscriptionMask(qint32 mask) {
    m_newsletter = mask & 1;
    m_endOfPeriodReport = mask & 2;
}

// Mask 5 (1 + 4) turns pushQuavindelNotifs on and sets duel requests to "all"; mask 1 sets them to
// "none". A text held before is overwritten either way.
void NotificationsSettings::updateWithPushMask(qint32 mask) {
    m_pushQuavindelNotifs = mask & 1;
    m_pushFriendRequests = mask & 2;
    m_pushMessages = (mask & 2) ? kAll : kNone;
    m_pushDuelRequests = (mask & 4) ? kAll : kNone;
}

// Reads the lowest bit alone: mask 3 turns the setting on, mask 2 turns it off.
void NotificationsSettings::updateWithFriendsMask(qint32 mask) {
    m_notifyResultsToFriends = mask & 1;
}

} // namespace qv
