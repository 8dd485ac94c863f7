/*
 * Builds the texts, scores and flag widths of the live home's rows from the records, keeping no
 * state between calls. Ongoing and coming matches each fill a pair of Side values, through
 * scoredSide() and comingSide(), which differ in what a missing team leaves behind. Dates are read
 * in the zone passed in, so the day and year shown are those of that zone. Absent data mostly
 * becomes an empty string or "?".
 */
#include "live/LiveHomeTexts.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/QVTVContest.h"
#include "records/QVTVPlayer.h"
#include "records/QVTVTeam.h"
#include "results/DateSkeleton.h"

#include <QLocale>

#include <cmath>

namespace qv {

namespace {

// Teams are matched by name and country code together, since the table and the match each refer to
// a team of their own. Two nameless teams with equal codes count as the same, so a caller that
// cares must test the names first.
bool sameTeam(const QVTVTeamPtr& a, const QVTVTeam& b) {
    return a && a->name() == b.name() && a->countryCode() == b.countryCode();
}

// Without a team the flag width stays unset, unlike in comingSide(), where it becomes 0.
LiveHomeTexts::Side scoredSide(const QVTVTeamPtr& team) {
    LiveHomeTexts::Side side;
    if (!team)
        return side;
    side.name = team->name();
    side.score = LiveHomeTexts::wholeScore(team->totalScore());
    side.flag = team->countryCode();
    side.flagWidth = LiveHomeTexts::flagWidth(team->countryCode());
    return side;
}

LiveHomeTexts::Side comingSide(const QVTVTeamPtr& team) {
    LiveHomeTexts::Side side;
    // Set before the null check, so a missing team shows "?" and no flag, while a team that merely
    // lacks a name keeps "?" beside its own flag.
    side.name = QStringLiteral("?");
    side.flagWidth = 0;
    if (!team)
        return side;
    if (!team->name().isEmpty())
        side.name = team->name();
    side.flag = team->countryCode();
    side.flagWidth = LiveHomeTexts::flagWidth(team->countryCode());
    return side;
}

QString playerName(const QVTVPlayerPtr& player) {
    return player ? player->name() : QStringLiteral("?");
}

} // namespace

int LiveHomeTexts::flagWidth(const QString& countryCode) {
    return countryCode.isEmpty() || countryCode == QLatin1String("00") ? 0 : kFlagWidth;
}

QString LiveHomeTexts::wholeScore(double value) {
    // Cuts towards zero: 12.9 gives 12 and -3.7 gives -3. The range test below is a negated
    // "inside" test, so NaN, which fails both comparisons, gives an empty text too. Its upper
    // bound is exclusive because the largest qint64 is one less than 2^63.
    const double whole = std::trunc(value);
    // Converting a double outside the range of qint64 is undefined.
    if (!(whole >= -0x1p63 && whole < 0x1p63))
        return {};
    return formatGroupedInteger(qint64(whole));
}

QString LiveHomeTexts::matchTitle(const QVTVMatch& match, const QVTVLiveEvent* event) {
    if (!event)
        return {};
    QString title = event->displayName();
    const QVTVContestPtr& contest = match.contest();
    if (contest && contest->name() && !contest->name()->isEmpty())
        title += QStringLiteral(" - ") + *contest->name();
    return title;
}

std::array<LiveHomeTexts::Side, 2> LiveHomeTexts::matchSides(const QVTVMatch& match) {
    std::array<Side, 2> sides;
    const QVTVTablePtr first = match.tables().isEmpty() ? nullptr : match.tables().first();
    if (!first) {
        // A reused row would otherwise keep the sides of the match it showed before.
        for (Side& side : sides)
            side.flagWidth = 0;
        return sides;
    }
    // Without a home team both sides keep their defaults, flag width unset, so no order is guessed
    // from the table.
    const QVTVTeamPtr& home = match.teamHome();
    if (!home)
        return sides;
    // The sides swap when the home team matches East-West and not North-South. With home X,
    // North-South Y and East-West X, the result is X, Y. If both pairs match, or neither,
    // North-South comes first.
    const bool homeEW = !sameTeam(first->teamNS(), *home) && sameTeam(first->teamEW(), *home);
    sides[0] = scoredSide(homeEW ? first->teamEW() : first->teamNS());
    sides[1] = scoredSide(homeEW ? first->teamNS() : first->teamEW());
    return sides;
}

QString LiveHomeTexts::relativeDate(const QDateTime& date, const QDateTime& now, const QTimeZone& zone) {
    const QDateTime local = date.toTimeZone(zone);
    // Counts calendar days between the two local dates, not spans of 24 hours: from 23:30 to 00:15
    // the next day is 1, hence "tomorrow". Both times must be in the same zone for this.
    const qint64 days = now.toTimeZone(zone).date().daysTo(local.date());
    QString day;
    if (days == 0)
        day = L(QStringLiteral("today"));
    else if (days == 1)
        day = L(QStringLiteral("tomorrow"));
    else if (days == -1)
        day = L(QStringLiteral("yesterday"));
    else
        day = DateSkeleton::format(date, QStringLiteral("yMMMMd"), QLocale(), zone);
    return day + QStringLiteral(", ") + DateSkeleton::format(date, QStringLiteral("jmm"), QLocale(), zone);
}

QString LiveHomeTexts::matchDateLine(const QVTVMatch& match, const QDateTime& now, const QTimeZone& zone) {
    // Without a start date the second line is empty, but the line break stays.
    const QString when = match.startDate() ? relativeDate(*match.startDate(), now, zone) : QString();
    return match.roundName() + QLatin1Char('\n') + when;
}

// The day is that of the start alone; a slot from 22:00 to 01:00 shows its end hour without the
// next day.
QString LiveHomeTexts::slotLine(const QVTVLiveEvent& event, const QTimeZone& zone) {
    if (!event.slotStartDate() || !event.slotEndDate())
        return {};
    const QLocale locale;
    // The calendar year: the week-based one reads the next year in the last days of December.
    const QString day =
        DateSkeleton::format(*event.slotStartDate(), QStringLiteral("EEEEddMMMMyyyy"), locale, zone);
    const QString hours = QStringLiteral("HHmm");
    return Localization::shared().labelled(
        day, DateSkeleton::format(*event.slotStartDate(), hours, locale, zone) + QStringLiteral(" - ") +
                 DateSkeleton::format(*event.slotEndDate(), hours, locale, zone));
}

QString LiveHomeTexts::upcomingTitle(const QVTVMatch& match) {
    QString title = match.contest() ? match.contest()->name().value_or(QString()) : QString();
    if (!match.roundName().isEmpty())
        title += QStringLiteral(" - ") + match.roundName();
    return title;
}

// Home comes first by the match's own teams; no table is consulted, unlike in matchSides().
std::array<LiveHomeTexts::Side, 2> LiveHomeTexts::upcomingSides(const QVTVMatch& match) {
    return {comingSide(match.teamHome()), comingSide(match.teamAway())};
}

QString LiveHomeTexts::roomText(QVTVRoomType type) {
    switch (type) {
    case QVTVRoomType::open:
        return L(QStringLiteral("openRoom"));
    case QVTVRoomType::closed:
        return L(QStringLiteral("closedRoom"));
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a room type is added.
    case QVTVRoomType::none:
        break;
    }
    return {};
}

// pairKey is a localization key, translated here, and not the label itself.
QString LiveHomeTexts::seatsLine(const QString& pairKey, const QVTVPlayerPtr& first,
                                 const QVTVPlayerPtr& second) {
    return Localization::shared().labelled(L(pairKey),
                                           playerName(first) + QStringLiteral(" - ") + playerName(second));
}

// Both names must be non-empty, or two nameless teams would pass sameTeam() as equal.
bool LiveHomeTexts::homeSitsEastWest(const QVTVTable& table, const QVTVMatch* match) {
    if (!match || !match->teamHome() || match->teamHome()->name().isEmpty())
        return false;
    const QVTVTeamPtr& ew = table.teamEW();
    return ew && !ew->name().isEmpty() && sameTeam(ew, *match->teamHome());
}

QString LiveHomeTexts::archiveDates(const QVTVLiveEvent& event, const QTimeZone& zone) {
    const QLocale locale;
    const QString full = QStringLiteral("dd MMM yyyy");
    // Converted before the years are compared, because the zone can change the year: 23:30 UTC on
    // 31 December is already January one hour further east.
    const auto local = [&](const std::optional<QDateTime>& date) {
        return date ? std::optional<QDateTime>(date->toTimeZone(zone)) : std::nullopt;
    };
    const std::optional<QDateTime> start = local(event.startDate());
    const std::optional<QDateTime> end = local(event.endDate());
    // A single known date is shown alone in full; with neither the text is empty.
    if (!start || !end)
        return start ? locale.toString(*start, full) : end ? locale.toString(*end, full) : QString();
    // The year is written once when shared, as in "03 Mar - 10 Mar 2030", and twice across a new
    // year, as in "28 Dec 2030 - 03 Jan 2031".
    if (start->date().year() == end->date().year())
        return locale.toString(*start, QStringLiteral("dd MMM")) + QStringLiteral(" - ") +
               locale.toString(*end, full);
    return locale.toString(*start, full) + QStringLiteral(" - ") + locale.toString(*end, full);
}

} // namespace qv
