/*
 * Maps a ranking type to the segments and picture above its table, and converts between option
 * text and segment indices. infoFor is the base: periodCount and filterCount derive from it, and
 * selectionFor and buildOptions use those counts as upper bounds for the indices. The federation
 * table feeds infoFor, categoryFor and the country step of menuOrder. Apart from constant tables
 * nothing is kept between calls.
 */
#include "ui/results/RankingOptions.h"

namespace qv {

namespace {

using R = QVRankings;

// An index outside the table, such as the -1 of a type without segments, gives an empty string,
// which buildOptions drops.
QString token(qint64 index, const char* const* tokens, qint64 count) {
    return index >= 0 && index < count ? QString::fromLatin1(tokens[index]) : QString();
}

} // namespace

// Built on the first call and shared afterwards. Each country code stands in one row only, so
// menuOrder can stop at its first match.
const QList<RankingOptions::Federation>& RankingOptions::federations() {
    // Sweden's code is "SE"; the old "SW" still names it.
    static const QList<Federation> list = {
        {R::FFB, 11, Picture::Flag, "FR", {"FR"}},
        {R::FSB, 13, Picture::Flag, "CH", {"CH"}},
        {R::NBF, 14, Picture::Flag, "NO", {"NO"}},
        {R::TBF, 19, Picture::Flag, "TR", {"TR"}},
        {R::EBU, 18, Picture::Flag, "GB", {"GB"}},
        {R::WBF, 17, Picture::Logo, "logo-wbf-small", {}},
        {R::EBL, 21, Picture::Logo, "logo-ebl-small", {}},
        {R::FPB, 23, Picture::Flag, "PT", {"PT"}},
        {R::RBBF, 24, Picture::Flag, "BE", {"BE"}},
        {R::AEB, 25, Picture::Flag, "ES", {"ES"}},
        {R::CBS, 26, Picture::Flag, "CZ", {"CZ"}},
        {R::PBU, 27, Picture::Flag, "PL", {"PL"}},
        {R::ACBL, 28, Picture::Logo, "logo-acbl-small", {"US", "CA", "MX", "BR"}},
        {R::SBF, 30, Picture::Flag, "SE", {"SE", "SW"}},
        {R::DBF, 31, Picture::Flag, "DK", {"DK"}},
    };
    return list;
}

// Returns a copy of the row, or nullopt for a type that has none, such as PTS_QV or DUEL; callers
// must test it before use.
std::optional<RankingOptions::Federation> RankingOptions::federation(QVRankings type) {
    for (const Federation& f : federations())
        if (f.type == type)
            return f;
    return std::nullopt;
}

qint64 RankingOptions::categoryFor(QVRankings type) {
    // PTS_QV has no row in the federation table, so without this test it would get -1.
    if (type == R::PTS_QV)
        return kPointsCategory;
    const auto f = federation(type);
    return f ? f->category : -1;
}

bool RankingOptions::isFederationModeType(QVRankings type) {
    return type == R::PTS_QV || rankings::isFederation(type);
}

RankingOptions::TypeInfo RankingOptions::infoFor(QVRankings type) {
    switch (type) {
    case R::PTS_QV:
        return {Periods::Months, Filters::AllFriendsCountry, Picture::Logo, "logo-pq-small"};
    case R::SERIE:
        return {Periods::SeriePeriods, Filters::AllFriendsCountry, Picture::None, {}};
    case R::PERFORMANCE:
        return {Periods::None, Filters::AllFriendsCountry, Picture::None, {}};
    case R::DUEL:
    case R::DUEL_ULVANE:
        return {Periods::Months, Filters::AllFriendsCountry, Picture::None, {}};
    case R::COUNTRY:
        return {Periods::None, Filters::CountryMinimum, Picture::None, {}};
    // Every type not named above lands here, the federations among them. One without a row in the
    // table still gets months and two filters, only without a picture.
    default: {
        const auto f = federation(type);
        return {Periods::Months, Filters::AllFriends, f ? f->picture : Picture::None,
                f ? f->image : QString()};
    }
    }
}

qint64 RankingOptions::periodCount(QVRankings type) {
    switch (infoFor(type).periods) {
    case Periods::Months:
        return 3;
    case Periods::SeriePeriods:
        return 2;
    case Periods::None:
        break;
    }
    return 0;
}

qint64 RankingOptions::filterCount(QVRankings type) {
    switch (infoFor(type).filters) {
    case Filters::AllFriendsCountry:
    case Filters::CountryMinimum:
        return 3;
    case Filters::AllFriends:
        return 2;
    case Filters::None:
        break;
    }
    return 0;
}

qint64 RankingOptions::periodIndexForOptions(const QString& options) {
    // The first match wins: a text holding both "PREVIOUS_PERIOD" and "TOTAL" gives 0. The results
    // are positions in the periodTokens of buildOptions, so the two must change together.
    if (options.contains(QLatin1String("PREVIOUS_PERIOD")))
        return 0;
    if (options.contains(QLatin1String("CURRENT_PERIOD")))
        return 1;
    if (options.contains(QLatin1String("TOTAL")))
        return 2;
    return -1;
}

qint64 RankingOptions::filterIndexForOptions(const QString& options) {
    if (options.contains(QLatin1String("FRIENDS")))
        return 1;
    // This also matches "COUNTRY_FILTER:5", but selectionFor does not ask for the index when the
    // type is COUNTRY.
    if (options.contains(QLatin1String("COUNTRY")))
        return 2;
    return -1;
}

RankingOptions::Selection RankingOptions::selectionFor(QVRankings type, const QString& options) {
    Selection s;
    const qint64 periods = periodCount(type);
    if (periods > 0) {
        const qint64 p = periodIndexForOptions(options);
        // The bound depends on the type: "TOTAL" gives 2, which is kept for DUEL with its three
        // periods, but SERIE has two and falls back to 1, the current period.
        s.period = p < 0 || p >= periods ? kDefaultPeriod : p;
    }
    const qint64 filters = filterCount(type);
    // COUNTRY comes first because it also has three filters and would otherwise enter the general
    // branch, where "COUNTRY_FILTER:100" would be read as index 2.
    if (type == R::COUNTRY) {
        s.filter = 1;
    } else if (filters > 0) {
        const qint64 f = filterIndexForOptions(options);
        // Federations have two filters, so "COUNTRY" gives 2, is out of range and becomes 0, which
        // shows all players.
        s.filter = f < 0 || f >= filters ? kDefaultFilter : f;
    }
    return s;
}

// For DUEL, period 0 with filter 1 gives "PREVIOUS_PERIOD;FRIENDS", and period 1 with filter 0
// gives just "CURRENT_PERIOD".
QString RankingOptions::buildOptions(QVRankings type, const Selection& selection) {
    static const char* const periodTokens[] = {"PREVIOUS_PERIOD", "CURRENT_PERIOD", "TOTAL"};
    static const char* const filterTokens[] = {"", "FRIENDS", "COUNTRY"};
    static const char* const countryTokens[] = {"", "COUNTRY_FILTER:5", "COUNTRY_FILTER:100"};
    QStringList tokens;
    // "SERIE" has two period segments, so "TOTAL" never comes from it.
    if (periodCount(type) > 0)
        tokens << token(selection.period, periodTokens, periodCount(type));
    if (type == R::COUNTRY)
        tokens << token(selection.filter, countryTokens, 3);
    else if (filterCount(type) > 0)
        tokens << token(selection.filter, filterTokens, filterCount(type));
    // Filter 0 and out-of-range indices left empty tokens; removing them before the join avoids
    // stray semicolons.
    tokens.removeAll(QString());
    return tokens.join(QLatin1Char(';'));
}

QList<QVRankings> RankingOptions::menuOrder(bool federationMode, const QString& machineCountry) {
    QList<QVRankings> order{R::PTS_QV};
    if (!federationMode) {
        order << R::SERIE << R::PERFORMANCE << R::DUEL << R::DUEL_ULVANE << R::COUNTRY;
        return order;
    }
    order << R::ACBL << R::FFB << R::EBU << R::SBF << R::DBF << R::RBBF << R::PBU << R::TBF << R::AEB
          << R::NBF << R::FSB << R::FPB << R::CBS << R::WBF << R::EBL;
    // The table only supplies the country match here; the menu's own order is the list above. With
    // "CH", FSB leaves its place and goes in at index 1, ahead of ACBL. Taking it out first keeps
    // it from appearing twice, and an unknown or empty country leaves the order as it is.
    for (const Federation& f : federations()) {
        if (!machineCountry.isEmpty() && f.machineCountries.contains(machineCountry)) {
            order.removeOne(f.type);
            order.insert(1, f.type);
            break;
        }
    }
    return order;
}

} // namespace qv
