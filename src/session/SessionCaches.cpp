/*
 * Writes archive pages and day-tournament lists into fields the session owns, then posts a
 * notification, so that an observer reading back finds the new state already in place. The objects
 * hold only pointers to those fields, which is why their const methods can change them.
 */
#include "session/SessionCaches.h"

#include "platform/NotificationCenter.h"
#include "records/TournamentResultForPlayer.h"
#include "session/SessionNotifications.h"

namespace qv {

void ArchivesCache::store(qint64 category, const Archives& page) const {
    if (!isCachedCategory(category))
        return;
    m_pages->insert(QString::number(category), page);
    NotificationCenter::defaultCenter().post(kArchivesUpdated, nullptr,
                                             {{QStringLiteral("category"), QVariant::fromValue(category)}});
}

std::optional<Archives> ArchivesCache::page(qint64 category) const {
    const auto found = m_pages->constFind(QString::number(category));
    if (found == m_pages->cend())
        return std::nullopt;
    return *found;
}

std::optional<std::pair<qsizetype, qsizetype>> TimezoneTournaments::lastPlayed(const Lists& lists) {
    std::optional<std::pair<qsizetype, qsizetype>> best;
    QDateTime bestDate;
    for (qsizetype type = 0; type < lists.size(); ++type) {
        for (qsizetype zone = 0; zone < lists.at(type).size(); ++zone) {
            const TournamentPtr& tournament = lists.at(type).at(zone);
            // Entries without a valid last-play date are skipped, so lists in which nothing was
            // played give nullopt.
            if (!tournament || !tournament->result() || !tournament->result()->dateLastPlay().isValid())
                continue;
            const QDateTime date = tournament->result()->dateLastPlay();
            if (!best || date > bestDate) {
                best = std::make_pair(type, zone);
                bestDate = date;
            }
        }
    }
    return best;
}

void TimezoneTournaments::take(const Lists& lists) const {
    *m_timezone = lists;
    const QVTimeZoneSettingsPtr& settings = *m_settings;
    // A played tournament at (1, 3) selects ranking type 1 and time zone 3 and clears the default
    // flag, so later lists leave the selection alone. With nothing played the flag stays set and
    // the next lists are tried again.
    if (settings && settings->isDefault()) {
        if (const auto last = lastPlayed(lists)) {
            settings->setIsDefault(false);
            settings->setSelectedTimezone(last->second);
            settings->setSelectedRankingType(last->first);
        }
    }
    NotificationCenter::defaultCenter().post(kNotifTimezoneUpdated);
}

} // namespace qv
