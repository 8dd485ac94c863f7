/*
 * Ties each toggle of four settings pages to a getter and setter pair, so reading and writing both
 * go through one table searched by page and tag. Sound flags belong to PlayerSettings itself, the
 * other toggles to its notifications object, which may be absent. The push page's two three-way
 * rows bypass the table: they are addressed by row number and store a text. Nothing is cached
 * here, so each call reads or writes the settings it is given.
 */
#include "settings/SwitchPageRows.h"

#include "platform/Localization.h"
#include "records/PlayerSettings.h"
#include "settings/GameSettingsChoices.h"

namespace qv {

namespace {

using Notifs = NotificationsSettings;

// An entry fills one of the two pairs and leaves the other null: get and set for PlayerSettings,
// getNotif and setNotif for the notifications object. value and setValue test the first pair and
// otherwise call through the second, so an entry with both pairs null would call a null member
// pointer.
struct Flag {
    SwitchPageRows::Page page;
    int tag;
    bool (PlayerSettings::*get)() const;
    void (PlayerSettings::*set)(bool);
    bool (Notifs::*getNotif)() const;
    void (Notifs::*setNotif)(bool);
};

using P = SwitchPageRows::Page;
// The tags must match those rows() gives for the same page. Push has no 2 or 3 because those
// positions are choice rows, and the tournament toggle keeps 4, its own position.
const Flag kFlags[] = {
    {P::sounds, 0, &PlayerSettings::playSounds, &PlayerSettings::setPlaySounds, nullptr, nullptr},
    {P::sounds, 1, &PlayerSettings::playMusic, &PlayerSettings::setPlayMusic, nullptr, nullptr},
    {P::sounds, 2, &PlayerSettings::playVoices, &PlayerSettings::setPlayVoices, nullptr, nullptr},
    {P::mails, 0, nullptr, nullptr, &Notifs::newsletter, &Notifs::setNewsletter},
    {P::mails, 1, nullptr, nullptr, &Notifs::endOfPeriodReport, &Notifs::setEndOfPeriodReport},
    {P::mails, 2, nullptr, nullptr, &Notifs::commercialEmails, &Notifs::setCommercialEmails},
    {P::push, 0, nullptr, nullptr, &Notifs::pushQuavindelNotifs, &Notifs::setPushQuavindelNotifs},
    {P::push, 1, nullptr, nullptr, &Notifs::pushFriendRequests, &Notifs::setPushFriendRequests},
    {P::push, 4, nullptr, nullptr, &Notifs::pushTournament, &Notifs::setPushTournament},
    {P::privacy, 0, nullptr, nullptr, &Notifs::receiveDuelsFromFriendsOnly,
     &Notifs::setReceiveDuelsFromFriendsOnly},
    {P::privacy, 1, nullptr, nullptr, &Notifs::receiveChatFromFriendsOnly,
     &Notifs::setReceiveChatFromFriendsOnly},
    {P::privacy, 2, nullptr, nullptr, &Notifs::notifyResultsToFriends, &Notifs::setNotifyResultsToFriends},
};

const Flag* flagOf(P page, int tag) {
    for (const Flag& f : kFlags)
        if (f.page == page && f.tag == tag)
            return &f;
    // A choice row's tag of -1 also ends here, so it reads false as a toggle.
    return nullptr;
}

} // namespace

QList<SwitchPageRows::Row> SwitchPageRows::rows(Page page) {
    switch (page) {
    case Page::sounds:
        return {{QStringLiteral("Play Sounds"), 0},
                {QStringLiteral("Play Music"), 1},
                {QStringLiteral("PlayVoices"), 2}};
    case Page::mails:
        return {{QStringLiteral("receiveNewsFromQuavindel"), 0},
                {QStringLiteral("receivePeriodSummary"), 1},
                {QStringLiteral("receivePromotionalEmails"), 2}};
    case Page::push:
        // Positions matter on this page: choice and setChoice know the two -1 rows as 2 and 3, so
        // a row inserted above them needs both changed.
        return {{QStringLiteral("NotifsQuavindel"), 0},
                {QStringLiteral("NotifsFriendRequest"), 1},
                {QStringLiteral("NotifsMessage"), -1},
                {QStringLiteral("NotifsDuels"), -1},
                {QStringLiteral("pushTournament"), 4}};
    case Page::privacy:
        return {{QStringLiteral("duelsRestrictedToFriends"), 0},
                {QStringLiteral("messagesRestrictedToFriends"), 1},
                {QStringLiteral("privacyPublicResults"), 2}};
    }
    return {};
}

QString SwitchPageRows::screenClass(Page page) {
    switch (page) {
    case Page::sounds:
        return QStringLiteral("QVXAccountSoundsViewController");
    case Page::mails:
        return QStringLiteral("QVXAccountAlertsViewController");
    case Page::push:
        return QStringLiteral("QVXAccountPushViewController");
    case Page::privacy:
        return QStringLiteral("QVXAccountPrivacyViewController");
    }
    return {};
}

bool SwitchPageRows::value(const PlayerSettings& settings, Page page, int tag) {
    const Flag* f = flagOf(page, tag);
    if (!f)
        return false;
    if (f->get)
        return (settings.*(f->get))();
    // Without a notifications object the toggle reads false, and the short circuit keeps the
    // getter from being called.
    const auto& notifs = settings.notifications();
    return notifs && ((*notifs).*(f->getNotif))();
}

void SwitchPageRows::setValue(PlayerSettings& settings, Page page, int tag, bool on) {
    const Flag* f = flagOf(page, tag);
    if (!f)
        return;
    // A notification toggle set while there is no notifications object is dropped without a
    // report.
    if (f->set)
        (settings.*(f->set))(on);
    else if (const auto& notifs = settings.notifications())
        ((*notifs).*(f->setNotif))(on);
}

// An empty result covers both a missing notifications object and a row that holds no choice;
// choiceText shows either as the error text.
std::optional<QString> SwitchPageRows::choice(const PlayerSettings& settings, int row) {
    const auto& notifs = settings.notifications();
    if (!notifs || (row != 2 && row != 3))
        return std::nullopt;
    return row == 2 ? notifs->pushMessages() : notifs->pushDuelRequests();
}

void SwitchPageRows::setChoice(PlayerSettings& settings, int row, const QString& stored) {
    const auto& notifs = settings.notifications();
    if (!notifs)
        return;
    if (row == 2)
        notifs->setPushMessages(stored);
    else if (row == 3)
        notifs->setPushDuelRequests(stored);
}

const QList<SwitchPageRows::Choice>& SwitchPageRows::choices() {
    // The first text is what the settings keep, the second the localisation key: "friends" is
    // stored but shown through "friendsOnly".
    static const QList<Choice> list{{QStringLiteral("none"), QStringLiteral("Never")},
                                    {QStringLiteral("all"), QStringLiteral("Always")},
                                    {QStringLiteral("friends"), QStringLiteral("friendsOnly")}};
    return list;
}

QString SwitchPageRows::buttonText(const Choice& choice) {
    return GameSettingsChoices::capitalised(L(choice.key));
}

QString SwitchPageRows::choiceText(const std::optional<QString>& stored) {
    // An empty optional equals no stored text, so it falls through the loop like an unknown value.
    for (const Choice& c : choices())
        if (stored == c.stored)
            return L(c.key);
    return L(QStringLiteral("Error"));
}

} // namespace qv
