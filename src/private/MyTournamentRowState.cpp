/*
 * Works out a row's display state from a tournament and a given time, without touching widgets or
 * reading a clock. The phase is settled first, since the name's dash depends on it; badge and star
 * follow independently.
 */
#include "private/MyTournamentRowState.h"

#include "platform/Localization.h"
#include "private/PTDetailRules.h"
#include "private/PrivateTournamentTexts.h"

namespace qv {

MyTournamentRowState MyTournamentRowState::of(const PrivateTournament& t, const QDateTime& serverNow,
                                              bool hasContext) {
    MyTournamentRowState s;
    const auto& properties = t.properties();
    s.startedBackground = t.playerStarted();
    // The end is tested before the start, because a run past its end has normally passed its start
    // too.
    if (PTDetailRules::passed(t.endDate(), serverNow)) {
        s.phase = Phase::ended;
        s.prefix = QString();
    } else if (PTDetailRules::passed(t.startDate(), serverNow)) {
        s.phase = Phase::started;
        s.prefix = Localization::shared().labelled(L(QStringLiteral("Remaining time")));
        s.countDownTo = t.endDate();
        s.arrow = true;
    } else if (hasContext && properties && properties->startDate().isValid()) {
        const QDateTime& start = properties->startDate();
        // Just over 86,400,000 ms ahead shows a fixed date; exactly one day ahead already counts
        // down.
        if (serverNow.msecsTo(start) > qint64(kDaySeconds * 1000)) {
            s.phase = Phase::startsLater;
            s.fixedText = Localization::shared().labelled(L(QStringLiteral("debut")),
                                                          PrivateTournamentTexts::longStartText(start));
        } else {
            s.phase = Phase::startsSoon;
            s.textPattern = L(QStringLiteral("startsTime"));
            s.countDownTo = t.startDate();
        }
    }
    // The dash parts the name from a status; with none beside it the name stands alone.
    if (properties && properties->name()) {
        // A row that matched no branch stays unknown and gets no dash, like an ended one.
        const bool status = s.phase != Phase::ended && s.phase != Phase::unknown;
        s.name = *properties->name() + (status ? QStringLiteral(" - ") : QString());
    }
    s.badgeNumber = t.nbUnreadMessage();
    // With nothing unread, width and leading stay 0 and the badge takes no room.
    if (t.nbUnreadMessage() > 0) {
        s.badgeWidth = kBadgeWidth;
        s.badgeLeading = kBadgeLeading;
    }
    s.star = t.favorite();
    return s;
}

} // namespace qv
