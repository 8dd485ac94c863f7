#pragma once

#include "records/TeamChampionshipData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// What the championship rankings screen decides apart from its widgets: the list shown for the
// choices, its legend row, the tours offered, the selectors' titles and the ranking request.
class TeamRankingRules {
public:
    TeamRankingRules() = delete;

    static inline const QString kPeriodKey = QStringLiteral("period");
    static inline const QString kTourKey = QStringLiteral("tour");
    static inline const QString kGroupKey = QStringLiteral("group");
    static constexpr qint64 kPageSize = 100;
    static constexpr int kDefaultTours = 5;

    static const QStringList& divisions();
    static const QStringList& groups();

    struct Choices {
        std::optional<QString> division;
        std::optional<QString> periodID;
        std::optional<qint64> tour;
        std::optional<QString> group;
    };
    // "group" with a group, else "tour" with a tour, else "period".
    static QString key(const Choices& c);

    struct LegendHeights {
        int period = 0;
        int tour = 0;
        int group = 0;
        bool operator==(const LegendHeights&) const = default;
    };
    static LegendHeights legendHeights(const QString& key);

    // The current period's tours played so far, every tour of an earlier period, 1 to 5 without a
    // summary or a current period; nothing below one tour.
    static QList<qint64> tours(const TeamChampionshipData* data, const std::optional<QString>& periodID,
                               const std::optional<QString>& currentPeriod);

    // A selector: its title (ending in " ▼") and whether it can be pressed.
    struct Selector {
        QString title;
        bool enabled = true;
        bool operator==(const Selector&) const = default;
    };
    struct Selectors {
        Selector division;
        Selector period;
        Selector tour;
        Selector group;
    };
    // A period needs a division, a tour a period, a group a tour.
    static Selectors selectors(const Choices& c);
    static QString withArrow(const QString& title);

    struct Request {
        QString division;
        QString periodID;
        std::optional<qint64> tourID;
        std::optional<QString> group;
        qint64 offset = 0;
        qint64 nbMaxResult = kPageSize;
        bool operator==(const Request&) const = default;
    };
    // A row of the session's own team: its summary's team, with an ID that is not empty.
    static bool isOwnTeam(const TeamChampionshipData* session, const std::optional<QString>& rowTeamID);

    // The ranking call of a key's page; the tour and group travel only for the keys that use them.
    static Request request(const Choices& c, const QString& key, qint64 offset);
};

} // namespace qv
