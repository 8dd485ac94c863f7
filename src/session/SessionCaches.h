#pragma once

#include "records/Archives.h"
#include "records/QVTimeZoneSettings.h"
#include "records/Tournament.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qv {

// The last archives page loaded per category, keyed by the category's decimal text. A view on the
// session's dictionary; copies share it.
class ArchivesCache {
public:
    explicit ArchivesCache(QHash<QString, Archives>& pages)
        : m_pages(&pages) {}

    // Elite (10), easy (29) and commented-deal (9) archives are never kept.
    static bool isCachedCategory(qint64 category) {
        return category != 9 && category != 10 && category != 29;
    }

    // Replaces the category's page, whatever its offset, and posts kArchivesUpdated; does nothing
    // for a category that is not kept.
    void store(qint64 category, const Archives& page) const;
    std::optional<Archives> page(qint64 category) const;
    const QHash<QString, Archives>& archives() const { return *m_pages; }

private:
    QHash<QString, Archives>* m_pages;
};

// The day tournaments of all time zones and the day-tournament screen's selection: a view on the
// session's two fields; copies share them.
class TimezoneTournaments {
public:
    // Outer index: ranking type; inner index: time zone.
    using Lists = QList<QList<TournamentPtr>>;

    TimezoneTournaments(std::optional<Lists>& timezone, QVTimeZoneSettingsPtr& settings)
        : m_timezone(&timezone)
        , m_settings(&settings) {}

    const std::optional<Lists>& timezone() const { return *m_timezone; }
    const QVTimeZoneSettingsPtr& settings() const { return *m_settings; }

    // Keeps the lists; while the selection is the default one, moves it to the tournament played
    // last; posts kNotifTimezoneUpdated.
    void take(const Lists& lists) const;

    // (ranking type, time zone) of the tournament with the latest last-play date; the first met
    // wins among equal dates.
    static std::optional<std::pair<qsizetype, qsizetype>> lastPlayed(const Lists& lists);

private:
    std::optional<Lists>* m_timezone;
    QVTimeZoneSettingsPtr* m_settings;
};

} // namespace qv
